// SPDX-FileCopyrightText: 2026 The Zirbel developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "rides/RideTexts.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "rides/RideTime.h"

namespace zirbel::rides {

namespace {

// Without blanks at either end: an empty description leaves none before its mark.
std::string trimmed(std::string text) {
  // A text of blanks alone has no first character to keep and gives an empty string.
  const auto first = text.find_first_not_of(" \t\n\r\f\v");
  if (first == std::string::npos) return {};
  return text.substr(first, text.find_last_not_of(" \t\n\r\f\v") - first + 1);
}

}  // namespace

// Rounds once, to a whole number of the smallest decimal, and takes both parts from it, so a carry
// reaches the whole part: 9.96 to one decimal is 99.6, rounded to 100, which gives 10 and 0.
// Infinity and NaN give "-".
std::string decimalText(double value, int decimals, const profiles::Separators& seps) {
  if (!std::isfinite(value)) return "-";
  const long long scale = decimals == 0 ? 1 : decimals == 1 ? 10 : decimals == 2 ? 100 : 1000;
  const long long scaled = std::llround(std::abs(value) * static_cast<double>(scale));
  std::string whole = std::to_string(scaled / scale);
  // Works from the right, so an insertion does not move the places still to come: "1234567" takes
  // separators at 4 and then at 1. The index is signed so that it can drop below zero and end the
  // loop.
  for (auto at = static_cast<std::ptrdiff_t>(whole.size()) - 3; at > 0; at -= 3)
    whole.insert(static_cast<std::size_t>(at), seps.group);
  // A negative value that rounds to zero loses its sign: -0.04 to one decimal has scaled == 0.
  std::string text = (value < 0 && scaled != 0) ? "-" + whole : whole;
  if (decimals > 0) {
    // The remainder has lost its leading zeros, so they are put back: 105 % 100 is "5", padded to
    // "05" for two decimals.
    const std::string fraction = std::to_string(scaled % scale);
    text += seps.decimal + std::string(static_cast<std::size_t>(decimals) - fraction.size(), '0') + fraction;
  }
  return text;
}

std::string durationText(std::int64_t seconds) {
  // A negative time is shown as 0:00:00.
  if (seconds < 0) seconds = 0;
  char text[40];
  // The hours are neither padded nor wrapped at a day: 43389 seconds give 12 hours, 3 minutes and
  // 9 seconds, and 90000 give "25:00:00".
  std::snprintf(text, sizeof text, "%lld:%02d:%02d", static_cast<long long>(seconds / 3600),
                static_cast<int>(seconds / 60 % 60), static_cast<int>(seconds % 60));
  return text;
}

RideRow rideRow(const ListedRide& ride, const profiles::Separators& seps) {
  RideRow row;
  row.date = rideDateText(ride.start);
  row.description = ride.description;
  // A ride a crash cut short, so that its figures are not taken for a whole one.
  if (ride.unfinished) row.description = trimmed(row.description + " (recuperada)");
  // Listed, so that the file can be found and deleted, but counted once.
  if (!ride.copyOf.empty()) row.description = trimmed(row.description + " (copia de " + ride.copyOf + ")");
  row.time = durationText(ride.seconds);
  row.distance = decimalText(ride.metres / 1000, 1, seps);
  // Metres per second times 3.6 is km/h: 15000 m in 2700 s give 20.0. Without riding time there is
  // no average, and the test avoids dividing by zero.
  row.speed =
      ride.seconds > 0 ? decimalText(ride.metres / static_cast<double>(ride.seconds) * 3.6, 1, seps) : "-";
  return row;
}

std::string measuredText(const RideSummary& summary) {
  if (!summary.measured()) return {};
  // One sensor that gave speed is enough for the distance to count as the wheel's; otherwise the
  // closing sentence says it is the plan's.
  const bool wheel = std::any_of(summary.sensors.begin(), summary.sensors.end(),
                                 [](const SensorUsed& u) { return u.speed; });
  std::string parts;
  auto add = [&parts](const std::string& part) { parts += (parts.empty() ? "" : "; ") + part; };
  if (wheel) add("distancia de la rueda");
  if (summary.averageHeartRate) {
    std::string pulse = "pulso medio " + std::to_string(*summary.averageHeartRate);
    // The maximum is shown only beside an average, never alone.
    if (summary.maxHeartRate) pulse += " (máx. " + std::to_string(*summary.maxHeartRate) + ")";
    add(pulse);
  }
  if (summary.averageCadence) add("cadencia media " + std::to_string(*summary.averageCadence));
  if (summary.recovery)
    add("recuperación " + std::to_string(summary.recovery->drop) + " en 1 min (de " +
        std::to_string(summary.recovery->atEnd) + ")");
  // Sensors that left none of these figures give an empty text, so rideNote falls back to
  // kEstimatedNote.
  if (parts.empty()) return {};
  std::string text = "Medido: " + parts + ".";
  if (!wheel) text += " Distancia y velocidad según el plan.";
  return text;
}

// Accepts a null pointer and a file that did not read; both get the estimated note.
std::string rideNote(const ListedRide* ride) {
  if (ride != nullptr && ride->readable() && !ride->measured.empty()) return ride->measured;
  return kEstimatedNote;
}

}  // namespace zirbel::rides
