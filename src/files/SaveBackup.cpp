// SPDX-FileCopyrightText: 2026 The Zirbel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#ifndef _WIN32

#include "files/SaveBackup.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "files/Descriptors.h"
#include "files/FileError.h"

namespace zirbel::files {

namespace fs = std::filesystem;
using posix::Fd;
using posix::lastError;

namespace {

// Keeps a copy of a file's contents in the user's state folder and can write it back.
// backupPathFor derives the copy's name from the file's path alone, so a later process finds it
// without any record. writeBackup fills a temporary sibling and renames it; restoreBackup drops
// such a leftover, copies the backup into the file, then removes it.
constexpr std::size_t kShownName = 100;

fs::path stateHome() {
  // Relative values are to be ignored, as the base directory rules say.
  const char* state = std::getenv("XDG_STATE_HOME");
  if (state != nullptr && state[0] == '/') return state;
  const char* home = std::getenv("HOME");
  if (home != nullptr && home[0] == '/') return fs::path(home) / ".local" / "state";
  return {};
}

std::uint64_t fnv1a(const std::string& bytes) {
  std::uint64_t h = 14695981039346656037ull;
  for (unsigned char c : bytes) {
    h ^= c;
    h *= 1099511628211ull;
  }
  return h;
}

// The name cut to whole UTF-8 characters.
std::string shownName(std::string name) {
  if (name.size() <= kShownName) return name;
  // name[cut] is the first byte dropped; if it is a continuation byte, the cut would split a
  // character. With a two-byte character at bytes 99 and 100, cut steps from 100 to 99.
  std::size_t cut = kShownName;
  while (cut > 0 && (static_cast<unsigned char>(name[cut]) & 0xC0) == 0x80) --cut;
  name.resize(cut);
  return name;
}

fs::path temporaryOf(const fs::path& backup) {
  fs::path temp = backup;
  temp += ".tmp";
  return temp;
}

std::error_code makeFolders(const fs::path& folder) {
  std::error_code ec;
  fs::create_directories(folder.parent_path(), ec);
  if (ec) return ec;
  // The last folder is made for its owner alone; one that exists already is accepted and keeps its
  // mode.
  if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) return lastError();
  return {};
}

}  // namespace

fs::path backupPathFor(const fs::path& target, std::error_code& ec) {
  const fs::path base = stateHome();
  if (base.empty()) {
    ec = FileFault::NoStateHome;
    return {};
  }
  fs::path parent = target.parent_path();
  // Resolving the folder gives the same hash however the path to it was spelled.
  const fs::path folder = fs::canonical(parent.empty() ? fs::path(".") : parent, ec);
  if (ec) return {};
  const std::string name = target.filename().string();
  char hash[17];
  std::snprintf(hash, sizeof hash, "%016llx",
                static_cast<unsigned long long>(fnv1a((folder / name).string())));
  // At most 16 + 1 + 100 = 117 bytes, or 121 with ".tmp", so a long file name still fits the
  // common limit of 255.
  return base / "zirbel" / "copias" / (std::string(hash) + "-" + shownName(name));
}

std::error_code writeBackup(int fd, const fs::path& backup) {
  if (std::error_code e = makeFolders(backup.parent_path())) return e;
  const fs::path temp = temporaryOf(backup);
  Fd copy(::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0600));
  if (!copy.valid()) return lastError();
  std::error_code e = posix::copyContents(fd, copy.get());
  // A write error may show up only at close, so the rename waits for its result.
  if (!e) e = copy.close();
  if (!e && ::rename(temp.c_str(), backup.c_str()) != 0) e = lastError();
  if (e) {
    ::unlink(temp.c_str());
    return e;
  }
  posix::syncDirectory(backup.parent_path());
  return {};
}

std::error_code restoreBackup(const fs::path& backup, const fs::path& target) {
  ::unlink(temporaryOf(backup).c_str());
  Fd copy(::open(backup.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC));
  if (!copy.valid()) return errno == ENOENT || errno == ENOTDIR ? std::error_code() : lastError();
  Fd file(::open(target.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0666));
  if (!file.valid()) return lastError();
  if (std::error_code e = posix::copyContents(copy.get(), file.get())) return e;
  file.close();
  removeBackup(backup);
  return {};
}

void removeBackup(const fs::path& backup) {
  // A failed unlink leaves the folder as it was, so there is nothing to sync.
  if (::unlink(backup.c_str()) == 0) posix::syncDirectory(backup.parent_path());
}

}  // namespace zirbel::files

#endif
