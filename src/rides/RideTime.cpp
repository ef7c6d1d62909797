// SPDX-FileCopyrightText: 2026 The Zirbel developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "rides/RideTime.h"

#include <cstdio>
#include <ctime>

#include "rides/Calendar.h"

namespace zirbel::rides {

namespace {

// The Windows functions take the result first and the time second, the POSIX ones the reverse.
// Both fill the caller's tm, not a shared static one.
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

// tm counts years from 1900 and months from 0.
CivilDate dateOf(const std::tm& tm) {
  return {tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday};
}

// The pattern must take six ints, in the order year, month, day, hour, minute, second.
std::string format(const std::tm& tm, const char* pattern) {
  char text[40];
  std::snprintf(text, sizeof text, pattern, tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour,
                tm.tm_min, tm.tm_sec);
  return text;
}

}  // namespace

// Reads the local clock's figures as if they were UTC and takes the difference: 18:30:05 local at
// 17:30:05 UTC gives 3600. Daylight saving counts as it applies at that moment.
std::int64_t localOffset(std::int64_t utc) {
  const std::tm l = broken(utc, true);
  const std::int64_t asUtc = dayNumber(dateOf(l)) * 86400 + l.tm_hour * 3600 + l.tm_min * 60 + l.tm_sec;
  return asUtc - utc;
}

std::string localStamp(std::int64_t utc) {
  return format(broken(utc, true), "%04d-%02d-%02d_%02d-%02d-%02d");
}

// The date is taken after conversion: 23:30 UTC, one hour east, already belongs to the next day.
std::int64_t localDay(std::int64_t utc) {
  return dayNumber(dateOf(broken(utc, true)));
}

std::string rideDateText(std::int64_t utc) {
  const std::tm l = broken(utc, true);
  char text[64];
  std::snprintf(text, sizeof text, "%02d/%02d/%04d %02d:%02d", l.tm_mday, l.tm_mon + 1, l.tm_year + 1900,
                l.tm_hour, l.tm_min);
  return text;
}

std::string isoUtc(std::int64_t utc) {
  return format(broken(utc, false), "%04d-%02d-%02dT%02d:%02d:%02dZ");
}

}  // namespace zirbel::rides
