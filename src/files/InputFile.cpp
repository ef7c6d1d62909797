// SPDX-FileCopyrightText: 2026 The Zirbel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "files/InputFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/types.h>

#include <algorithm>
#include <cerrno>
#include <system_error>
#include <utility>

#include "files/FileError.h"
#include "files/FileIo.h"
#include "files/FileKind.h"

#ifdef _WIN32
#include <io.h>
#else
#include <unistd.h>
#endif

namespace zirbel::files {

namespace {

std::error_code lastError() {
  return std::error_code(errno, std::generic_category());
}

// The few calls that differ between the platforms; all set errno.
#ifdef _WIN32
using Status = struct _stat64;
int statPath(const std::string& utf8, Status& st) {
  return ::_wstat64(pathFromUtf8(utf8).c_str(), &st);
}
int statOpen(int fd, Status& st) {
  return ::_fstat64(fd, &st);
}
int openForReading(const std::string& utf8) {
  return openExisting(pathFromUtf8(utf8), _O_RDONLY | _O_BINARY | _O_NOINHERIT);
}
long long readSome(int fd, char* buffer, std::size_t n) {
  return ::_read(fd, buffer, static_cast<unsigned>(std::min<std::size_t>(n, 1u << 30)));
}
int closeFile(int fd) {
  return ::_close(fd);
}
#else
using Status = struct stat;
int statPath(const std::string& utf8, Status& st) {
  return ::stat(pathFromUtf8(utf8).c_str(), &st);
}
int statOpen(int fd, Status& st) {
  return ::fstat(fd, &st);
}
// Nonblocking so that a name swapped for a named pipe after the check opens
// at once instead of waiting for a writer; no terminal becomes ours.
int openForReading(const std::string& utf8) {
  const int fd = ::open(pathFromUtf8(utf8).c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
  if (fd >= 0) {
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags >= 0) ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
  }
  return fd;
}
long long readSome(int fd, char* buffer, std::size_t n) {
  return ::read(fd, buffer, n);
}
int closeFile(int fd) {
  return ::close(fd);
}
#endif

}  // namespace

InputFile::InputFile(std::string utf8Path) : path_(std::move(utf8Path)) {
  const auto fail = [&](std::error_code code) { throw FileError(FileOperation::Read, path_, code); };
  // Checked by name first, so that a device is never opened at all; checked
  // again once open, for the name may have changed in between.
  Status st{};
  if (statPath(path_, st) != 0) fail(lastError());
  if (std::error_code fault = fileKindFault(st.st_mode)) fail(fault);
  fd_ = openForReading(path_);
  if (fd_ < 0) fail(lastError());
  std::error_code fault;
  if (statOpen(fd_, st) != 0)
    fault = lastError();
  else
    fault = fileKindFault(st.st_mode);
  if (fault) {
    closeFile(fd_);
    fd_ = -1;
    fail(fault);
  }
  size_ = static_cast<std::uint64_t>(st.st_size);
}

InputFile::~InputFile() {
  if (fd_ >= 0) closeFile(fd_);
}

std::size_t InputFile::read(char* buffer, std::size_t n) {
  for (;;) {
    const long long got = readSome(fd_, buffer, n);
    if (got >= 0) return static_cast<std::size_t>(got);
    if (errno != EINTR) throw FileError(FileOperation::Read, path_, lastError());
  }
}

std::optional<std::string> readWhole(const std::string& utf8Path, std::size_t maxBytes) {
  InputFile in(utf8Path);
  if (in.size() > maxBytes) return std::nullopt;
  std::string bytes;
  char buffer[65536];
  while (const std::size_t n = in.read(buffer, sizeof buffer)) {
    if (n > maxBytes - bytes.size()) return std::nullopt;
    bytes.append(buffer, n);
  }
  return bytes;
}

}  // namespace zirbel::files
