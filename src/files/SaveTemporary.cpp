// SPDX-FileCopyrightText: 2026 The Zirbel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#ifndef _WIN32

#include "files/SaveTemporary.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace zirbel::files {

namespace fs = std::filesystem;
using posix::Fd;

namespace {

bool sameFile(const struct stat& a, const struct stat& b) {
  return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// Whether the name still leads to the open file, which nobody else may then
// rename or remove while we hold its lock.
bool stillNamed(const fs::path& name, int fd) {
  struct stat opened {};
  struct stat named {};
  return ::fstat(fd, &opened) == 0 && ::lstat(name.c_str(), &named) == 0 && sameFile(opened, named);
}

}  // namespace

fs::path temporaryPathFor(const fs::path& target) {
  fs::path temp = target;
  temp += ".zirbel.tmp";
  return temp;
}

Fd createTemporary(const fs::path& target, mode_t mode) {
  const fs::path temp = temporaryPathFor(target);
  Fd file(::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode));
  if (!file.valid()) return Fd();
  // Held already: a later save took the new file for a dead one's and is
  // removing it. Without locks on this file system nobody can remove it.
  if (::flock(file.get(), LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK) return Fd();
  if (!stillNamed(temp, file.get())) return Fd();
  return file;
}

void removeStaleTemporary(const fs::path& target) {
  const fs::path temp = temporaryPathFor(target);
  struct stat seen {};
  // Nothing else is opened: a device or a pipe under that name is not ours.
  if (::lstat(temp.c_str(), &seen) != 0 || !S_ISREG(seen.st_mode)) return;
  const int flags = O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;
  int raw = ::open(temp.c_str(), O_RDONLY | flags);
  if (raw < 0 && errno == EACCES) raw = ::open(temp.c_str(), O_WRONLY | flags);  // it took a write-only mode
  Fd file(raw);
  if (!file.valid() || ::flock(file.get(), LOCK_EX | LOCK_NB) != 0) return;
  struct stat held {};
  if (::fstat(file.get(), &held) != 0 || !S_ISREG(held.st_mode) || held.st_uid != ::geteuid() ||
      held.st_nlink != 1 || !stillNamed(temp, file.get()))
    return;
  if (::unlink(temp.c_str()) == 0) {
    const fs::path folder = target.parent_path();
    posix::syncDirectory(folder.empty() ? fs::path(".") : folder);
  }
}

}  // namespace zirbel::files

#endif
