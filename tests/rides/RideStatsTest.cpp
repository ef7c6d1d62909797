// SPDX-FileCopyrightText: 2026 The Zirbel developers
// SPDX-License-Identifier: GPL-3.0-or-later

// What the history counts, on plain data: weeks from Monday and months on the
// local clock, the days of the calendar they are counted in.
#include <gtest/gtest.h>

#include "LocalTime.h"
#include "rides/Calendar.h"
#include "rides/RideStats.h"
#include "rides/RideTime.h"

namespace zirbel::rides {
namespace {

ListedRide at(std::int64_t start, double metres) {
  ListedRide ride;
  ride.start = start;
  ride.seconds = 600;
  ride.metres = metres;
  return ride;
}

TEST(Calendar, DaysCountFrom1970BothWays) {
  const struct {
    CivilDate date;
    std::int64_t day;
    std::int64_t monday;
  } cases[] = {
      {{1970, 1, 1}, 0, -3},     // a Thursday
      {{1969, 12, 31}, -1, -3},  // a Wednesday
      {{1969, 12, 29}, -3, -3},  // a Monday
      {{1600, 3, 1}, -135080, -135082},
      {{2000, 2, 29}, 11016, 11015},   // a Tuesday, of a leap year a century makes
      {{2026, 12, 21}, 20808, 20808},  // a Monday
      {{2027, 1, 31}, 20849, 20843},   // a Sunday
      {{2100, 3, 1}, 47541, 47541},    // a Monday; 2100 is no leap year
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.day);
    EXPECT_EQ(dayNumber(c.date), c.day);
    EXPECT_EQ(civilDate(c.day), c.date);
    EXPECT_EQ(mondayOf(c.day), c.monday);
  }
  for (std::int64_t day = -800000; day <= 800000; day += 13) ASSERT_EQ(dayNumber(civilDate(day)), day);
}

// The week of a Sunday night and of the Monday morning after it, in local time.
TEST(RideStats, WeeksTurnAtMondayMidnight) {
  const std::vector<ListedRide> rides = {
      at(localTime(2027, 1, 31, 23, 59, 59), 1000),  // Sunday
      at(localTime(2027, 2, 1, 0, 0, 0), 2000),      // Monday
  };
  const std::int64_t monday = localTime(2027, 2, 1, 9, 0);
  const HistoryTotals t = historyTotals(rides, monday);
  EXPECT_EQ(t.week.rides, 1);
  EXPECT_EQ(t.week.metres, 2000);
  EXPECT_EQ(t.month.metres, 2000) << "the Sunday was in January";
  EXPECT_EQ(t.all.rides, 2);
  EXPECT_EQ(t.all.seconds, 1200);
  const auto weeks = weeklyDistance(rides, monday);
  EXPECT_EQ(weeks.back().monday, (CivilDate{2027, 2, 1}));
  EXPECT_EQ(weeks.back().km, 2);
  EXPECT_EQ(weeks[kChartWeeks - 2].monday, (CivilDate{2027, 1, 25}));
  EXPECT_EQ(weeks[kChartWeeks - 2].km, 1);
  EXPECT_EQ(weeks.front().monday, (CivilDate{2026, 11, 16}));
}

// A month is the calendar's: a ride of the same day a month or a year before is not in it.
TEST(RideStats, AMonthIsTheCalendarMonthOfNow) {
  const std::vector<ListedRide> rides = {
      at(localTime(2026, 12, 1, 0, 0, 30), 1000),  // this month
      at(localTime(2026, 11, 30, 23, 59), 2000),   // the day before it
      at(localTime(2025, 12, 23, 12, 0), 4000),    // a year ago
  };
  const HistoryTotals t = historyTotals(rides, localTime(2026, 12, 23, 12, 0));
  EXPECT_EQ(t.month.rides, 1);
  EXPECT_EQ(t.month.metres, 1000);
  EXPECT_EQ(t.all.metres, 7000);
}

// Unreadable files and copies count nowhere; a ride dated after now (a clock
// put right since) shows in no week of the chart.
TEST(RideStats, UnreadableCopiedAndFutureRidesStayOutOfTheChart) {
  ListedRide broken = at(localTime(2026, 12, 22, 8, 0), 5000);
  broken.error = "No es un fichero FIT.";
  ListedRide copy = at(localTime(2026, 12, 22, 9, 0), 6000);
  copy.copyOf = "2026-12-22_09-00-00.fit";
  const std::vector<ListedRide> rides = {broken, copy, at(localTime(2027, 2, 1, 8, 0), 7000)};
  const std::int64_t now = localTime(2026, 12, 23, 12, 0);
  const HistoryTotals t = historyTotals(rides, now);
  EXPECT_EQ(t.week.rides, 0);
  EXPECT_EQ(t.month.rides, 0);
  EXPECT_EQ(t.all.rides, 1);
  for (const WeekDistance& w : weeklyDistance(rides, now)) EXPECT_EQ(w.km, 0) << w.monday.day;
}

TEST(RideTime, TheHistoryDatesARideOnTheLocalClock) {
  const std::int64_t start = localTime(2026, 12, 22, 18, 30, 59);
  EXPECT_EQ(rideDateText(start), "22/12/2026 18:30");
  EXPECT_EQ(civilDate(localDay(start)), (CivilDate{2026, 12, 22}));
  EXPECT_EQ(civilDate(localDay(localTime(2027, 1, 1, 0, 0, 0))), (CivilDate{2027, 1, 1}));
}

}  // namespace
}  // namespace zirbel::rides
