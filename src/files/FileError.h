// SPDX-FileCopyrightText: 2026 The Zirbel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A file that cannot be read or saved, with the system's reason or our own.

#include <stdexcept>
#include <string>
#include <system_error>

namespace zirbel::files {

enum class FileOperation { Read, Write };

// Why a file is refused where the system has no reason of its own.
// A directory is reported as the system reports it, std::errc::is_a_directory.
enum class FileFault {
  Fifo = 1,  // a named pipe: reading it would wait for a writer
  Device,    // a character or block device
  Socket,
  NotRegular,    // any other kind that is no regular file
  FieldTooLong,  // a field longer than any the program writes: no profile file
  NoStateHome,   // no place for the backup of a save in place: no HOME
};
const std::error_category& fileFaultCategory();
std::error_code make_error_code(FileFault fault);

// A file could not be read or replaced. The code is errno-based
// (compare it with std::errc) or a FileFault; the path is the file as given, in
// UTF-8. The record (0..167, file order) says where a FieldTooLong lies; -1
// when the error has no place in the file. A save that failed with the file
// perhaps half written gives the backup that keeps its old contents (UTF-8);
// empty when the file was left as it was.
class FileError : public std::runtime_error {
 public:
  FileError(FileOperation operation, std::string path, std::error_code code, int record = -1,
            std::string backup = {});

  FileOperation operation() const { return operation_; }
  const std::string& path() const { return path_; }
  std::error_code code() const { return code_; }
  int record() const { return record_; }
  const std::string& backup() const { return backup_; }

 private:
  FileOperation operation_;
  std::string path_;
  std::error_code code_;
  int record_;
  std::string backup_;
};

}  // namespace zirbel::files

template <>
struct std::is_error_code_enum<zirbel::files::FileFault> : std::true_type {};
