// SPDX-FileCopyrightText: 2026 The Zirbel developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include <gtest/gtest.h>

#include "profiles/Cp1252.h"
#include "profiles/Errors.h"
#include "profiles/ProfileRecords.h"

namespace zirbel {
namespace {

TEST(ProfileRecords, EncodesEachTextBetweenQuotesInTheCodePage) {
  ProfileTable table;
  table[0][0] = "52";
  table[0][4] = " Llano, ñó € ";
  table[3][41] = "fin";
  const std::string bytes = encodeProfileFile(table);
  EXPECT_EQ(bytes.substr(0, 20), "\"52\"\r\n\"\"\r\n\"\"\r\n\"\"\r\n\" ");
  EXPECT_NE(bytes.find("\" Llano, \xF1\xF3 \x80 \"\r\n"), std::string::npos);
  EXPECT_EQ(bytes.substr(bytes.size() - 7), "\"fin\"\r\n");
  EXPECT_EQ(bytes.size(), 2 + 13 + 3 + 672u);  // ñ, ó and € are one byte each
}

TEST(ProfileRecords, RefusesTheFirstTextTheFormatCannotHold) {
  const struct {
    int profile, field;
    std::string text;
    TextProblem problem;
  } cases[] = {
      // A quote only where the text cannot go unquoted: a comma, a blank or a quote at its edge.
      {0, 4, "di, \"hola\"", TextProblem::DoubleQuote}, {1, 5, "\"hola\"", TextProblem::DoubleQuote},
      {2, 6, " 12\"", TextProblem::DoubleQuote},         {3, 7, "12\"\t", TextProblem::DoubleQuote},
      {1, 41, "dos\r\nlíneas", TextProblem::LineBreak},
      {2, 9, "solo\nLF", TextProblem::LineBreak},      {3, 0, "solo\rCR", TextProblem::LineBreak},
      {2, 14, "bici 🚲", TextProblem::NotInCodePage},   {0, 40, "\u0100", TextProblem::NotInCodePage},
      {1, 7, "\xC3", TextProblem::NotInCodePage},  // malformed UTF-8
      {3, 41, "ok \xFF", TextProblem::NotInCodePage},
  };
  for (const auto& c : cases) {
    ProfileTable table;
    table[c.profile][c.field] = c.text;
    table[3][41] = c.profile == 3 && c.field == 41 ? c.text : "\"later\"";  // a later fault must not win
    try {
      encodeProfileFile(table);
      ADD_FAILURE() << c.text << " was stored";
    } catch (const UnstorableTextError& e) {
      EXPECT_EQ(e.profile(), c.profile) << c.text;
      EXPECT_EQ(e.field(), c.field) << c.text;
      EXPECT_EQ(e.problem(), c.problem) << c.text;
    }
  }
}

TEST(ProfileRecords, EveryStorableCharacterReadsBackAsWritten) {
  ProfileTable table;
  std::string all;
  for (int b = 0; b <= 0xFF; ++b) {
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
  const std::string bytes = encodeProfileFile(table) + "\"169\"\r\n\"170\"\r\n";
  ProfileTable back;
  EXPECT_EQ(decodeProfileFile(bytes, back), kRegistros);
  EXPECT_EQ(back, table);
}

}  // namespace
}  // namespace zirbel
