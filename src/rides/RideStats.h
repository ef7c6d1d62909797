// SPDX-FileCopyrightText: 2026 The Zirbel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the history counts of its rides: the totals of this week, this month
// and all rides, and the distance of each of the last weeks. Weeks start on
// Monday, in local time. Files that do not read and copies of a ride count
// nowhere.

#include <array>
#include <cstdint>
#include <vector>

#include "rides/Calendar.h"
#include "rides/ListedRide.h"

namespace zirbel::rides {

struct RideTotal {
  int rides = 0;
  std::int64_t seconds = 0;
  double metres = 0;
};
struct HistoryTotals {
  RideTotal week;   // since Monday of the week of `now`
  RideTotal month;  // the calendar month of `now`
  RideTotal all;
};
// `now`: UTC seconds since 1970.
HistoryTotals historyTotals(const std::vector<ListedRide>& rides, std::int64_t now);

inline constexpr int kChartWeeks = 12;
struct WeekDistance {
  CivilDate monday;
  double km = 0;
};
// The weeks up to the one of `now`, oldest first.
std::array<WeekDistance, kChartWeeks> weeklyDistance(const std::vector<ListedRide>& rides, std::int64_t now);

}  // namespace zirbel::rides
