// SPDX-FileCopyrightText: 2026 The Zirbel developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "profiles/FieldReader.h"

namespace zirbel::profiles {
namespace {

// Drains a FieldReader with atEnd and next and compares the fields with lists written out by hand.
// The same bytes go in twice, once whole from memory and once through a source that gives them in
// small pieces, so the result must not depend on where a piece ends. The later tests call next
// directly to check the length limit, how many bytes each field takes from the source, and what
// comes after the last field.
std::vector<std::string> allFields(FieldReader reader) {
  std::vector<std::string> fields;
  while (!reader.atEnd()) fields.push_back(reader.next());
  return fields;
}

std::vector<std::string> allFields(std::string_view bytes) {
  return allFields(FieldReader(bytes));
}

// The bytes as a file gives them, in pieces of `step` bytes, counting what was taken.
ByteSource inPieces(std::string_view bytes, std::size_t step, std::size_t* taken = nullptr) {
  // The position lives inside the closure, so each copy of the source goes on from its own place.
  // The bytes are only viewed and must outlive the source.
  return [bytes, step, taken, pos = std::size_t{0}](char* buffer, std::size_t n) mutable {
    // At the end bytes.size() - pos is 0, so the source returns 0 and leaves the buffer alone.
    const std::size_t k = std::min({n, step, bytes.size() - pos});
    bytes.copy(buffer, k, pos);
    pos += k;
    // This is the running total, not the size of the last piece.
    if (taken != nullptr) *taken = pos;
    return k;
  };
}

using Fields = std::vector<std::string>;

// Line ends and commas both end a field, so the reader gives one flat list: "a,b" on one line
// yields two fields. An empty file gives no field, while a lone line end gives one empty field.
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
      {"tabs inside an unquoted field", "a\t \tb \t\r\n", {"a\t \tb"}},
      {"empty line", "\"a\"\r\n\r\n\"b\"\r\n", {"a", "", "b"}},
      {"line of blanks", "\"a\"\r\n   \r\n\"b\"\r\n", {"a", "", "b"}},
      {"text after the closing quote", "\"52\" 14\r\n\"b\"\r\n", {"52", "b"}},
      {"text after the closing quote, then comma", "\"a\"x,y\r\n", {"a", "y"}},
      {"quote never closed ends at the line end", "\"sin cerrar\r\n\"b\"\r\n", {"sin cerrar", "b"}},
      {"quote never closed ends at the end", "\"sin cerrar", {"sin cerrar"}},
      {"quote closed on a later line keeps later records in place",
       "\"uno\r\ndos\"\r\n\"tres\"\r\n",
       {"uno", "dos\"", "tres"}},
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
  for (const auto& c : cases) {
    EXPECT_EQ(allFields(c.bytes), c.expected) << c.name;
    // Read from a file in chunks: a CR LF or a quote split between two chunks is read the same.
    for (std::size_t step : {1, 2, 3})
      EXPECT_EQ(allFields(FieldReader(inPieces(c.bytes, step))), c.expected) << c.name << ", step " << step;
  }
}

// The limit counts the bytes a field keeps, not those read. Three times the limit in blanks passes
// before or after a field, but the same blanks followed by an x belong to the field and make it
// too long.
TEST(FieldReader, KeepsAtMostTheLongestFieldAndSkipsWhatItDrops) {
  const std::string longest(kMaxFieldBytes, 'x');
  const std::string lots(3 * kMaxFieldBytes, ' ');
  const struct {
    const char* name;
    std::string bytes;
    bool tooLong;
  } cases[] = {
      {"quoted, longest", "\"" + longest + "\"\r\n", false},
      {"quoted, one more", "\"" + longest + "x\"\r\n", true},
      {"unquoted, one more", longest + "x\r\n", true},
      {"quote left open, one more", "\"" + longest + "x", true},
      {"trailing blanks are no part of it", longest + lots + "\r\n", false},
      {"blanks inside are", longest.substr(1) + lots + "x\r\n", true},
      {"blanks before are skipped", lots + longest + "\r\n", false},
      {"what follows a closing quote is dropped", "\"" + longest + "\"" + lots + "y" + lots + "\r\n", false},
  };
  for (const auto& c : cases) {
    FieldReader reader(inPieces(c.bytes, 4096));
    if (c.tooLong) {
      EXPECT_THROW(reader.next(), FieldTooLong) << c.name;
    } else {
      EXPECT_EQ(reader.next(), longest) << c.name;
      // The reader must also skip the dropped tail and the line end, or a false extra field would
      // show up here.
      EXPECT_TRUE(reader.atEnd()) << c.name;
    }
  }
}

TEST(FieldReader, TakesNoByteBeyondTheFieldAskedFor) {
  // What ends a field is consumed only when the next one is asked for.
  const std::string bytes = "\"a\"\r\nb,\"c\" cola\r\n";
  std::size_t taken = 0;
  // With pieces of one byte the count is exact; larger pieces would include bytes the reader had
  // not needed yet.
  FieldReader reader(inPieces(bytes, 1, &taken));
  const struct {
    const char* field;
    std::size_t taken;
  } steps[] = {{"a", 3}, {"b", 7}, {"c", 10}};
  for (const auto& s : steps) {
    EXPECT_EQ(reader.next(), s.field);
    EXPECT_EQ(taken, s.taken) << s.field;
  }
}

TEST(FieldReader, GivesTheEmptyTextPastTheEnd) {
  FieldReader reader("\"a\"");
  EXPECT_EQ(reader.next(), "a");
  EXPECT_TRUE(reader.atEnd());
  // Empty text is also a valid field, so a caller must ask atEnd before next to tell the two
  // apart.
  EXPECT_EQ(reader.next(), "");
  EXPECT_TRUE(reader.atEnd());
}

}  // namespace
}  // namespace zirbel::profiles
