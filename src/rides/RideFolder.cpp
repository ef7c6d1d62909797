// SPDX-FileCopyrightText: 2026 The Zirbel developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "rides/RideFolder.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <optional>
#include <string>
#include <system_error>
#include <thread>
#include <tuple>
#include <utility>

#include "files/FileIo.h"
#include "rides/History.h"
#include "rides/RideCache.h"
#include "rides/RideTexts.h"
#include "rides/RideTime.h"

#ifndef _WIN32
#include <sys/stat.h>
#endif

namespace zirbel::rides {

namespace {

struct FitFile {
  std::string name;  // UTF-8
  std::filesystem::path path;
  FileStamp stamp;
};

bool namedFit(const std::string& name) {
  if (name.size() < 4) return false;
#ifndef _WIN32
  if (name.front() == '.') return false;  // hidden
#endif
  std::string end = name.substr(name.size() - 4);
  for (char& c : end) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
  return end == ".fit";
}

// One look at the file, its link followed; nothing for a folder. A file that
// cannot be looked at is listed all the same, and the reader says why.
// Windows's file number takes opening the file: there the stamp goes without.
std::optional<FileStamp> stampOf(const std::filesystem::path& path) {
#ifdef _WIN32
  std::error_code ec;
  if (std::filesystem::is_directory(path, ec)) return std::nullopt;
  const auto size = std::filesystem::file_size(path, ec);
  if (ec) return FileStamp{};
  const auto modified = std::filesystem::last_write_time(path, ec);
  if (ec) return FileStamp{};
  return FileStamp{static_cast<std::int64_t>(size),
                   std::chrono::duration_cast<std::chrono::nanoseconds>(modified.time_since_epoch()).count(),
                   0, 0};
#else
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) return FileStamp{};
  if (S_ISDIR(st.st_mode)) return std::nullopt;
  auto ns = [](const timespec& t) { return static_cast<std::int64_t>(t.tv_sec) * 1'000'000'000 + t.tv_nsec; };
  return FileStamp{static_cast<std::int64_t>(st.st_size), ns(st.st_mtim), ns(st.st_ctim),
                   static_cast<std::uint64_t>(st.st_ino)};
#endif
}

// Named *.fit in any case; devices, pipes and broken links too, which the
// reader refuses with a reason rather than leaving them out unseen. By name.
std::vector<FitFile> fitFiles(const std::filesystem::path& folder) {
  std::vector<FitFile> files;
  std::error_code ec;
  for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    std::string name = files::utf8FromPath(it->path().filename());
    if (!namedFit(name)) continue;
    if (const std::optional<FileStamp> stamp = stampOf(it->path()))
      files.push_back({std::move(name), it->path(), *stamp});
  }
  std::sort(files.begin(), files.end(), [](const FitFile& a, const FitFile& b) { return a.name < b.name; });
  return files;
}

// Characters, not bytes: "ñ" is one letter of a name.
std::size_t characters(const std::string& utf8) {
  return static_cast<std::size_t>(std::count_if(
      utf8.begin(), utf8.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0U) != 0x80U; }));
}

ListedRide listed(const RideEntry& e, const std::string& name) {
  ListedRide ride;
  ride.fileName = name;
  if (e.summary) {
    ride.start = e.summary->start;
    ride.seconds = std::llround(e.summary->ridingSeconds);
    ride.metres = e.summary->distance;
    ride.description = e.summary->description;
    ride.unfinished = e.summary->unfinished;
    ride.measured = measuredText(*e.summary);
  } else {
    ride.error = e.reason;
  }
  return ride;
}

// Reads the files on a few threads: each file is read on its own, and reading
// is most of the cost of a history with no cache yet.
void readFiles(const std::vector<std::string>& paths, std::vector<RideEntry>& entries) {
  entries.resize(paths.size());
  std::atomic<std::size_t> next{0};
  auto work = [&] {
    for (std::size_t i; (i = next.fetch_add(1)) < paths.size();) entries[i] = readRideFile(paths[i]);
  };
  const std::size_t threads =
      std::min<std::size_t>({4, std::max(1u, std::thread::hardware_concurrency()), paths.size() / 16 + 1});
  std::vector<std::thread> pool;
  for (std::size_t t = 1; t < threads; ++t) pool.emplace_back(work);
  work();
  for (std::thread& t : pool) t.join();
}

// A copy (by hand, by a backup, "... (copia).fit") keeps the ride's figures;
// the ride is the file under the name the workout gave it, else the shortest.
void markCopies(std::vector<ListedRide>& rides) {
  auto rank = [](const ListedRide* r) {
    const bool ownName = r->fileName == localStamp(r->start) + ".fit";
    return std::make_tuple(!ownName, characters(r->fileName), std::cref(r->fileName));
  };
  auto figures = [](const ListedRide* r) {
    return std::tie(r->start, r->seconds, r->metres, r->description);
  };
  std::vector<ListedRide*> readable;
  for (ListedRide& r : rides) {
    if (r.readable()) readable.push_back(&r);
  }
  std::sort(readable.begin(), readable.end(), [&](const ListedRide* a, const ListedRide* b) {
    if (figures(a) != figures(b)) return figures(a) < figures(b);
    return rank(a) < rank(b);
  });
  const ListedRide* original = nullptr;
  for (ListedRide* r : readable) {
    if (original != nullptr && figures(original) == figures(r)) {
      r->copyOf = original->fileName;
    } else {
      original = r;
    }
  }
}

}  // namespace

std::vector<ListedRide> readRideFolder(const std::filesystem::path& folder,
                                       const std::filesystem::path& cachePath) {
  const std::vector<FitFile> files = fitFiles(folder);
  const RideCache cached = readRideCache(cachePath, folder);
  RideCache kept;
  std::vector<ListedRide> rides(files.size());
  std::vector<std::size_t> toRead;
  std::vector<std::string> paths;
  for (std::size_t i = 0; i < files.size(); ++i) {
    const auto hit = cached.find(files[i].name);
    if (hit != cached.end() && hit->second.stamp == files[i].stamp) {
      rides[i] = hit->second.ride;
      kept.insert(*hit);
      continue;
    }
    toRead.push_back(i);
    paths.push_back(files::utf8FromPath(files[i].path));
  }
  std::vector<RideEntry> entries;
  readFiles(paths, entries);
  bool changed = kept.size() != cached.size();
  for (std::size_t k = 0; k < toRead.size(); ++k) {
    const FitFile& file = files[toRead[k]];
    ListedRide& ride = rides[toRead[k]];
    ride = listed(entries[k], file.name);
    // Read again next time: it may have been mended, or be looked at then.
    if (!ride.readable() || file.stamp.size < 0) continue;
    kept.insert_or_assign(file.name, CachedRide{file.stamp, ride});
    changed = true;
  }
  if (changed) writeRideCache(cachePath, folder, kept);
  markCopies(rides);

  // Newest first; the files that do not read after them, by name.
  std::stable_sort(rides.begin(), rides.end(), [](const ListedRide& a, const ListedRide& b) {
    if (a.readable() != b.readable()) return a.readable();
    return a.readable() && a.start > b.start;
  });
  return rides;
}

}  // namespace zirbel::rides
