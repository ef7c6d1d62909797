// SPDX-FileCopyrightText: 2026 The Zirbel developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The history's numbers on plain data: figures with given separators, weeks from Monday.
#include <gtest/gtest.h>

#include "Printers.h"
#include "history/RideStats.h"

namespace zirbel::ui {
namespace {

using profiles::kEnglish;
using profiles::kSpanish;
using profiles::Separators;

// The separators are the other windows' own: the system's, Spanish by default.
TEST(RideStats, DecimalTextTakesTheSeparatorsWithGroupsOfThree) {
  const struct {
    double value;
    int decimals;
    const char* spanish;
    const char* english;
  } cases[] = {
      {0, 1, "0,0", "0.0"},
      {0.05, 1, "0,1", "0.1"},
      {0.04999, 1, "0,0", "0.0"},
      {999.95, 1, "1.000,0", "1,000.0"},
      {1234.56, 1, "1.234,6", "1,234.6"},
      {1234567.89, 1, "1.234.567,9", "1,234,567.9"},
      {100000, 0, "100.000", "100,000"},
      {12.5, 0, "13", "13"},
      {-3.25, 1, "-3,3", "-3.3"},
      {-0.01, 1, "0,0", "0.0"},
      {7.125, 2, "7,13", "7.13"},
  };
  const Separators apostrophes{"\xc2\xb7", "'"};  // "·" and "'": more than one byte, other marks
  for (const auto& c : cases) {
    EXPECT_EQ(decimalText(c.value, c.decimals, kSpanish), QString::fromUtf8(c.spanish)) << c.value;
    EXPECT_EQ(decimalText(c.value, c.decimals, kEnglish), QString::fromUtf8(c.english)) << c.value;
  }
  EXPECT_EQ(decimalText(1234.56, 1, apostrophes), QString::fromUtf8("1'234\xc2\xb7"
                                                                    "6"));
}

TEST(RideStats, DurationTextCountsHoursPastADay) {
  EXPECT_EQ(durationText(0), QStringLiteral("0:00:00"));
  EXPECT_EQ(durationText(59 * 60 + 59), QStringLiteral("0:59:59"));
  EXPECT_EQ(durationText(3600 * 26 + 61), QStringLiteral("26:01:01"));
}

TEST(RideStats, RideRowAveragesOverTheRidingTime) {
  ListedRide ride;
  ride.start = QDateTime(QDate(2026, 12, 22), QTime(18, 30, 59)).toSecsSinceEpoch();
  ride.seconds = 2700;
  ride.metres = 20250;
  ride.description = QStringLiteral("Puerto");
  const RideRow row = rideRow(ride, kSpanish);
  EXPECT_EQ(row.date, QStringLiteral("22/12/2026 18:30"));
  EXPECT_EQ(row.time, QStringLiteral("0:45:00"));
  EXPECT_EQ(row.distance, QStringLiteral("20,3"));
  EXPECT_EQ(row.speed, QStringLiteral("27,0"));
  EXPECT_EQ(rideRow(ride, kEnglish).speed, QStringLiteral("27.0"));
  ride.seconds = 0;  // a foreign file with no timer time
  EXPECT_EQ(rideRow(ride, kSpanish).speed, QStringLiteral("-"));
}

ListedRide at(const QDate& day, const QTime& time, double metres) {
  ListedRide ride;
  ride.start = QDateTime(day, time).toSecsSinceEpoch();
  ride.seconds = 600;
  ride.metres = metres;
  return ride;
}

// The week of a Sunday night and of the Monday morning after it, in local time.
// Only what was measured is named; without the wheel the distance stays the plan's.
TEST(RideStats, MeasuredTextNamesWhatTheSensorsMeasured) {
  const rides::SensorUsed wheel{"V", "A", true, true, false}, strap{"C", "B", false, false, true},
      crank{"K", "C", true, false, false};
  struct Case {
    const char* what;
    rides::RideSummary summary;
    const char* text;
  };
  Case cases[] = {
      {"no sensor", {}, ""},
      {"a strap", {}, "Medido: pulso medio 142 (máx. 171). Distancia y velocidad según el plan."},
      {"a cadence sensor", {}, "Medido: cadencia media 88. Distancia y velocidad según el plan."},
      {"the wheel and a strap, with the recovery",
       {},
       "Medido: distancia de la rueda; pulso medio 142 (máx. 171); recuperación 31 en 1 min (de 162)."},
  };
  cases[1].summary.sensors = {strap};
  cases[1].summary.averageHeartRate = 142;
  cases[1].summary.maxHeartRate = 171;
  cases[2].summary.sensors = {crank};
  cases[2].summary.averageCadence = 88;
  cases[3].summary = cases[1].summary;
  cases[3].summary.sensors = {wheel, strap};
  cases[3].summary.recovery = rides::PulseRecovery{162, 31};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(measuredText(c.summary), QString::fromUtf8(c.text));
  }
}

TEST(RideStats, WeeksTurnAtMondayMidnight) {
  const std::vector<ListedRide> rides = {
      at(QDate(2027, 1, 31), QTime(23, 59, 59), 1000),  // Sunday
      at(QDate(2027, 2, 1), QTime(0, 0, 0), 2000),      // Monday
  };
  const QDateTime monday(QDate(2027, 2, 1), QTime(9, 0));
  const HistoryTotals t = historyTotals(rides, monday);
  EXPECT_EQ(t.week.rides, 1);
  EXPECT_EQ(t.week.metres, 2000);
  EXPECT_EQ(t.month.metres, 2000) << "the Sunday was in January";
  EXPECT_EQ(t.all.rides, 2);
  const auto weeks = weeklyDistance(rides, monday);
  EXPECT_EQ(weeks.back().monday, QDate(2027, 2, 1));
  EXPECT_EQ(weeks.back().km, 2);
  EXPECT_EQ(weeks[kChartWeeks - 2].monday, QDate(2027, 1, 25));
  EXPECT_EQ(weeks[kChartWeeks - 2].km, 1);
  EXPECT_EQ(weeks.front().monday, QDate(2026, 11, 16));
}

// Unreadable files count nowhere; a ride dated after now (a clock put right
// since) shows in no week of the chart.
TEST(RideStats, UnreadableAndFutureRidesStayOutOfTheChart) {
  ListedRide broken = at(QDate(2026, 12, 22), QTime(8, 0), 5000);
  broken.error = QStringLiteral("no es un fichero FIT");
  const std::vector<ListedRide> rides = {broken, at(QDate(2027, 2, 1), QTime(8, 0), 7000)};
  const QDateTime now(QDate(2026, 12, 23), QTime(12, 0));
  const HistoryTotals t = historyTotals(rides, now);
  EXPECT_EQ(t.week.rides, 0);
  EXPECT_EQ(t.month.rides, 0);
  EXPECT_EQ(t.all.rides, 1);
  for (const WeekDistance& w : weeklyDistance(rides, now))
    EXPECT_EQ(w.km, 0) << w.monday.toString().toStdString();
}

}  // namespace
}  // namespace zirbel::ui
