// SPDX-FileCopyrightText: 2026 The Zirbel developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include <array>

#include "rides/FitFormat.h"

namespace zirbel::rides::fit {

namespace {
// A byte at a time: the history checks every file it lists.
constexpr std::array<std::uint16_t, 256> makeTable() {
  std::array<std::uint16_t, 256> table{};
  for (unsigned byte = 0; byte < 256; ++byte) {
    unsigned crc = byte;
    for (int bit = 0; bit < 8; ++bit) crc = (crc & 1U) != 0 ? (crc >> 1) ^ 0xA001U : crc >> 1;
    table[byte] = static_cast<std::uint16_t>(crc);
  }
  return table;
}
constexpr std::array<std::uint16_t, 256> kTable = makeTable();
}  // namespace

std::uint16_t crc16(std::string_view bytes, std::uint16_t crc) {
  for (const char c : bytes)
    crc = static_cast<std::uint16_t>((crc >> 8) ^ kTable[(crc ^ static_cast<std::uint8_t>(c)) & 0xFFU]);
  return crc;
}

}  // namespace zirbel::rides::fit
