// SPDX-FileCopyrightText: 2026 The Zirbel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "files/FileSave.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <cerrno>
#include <filesystem>
#include <system_error>

#include "files/FileError.h"
#include "files/FileIo.h"
#include "files/FileKind.h"

#ifdef _WIN32
#define WIN32_LEAN_AND_MEAN
#include <io.h>
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <random>
#else
#include <unistd.h>

#include "files/Descriptors.h"
#include "files/SaveBackup.h"
#include "files/SaveTemporary.h"
#endif

namespace zirbel::files {

namespace fs = std::filesystem;

namespace {

constexpr int kMaxLinks = 40;  // as the kernel allows in one path

// The file a chain of symbolic links ends at, which need not exist yet.
fs::path followLinks(fs::path p, std::error_code& ec) {
  for (int hop = 0; hop <= kMaxLinks; ++hop) {
    const fs::file_status s = fs::symlink_status(p, ec);
    if (s.type() == fs::file_type::not_found) ec.clear();
    if (ec || !fs::is_symlink(s)) return p;
    const fs::path to = fs::read_symlink(p, ec);
    if (ec) return p;
    p = to.is_absolute() ? to : p.parent_path() / to;
  }
  ec = std::make_error_code(std::errc::too_many_symbolic_link_levels);
  return p;
}

#ifdef _WIN32

// A fresh name beside the target for the replacing rename.
fs::path temporaryName(const fs::path& target) {
  static std::mt19937_64 rng{std::random_device{}()};
  char suffix[32];
  std::snprintf(suffix, sizeof suffix, ".%08llx.tmp", static_cast<unsigned long long>(rng() & 0xFFFFFFFFu));
  fs::path candidate = target;
  candidate += suffix;
  return candidate;
}

std::error_code lastErrno() {
  return std::error_code(errno, std::generic_category());
}

// Some program has the file open without letting others delete it.
bool heldOpen(const fs::path& p) {
  HANDLE h = CreateFileW(p.c_str(), DELETE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                         OPEN_EXISTING, 0, nullptr);
  if (h != INVALID_HANDLE_VALUE) CloseHandle(h);
  return h == INVALID_HANDLE_VALUE && GetLastError() == ERROR_SHARING_VIOLATION;
}

// Windows answers "access denied" for a rename over a file that another
// program holds open; that file is in use, not forbidden.
std::error_code moveOver(const fs::path& from, const fs::path& to) {
  if (MoveFileExW(from.c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING)) return {};
  const DWORD e = GetLastError();
  int code = EIO;
  if (e == ERROR_SHARING_VIOLATION || e == ERROR_LOCK_VIOLATION)
    code = EBUSY;
  else if (e == ERROR_ACCESS_DENIED)
    code = heldOpen(to) ? EBUSY : EACCES;
  else if (e == ERROR_DISK_FULL || e == ERROR_HANDLE_DISK_FULL)
    code = ENOSPC;
  else if (e == ERROR_WRITE_PROTECT)
    code = EROFS;
  else if (e == ERROR_FILE_NOT_FOUND || e == ERROR_PATH_NOT_FOUND)
    code = ENOENT;
  return std::error_code(code, std::generic_category());
}

// Windows: the temporary file takes the old file's permission bits (its
// read-only flag) and is renamed over it, which replaces it (NTFS journals
// the rename itself). A file we may not write is refused first, as a rename
// would replace it all the same.
std::error_code replaceByRename(const fs::path& target, std::string_view bytes) {
  std::error_code e;
  fs::perms perms = fs::perms::unknown;
  const int probe = openExisting(target, _O_WRONLY | _O_BINARY | _O_NOINHERIT);
  if (probe >= 0) {
    ::_close(probe);
    perms = fs::status(target, e).permissions();
    if (e) return e;
  } else if (errno != ENOENT) {
    return lastErrno();
  }

  int fd = -1;
  fs::path temp;
  for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
    temp = temporaryName(target);
    fd = ::_wopen(temp.c_str(), _O_WRONLY | _O_CREAT | _O_EXCL | _O_BINARY | _O_NOINHERIT,
                  _S_IREAD | _S_IWRITE);
    if (fd < 0 && errno != EEXIST) break;
  }
  if (fd < 0) return lastErrno();
  while (!bytes.empty() && !e) {
    const int n =
        ::_write(fd, bytes.data(), static_cast<unsigned>(std::min<std::size_t>(bytes.size(), 1 << 16)));
    if (n < 0)
      e = lastErrno();
    else
      bytes.remove_prefix(static_cast<std::size_t>(n));
  }
  if (!e && ::_commit(fd) != 0) e = lastErrno();
  if (::_close(fd) != 0 && !e) e = lastErrno();
  if (!e && perms != fs::perms::unknown) fs::permissions(temp, perms, fs::perm_options::replace, e);
  if (!e) e = moveOver(temp, target);
  if (e) {
    std::error_code ignored;
    fs::remove(temp, ignored);
  }
  return e;
}

#else

using posix::Fd;

fs::path folderOf(const fs::path& file) {
  fs::path dir = file.parent_path();
  return dir.empty() ? fs::path(".") : dir;
}

// The renamed route. `kept` is false, with nothing changed, where this route
// cannot keep the file's owner, group and mode or may not create or rename
// here; then the save goes in place. A failure to write the bytes is the
// save's own failure.
struct RenameOutcome {
  bool kept;
  std::error_code error;
};

RenameOutcome saveByRename(const fs::path& target, const struct stat* old, std::string_view bytes) {
  const fs::path temp = temporaryPathFor(target);
  Fd file = createTemporary(target, old != nullptr ? 0600 : 0666);
  if (!file.valid()) return {false, {}};
  // The lock goes with the last descriptor: this one keeps it past the close
  // below, so that no one takes the file for a dead save's before the rename.
  Fd lock(::fcntl(file.get(), F_DUPFD_CLOEXEC, 0));
  struct Remover {
    const fs::path* path;
    ~Remover() {
      if (path != nullptr) ::unlink(path->c_str());
    }
  } remover{&temp};
  if (!lock.valid()) return {false, {}};

  if (old != nullptr) {
    struct stat now {};
    if (::fstat(file.get(), &now) != 0) return {true, posix::lastError()};
    if ((now.st_uid != old->st_uid || now.st_gid != old->st_gid) &&
        ::fchown(file.get(), old->st_uid, old->st_gid) != 0)
      return {false, {}};
    if (::fchmod(file.get(), old->st_mode & 07777) != 0) return {false, {}};
  }
  if (std::error_code e = posix::overwrite(file.get(), bytes)) return {true, e};
  if (std::error_code e = file.close()) return {true, e};
  if (::rename(temp.c_str(), target.c_str()) != 0) return {false, {}};
  remover.path = nullptr;
  posix::syncDirectory(folderOf(target));
  return {true, {}};
}

// After a failure that may have left the file half written, `keptIn` names
// the backup that then alone holds the old contents.
std::error_code saveInPlace(const fs::path& target, std::string_view bytes, fs::path& keptIn) {
  std::error_code ec;
  const fs::path backup = backupPathFor(target, ec);
  if (ec) return ec;
  bool created = false;
  int raw = ::open(target.c_str(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
  if (raw < 0 && errno == ENOENT) {
    raw = ::open(target.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    created = raw >= 0;
  }
  if (raw < 0) return posix::lastError();
  Fd file(raw);
  if (created) posix::syncDirectory(folderOf(target));

  if (std::error_code e = writeBackup(file.get(), backup)) {
    if (created) ::unlink(target.c_str());
    return e;
  }
  if (std::error_code e = posix::overwrite(file.get(), bytes)) {
    // Old contents back at once; should that fail too, the backup stays for the next load.
    file.close();
    if (restoreBackup(backup, target)) keptIn = backup;
    return e;
  }
  file.close();
  removeBackup(backup);
  return {};
}

#endif

}  // namespace

SaveRoute saveFile(const std::string& utf8Path, std::string_view bytes) {
  const auto fail = [&](std::error_code code) { throw FileError(FileOperation::Write, utf8Path, code); };
#ifndef _WIN32
  const auto failTorn = [&](std::error_code code, const fs::path& backup) {
    throw FileError(FileOperation::Write, utf8Path, code, -1, backup.string());
  };
#endif
  std::error_code ec;
  const fs::path target = followLinks(pathFromUtf8(utf8Path), ec);
  if (ec) fail(ec);
#ifdef _WIN32
  if (std::error_code e = replaceByRename(target, bytes)) fail(e);
  return SaveRoute::Renamed;
#else
  // A save cut short in place must be put back first: its backup may hold the
  // only whole copy, and a save that did not go in place would leave it stale.
  const fs::path backup = backupPathFor(target, ec);
  if (!ec)
    if (std::error_code e = restoreBackup(backup, target)) failTorn(e, backup);
  removeStaleTemporary(target);

  struct stat old {};
  const bool existed = ::stat(target.c_str(), &old) == 0;
  if (!existed && errno != ENOENT) fail(posix::lastError());
  if (existed) {
    if (std::error_code e = fileKindFault(old.st_mode)) fail(e);
    // Neither route may replace a file we could not write ourselves.
    Fd probe(::open(target.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC));
    if (!probe.valid()) fail(posix::lastError());
  }
  if (!existed || old.st_nlink == 1) {
    const RenameOutcome r = saveByRename(target, existed ? &old : nullptr, bytes);
    if (r.error) fail(r.error);
    if (r.kept) return SaveRoute::Renamed;
  }
  fs::path keptIn;
  if (std::error_code e = saveInPlace(target, bytes, keptIn)) {
    if (!keptIn.empty()) failTorn(e, keptIn);
    fail(e);
  }
  return SaveRoute::InPlace;
#endif
}

void recoverInterruptedSave(const std::string& utf8Path) {
#ifndef _WIN32
  std::error_code ec;
  const fs::path target = followLinks(pathFromUtf8(utf8Path), ec);
  if (ec) return;
  removeStaleTemporary(target);
  const fs::path backup = backupPathFor(target, ec);
  if (!ec) restoreBackup(backup, target);
#else
  (void)utf8Path;
#endif
}

std::string backupPathOf(const std::string& utf8Path) {
#ifndef _WIN32
  std::error_code ec;
  const fs::path target = followLinks(pathFromUtf8(utf8Path), ec);
  if (ec) return {};
  const fs::path backup = backupPathFor(target, ec);
  if (ec) return {};
  return backup.string();
#else
  (void)utf8Path;
  return {};
#endif
}

}  // namespace zirbel::files
