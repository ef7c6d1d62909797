// SPDX-FileCopyrightText: 2026 The Zirbel developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "files/FileError.h"

#include <utility>

namespace zirbel::files {

namespace {
// Builds the exception for a file that could not be read or written, and gives the program's own
// faults an error category beside the system's. The exception's text joins operation, path and the
// code's message: a Fifo fault on writing "a.fit" reads "cannot write a.fit: is a named pipe".
std::string describe(FileOperation operation, const std::string& path, std::error_code code) {
  return std::string(operation == FileOperation::Read ? "cannot read " : "cannot write ") + path + ": " +
         code.message();
}

class FileFaultCategory : public std::error_category {
 public:
  const char* name() const noexcept override { return "zirbel.file"; }
  std::string message(int value) const override {
    switch (static_cast<FileFault>(value)) {
      case FileFault::Fifo:
        return "is a named pipe";
      case FileFault::Device:
        return "is a device";
      case FileFault::Socket:
        return "is a socket";
      case FileFault::NotRegular:
        return "is no regular file";
      case FileFault::FieldTooLong:
        return "holds a field too long for a profile file";
      case FileFault::NoStateHome:
        return "no folder is known for the backup of its old contents";
    }
    return "unknown file fault";
  }
};

}  // namespace

const std::error_category& fileFaultCategory() {
  // Categories compare by address, so all codes must share this one object; with a second one,
  // equal faults would no longer compare equal.
  static const FileFaultCategory category;
  return category;
}

// Assigning or returning a FileFault as a std::error_code calls this implicitly, as the header
// marks the enum as an error code enum.
std::error_code make_error_code(FileFault fault) {
  return std::error_code(static_cast<int>(fault), fileFaultCategory());
}

// The base class is initialised before the members, so describe still sees the path before it is
// moved from.
FileError::FileError(FileOperation operation, std::string path, std::error_code code, int record,
                     std::string backup)
    : std::runtime_error(describe(operation, path, code)),
      operation_(operation),
      path_(std::move(path)),
      code_(code),
      record_(record),
      backup_(std::move(backup)) {}

}  // namespace zirbel::files
