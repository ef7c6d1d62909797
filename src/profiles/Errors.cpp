// SPDX-FileCopyrightText: 2026 The Zirbel developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "profiles/Errors.h"

#include <utility>

namespace zirbel::profiles {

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
  // Reached only by a value that matches no enumerator; each named kind returns inside the switch.
  return "conversion error";
}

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

// Only the kind shapes the what() text. Profile and field are kept as numbers, so the copy that
// at() builds here has the same text as the unlocated error.
ConversionError::ConversionError(ConversionKind kind, int profile, int field)
    : std::runtime_error(describe(kind)), kind_(kind), profile_(profile), field_(field) {}

// The type of problem selects the second describe. The characters and the length are stored as
// given, not checked against the problem, so the thrower must fill in the one that belongs to it.
UnstorableTextError::UnstorableTextError(int profile, int field, TextProblem problem,
                                         std::u32string characters, std::size_t length)
    : std::runtime_error(describe(problem)),
      profile_(profile),
      field_(field),
      problem_(problem),
      characters_(std::move(characters)),
      length_(length) {}

}  // namespace zirbel::profiles
