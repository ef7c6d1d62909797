// SPDX-FileCopyrightText: 2026 The Zirbel developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>

#include "profiles/Cp1252.h"
#include "profiles/Errors.h"
#include "profiles/ProfileRecords.h"

namespace zirbel::profiles {
namespace {

// Checks how a table of 4 profiles by 42 texts becomes a file of 168 quoted Windows-1252 records,
// each ended by CR LF, and how that file is read back. Several tests pass a table through
// encodeProfileFile and compare what decodeProfileFile returns, so the two must stay inverses of
// each other. A refused text or record arrives as an exception carrying its place and reason.
// Decoding fills the caller's table, which must stay untouched on failure, from either a string or
// a callback that hands out bytes in pieces.
TEST(ProfileRecords, EncodesEachTextBetweenQuotesInTheCodePage) {
  ProfileTable table;
  table[0][0] = "52";
  table[0][4] = " Llano, ñó € ";
  table[3][41] = "fin";
  const std::string bytes = encodeProfileFile(table);
  // The first four records take 6 + 4 + 4 + 4 = 18 bytes, so 20 bytes reach field 4's opening
  // quote and its leading blank, which must not be trimmed.
  EXPECT_EQ(bytes.substr(0, 20), "\"52\"\r\n\"\"\r\n\"\"\r\n\"\"\r\n\" ");
  EXPECT_NE(bytes.find("\" Llano, \xF1\xF3 \x80 \"\r\n"), std::string::npos);
  EXPECT_EQ(bytes.substr(bytes.size() - 7), "\"fin\"\r\n");
  // 168 records with two quotes, CR and LF each make 672 bytes; the three texts add 2, 13 and 3.
  EXPECT_EQ(bytes.size(), 2 + 13 + 3 + 672u);  // ñ, ó and € are one byte each
}

TEST(ProfileRecords, RefusesTheFirstTextTheFormatCannotHold) {
  const struct {
    int profile, field;
    std::string text;
    TextProblem problem;
  } cases[] = {
      // A quote only where the text cannot go unquoted: a comma, a blank or a quote at its edge.
      {0, 4, "di, \"hola\"", TextProblem::DoubleQuote},
      {1, 5, "\"hola\"", TextProblem::DoubleQuote},
      {2, 6, " 12\"", TextProblem::DoubleQuote},
      {3, 7, "12\"\t", TextProblem::DoubleQuote},
      {1, 41, "dos\r\nlíneas", TextProblem::LineBreak},
      {2, 9, "solo\nLF", TextProblem::LineBreak},
      {3, 0, "solo\rCR", TextProblem::LineBreak},
      {2, 14, "bici 🚲", TextProblem::NotInCodePage},
      {0, 40, "\u0100", TextProblem::NotInCodePage},
      {1, 7, "\xC3", TextProblem::NotInCodePage},  // malformed UTF-8
      {3, 41, "ok \xFF", TextProblem::NotInCodePage},
      {1, 41, std::string(kMaxFieldBytes + 1, 'x'), TextProblem::TooLong},
      {2, 4, std::string(kMaxFieldBytes, 'x') + "\xC3\xB1", TextProblem::TooLong},  // ñ is one byte on disk
  };
  for (const auto& c : cases) {
    ProfileTable table;
    table[c.profile][c.field] = c.text;
    // This text begins with a quote, so it is refused too. As the very last field it shows that
    // encoding reports the first fault in profile and field order. The case that tests this same
    // field keeps its own text.
    table[3][41] = c.profile == 3 && c.field == 41 ? c.text : "\"later\"";  // a later fault must not win
    try {
      encodeProfileFile(table);
      ADD_FAILURE() << c.text.substr(0, 40) << " was stored";
    } catch (const UnstorableTextError& e) {
      EXPECT_EQ(e.profile(), c.profile) << c.text;
      EXPECT_EQ(e.field(), c.field) << c.text;
      EXPECT_EQ(e.problem(), c.problem) << c.text;
    }
  }
}

// The exception lists the missing characters in order of first appearance, without repeats, and
// gives a length only when the text is too long. The last case counts bytes on disk: ñ takes two
// in UTF-8 but one in the file, hence kMaxFieldBytes + 1.
TEST(ProfileRecords, NamesEveryCharacterTheCodePageLacksOnce) {
  const struct {
    std::string text;
    std::u32string characters;
    std::size_t length;
  } cases[] = {
      {"Łódź → subida", U"Łź→", 0},
      {"bici 🚲 y 🚲 otra vez", U"🚲", 0},
      {"Ł\xC3", U"", 0},  // malformed UTF-8 names nothing
      {std::string(kMaxFieldBytes, 'x') + "ñ", U"", kMaxFieldBytes + 1},
  };
  for (const auto& c : cases) {
    ProfileTable table;
    table[1][9] = c.text;
    try {
      encodeProfileFile(table);
      ADD_FAILURE() << c.text.substr(0, 40) << " was stored";
    } catch (const UnstorableTextError& e) {
      EXPECT_EQ(e.characters(), c.characters) << c.text.substr(0, 40);
      EXPECT_EQ(e.length(), c.length) << c.text.substr(0, 40);
    }
  }
}

TEST(ProfileRecords, TheLongestTextReadsBackWhole) {
  ProfileTable table;
  // Exactly kMaxFieldBytes on disk, though one byte more in UTF-8, so a limit applied to the UTF-8
  // length would wrongly refuse it.
  table[0][41] = std::string(kMaxFieldBytes - 1, 'x') + "ñ";
  table[3][9] = std::string(kMaxFieldBytes - 3, 'y') + "12\"";  // written unquoted
  ProfileTable back;
  EXPECT_EQ(decodeProfileFile(encodeProfileFile(table), back), kRegistros);
  EXPECT_EQ(back, table);
}

TEST(ProfileRecords, ARecordTooLongOrAFailingReadLeavesTheTableAlone) {
  ProfileTable table;
  for (int i = 0; i < kCampos; ++i) table[1][i] = "antes";
  const ProfileTable before = table;
  std::string bytes;
  // Fifty good records would fill profile 0 and the first 8 fields of profile 1, where "antes"
  // stands, so storing records as they are read would show.
  for (int r = 0; r < 50; ++r) bytes += "\"nuevo\"\r\n";
  try {
    decodeProfileFile(bytes + std::string(kMaxFieldBytes + 1, '\0') + "\r\n", table);
    ADD_FAILURE() << "read";
  } catch (const RecordTooLongError& e) {
    // Records count from 0, so the one after the fifty good ones is number 50.
    EXPECT_EQ(e.record(), 50);
  }
  EXPECT_EQ(table, before);

  std::size_t pos = 0;
  const ByteSource failsMidway = [&](char* buffer, std::size_t n) -> std::size_t {
    if (pos >= bytes.size() / 2) throw std::runtime_error("disco");
    // Each record is 9 bytes, so half of the 450 is 225: the source delivers 25 whole records
    // before it throws.
    const std::size_t k = std::min(n, bytes.size() / 2 - pos);
    bytes.copy(buffer, k, pos);
    pos += k;
    return k;
  };
  EXPECT_THROW(decodeProfileFile(failsMidway, table), std::runtime_error);
  EXPECT_EQ(table, before);
}

TEST(ProfileRecords, EveryStorableCharacterReadsBackAsWritten) {
  ProfileTable table;
  std::string all;
  for (int b = 0; b <= 0xFF; ++b) {
    // These three are left out because a quote is refused in a text that needs quoting, as this
    // one does for its comma, and CR or LF is refused anywhere.
    if (b == '"' || b == '\r' || b == '\n') continue;
    all += cp1252ToUtf8(std::string(1, static_cast<char>(b)));
  }
  table[1][4] = all;
  table[2][0] = "  blancos y, comas  ";
  table[3][9] = "12\" rueda";  // as a hand-edited file gives it
  table[3][10] = "a\"b\"\t c\"";
  ProfileTable back;
  EXPECT_EQ(decodeProfileFile(encodeProfileFile(table), back), kRegistros);
  EXPECT_EQ(back, table);
}

TEST(ProfileRecords, ReadsNoMoreThan168Records) {
  ProfileTable table;
  for (int p = 0; p < kPerfiles; ++p)
    for (int i = 0; i < kCampos; ++i) table[p][i] = std::to_string(p * kCampos + i);
  const std::string records = encodeProfileFile(table);
  const std::string bytes = records + "\"169\"\r\n\"170\"\r\n";
  ProfileTable back;
  EXPECT_EQ(decodeProfileFile(bytes, back), kRegistros);
  EXPECT_EQ(back, table);

  // From a file: not a byte past the 168th field's closing quote is asked for.
  std::size_t pos = 0;
  const ByteSource byteByByte = [&](char* buffer, std::size_t n) -> std::size_t {
    if (n == 0 || pos == bytes.size()) return 0;
    buffer[0] = bytes[pos++];
    return 1;
  };
  ProfileTable fromFile;
  EXPECT_EQ(decodeProfileFile(byteByByte, fromFile), kRegistros);
  EXPECT_EQ(fromFile, table);
  // The source gives one byte per call, so pos counts exactly what was asked for: everything but
  // the last record's CR and LF.
  EXPECT_EQ(pos, records.size() - 2);
}

}  // namespace
}  // namespace zirbel::profiles
