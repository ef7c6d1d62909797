// SPDX-FileCopyrightText: 2026 The Zirbel developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// The bytes of a profile file: 168 records, profile 0's 42 fields first, each
// a double quote, the text in Windows-1252, a double quote and CR LF.

#include <string>
#include <string_view>

#include "profiles/Module1.h"

namespace zirbel {

using ProfileTable = decltype(Module1::TablaPerfiles);

inline constexpr int kRegistros = kPerfiles * kCampos;

// The whole file. A text holding a double quote is written without the quotes
// around it where the reader gives it back whole that way (see the source).
// Refuses, with UnstorableTextError, the first text (in file order) that holds
// a CR or LF, a character the code page lacks, or a double quote that cannot
// be written so: written anyway, it would shift or alter every later record.
std::string encodeProfileFile(const ProfileTable& table);

// Reads records in file order into the table until the file ends or 168 are
// read; later elements keep their texts. Returns the number of records read.
int decodeProfileFile(std::string_view bytes, ProfileTable& table);

}  // namespace zirbel
