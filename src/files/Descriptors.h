// SPDX-FileCopyrightText: 2026 The Zirbel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// POSIX file descriptors for the save route: whole writes, copies and syncs
// that report errno as an error code.

#ifndef _WIN32

#include <filesystem>
#include <string_view>
#include <system_error>

namespace zirbel::files::posix {

std::error_code lastError();

// Owns a descriptor and closes it once.
class Fd {
 public:
  explicit Fd(int fd = -1) : fd_(fd) {}
  ~Fd();
  Fd(const Fd&) = delete;
  Fd& operator=(const Fd&) = delete;
  Fd(Fd&& other) noexcept : fd_(other.fd_) { other.fd_ = -1; }

  int get() const { return fd_; }
  bool valid() const { return fd_ >= 0; }
  // The close's own error, which on some file systems is a write error.
  std::error_code close();

 private:
  int fd_;
};

// Makes the open file hold exactly these bytes and flushes it to disk. It is
// written over from its start and cut to size last, so no block it held is
// given up before the end.
std::error_code overwrite(int fd, std::string_view bytes);

// The same with the whole contents of another open file, read from its start.
std::error_code copyContents(int from, int to);

// Makes a change to the directory's entries (a create, rename or remove)
// durable. Some file systems cannot sync a directory; that is no failure.
void syncDirectory(const std::filesystem::path& dir);

}  // namespace zirbel::files::posix

#endif
