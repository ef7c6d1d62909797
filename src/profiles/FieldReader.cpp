// SPDX-FileCopyrightText: 2026 The Zirbel developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "profiles/FieldReader.h"

#include "profiles/Blanks.h"

namespace zirbel::profiles {

namespace {
constexpr std::size_t kChunk = 1 << 16;
}  // namespace

// Bytes come back as 0 to 255, so 0xFF cannot be mistaken for kEnd. A refill overwrites the chunk
// before it, which is why next() copies a field's bytes out as it goes.
int FieldReader::peek() {
  if (pos_ < window_.size()) return static_cast<unsigned char>(window_[pos_]);
  if (!source_ || sourceDone_) return kEnd;
  buffer_.resize(kChunk);
  const std::size_t n = source_(buffer_.data(), buffer_.size());
  window_ = std::string_view(buffer_.data(), n);
  pos_ = 0;
  if (n == 0) {
    sourceDone_ = true;
    return kEnd;
  }
  return static_cast<unsigned char>(window_[0]);
}

void FieldReader::skipBlanks() {
  while (isBlank(peek())) advance();
}

bool FieldReader::atLineEnd() {
  const int c = peek();
  return c == '\r' || c == '\n';
}

// Call only at a line end. The second peek may fetch a new chunk, so a CR LF split between two
// chunks still counts as one line end.
void FieldReader::consumeLineEnd() {
  const bool cr = peek() == '\r';
  advance();
  if (cr && peek() == '\n') advance();
}

void FieldReader::finishRecord() {
  for (int c = peek(); c != kEnd; c = peek()) {
    if (c == ',') {
      advance();
      return;
    }
    if (atLineEnd()) {
      consumeLineEnd();
      return;
    }
    advance();
  }
}

// Consumes the end of the previous field once; before the first field there is nothing to consume.
void FieldReader::settle() {
  if (!pendingFinish_) return;
  pendingFinish_ = false;
  finishRecord();
}

void FieldReader::append(std::string& field, char c) {
  if (field.size() >= kMaxFieldBytes) throw FieldTooLong();
  field += c;
}

// The previous field's comma or line end must go first, or it would count as content. After the
// last field of "52,14" plus a line end, this gives true.
bool FieldReader::atEnd() {
  settle();
  skipBlanks();
  return peek() == kEnd;
}

std::string FieldReader::next() {
  settle();
  skipBlanks();
  std::string field;
  // Set before any byte is read, so that after a FieldTooLong the next call drops the rest of that
  // field and goes on with the one behind it.
  pendingFinish_ = true;
  if (peek() == '"') {
    advance();
    for (int c = peek(); c != kEnd && c != '"' && !atLineEnd(); c = peek()) {
      append(field, static_cast<char>(c));
      advance();
    }
    // A line end stays unread here, for settle() to consume as the end of this field.
    if (peek() == '"') advance();
    return field;
  }
  // Blanks count only once something follows them, so that trailing ones
  // neither take memory nor make a field too long.
  std::string blanks;
  bool blanksOverflow = false;
  for (int c = peek(); c != kEnd && c != ',' && !atLineEnd(); c = peek()) {
    if (isBlank(c)) {
      // Field and held blanks together stay within kMaxFieldBytes, so joining them below needs no
      // check of its own. For "a b  ," the first blank is joined when b arrives and the last two
      // are dropped.
      if (field.size() + blanks.size() < kMaxFieldBytes)
        blanks += static_cast<char>(c);
      else
        blanksOverflow = true;
    } else {
      if (blanksOverflow) throw FieldTooLong();
      field += blanks;
      blanks.clear();
      append(field, static_cast<char>(c));
    }
    advance();
  }
  return field;
}

}  // namespace zirbel::profiles
