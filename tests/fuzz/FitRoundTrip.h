// SPDX-FileCopyrightText: 2026 The Zirbel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the FIT fuzzer asks of every input, and the seed test of every seed:
// the summary and the whole ride are read; a ride that reads is exported as
// TCX and written as FIT again, and must read back the same. Only FitError is
// expected from the bytes as they are; from the file written again, nothing.

#include <string>
#include <string_view>

#include "rides/FitReader.h"
#include "rides/FitWriter.h"
#include "rides/TcxWriter.h"

namespace zirbel::rides {

// What differs between a ride and the same written and read again; empty when nothing.
// Texts are cut where the writer cuts them: only the start must stay.
inline bool startsAs(const std::string& whole, const std::string& cut) {
  return whole.compare(0, cut.size(), cut) == 0;
}

inline std::string rideDifference(const Ride& a, const Ride& b) {
  if (a.start != b.start) return "start";
  if (!startsAs(a.origin.description, b.origin.description)) return "description";
  if (a.sensors.size() != b.sensors.size()) return "sensors";
  for (std::size_t i = 0; i < a.sensors.size(); ++i) {
    const SensorUsed& x = a.sensors[i];
    const SensorUsed& y = b.sensors[i];
    if (!startsAs(x.name, y.name) || !startsAs(x.address, y.address) || x.cadence != y.cadence ||
        x.speed != y.speed || x.heartRate != y.heartRate)
      return "sensor " + std::to_string(i);
  }
  if (a.recovery != b.recovery) return "recovery";
  if (a.unfinished != b.unfinished) return "unfinished";
  if (a.samples.size() != b.samples.size())
    return "samples: " + std::to_string(a.samples.size()) + " then " + std::to_string(b.samples.size());
  for (std::size_t i = 0; i < a.samples.size(); ++i) {
    const Sample& x = a.samples[i];
    const Sample& y = b.samples[i];
    const std::string at = " of sample " + std::to_string(i);
    if (x.time != y.time) return "time" + at;
    if (x.distance != y.distance) return "distance" + at;
    if (x.speed != y.speed) return "speed" + at;
    if (x.cadence != y.cadence) return "cadence" + at;
    if (x.measured != y.measured) return "measures" + at;
    // Laps are told apart, not numbered: a lap without records has no number back.
    if (i > 0 && (x.phase == a.samples[i - 1].phase) != (y.phase == b.samples[i - 1].phase))
      return "lap" + at;
  }
  return {};
}

inline std::string fitRoundTrip(std::string_view bytes) {
  try {
    readFitSummary(bytes);
  } catch (const FitError&) {
  }
  Ride ride;
  try {
    ride = readFitRide(bytes);
  } catch (const FitError&) {
    return {};
  }
  encodeTcx(ride);
  try {
    return rideDifference(ride, readFitRide(encodeFit(ride)));
  } catch (const FitError& e) {
    return std::string("written again: ") + e.what();
  }
}

}  // namespace zirbel::rides
