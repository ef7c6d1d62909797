// SPDX-FileCopyrightText: 2026 The Zirbel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Ride times on the local clock: file names, the offset FIT keeps, the day a
// ride counts in and the date the history shows.

#include <cstdint>
#include <string>

namespace zirbel::rides {

// The local time zone's offset from UTC at that moment, in seconds.
std::int64_t localOffset(std::int64_t utc);

// "2026-12-22_18-30-05": the local time, as rides are named.
std::string localStamp(std::int64_t utc);

// The local date at that moment, as a day number (rides/Calendar.h).
std::int64_t localDay(std::int64_t utc);

// "22/12/2026 18:30": when a ride began, as the history lists it.
std::string rideDateText(std::int64_t utc);

// "2026-12-22T17:30:05Z", as TCX writes times.
std::string isoUtc(std::int64_t utc);

}  // namespace zirbel::rides
