// SPDX-FileCopyrightText: 2026 The Zirbel developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "rides/RideStats.h"

#include "rides/RideTime.h"

namespace zirbel::rides {

namespace {

void add(RideTotal& total, const ListedRide& ride) {
  ++total.rides;
  total.seconds += ride.seconds;
  total.metres += ride.metres;
}

}  // namespace

// A ride can count in all three totals. Week and month are tested apart because a week can span
// two months: on Tuesday the 1st, a ride of the day before counts in the week but not in the
// month.
HistoryTotals historyTotals(const std::vector<ListedRide>& rides, std::int64_t now) {
  const std::int64_t today = localDay(now);
  const CivilDate month = civilDate(today);
  const std::int64_t monday = mondayOf(today);
  HistoryTotals totals;
  for (const ListedRide& ride : rides) {
    if (!ride.counted()) continue;
    add(totals.all, ride);
    const std::int64_t day = localDay(ride.start);
    const CivilDate date = civilDate(day);
    if (date.year == month.year && date.month == month.month) add(totals.month, ride);
    if (mondayOf(day) == monday) add(totals.week, ride);
  }
  return totals;
}

std::array<WeekDistance, kChartWeeks> weeklyDistance(const std::vector<ListedRide>& rides, std::int64_t now) {
  const std::int64_t thisMonday = mondayOf(localDay(now));
  std::array<WeekDistance, kChartWeeks> weeks;
  // With 12 weeks, k = 0 lies 7 * -11 = -77 days from this Monday and k = 11 is this week.
  for (int k = 0; k < kChartWeeks; ++k)
    weeks[static_cast<std::size_t>(k)].monday = civilDate(thisMonday + 7 * (k - kChartWeeks + 1));
  for (const ListedRide& ride : rides) {
    if (!ride.counted()) continue;
    // Both days are Mondays, so the division is exact. A ride of last week gives 7 / 7 = 1 and
    // goes to index 12 - 1 - 1 = 10. Rides of later weeks come out negative and are skipped, as
    // are those 12 or more weeks back.
    const std::int64_t back = (thisMonday - mondayOf(localDay(ride.start))) / 7;
    if (back < 0 || back >= kChartWeeks) continue;
    weeks[static_cast<std::size_t>(kChartWeeks - 1 - back)].km += ride.metres / 1000;
  }
  return weeks;
}

}  // namespace zirbel::rides
