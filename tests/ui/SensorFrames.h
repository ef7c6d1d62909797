// SPDX-FileCopyrightText: 2026 The Zirbel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The frames a speed and cadence sensor and a heart-rate strap send, for the
// workout window's tests.

#include <cstdint>
#include <optional>
#include <vector>

#include "CscBytes.h"

namespace zirbel::testsupport {

// A speed and cadence sensor's counts, moved on frame by frame.
struct Pedals {
  bool wheel = true;
  bool crank = true;
  std::uint32_t wheelRevolutions = 1000;
  std::uint16_t crankRevolutions = 500;
  std::uint16_t wheelTime = 0;
  std::uint16_t crankTime = 0;

  // `turns` crank turns and `wheelTurns` wheel turns, over `ticks` of 1/1024 s.
  std::vector<std::uint8_t> next(int turns, int wheelTurns, int ticks) {
    crankRevolutions = static_cast<std::uint16_t>(crankRevolutions + turns);
    crankTime = static_cast<std::uint16_t>(crankTime + ticks);
    wheelRevolutions += static_cast<std::uint32_t>(wheelTurns);
    wheelTime = static_cast<std::uint16_t>(wheelTime + ticks);
    std::optional<sensors::WheelData> w;
    std::optional<sensors::CrankData> c;
    if (wheel) w = sensors::WheelData{wheelRevolutions, wheelTime};
    if (crank) c = sensors::CrankData{crankRevolutions, crankTime};
    return sensors::testsupport::cscBytes(w, c);
  }
};

inline std::vector<std::uint8_t> heartRate(int bpm) {
  return {0x00, static_cast<std::uint8_t>(bpm)};
}

}  // namespace zirbel::testsupport
