// SPDX-FileCopyrightText: 2026 The Zirbel developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Arbitrary bytes as the sensors send them. First the whole input as one
// speed-and-cadence frame and as one heart-rate frame: a frame that reads must
// account for every byte. Then the input as a stream of notifications, each
// two bytes of header (kind and length, then the milliseconds since the one
// before, in tenths of a second) and its value; every reading that comes out
// must be a number the window can show. Anything that stops is a finding.
// The seeds in tests/fuzz/seeds/sensors are single frames and two rides as
// such streams: fuzz_sensors CORPUS tests/fuzz/seeds/sensors

#include <cmath>
#include <cstdint>
#include <span>

#include "sensors/Sensors.h"

namespace {

using namespace zirbel::sensors;

void check(bool ok) {
  if (!ok) __builtin_trap();
}

void oneFrame(std::span<const std::uint8_t> bytes) {
  if (const Parsed<CscMeasurement> p = parseCsc(bytes)) {
    check(bytes.size() == 1 + (p.frame->wheel ? 6u : 0u) + (p.frame->crank ? 4u : 0u));
  } else {
    check(p.fault != FrameFault::None);
  }
  if (const Parsed<HeartRateMeasurement> p = parseHeartRate(bytes)) {
    const std::size_t rate = bytes[0] & 0x01 ? 2 : 1;
    check(bytes.size() == 1 + rate + (p.frame->energyKj ? 2 : 0) + 2 * p.frame->rrIntervals.size());
  } else {
    check(p.fault != FrameFault::None);
  }
}

void checkReading(const Reading& r, std::int64_t nowMs) {
  if (r.value) check(std::isfinite(*r.value) && *r.value >= 0);
  if (const std::optional<double> v = shown(r, nowMs)) check(v == r.value);
}

void stream(std::span<const std::uint8_t> bytes) {
  Sensors s(2.1991);
  std::int64_t nowMs = 0;
  while (bytes.size() >= 2) {
    const int kind = bytes[0] & 0x03;
    const std::size_t length = std::min<std::size_t>(bytes[0] >> 2, bytes.size() - 2);
    nowMs += 100 * bytes[1];
    const std::span<const std::uint8_t> value = bytes.subspan(2, length);
    bytes = bytes.subspan(2 + length);
    if (kind == 3) {
      s.connected(value.empty() || value[0] % 3 == 0 ? Kind::Cadence
                  : value[0] % 3 == 1                ? Kind::Speed
                                                     : Kind::Pulse);
      continue;
    }
    s.feed(static_cast<Kind>(kind), value, nowMs);
    const Reading cadence = s.cadence(nowMs);
    checkReading(cadence, nowMs);
    if (cadence.value) check(*cadence.value < kCadenceFaultRpm);
    const Reading speed = s.speed(nowMs);
    checkReading(speed, nowMs);
    if (speed.value) check(*speed.value < kWheelFaultKmh + 1e-9);  // the km/h from the rpm may round up
    checkReading(s.pulse(), nowMs);
    check(std::isfinite(s.distanceMetres()) && s.distanceMetres() >= 0);
    if (const std::optional<GearSeen> g = s.gear(nowMs, 52, 16))
      check(g->sprocket >= 1 && g->sprocket <= 255);
  }
  const Recovery r = recovery(s.pulses(), nowMs / 2, nowMs);
  if (r.drop) check(r.atEnd.has_value());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::span<const std::uint8_t> bytes(data, size);
  oneFrame(bytes);
  stream(bytes);
  return 0;
}
