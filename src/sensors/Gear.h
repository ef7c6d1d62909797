// SPDX-FileCopyrightText: 2026 The Zirbel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The gear actually ridden, from a sensor that counts both the wheel and the
// crank: the wheel turns chainring / sprocket times per crank turn. Each
// count's pace is taken from its own event times, so the ratio does not
// depend on where between two frames the revolutions fell.

#include <cstdint>
#include <deque>
#include <optional>

#include "sensors/Frames.h"
#include "sensors/Revolutions.h"

namespace zirbel::sensors {

// The stretch of pedalling the gear is named from.
inline constexpr std::int64_t kGearOverMs = 5000;

class GearRatio {
 public:
  // Wheel turns at or past wheelFaultRpm are a sensor's fault, not a gear.
  explicit GearRatio(std::optional<double> wheelFaultRpm = std::nullopt) : wheel_(32, wheelFaultRpm) {}

  void reset();
  // Frames without both counts are left out.
  void feed(const CscMeasurement& m, std::int64_t atMs);
  // Wheel turns per crank turn over the frames of the last kGearOverMs in
  // which the crank turned; none without pedalling.
  std::optional<double> at(std::int64_t nowMs) const;

 private:
  struct Turn {
    std::int64_t atMs;
    Delta wheel;
    Delta crank;
  };
  Pace wheel_;
  Pace crank_{16, kCadenceFaultRpm};
  std::deque<Turn> turns_;
};

struct GearSeen {
  int sprocket = 0;   // the whole sprocket that gives the ratio with the planned chainring
  bool plans = true;  // whether it is the plan's sprocket
  bool operator==(const GearSeen&) const = default;
};

// Naming the sprocket from a ratio and the planned gear; none for a ratio no
// sprocket gives.
std::optional<GearSeen> gearSeen(double ratio, double plannedChainring, double plannedSprocket);

}  // namespace zirbel::sensors
