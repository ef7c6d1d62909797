// SPDX-FileCopyrightText: 2026 The Zirbel developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// Windows-1252 on disk, UTF-8 in memory.
//
// The five bytes the code page leaves undefined (0x81, 0x8D, 0x8F, 0x90,
// 0x9D) read as the C1 controls of the same number, as Windows itself reads
// them, so that a file holding one is saved back with the same byte.

#include <string>
#include <string_view>

namespace zirbel::profiles {

char32_t cp1252ToCodePoint(unsigned char byte);

// The byte that stands for the code point, or -1 when the code page has none.
int cp1252FromCodePoint(char32_t cp);

std::string cp1252ToUtf8(std::string_view bytes);

// Decodes the code point of UTF-8 text at pos and moves pos past it. Malformed
// input (overlong forms, surrogates, stray or missing continuation bytes, past
// U+10FFFF) gives false and moves pos by one byte.
bool nextCodePoint(std::string_view text, std::size_t& pos, char32_t& cp);

void appendUtf8(std::string& out, char32_t cp);

}  // namespace zirbel::profiles
