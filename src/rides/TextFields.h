// SPDX-FileCopyrightText: 2026 The Zirbel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Numbers in the program's own text files (the journal, the history's cache):
// written as the shortest text that reads back the same, and read only when the
// whole field is the number.

#include <charconv>
#include <string>
#include <string_view>
#include <system_error>

namespace zirbel::rides {

template <typename Number>
std::string fieldText(Number n) {
  char text[32];
  const auto end = std::to_chars(text, text + sizeof text, n).ptr;
  return std::string(text, end);
}

template <typename Number>
bool parseField(std::string_view field, Number& n) {
  const char* end = field.data() + field.size();
  const auto [ptr, ec] = std::from_chars(field.data(), end, n);
  return ec == std::errc() && ptr == end;
}

}  // namespace zirbel::rides
