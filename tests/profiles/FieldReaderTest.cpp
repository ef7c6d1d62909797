// SPDX-FileCopyrightText: 2026 The Zirbel developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include <gtest/gtest.h>

#include <vector>

#include "profiles/FieldReader.h"

namespace zirbel {
namespace {

std::vector<std::string> allFields(std::string_view bytes) {
  FieldReader reader(bytes);
  std::vector<std::string> fields;
  while (!reader.atEnd()) fields.push_back(reader.next());
  return fields;
}

using Fields = std::vector<std::string>;

TEST(FieldReader, ReadsFieldsAsWrittenAndAsEditedByHand) {
  const struct {
    const char* name;
    std::string bytes;
    Fields expected;
  } cases[] = {
      {"system record", "\"Llano\"\r\n\"\"\r\n", {"Llano", ""}},
      {"quoted keeps commas and blanks", "\" a, b \"\r\n", {" a, b "}},
      {"blanks and tabs before a field", "   \t \"x\"\r\n \t52\r\n", {"x", "52"}},
      {"unquoted number", "52\r\n", {"52"}},
      {"unquoted comma gives two fields", "a,b\r\n", {"a", "b"}},
      {"comma then line end", "a,\r\nb\r\n", {"a", "", "b"}},
      {"quoted fields on one line", "\"x\",\"y\"\r\n", {"x", "y"}},
      {"blanks after an unquoted field", "90  \t\r\n", {"90"}},
      {"blanks inside an unquoted field", "de pie ,x\r\n", {"de pie", "x"}},
      {"empty line", "\"a\"\r\n\r\n\"b\"\r\n", {"a", "", "b"}},
      {"line of blanks", "\"a\"\r\n   \r\n\"b\"\r\n", {"a", "", "b"}},
      {"text after the closing quote", "\"52\" 14\r\n\"b\"\r\n", {"52", "b"}},
      {"text after the closing quote, then comma", "\"a\"x,y\r\n", {"a", "y"}},
      {"quote never closed ends at the line end", "\"sin cerrar\r\n\"b\"\r\n", {"sin cerrar", "b"}},
      {"quote never closed ends at the end", "\"sin cerrar", {"sin cerrar"}},
      {"quote inside an unquoted field", "12\" rueda\r\n", {"12\" rueda"}},
      {"lone CR", "a\rb\r", {"a", "b"}},
      {"lone LF", "a\nb\n", {"a", "b"}},
      {"LF CR is two line ends", "a\n\rb", {"a", "", "b"}},
      {"last line without line end", "\"a\"\r\nultimo", {"a", "ultimo"}},
      {"quoted last line without line end", "\"a\"", {"a"}},
      {"blanks at the very end are no field", "\"a\"\r\n  \t ", {"a"}},
      {"empty file", "", {}},
      {"only a line end", "\r\n", {""}},
      {"bytes kept as they are",
       std::string("\"\xF1\t\x80\x00z\"\r\n", 8),
       {std::string("\xF1\t\x80\x00z", 5)}},
  };
  for (const auto& c : cases) EXPECT_EQ(allFields(c.bytes), c.expected) << c.name;
}

TEST(FieldReader, GivesTheEmptyTextPastTheEnd) {
  FieldReader reader("\"a\"");
  EXPECT_EQ(reader.next(), "a");
  EXPECT_TRUE(reader.atEnd());
  EXPECT_EQ(reader.next(), "");
  EXPECT_TRUE(reader.atEnd());
}

}  // namespace
}  // namespace zirbel
