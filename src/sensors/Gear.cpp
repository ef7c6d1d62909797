// SPDX-FileCopyrightText: 2026 The Zirbel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "sensors/Gear.h"

#include <cmath>

namespace zirbel::sensors {

namespace {
// Beyond any cassette: a ratio that names no sprocket.
constexpr double kLargestSprocket = 255;
}  // namespace

// The turns go too, so that no gear is named from before the reconnection.
void GearRatio::reset() {
  wheel_.reset();
  crank_.reset();
  turns_.clear();
}

void GearRatio::feed(const CscMeasurement& m, std::int64_t atMs) {
  if (!m.wheel || !m.crank) return;
  // Both counts are fed before either is judged, so that a fault in one does not hold back the
  // other's reference.
  const Delta w = wheel_.feed(m.wheel->revolutions, m.wheel->eventTime, atMs);
  const Delta c = crank_.feed(m.crank->revolutions, m.crank->eventTime, atMs);
  while (!turns_.empty() && atMs - turns_.front().atMs >= kGearOverMs) turns_.pop_front();
  // A fault of either count is no gear.
  if (c.step != Step::Event || w.step == Step::Fault) return;
  // A crank event is kept even when the wheel brought nothing new; at() then adds only its crank
  // part.
  turns_.push_back({atMs, w, c});
}

std::optional<double> GearRatio::at(std::int64_t nowMs) const {
  double wheelRevs = 0, wheelTicks = 0, crankRevs = 0, crankTicks = 0;
  for (const Turn& t : turns_) {
    // Checked again here, since feed() drops old turns only when a frame arrives.
    if (nowMs - t.atMs >= kGearOverMs || t.atMs > nowMs) continue;
    crankRevs += t.crank.revolutions;
    crankTicks += t.crank.ticks;
    if (t.wheel.step == Step::Event) {
      wheelRevs += t.wheel.revolutions;
      wheelTicks += t.wheel.ticks;
    }
  }
  if (crankRevs == 0 || wheelTicks == 0) return std::nullopt;
  // Six wheel turns and two crank turns, each over 2048 ticks, give 3.
  return (wheelRevs / wheelTicks) / (crankRevs / crankTicks);
}

std::optional<GearSeen> gearSeen(double ratio, double plannedChainring, double plannedSprocket) {
  // A 50 chainring at ratio 3 gives 16.67, named as 17. A ratio of 0 gives infinity and is refused
  // below, as is anything that would round to no teeth.
  const double sprocket = plannedChainring / ratio;
  if (!std::isfinite(sprocket) || sprocket < 0.5 || sprocket > kLargestSprocket) return std::nullopt;
  const int whole = static_cast<int>(std::lround(sprocket));
  return GearSeen{whole, whole == plannedSprocket};
}

}  // namespace zirbel::sensors
