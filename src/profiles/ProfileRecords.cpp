// SPDX-FileCopyrightText: 2026 The Zirbel developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "profiles/ProfileRecords.h"

#include <array>
#include <utility>

#include "profiles/Blanks.h"
#include "profiles/Cp1252.h"
#include "profiles/Errors.h"
#include "profiles/FieldReader.h"

namespace zirbel::profiles {

namespace {

// A text with a double quote cannot stand between quotes. Unquoted, the reader
// gives it back whole unless it holds a comma, begins with a quote or a blank,
// or ends in a blank; a text read from a file never does, so a hand-edited
// 12" rueda survives a save.
bool readsBackUnquoted(const std::string& text) {
  return !text.empty() && text.front() != '"' && !isBlank(text.front()) && !isBlank(text.back()) &&
         text.find(',') == std::string::npos;
}

// Every character of the text that the code page lacks, once each, from the
// first one on: the rider mends them all in one go. A malformed text gives none.
std::u32string missingCharacters(const std::string& text, std::size_t pos) {
  std::u32string missing;
  while (pos < text.size()) {
    char32_t cp;
    if (!nextCodePoint(text, pos, cp)) return {};
    if (cp1252FromCodePoint(cp) < 0 && missing.find(cp) == std::u32string::npos) missing += cp;
  }
  return missing;
}

void appendRecord(std::string& out, const std::string& text, int p, int i) {
  std::string bytes;
  bool quote = false;
  std::size_t pos = 0;
  while (pos < text.size()) {
    const std::size_t start = pos;
    char32_t cp;
    if (!nextCodePoint(text, pos, cp)) throw UnstorableTextError(p, i, TextProblem::NotInCodePage);
    if (cp == '\r' || cp == '\n') throw UnstorableTextError(p, i, TextProblem::LineBreak);
    const int byte = cp1252FromCodePoint(cp);
    if (byte < 0) throw UnstorableTextError(p, i, TextProblem::NotInCodePage, missingCharacters(text, start));
    quote = quote || cp == '"';
    bytes += static_cast<char>(byte);
  }
  // One byte per character now.
  if (bytes.size() > kMaxFieldBytes) throw UnstorableTextError(p, i, TextProblem::TooLong, {}, bytes.size());
  if (!quote) {
    out += '"';
    out += bytes;
    out += '"';
  } else if (readsBackUnquoted(text)) {
    out += bytes;
  } else {
    throw UnstorableTextError(p, i, TextProblem::DoubleQuote);
  }
  out += "\r\n";
}

}  // namespace

std::string encodeProfileFile(const ProfileTable& table) {
  std::string out;
  for (int p = 0; p < kPerfiles; ++p)
    for (int i = 0; i < kCampos; ++i) appendRecord(out, table[p][i], p, i);
  return out;
}

namespace {

int decode(FieldReader& reader, ProfileTable& table) {
  std::array<std::string, kRegistros> records;
  int read = 0;
  while (read < kRegistros && !reader.atEnd()) {
    try {
      records[read] = cp1252ToUtf8(reader.next());
    } catch (const FieldTooLong&) {
      throw RecordTooLongError(read);
    }
    ++read;
  }
  for (int r = 0; r < read; ++r) table[r / kCampos][r % kCampos] = std::move(records[r]);
  return read;
}

}  // namespace

int decodeProfileFile(std::string_view bytes, ProfileTable& table) {
  FieldReader reader(bytes);
  return decode(reader, table);
}

int decodeProfileFile(const ByteSource& source, ProfileTable& table) {
  FieldReader reader(source);
  return decode(reader, table);
}

}  // namespace zirbel::profiles
