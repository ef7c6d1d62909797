// SPDX-FileCopyrightText: 2026 The Zirbel developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "profiles/Errors.h"

#include <utility>

namespace zirbel {

namespace {
const char* describe(ConversionKind kind) {
  switch (kind) {
    case ConversionKind::TypeMismatch: return "type mismatch";
    case ConversionKind::Overflow: return "overflow";
    case ConversionKind::DivisionByZero: return "division by zero";
  }
  return "conversion error";
}

std::string describe(FileOperation operation, const std::string& path, std::error_code code) {
  return std::string(operation == FileOperation::Read ? "cannot read " : "cannot write ") + path + ": " +
         code.message();
}

const char* describe(TextProblem problem) {
  switch (problem) {
    case TextProblem::DoubleQuote: return "text holds a double quote";
    case TextProblem::LineBreak: return "text holds a line break";
    case TextProblem::NotInCodePage: return "text holds a character outside Windows-1252";
  }
  return "text cannot be stored";
}
}  // namespace

ConversionError::ConversionError(ConversionKind kind, int profile, int field)
    : std::runtime_error(describe(kind)), kind_(kind), profile_(profile), field_(field) {}

FileError::FileError(FileOperation operation, std::string path, std::error_code code)
    : std::runtime_error(describe(operation, path, code)),
      operation_(operation),
      path_(std::move(path)),
      code_(code) {}

UnstorableTextError::UnstorableTextError(int profile, int field, TextProblem problem)
    : std::runtime_error(describe(problem)), profile_(profile), field_(field), problem_(problem) {}

}  // namespace zirbel
