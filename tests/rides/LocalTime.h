// SPDX-FileCopyrightText: 2026 The Zirbel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A moment given on the local clock, as UTC seconds: what a rider's ride
// started at, in the tests of the history.

#include <cstdint>
#include <ctime>

namespace zirbel::rides {

inline std::int64_t localTime(int year, int month, int day, int hour = 0, int minute = 0, int second = 0) {
  std::tm tm{};
  tm.tm_year = year - 1900;
  tm.tm_mon = month - 1;
  tm.tm_mday = day;
  tm.tm_hour = hour;
  tm.tm_min = minute;
  tm.tm_sec = second;
  tm.tm_isdst = -1;  // as the zone has it on that day
  return static_cast<std::int64_t>(std::mktime(&tm));
}

}  // namespace zirbel::rides
