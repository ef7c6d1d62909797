// SPDX-FileCopyrightText: 2026 The Zirbel developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "history/RideStats.h"

#include <QStringList>
#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace zirbel::ui {

namespace {

// Turns listed rides into what the history shows: the texts of a row, the line on sensors, the
// totals and the chart's weeks. The totals and the chart both skip rides that fail counted() and
// place the rest through localDate() and mondayOf(), so a ride near midnight or on a Sunday falls
// in the same week in both. Nothing is kept between calls: the current time comes in as `now`, and
// separators come from the caller.
QDate localDate(qint64 utcSeconds) {
  return QDateTime::fromSecsSinceEpoch(utcSeconds, Qt::LocalTime).date();
}

// dayOfWeek() runs from 1 for Monday to 7 for Sunday, so a Monday stays put and a Sunday goes back
// six days.
QDate mondayOf(const QDate& date) {
  return date.addDays(1 - date.dayOfWeek());
}

void add(RideTotal& total, const ListedRide& ride) {
  ++total.rides;
  total.seconds += ride.seconds;
  total.metres += ride.metres;
}

}  // namespace

QString decimalText(double value, int decimals, const profiles::Separators& seps) {
  if (!std::isfinite(value)) return QStringLiteral("-");
  // The scale covers 0 to 3 decimals; every other value of `decimals` gets 1000.
  const long long scale = decimals == 0 ? 1 : decimals == 1 ? 10 : decimals == 2 ? 100 : 1000;
  // Rounding once, before the number is split, lets a carry reach the whole part: 9.96 with one
  // decimal becomes 100 tenths, "10,0" in Spanish.
  const long long scaled = std::llround(std::abs(value) * static_cast<double>(scale));
  QString whole = QString::number(scaled / scale);
  const QString group = QString::fromStdString(seps.group);
  // Works from the right, so an insertion never shifts the places still to come: 1234567 gets its
  // marks at 4, then at 1. Stopping at 0 keeps 123 from starting with one.
  for (qsizetype at = whole.size() - 3; at > 0; at -= 3) whole.insert(at, group);
  // The sign depends on the rounded value too, so -0.04 with one decimal gives zero without a
  // minus.
  QString text = (value < 0 && scaled != 0) ? QStringLiteral("-") + whole : whole;
  if (decimals > 0)
    text +=
        QString::fromStdString(seps.decimal) + QString::number(scaled % scale).rightJustified(decimals, u'0');
  return text;
}

// Hours don't wrap into days: 90000 seconds give "25:00:00". A negative time shows as zero.
QString durationText(qint64 seconds) {
  if (seconds < 0) seconds = 0;
  return QStringLiteral("%1:%2:%3")
      .arg(seconds / 3600)
      .arg(seconds / 60 % 60, 2, 10, QLatin1Char('0'))
      .arg(seconds % 60, 2, 10, QLatin1Char('0'));
}

QString rideDateText(qint64 utcSeconds) {
  return QDateTime::fromSecsSinceEpoch(utcSeconds, Qt::LocalTime)
      .toString(QStringLiteral("dd/MM/yyyy HH:mm"));
}

RideRow rideRow(const ListedRide& ride, const profiles::Separators& seps) {
  RideRow row;
  row.date = rideDateText(ride.start);
  // The marks added below start with a space, which trimmed() removes when there is no
  // description; a ride can carry both.
  row.description = ride.description;
  // A ride a crash cut short, so that its figures are not taken for a whole one.
  if (ride.unfinished) row.description = (row.description + QStringLiteral(" (recuperada)")).trimmed();
  // Listed, so that the file can be found and deleted, but counted once.
  if (!ride.copyOf.isEmpty())
    row.description = (row.description + QStringLiteral(" (copia de %1)").arg(ride.copyOf)).trimmed();
  row.time = durationText(ride.seconds);
  row.distance = decimalText(ride.metres / 1000, 1, seps);
  // Uses the unrounded distance: 20000 m in 2400 s is 8.33 m/s, times 3.6 is 30.0 km/h. Without
  // riding time there is nothing to divide by, hence the dash.
  row.speed = ride.seconds > 0 ? decimalText(ride.metres / static_cast<double>(ride.seconds) * 3.6, 1, seps)
                               : QStringLiteral("-");
  return row;
}

QString measuredText(const rides::RideSummary& summary) {
  if (!summary.measured()) return {};
  const bool wheel = std::any_of(summary.sensors.begin(), summary.sensors.end(),
                                 [](const rides::SensorUsed& u) { return u.speed; });
  QStringList parts;
  if (wheel) parts << QStringLiteral("distancia de la rueda");
  if (summary.averageHeartRate) {
    QString pulse = QStringLiteral("pulso medio %1").arg(*summary.averageHeartRate);
    if (summary.maxHeartRate) pulse += QStringLiteral(" (máx. %1)").arg(*summary.maxHeartRate);
    parts << pulse;
  }
  if (summary.averageCadence) parts << QStringLiteral("cadencia media %1").arg(*summary.averageCadence);
  if (summary.recovery)
    parts << QStringLiteral("recuperación %1 en 1 min (de %2)")
                 .arg(summary.recovery->drop)
                 .arg(summary.recovery->atEnd);
  // Sensors may have been there and still left no figure to show; the empty text makes rideNote()
  // fall back on the estimated note.
  if (parts.isEmpty()) return {};
  QString text = QStringLiteral("Medido: ") + parts.join(QStringLiteral("; ")) + u'.';
  if (!wheel) text += QStringLiteral(" Distancia y velocidad según el plan.");
  return text;
}

QString rideNote(const ListedRide* ride) {
  if (ride != nullptr && ride->readable() && !ride->measured.isEmpty()) return ride->measured;
  return QString::fromUtf8(kEstimatedNote);
}

HistoryTotals historyTotals(const std::vector<ListedRide>& rides, const QDateTime& now) {
  const QDate today = now.toLocalTime().date();
  const QDate monday = mondayOf(today);
  HistoryTotals totals;
  for (const ListedRide& ride : rides) {
    if (!ride.counted()) continue;
    add(totals.all, ride);
    const QDate day = localDate(ride.start);
    if (day.year() == today.year() && day.month() == today.month()) add(totals.month, ride);
    // Tested apart from the month, since a week can span two: on Wednesday 1 July 2026, a ride of
    // 30 June counts for the week but not for the month.
    if (mondayOf(day) == monday) add(totals.week, ride);
  }
  return totals;
}

std::array<WeekDistance, kChartWeeks> weeklyDistance(const std::vector<ListedRide>& rides,
                                                     const QDateTime& now) {
  const QDate thisMonday = mondayOf(now.toLocalTime().date());
  std::array<WeekDistance, kChartWeeks> weeks;
  // The last slot is the current week and the first starts 77 days before it.
  for (int k = 0; k < kChartWeeks; ++k)
    weeks[static_cast<std::size_t>(k)].monday = thisMonday.addDays(7 * (k - kChartWeeks + 1));
  for (const ListedRide& ride : rides) {
    if (!ride.counted()) continue;
    // Both dates are Mondays, so the division is exact: a ride of last week gives 1 and lands in
    // slot 10. A start in a later week gives a negative number and is skipped below.
    const qint64 back = mondayOf(localDate(ride.start)).daysTo(thisMonday) / 7;
    if (back < 0 || back >= kChartWeeks) continue;
    weeks[static_cast<std::size_t>(kChartWeeks - 1 - back)].km += ride.metres / 1000;
  }
  return weeks;
}

}  // namespace zirbel::ui
