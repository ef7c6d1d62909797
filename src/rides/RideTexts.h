// SPDX-FileCopyrightText: 2026 The Zirbel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the history writes of its rides, in UTF-8: each ride's row, the note on
// what was measured, and numbers with the separators the other windows use,
// by our own rules.

#include <cstdint>
#include <string>

#include "profiles/Numbers.h"
#include "rides/FitReader.h"
#include "rides/ListedRide.h"

namespace zirbel::rides {

// `value` rounded half away from zero to `decimals` places (0 to 3), with the
// decimal separator before the decimals and the group separator between groups
// of three digits: 1234.56 -> "1.234,6" in Spanish, "1,234.6" in English.
std::string decimalText(double value, int decimals, const profiles::Separators& seps);
// "0:45:00", "12:03:09": hours, minutes and seconds.
std::string durationText(std::int64_t seconds);

// The texts of one ride's row, in the list's order.
struct RideRow {
  std::string date;  // "22/12/2026 18:30", local time
  std::string description;
  std::string time;      // riding time
  std::string distance;  // km, one decimal
  std::string speed;     // average km/h over the riding time, one decimal
};
RideRow rideRow(const ListedRide& ride, const profiles::Separators& seps);

// What sensors measured on a ride, in one line: "Medido: distancia de la rueda;
// pulso medio 142 (máx. 171); cadencia media 88; recuperación 31 en 1 min (de
// 162)."; empty for a ride without sensors.
std::string measuredText(const RideSummary& summary);
// The note under the list for the selected ride (none: nullptr): what was
// measured, or that distance and speed are the plan's.
std::string rideNote(const ListedRide* ride);
inline constexpr const char* kEstimatedNote = "Distancia y velocidad estimadas según el plan: no hay sensor.";

}  // namespace zirbel::rides
