// SPDX-FileCopyrightText: 2026 The Zirbel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Speed and cadence frames as a sensor sends them, from their counts.

#include <cstdint>
#include <optional>
#include <vector>

#include "sensors/Frames.h"

namespace zirbel::sensors::testsupport {

inline void putLittleEndian(std::vector<std::uint8_t>& out, std::uint32_t v, int bytes) {
  for (int i = 0; i < bytes; ++i) out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}

inline std::vector<std::uint8_t> cscBytes(std::optional<WheelData> wheel, std::optional<CrankData> crank) {
  std::vector<std::uint8_t> out{static_cast<std::uint8_t>((wheel ? 1 : 0) | (crank ? 2 : 0))};
  if (wheel) {
    putLittleEndian(out, wheel->revolutions, 4);
    putLittleEndian(out, wheel->eventTime, 2);
  }
  if (crank) {
    putLittleEndian(out, crank->revolutions, 2);
    putLittleEndian(out, crank->eventTime, 2);
  }
  return out;
}

}  // namespace zirbel::sensors::testsupport
