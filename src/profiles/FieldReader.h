// SPDX-FileCopyrightText: 2026 The Zirbel developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// Reads the profile file field by field, the way riders' files have always
// been read, hand-edited ones included. Works on the raw bytes; decoding the
// code page is the caller's business.
//
//  - Blanks (spaces and tabs) before a field are skipped.
//  - A field that begins with a double quote runs to the next double quote;
//    commas and blanks inside belong to it. Anything between the closing
//    quote and the next comma or line end is dropped, so "52" 14 reads 52.
//  - A quoted field never runs past its line: a quote left open, or closed
//    only on a later line, ends at the line end (or the end of the file).
//    Each line stays at least one field of its own, so a forgotten quote
//    costs that one field and every later record stays in its place; the
//    line holding the late closing quote reads as an unquoted field.
//  - An unquoted field runs to the next comma or line end; blanks after it
//    are dropped. A double quote inside it is kept as a character.
//  - The comma or line end that ends a field is consumed; an empty line is
//    the empty text. CR LF, a lone CR and a lone LF each end one line.
//  - The end of the file ends a field, so the last line needs no line end.
//    Blanks alone at the very end of the file are no field.
//
// The bytes come in chunks, so a file of any size is read in little memory:
// what ends a field is only consumed when the next one is asked for, and a
// field's text may be at most kMaxFieldBytes long. Blanks and dropped bytes
// are skipped without being kept.

#include <cstddef>
#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace zirbel::profiles {

// Longer than any text a rider types or pastes into one box, short enough
// that the 168 fields of a file stay a few megabytes.
inline constexpr std::size_t kMaxFieldBytes = 65536;

// Fills at most n bytes and gives their number; 0 at the end. Throws to fail.
using ByteSource = std::function<std::size_t(char* buffer, std::size_t n)>;

// A field's text went past kMaxFieldBytes.
class FieldTooLong : public std::length_error {
 public:
  FieldTooLong() : std::length_error("field too long") {}
};

class FieldReader {
 public:
  explicit FieldReader(std::string_view bytes) : window_(bytes) {}
  explicit FieldReader(ByteSource source) : source_(std::move(source)) {}

  // Nothing left but blanks.
  bool atEnd();

  // The next field; at the end, the empty text. Throws FieldTooLong.
  std::string next();

 private:
  static constexpr int kEnd = -1;
  int peek();
  void advance() { ++pos_; }
  void skipBlanks();
  bool atLineEnd();
  void consumeLineEnd();
  // Drops everything up to the next comma or line end, and that too.
  void finishRecord();
  void settle();
  static void append(std::string& field, char c);

  ByteSource source_;   // empty: all bytes are in window_ from the start
  std::string buffer_;  // the chunk that window_ shows, when reading a source
  std::string_view window_;
  std::size_t pos_ = 0;
  bool sourceDone_ = false;
  bool pendingFinish_ = false;  // the last field's end is not consumed yet
};

}  // namespace zirbel::profiles
