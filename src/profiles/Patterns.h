// SPDX-FileCopyrightText: 2026 The Zirbel developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// Time spans (doubles counting days) and the display patterns of numbers and times.

#include <cstdint>
#include <string>
#include <string_view>

#include "profiles/Numbers.h"

namespace zirbel::profiles {

// One second, formed as the program has always formed it; the same double as 1/86400.
inline constexpr double kUnSegundo = 1.0 / 24 / 60 / 60;
static_assert(kUnSegundo == 1.0 / 86400);

// "00:" + m + ":00" is a time of day only up to this minute. The workout counts
// the session and each phase down from such a time: no plan may last longer.
inline constexpr int kMaxMinutes = 59;

// The span of m whole minutes, m in 0..kMaxMinutes; anything else is no valid
// time of day and fails with a type mismatch.
double spanFromMinutes(std::int32_t minutes);

inline double oneSecondLess(double span) {
  return span - kUnSegundo;
}

// Number patterns "##.##" and "##.#". A double is first taken to 15
// significant digits, a single to 7; that decimal is rounded halves away from
// zero. Any other pattern is a programming error (std::invalid_argument).
std::string formatNumber(double value, std::string_view pattern, const Separators& seps);
std::string formatNumber(float value, std::string_view pattern, const Separators& seps);

// Time patterns "hh:nn:ss" and "nn:ss" of the time of day a span stands for,
// rounded to the second; a negative span shows its fractional part's absolute value.
std::string formatTime(double span, std::string_view pattern);

// The same second count as formatTime shows: whole seconds of the time of day.
std::int32_t secondsOfDay(double span);

}  // namespace zirbel::profiles
