// SPDX-FileCopyrightText: 2026 The Zirbel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Reading FIT activity files, ours and other programs': the whole ride for an
// export, or only its summary for the history. Damaged, cut or foreign bytes
// throw FitError and never read outside the buffer.

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "rides/Ride.h"

namespace zirbel::rides {

enum class FitProblem {
  NotFit,       // no FIT header
  Damaged,      // a CRC does not match
  Cut,          // the data end inside a message, or before the size the header gives
  Malformed,    // a message without its definition, or a definition that cannot be
  NotActivity,  // a FIT file of another kind (a course, settings, ...)
  NoRide,       // an activity without a session or a record
  TooLarge,     // larger than any ride
};

class FitError : public std::runtime_error {
 public:
  explicit FitError(FitProblem problem);
  FitProblem problem() const { return problem_; }

 private:
  FitProblem problem_;
};

// What the history lists of one ride.
struct RideSummary {
  std::int64_t start = 0;  // UTC, seconds since 1970
  std::string description;
  double ridingSeconds = 0;  // the timer's time, without pauses
  double elapsedSeconds = 0;
  double distance = 0;      // metres
  double averageSpeed = 0;  // km/h over the riding time
  int laps = 0;
  bool unfinished = false;  // the device went out before the rider ended it
  // The sensors heard; with a speed sensor, distance and speed are the wheel's.
  std::vector<SensorUsed> sensors;
  std::optional<int> averageHeartRate, maxHeartRate;  // bpm, with a strap
  std::optional<int> averageCadence;                  // rpm, with a cadence sensor
  std::optional<PulseRecovery> recovery;

  bool measured() const { return !sensors.empty(); }
};

// The largest file read as a ride. Ours hold at most 59 minutes at 12 bytes a
// second; other programs' may hold a day and a night of riding (86,400 records)
// with every field a bike computer writes (position, altitude, power, heart rate:
// under 194 bytes a record), and still stay below.
inline constexpr std::size_t kMaxFitBytes = 16u << 20;

RideSummary readFitSummary(std::string_view bytes);

// The ride with a sample per record that has a time later than the sample
// before; each sample's phase is the index of the lap it falls in. Gears are
// not in FIT: they read as 0.
Ride readFitRide(std::string_view bytes);

}  // namespace zirbel::rides
