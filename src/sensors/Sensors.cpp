// SPDX-FileCopyrightText: 2026 The Zirbel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "sensors/Sensors.h"

namespace zirbel::sensors {

// Widened only after the product, to keep the rounding of the plan's own figure.
double wheelCircumference(const profiles::Module1& m) {
  return static_cast<double>(m.DiametroRueda * m.Pi);
}

namespace {

// The wheel's turns a minute at kWheelFaultKmh; none for a wheel of no size.
std::optional<double> wheelFaultRpm(double circumferenceMetres) {
  // Written as a negation so that NaN is turned away too.
  if (!(circumferenceMetres > 0)) return std::nullopt;
  // 120 km/h is 2000 m a minute: a 2 m wheel reaches the limit at 1000 rpm.
  return kWheelFaultKmh * 1000 / 60 / circumferenceMetres;
}

}  // namespace

Sensors::Sensors(double wheelCircumferenceMetres)
    : circumference_(wheelCircumferenceMetres),
      wheel_(32, wheelFaultRpm(wheelCircumferenceMetres)),
      gear_(wheelFaultRpm(wheelCircumferenceMetres)) {}

// Only the references are dropped; the revolutions counted so far stay, and so does the distance.
void Sensors::connected(Kind kind) {
  switch (kind) {
    case Kind::Cadence:
      crank_.reset();
      gear_.reset();
      break;
    case Kind::Speed:
      // The gear keeps its own wheel count, fed by the cadence sensor, so it is not reset here.
      wheel_.reset();
      break;
    case Kind::Pulse:
      break;
  }
}

FrameFault Sensors::feed(Kind kind, std::span<const std::uint8_t> bytes, std::int64_t atMs) {
  if (kind == Kind::Pulse) {
    const Parsed<HeartRateMeasurement> p = parseHeartRate(bytes);
    if (!p) return p.fault;
    // A strap off the skin, or one that sends 0, measures no pulse.
    if (p.frame->contact == Contact::NotDetected || p.frame->bpm == 0) {
      // The old value is cleared at once instead of ageing out, and nothing joins pulses_, so
      // recovery never sees a zero.
      pulse_ = {std::nullopt, atMs};
    } else {
      pulse_ = {p.frame->bpm, atMs};
      pulses_.push_back({atMs, p.frame->bpm});
    }
    return FrameFault::None;
  }
  const Parsed<CscMeasurement> p = parseCsc(bytes);
  if (!p) return p.fault;
  const CscMeasurement& m = *p.frame;
  if (kind == Kind::Cadence) {
    if (m.crank) crank_.feed(m.crank->revolutions, m.crank->eventTime, atMs);
    gear_.feed(m, atMs);
  } else if (m.wheel) {
    // Repeats and faults add 0, as does the first frame after a connection. The first frame after
    // a long silence adds the turns made meanwhile, unless their pace is a fault.
    wheelRevolutions_ += wheel_.feed(m.wheel->revolutions, m.wheel->eventTime, atMs).revolutions;
  }
  return FrameFault::None;
}

Reading Sensors::speed(std::int64_t nowMs) const {
  Reading r = wheel_.at(nowMs);
  // From turns a minute to km/h: 200 rpm on a 2.1 m wheel is 25.2.
  if (r.value) *r.value *= circumference_ * 60 / 1000;
  return r;
}

std::optional<GearSeen> Sensors::gear(std::int64_t nowMs, double plannedChainring,
                                      double plannedSprocket) const {
  const std::optional<double> ratio = gear_.at(nowMs);
  if (!ratio) return std::nullopt;
  return gearSeen(*ratio, plannedChainring, plannedSprocket);
}

}  // namespace zirbel::sensors
