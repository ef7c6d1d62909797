// SPDX-FileCopyrightText: 2026 The Zirbel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the sensors tell of the rider, without Qt. One Sensors per workout:
//
// Feeding (the Bluetooth module, through the window): each notification as
//   feed(kind, bytes, atMs), kind being what the rider chose the sensor for
//   (a speed-and-cadence sensor chosen for both is fed once as each), bytes
//   the characteristic's raw value, atMs the time it arrived on the window's
//   clock (TimeSource::nowMs, the steady clock). connected(kind) after every
//   (re)connection, so that its first frame only sets the reference.
// Reading (the workout window, at each tick): cadence(now), speed(now) and
//   pulse() give a value with the time its sensor last spoke, and shown(r, now)
//   the number to show or none for "sin señal"; distanceMetres(); gear(now,
//   plannedChainring, plannedSprocket) the sprocket ridden and whether it is
//   the plan's; recovery(pulses(), endMs, now) the pulse at the end and its
//   fall over the minute after.
// The coach's next sentence: workout/Prompts.h decides it from these
//   readings, the plan and the times of the other sentences.

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "profiles/Module1.h"
#include "sensors/Frames.h"
#include "sensors/Gear.h"
#include "sensors/Reading.h"
#include "sensors/Recovery.h"
#include "sensors/Revolutions.h"

namespace zirbel::sensors {

// What a sensor was chosen for.
enum class Kind {
  Cadence,  // the crank of a speed and cadence sensor (and its wheel, for the gear)
  Speed,    // the wheel of a speed and cadence sensor
  Pulse,    // a heart-rate strap
};

// The wheel the plan's speeds are computed with, in metres, once the profile
// is computed: the same single-precision product.
double wheelCircumference(const profiles::Module1& m);

class Sensors {
 public:
  explicit Sensors(double wheelCircumferenceMetres);

  void connected(Kind kind);
  // The frame's fault, None when it was taken.
  FrameFault feed(Kind kind, std::span<const std::uint8_t> bytes, std::int64_t atMs);

  Reading cadence(std::int64_t nowMs) const { return crank_.at(nowMs); }  // rpm
  Reading speed(std::int64_t nowMs) const;                                // km/h
  Reading pulse() const { return pulse_; }                                // bpm
  double distanceMetres() const { return static_cast<double>(wheelRevolutions_) * circumference_; }
  // None while the cadence sensor gives no wheel, or the rider does not pedal.
  std::optional<GearSeen> gear(std::int64_t nowMs, double plannedChainring, double plannedSprocket) const;
  const std::vector<PulseSample>& pulses() const { return pulses_; }

 private:
  double circumference_;
  Pace crank_{16, kCadenceFaultRpm};
  Pace wheel_;  // a pace of kWheelFaultKmh or more on this wheel is a fault
  GearRatio gear_;
  std::uint64_t wheelRevolutions_ = 0;
  Reading pulse_;
  std::vector<PulseSample> pulses_;
};

}  // namespace zirbel::sensors
