// SPDX-FileCopyrightText: 2026 The Zirbel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A measured value with the time its sensor last spoke, and whether the
// window may still show it.

#include <cstdint>
#include <optional>

namespace zirbel::sensors {

// What the window shows for a value it may not show.
inline constexpr const char* kSinSenal = "sin señal";

// Older than this, a value is not shown: a frozen number would lie.
inline constexpr std::int64_t kFreshForMs = 5000;

struct Reading {
  std::optional<double> value;  // none: nothing measured yet
  std::int64_t atMs = 0;        // when the sensor last sent a frame that counted
  bool operator==(const Reading&) const = default;
};

// The value to show at nowMs, or none for "sin señal".
std::optional<double> shown(const Reading& r, std::int64_t nowMs);

}  // namespace zirbel::sensors
