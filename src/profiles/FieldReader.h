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
//  - A quote that is never closed ends at the line end (or the end of the
//    file): the rider forgot it, and the next line is the next field rather
//    than part of this one.
//  - An unquoted field runs to the next comma or line end; blanks after it
//    are dropped. A double quote inside it is kept as a character.
//  - The comma or line end that ends a field is consumed; an empty line is
//    the empty text. CR LF, a lone CR and a lone LF each end one line.
//  - The end of the file ends a field, so the last line needs no line end.
//    Blanks alone at the very end of the file are no field.

#include <cstddef>
#include <string>
#include <string_view>

namespace zirbel {

class FieldReader {
 public:
  explicit FieldReader(std::string_view bytes) : bytes_(bytes) {}

  // Nothing left but blanks.
  bool atEnd() const;

  // The next field; at the end, the empty text.
  std::string next();

 private:
  void skipBlanks();
  bool atLineEnd() const;
  void consumeLineEnd();
  // Drops everything up to the next comma or line end, and that too.
  void finishRecord();

  std::string_view bytes_;
  std::size_t pos_ = 0;
};

}  // namespace zirbel
