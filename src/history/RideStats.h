// SPDX-FileCopyrightText: 2026 The Zirbel developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// What the history shows of its rides: each ride's texts, the totals of this
// week, this month and all rides, and the distance of each of the last weeks.
// Weeks start on Monday, in local time. Numbers are written with the
// separators the other windows use, by our own rules: Qt's locale groups long
// numbers wrongly.

#include <QDate>
#include <QDateTime>
#include <QString>
#include <array>
#include <vector>

#include "history/RideFolder.h"
#include "profiles/Numbers.h"
#include "rides/FitReader.h"

namespace zirbel::ui {

// `value` rounded half away from zero to `decimals` places, with the decimal
// separator before the decimals and the group separator between groups of
// three digits: 1234.56 -> "1.234,6" in Spanish, "1,234.6" in English.
QString decimalText(double value, int decimals, const profiles::Separators& seps);
// "0:45:00", "12:03:09": hours, minutes and seconds.
QString durationText(qint64 seconds);

// When a ride began as the list shows it: "22/12/2026 18:30", local time.
QString rideDateText(qint64 utcSeconds);

// The texts of one ride's row, in the list's order.
struct RideRow {
  QString date;  // "22/12/2026 18:30", local time
  QString description;
  QString time;      // riding time
  QString distance;  // km, one decimal
  QString speed;     // average km/h over the riding time, one decimal
};
RideRow rideRow(const ListedRide& ride, const profiles::Separators& seps);

// What sensors measured on a ride, in one line: "Medido: distancia de la rueda;
// pulso medio 142 (máx. 171); cadencia media 88; recuperación 31 en 1 min (de
// 162)."; empty for a ride without sensors.
QString measuredText(const rides::RideSummary& summary);
// The note under the list for the selected ride (none: nullptr): what was
// measured, or that distance and speed are the plan's.
QString rideNote(const ListedRide* ride);
inline constexpr const char* kEstimatedNote = "Distancia y velocidad estimadas según el plan: no hay sensor.";

struct RideTotal {
  int rides = 0;
  qint64 seconds = 0;
  double metres = 0;
};
struct HistoryTotals {
  RideTotal week;   // since Monday of the week of `now`
  RideTotal month;  // the calendar month of `now`
  RideTotal all;
};
// Files that do not read and copies of a ride count nowhere.
HistoryTotals historyTotals(const std::vector<ListedRide>& rides, const QDateTime& now);

inline constexpr int kChartWeeks = 12;
struct WeekDistance {
  QDate monday;
  double km = 0;
};
// The weeks up to the one of `now`, oldest first.
std::array<WeekDistance, kChartWeeks> weeklyDistance(const std::vector<ListedRide>& rides,
                                                     const QDateTime& now);

}  // namespace zirbel::ui
