// SPDX-FileCopyrightText: 2026 The Zirbel developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include <gtest/gtest.h>

#include "profiles/Cp1252.h"

namespace zirbel::profiles {
namespace {

// Checks the conversion between code page 1252 bytes, code points and UTF-8 in both directions.
// The first three tests pin the byte table: all 256 bytes go to a character and back, and a
// character outside the table gives -1. The other two pin nextCodePoint, which reads one character
// and moves the caller's position past it, and appendUtf8, its inverse.
TEST(Cp1252, EveryByteMapsToACharacterAndBack) {
  for (int b = 0; b <= 0xFF; ++b) {
    const char32_t cp = cp1252ToCodePoint(static_cast<unsigned char>(b));
    EXPECT_EQ(cp1252FromCodePoint(cp), b) << std::hex << b;
    std::string one(1, static_cast<char>(b));
    std::string utf8 = cp1252ToUtf8(one);
    std::size_t pos = 0;
    char32_t back = 0;
    ASSERT_TRUE(nextCodePoint(utf8, pos, back)) << std::hex << b;
    EXPECT_EQ(pos, utf8.size());
    EXPECT_EQ(back, cp);
  }
}

TEST(Cp1252, HighBlockIsTheWindowsOne) {
  const std::pair<unsigned char, const char*> cases[] = {
      {0x80, "€"},
      {0x82, "‚"},
      {0x83, "ƒ"},
      {0x85, "…"},
      {0x8A, "Š"},
      {0x8C, "Œ"},
      {0x8E, "Ž"},
      {0x91, "‘"},
      {0x93, "“"},
      {0x96, "–"},
      {0x97, "—"},
      {0x99, "™"},
      {0x9C, "œ"},
      {0x9F, "Ÿ"},
      {0xA0, "\u00A0"},
      {0xE9, "é"},
      {0xF1, "ñ"},
      {0xF3, "ó"},
      {0xFF, "ÿ"},
      // Undefined in the code page: kept as the C1 control of the same number.
      {0x81, "\u0081"},
      {0x8D, "\u008D"},
      {0x8F, "\u008F"},
      {0x90, "\u0090"},
      {0x9D, "\u009D"},
  };
  for (const auto& [byte, text] : cases)
    EXPECT_EQ(cp1252ToUtf8(std::string(1, static_cast<char>(byte))), text) << std::hex << int(byte);
}

TEST(Cp1252, CharactersTheCodePageLacksHaveNoByte) {
  // U+0080, U+0084 and U+009F have no byte because the bytes 0x80, 0x84 and 0x9F stand for other
  // characters. U+20AD is the neighbour of the euro sign, U+20AC.
  for (char32_t cp : {0x0080u, 0x0084u, 0x009Fu, 0x0100u, 0x20ADu, 0x2028u, 0xFFFDu, 0x1F6B2u})
    EXPECT_EQ(cp1252FromCodePoint(cp), -1) << std::hex << static_cast<unsigned>(cp);
}

TEST(Utf8, MalformedSequencesAreRefusedOneByteAtATime) {
  const char* cases[] = {
      "\x80",              // stray continuation
      "\xC0\x80",          // overlong NUL
      "\xC1\xBF",          // overlong
      "\xE0\x80\x80",      // overlong
      "\xED\xA0\x80",      // surrogate
      "\xF4\x90\x80\x80",  // past U+10FFFF
      "\xF5\x80\x80\x80",  // no such lead byte
      "\xE2\x82",          // cut short
      "\xE2\x28\xAC",      // continuation missing
  };
  for (const char* text : cases) {
    std::size_t pos = 0;
    char32_t cp;
    EXPECT_FALSE(nextCodePoint(text, pos, cp)) << text;
    // A refusal still moves on by one byte, so a caller's loop advances and skips nothing valid:
    // after \xE2 the next read starts at \x28, an opening bracket.
    EXPECT_EQ(pos, 1u);
  }
}

TEST(Utf8, DecodesEveryLengthAtItsLimits) {
  const std::pair<const char*, char32_t> cases[] = {
      {"\x7F", 0x7F},
      {"\xC2\x80", 0x80},
      {"\xDF\xBF", 0x7FF},
      {"\xE0\xA0\x80", 0x800},
      {"\xEF\xBF\xBF", 0xFFFF},
      {"\xF0\x90\x80\x80", 0x10000},
      {"\xF4\x8F\xBF\xBF", 0x10FFFF},
  };
  for (const auto& [text, expected] : cases) {
    std::string s(text);
    std::size_t pos = 0;
    char32_t cp;
    ASSERT_TRUE(nextCodePoint(s, pos, cp)) << text;
    EXPECT_EQ(cp, expected);
    EXPECT_EQ(pos, s.size());
    // Encoding again must give the same bytes, so appendUtf8 has to change length exactly at each
    // limit: two bytes for 0x7FF = 31 * 64 + 63, three for 0x800.
    std::string back;
    appendUtf8(back, cp);
    EXPECT_EQ(back, s);
  }
}

}  // namespace
}  // namespace zirbel::profiles
