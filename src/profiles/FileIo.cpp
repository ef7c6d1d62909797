// SPDX-FileCopyrightText: 2026 The Zirbel developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "profiles/FileIo.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <cerrno>
#include <system_error>

#include "profiles/Errors.h"

#ifdef _WIN32
#include <io.h>
#else
#include <unistd.h>
#endif

namespace zirbel {

namespace fs = std::filesystem;

namespace {

// The few descriptor calls that differ between the platforms; all set errno.
#ifdef _WIN32
int openRead(const fs::path& p) {
  return ::_wopen(p.c_str(), _O_RDONLY | _O_BINARY | _O_NOINHERIT);
}
long long readSome(int fd, char* buf, std::size_t n) {
  return ::_read(fd, buf, static_cast<unsigned>(n));
}
int closeFile(int fd) {
  return ::_close(fd);
}
#else
int openRead(const fs::path& p) {
  return ::open(p.c_str(), O_RDONLY | O_CLOEXEC);
}
long long readSome(int fd, char* buf, std::size_t n) {
  return ::read(fd, buf, n);
}
int closeFile(int fd) {
  return ::close(fd);
}
#endif

std::error_code lastError() {
  return std::error_code(errno, std::generic_category());
}

constexpr std::size_t kChunk = 1 << 16;

}  // namespace

fs::path pathFromUtf8(std::string_view utf8) {
  return fs::path(std::u8string(reinterpret_cast<const char8_t*>(utf8.data()), utf8.size()));
}

std::string readWholeFile(const std::string& utf8Path) {
  const int fd = openRead(pathFromUtf8(utf8Path));
  if (fd < 0) throw FileError(FileOperation::Read, utf8Path, lastError());
  std::string bytes;
  char buf[kChunk];
  for (;;) {
    const long long n = readSome(fd, buf, sizeof buf);
    if (n == 0) break;
    if (n < 0) {
      if (errno == EINTR) continue;
      const std::error_code code = lastError();
      closeFile(fd);
      throw FileError(FileOperation::Read, utf8Path, code);
    }
    bytes.append(buf, static_cast<std::size_t>(n));
  }
  closeFile(fd);
  return bytes;
}

}  // namespace zirbel
