// SPDX-FileCopyrightText: 2026 The Zirbel developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "profiles/Errors.h"

#include <utility>

namespace zirbel {

namespace {
const char* describe(ConversionKind kind) {
  switch (kind) {
    case ConversionKind::TypeMismatch:
      return "type mismatch";
    case ConversionKind::Overflow:
      return "overflow";
    case ConversionKind::DivisionByZero:
      return "division by zero";
  }
  return "conversion error";
}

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

const char* describe(TextProblem problem) {
  switch (problem) {
    case TextProblem::DoubleQuote:
      return "text holds a double quote";
    case TextProblem::LineBreak:
      return "text holds a line break";
    case TextProblem::NotInCodePage:
      return "text holds a character outside Windows-1252";
    case TextProblem::TooLong:
      return "text is too long";
  }
  return "text cannot be stored";
}
}  // namespace

ConversionError::ConversionError(ConversionKind kind, int profile, int field)
    : std::runtime_error(describe(kind)), kind_(kind), profile_(profile), field_(field) {}

const std::error_category& fileFaultCategory() {
  static const FileFaultCategory category;
  return category;
}

std::error_code make_error_code(FileFault fault) {
  return std::error_code(static_cast<int>(fault), fileFaultCategory());
}

FileError::FileError(FileOperation operation, std::string path, std::error_code code, int record,
                     std::string backup)
    : std::runtime_error(describe(operation, path, code)),
      operation_(operation),
      path_(std::move(path)),
      code_(code),
      record_(record),
      backup_(std::move(backup)) {}

UnstorableTextError::UnstorableTextError(int profile, int field, TextProblem problem,
                                         std::u32string characters, std::size_t length)
    : std::runtime_error(describe(problem)),
      profile_(profile),
      field_(field),
      problem_(problem),
      characters_(std::move(characters)),
      length_(length) {}

}  // namespace zirbel
