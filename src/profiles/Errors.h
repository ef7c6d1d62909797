// SPDX-FileCopyrightText: 2026 The Zirbel developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// The errors of the profile core: a conversion that a rule refuses, a profile
// file that cannot be read or replaced, a text the file cannot store. The core
// only reports; the windows turn each into a Spanish message.

#include <cstddef>
#include <stdexcept>
#include <string>
#include <system_error>

#include "files/FileError.h"

namespace zirbel::profiles {

enum class ConversionKind {
  TypeMismatch,    // not a number, or no valid time of day
  Overflow,        // outside the range of the target type
  DivisionByZero,  // a Piño or cadence that reads as zero
};

class ConversionError : public std::runtime_error {
 public:
  explicit ConversionError(ConversionKind kind, int profile = -1, int field = -1);

  ConversionKind kind() const { return kind_; }
  // Where the failing text came from; -1 when the rule was called on a bare text.
  int profile() const { return profile_; }
  int field() const { return field_; }

  // The same failure, located in the table.
  ConversionError at(int profile, int field) const { return ConversionError(kind_, profile, field); }

 private:
  ConversionKind kind_;
  int profile_;
  int field_;
};

enum class TextProblem {
  DoubleQuote,    // the record has no escape for it
  LineBreak,      // CR or LF
  NotInCodePage,  // a character Windows-1252 lacks, or malformed UTF-8
  TooLong,        // longer than the reader takes back
};

// A field text that the profile file cannot store; the save was refused
// before the disk was touched.
class UnstorableTextError : public std::runtime_error {
 public:
  UnstorableTextError(int profile, int field, TextProblem problem, std::u32string characters = {},
                      std::size_t length = 0);

  int profile() const { return profile_; }  // 0..3
  int field() const { return field_; }      // 0..41
  TextProblem problem() const { return problem_; }
  // NotInCodePage: each character of the text that the code page lacks, once,
  // in the order they appear; empty when the text is malformed UTF-8.
  const std::u32string& characters() const { return characters_; }
  // TooLong: the text's length in characters.
  std::size_t length() const { return length_; }

 private:
  int profile_;
  int field_;
  TextProblem problem_;
  std::u32string characters_;
  std::size_t length_;
};

}  // namespace zirbel::profiles
