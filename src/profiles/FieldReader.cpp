// SPDX-FileCopyrightText: 2026 The Zirbel developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "profiles/FieldReader.h"

namespace zirbel {

namespace {
bool isBlank(char c) {
  return c == ' ' || c == '\t';
}
}  // namespace

bool FieldReader::atEnd() const {
  for (std::size_t i = pos_; i < bytes_.size(); ++i)
    if (!isBlank(bytes_[i])) return false;
  return true;
}

void FieldReader::skipBlanks() {
  while (pos_ < bytes_.size() && isBlank(bytes_[pos_])) ++pos_;
}

bool FieldReader::atLineEnd() const {
  return pos_ < bytes_.size() && (bytes_[pos_] == '\r' || bytes_[pos_] == '\n');
}

void FieldReader::consumeLineEnd() {
  if (bytes_[pos_] == '\r' && pos_ + 1 < bytes_.size() && bytes_[pos_ + 1] == '\n') ++pos_;
  ++pos_;
}

void FieldReader::finishRecord() {
  while (pos_ < bytes_.size()) {
    if (bytes_[pos_] == ',') {
      ++pos_;
      return;
    }
    if (atLineEnd()) {
      consumeLineEnd();
      return;
    }
    ++pos_;
  }
}

std::string FieldReader::next() {
  skipBlanks();
  std::string field;
  if (pos_ < bytes_.size() && bytes_[pos_] == '"') {
    ++pos_;
    while (pos_ < bytes_.size() && bytes_[pos_] != '"' && !atLineEnd()) field += bytes_[pos_++];
    if (pos_ < bytes_.size() && bytes_[pos_] == '"') ++pos_;
    finishRecord();
    return field;
  }
  while (pos_ < bytes_.size() && bytes_[pos_] != ',' && !atLineEnd()) field += bytes_[pos_++];
  while (!field.empty() && isBlank(field.back())) field.pop_back();
  finishRecord();
  return field;
}

}  // namespace zirbel
