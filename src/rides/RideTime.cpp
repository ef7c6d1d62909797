// SPDX-FileCopyrightText: 2026 The Zirbel developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "rides/RideTime.h"

#include <cstdio>
#include <ctime>

namespace zirbel::rides {

namespace {

// Breaks seconds since 1970 into local or UTC calendar fields and formats them for file names and
// TCX. The local offset comes from reading the local fields as if they were UTC and subtracting
// the true time, which works the same on each platform.
std::tm broken(std::int64_t utc, bool local) {
  const std::time_t t = static_cast<std::time_t>(utc);
  std::tm tm{};
#ifdef _WIN32
  if (local)
    localtime_s(&tm, &t);
  else
    gmtime_s(&tm, &t);
#else
  if (local)
    localtime_r(&t, &tm);
  else
    gmtime_r(&t, &tm);
#endif
  return tm;
}

// Days since 1970-01-01 of a civil date (proleptic Gregorian).
std::int64_t daysFromCivil(std::int64_t y, std::int64_t m, std::int64_t d) {
  // January and February count as the end of the year before, so a leap day falls last in its year
  // and needs no special case.
  y -= m <= 2;
  const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
  const std::int64_t yoe = y - era * 400;
  const std::int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const std::int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  // An era of 400 years has 146097 days. For 1970-01-01, era 4 gives 584388 and doe is 135080;
  // their sum is 719468, so the result is 0.
  return era * 146097 + doe - 719468;
}

std::string format(const std::tm& tm, const char* pattern) {
  char text[40];
  // A tm counts years from 1900 and months from 0.
  std::snprintf(text, sizeof text, pattern, tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour,
                tm.tm_min, tm.tm_sec);
  return text;
}

}  // namespace

std::int64_t localOffset(std::int64_t utc) {
  const std::tm l = broken(utc, true);
  const std::int64_t asUtc = daysFromCivil(l.tm_year + 1900, l.tm_mon + 1, l.tm_mday) * 86400 +
                             l.tm_hour * 3600 + l.tm_min * 60 + l.tm_sec;
  // When 17:30:05 UTC is 18:30:05 locally, this gives 3600; west of UTC it is negative.
  return asUtc - utc;
}

std::string localStamp(std::int64_t utc) {
  return format(broken(utc, true), "%04d-%02d-%02d_%02d-%02d-%02d");
}

std::string isoUtc(std::int64_t utc) {
  return format(broken(utc, false), "%04d-%02d-%02dT%02d:%02d:%02dZ");
}

}  // namespace zirbel::rides
