// SPDX-FileCopyrightText: 2026 The Zirbel developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// The bytes of a profile file: 168 records, profile 0's 42 fields first, each
// a double quote, the text in Windows-1252, a double quote and CR LF.

#include <stdexcept>
#include <string>
#include <string_view>

#include "profiles/FieldReader.h"
#include "profiles/Module1.h"

namespace zirbel::profiles {

using ProfileTable = decltype(Module1::TablaPerfiles);

inline constexpr int kRegistros = kPerfiles * kCampos;

// The whole file. A text holding a double quote is written without the quotes
// around it where the reader gives it back whole that way (see the source).
// Refuses, with UnstorableTextError, the first text (in file order) that holds
// a CR or LF, a character the code page lacks, or a double quote that cannot
// be written so, or that is longer than the reader takes: written anyway, it
// would shift or alter every later record, or the file would not read back.
std::string encodeProfileFile(const ProfileTable& table);

// A record (0..167, file order) longer than kMaxFieldBytes.
class RecordTooLongError : public std::length_error {
 public:
  explicit RecordTooLongError(int record) : std::length_error("record too long"), record_(record) {}
  int record() const { return record_; }

 private:
  int record_;
};

// Reads records in file order until the file ends or 168 are read, and only
// then puts them into the table; later elements keep their texts. Nothing past
// the 168th field is read. Returns the number of records read. A record too
// long (RecordTooLongError) or a source that throws leaves the table alone.
int decodeProfileFile(std::string_view bytes, ProfileTable& table);
int decodeProfileFile(const ByteSource& source, ProfileTable& table);

}  // namespace zirbel::profiles
