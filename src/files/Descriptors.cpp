// SPDX-FileCopyrightText: 2026 The Zirbel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#ifndef _WIN32

#include "files/Descriptors.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

namespace zirbel::files::posix {

namespace {

// Writes, copies and syncs whole files on open descriptors, handing back errno as an error code.
// Overwriting and copying both write from offset 0 in pieces of at most 64 KiB, then cut the file
// to its new length and sync it. Reads and writes carry their own offsets, so the descriptor's
// current position does not matter.
constexpr std::size_t kChunk = 1 << 16;

std::error_code writeAt(int fd, const char* data, std::size_t size, off_t offset) {
  while (size > 0) {
    const ssize_t n = ::pwrite(fd, data, std::min(size, kChunk), offset);
    if (n < 0) {
      if (errno == EINTR) continue;
      return lastError();
    }
    // pwrite may take fewer bytes than asked, so go on from what it took: 100000 bytes need at
    // least two calls, 65536 and 34464.
    data += n;
    size -= static_cast<std::size_t>(n);
    offset += n;
  }
  return {};
}

// The cut comes before the sync so that the new length is flushed along with the data.
std::error_code cutAndSync(int fd, off_t size) {
  while (::ftruncate(fd, size) != 0)
    if (errno != EINTR) return lastError();
  if (::fsync(fd) != 0) return lastError();
  return {};
}

}  // namespace

std::error_code lastError() {
  return std::error_code(errno, std::generic_category());
}

Fd::~Fd() {
  if (fd_ >= 0) ::close(fd_);
}

std::error_code Fd::close() {
  const int fd = fd_;
  // Forgotten before the close, so that the destructor cannot close the same number again, even
  // after an error.
  fd_ = -1;
  if (fd >= 0 && ::close(fd) != 0 && errno != EINTR) return lastError();
  return {};
}

std::error_code overwrite(int fd, std::string_view bytes) {
  if (std::error_code e = writeAt(fd, bytes.data(), bytes.size(), 0)) return e;
  return cutAndSync(fd, static_cast<off_t>(bytes.size()));
}

std::error_code copyContents(int from, int to) {
  char buf[kChunk];
  off_t offset = 0;
  for (;;) {
    const ssize_t n = ::pread(from, buf, sizeof buf, offset);
    if (n == 0) break;
    if (n < 0) {
      if (errno == EINTR) continue;
      return lastError();
    }
    if (std::error_code e = writeAt(to, buf, static_cast<std::size_t>(n), offset)) return e;
    offset += n;
  }
  return cutAndSync(to, offset);
}

void syncDirectory(const std::filesystem::path& dir) {
  const int fd = ::open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

}  // namespace zirbel::files::posix

#endif
