// SPDX-FileCopyrightText: 2026 The Zirbel developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "history/RideFolder.h"

#include <QDir>
#include <QFileInfo>
#include <algorithm>
#include <atomic>
#include <cmath>
#include <thread>
#include <tuple>
#include <utility>

#include "desktop/RidePlaces.h"
#include "files/FileIo.h"
#include "history/RideCache.h"
#include "history/RideStats.h"
#include "rides/History.h"
#include "rides/RideTime.h"

namespace zirbel::ui {

namespace {

ListedRide listed(const rides::RideEntry& e, const QString& name) {
  ListedRide ride;
  ride.fileName = name;
  if (e.summary) {
    ride.start = e.summary->start;
    ride.seconds = std::llround(e.summary->ridingSeconds);
    ride.metres = e.summary->distance;
    ride.description = QString::fromStdString(e.summary->description);
    ride.unfinished = e.summary->unfinished;
    ride.measured = measuredText(*e.summary);
  } else {
    ride.error = QString::fromStdString(e.reason);
  }
  return ride;
}

// Reads the files on a few threads: each file is read on its own, and reading
// is most of the cost of a history with no cache yet.
void readFiles(const std::vector<std::string>& paths, std::vector<rides::RideEntry>& entries) {
  entries.resize(paths.size());
  std::atomic<std::size_t> next{0};
  auto work = [&] {
    for (std::size_t i; (i = next.fetch_add(1)) < paths.size();) entries[i] = rides::readRideFile(paths[i]);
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
    const bool ownName =
        r->fileName == QString::fromStdString(rides::localStamp(r->start)) + QStringLiteral(".fit");
    return std::make_tuple(!ownName, r->fileName.size(), r->fileName);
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

FileStamp stampOf(const QFileInfo& info) {
  return {info.size(), info.lastModified().toMSecsSinceEpoch()};
}

}  // namespace

QString ridesFolder() {
  return QDir::fromNativeSeparators(QString::fromStdString(files::utf8FromPath(desktop::ridePlaces().rides)));
}

std::vector<ListedRide> readRideFolder(const QString& folder) {
  // Named *.fit in any case; devices, pipes and broken links too, which the
  // reader refuses with a reason rather than leaving them out unseen.
  const QFileInfoList files =
      QDir(folder).entryInfoList({QStringLiteral("*.fit")}, QDir::Files | QDir::System, QDir::Name);
  const QString cachePath = rideCachePath();
  const QHash<QString, CachedRide> cached = readRideCache(cachePath, folder);
  QHash<QString, CachedRide> kept;
  std::vector<ListedRide> rides(static_cast<std::size_t>(files.size()));
  std::vector<std::size_t> toRead;
  std::vector<std::string> paths;
  for (qsizetype i = 0; i < files.size(); ++i) {
    const QFileInfo& info = files[i];
    const auto hit = cached.constFind(info.fileName());
    if (hit != cached.cend() && hit->stamp == stampOf(info)) {
      rides[static_cast<std::size_t>(i)] = hit->ride;
      kept.insert(info.fileName(), *hit);
      continue;
    }
    toRead.push_back(static_cast<std::size_t>(i));
    paths.push_back(info.absoluteFilePath().toStdString());
  }
  std::vector<rides::RideEntry> entries;
  readFiles(paths, entries);
  bool changed = kept.size() != cached.size();
  for (std::size_t k = 0; k < toRead.size(); ++k) {
    const QFileInfo& info = files[static_cast<qsizetype>(toRead[k])];
    ListedRide& ride = rides[toRead[k]];
    ride = listed(entries[k], info.fileName());
    if (!ride.readable()) continue;  // read again next time: it may have been mended
    kept.insert(info.fileName(), CachedRide{stampOf(info), ride});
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

void exportRideTcx(const QString& fitPath, const QString& tcxPath) {
  rides::exportTcx(fitPath.toStdString(), tcxPath.toStdString());
}

}  // namespace zirbel::ui
