// SPDX-FileCopyrightText: 2026 The Zirbel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Dates of the calendar (proleptic Gregorian) as numbered days, so that weeks
// and months are counted in whole days whatever the clock did in between.

#include <cstdint>

namespace zirbel::rides {

struct CivilDate {
  int year = 1970;
  int month = 1;  // 1 to 12
  int day = 1;    // 1 to 31
  bool operator==(const CivilDate&) const = default;
};

// Days since 1970-01-01, and back.
std::int64_t dayNumber(const CivilDate& date);
CivilDate civilDate(std::int64_t day);

// The Monday of that day's week.
std::int64_t mondayOf(std::int64_t day);

}  // namespace zirbel::rides
