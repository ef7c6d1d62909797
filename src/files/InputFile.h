// SPDX-FileCopyrightText: 2026 The Zirbel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A file opened for reading, a chunk at a time. Only a regular file
// is read: a named pipe could wait for ever for a writer, and a device or a
// directory is no file of ours. Failures throw FileError with the path as
// given (UTF-8) and the system's reason or a FileFault.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

namespace zirbel::files {

class InputFile {
 public:
  explicit InputFile(std::string utf8Path);
  ~InputFile();
  InputFile(const InputFile&) = delete;
  InputFile& operator=(const InputFile&) = delete;

  // Up to n bytes into buffer; 0 at the end of the file.
  std::size_t read(char* buffer, std::size_t n);
  // Its size when it was opened.
  std::uint64_t size() const { return size_; }

 private:
  std::string path_;
  int fd_ = -1;
  std::uint64_t size_ = 0;
};

// The whole file, or nothing when it holds more than maxBytes: refused by its
// size before a byte is read, or as soon as it grows past the bound.
std::optional<std::string> readWhole(const std::string& utf8Path, std::size_t maxBytes);

}  // namespace zirbel::files
