// SPDX-FileCopyrightText: 2026 The Zirbel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "sensors/Revolutions.h"

#include "sensors/Frames.h"

namespace zirbel::sensors {

Delta Counter::feed(std::uint32_t revolutions, std::uint16_t eventTime, std::int64_t atMs) {
  if (!ref_) {
    ref_ = Ref{revolutions, eventTime, atMs};
    return {};
  }
  Delta d;
  d.revolutions = (revolutions - ref_->revolutions) & mask_;
  d.ticks = static_cast<std::uint16_t>(eventTime - ref_->eventTime);
  // A frame that repeats the event, or moves only one of the two, brings
  // nothing: the reference stays, so the next event is measured from it.
  if (d.revolutions == 0 || d.ticks == 0) return {Step::Repeat, 0, 0};
  d.elapsedMs = atMs - ref_->atMs;
  d.step = d.elapsedMs > kLongestDeltaMs ? Step::Reference : Step::Event;
  if (d.step == Step::Reference) d.ticks = 0;
  ref_ = Ref{revolutions, eventTime, atMs};
  return d;
}

double Counter::perMinute(const Delta& d) {
  return 60.0 * kTicksPerSecond * d.revolutions / d.ticks;
}

void Pace::reset() {
  counter_.reset();
  perMinute_.reset();
  lastEventMs_.reset();
}

Delta Pace::feed(std::uint32_t revolutions, std::uint16_t eventTime, std::int64_t atMs) {
  const Delta d = counter_.feed(revolutions, eventTime, atMs);
  lastFrameMs_ = atMs;
  if (faultFrom_ && d.revolutions > 0) {
    const double pace = d.step == Step::Event ? Counter::perMinute(d)
                                              : 60'000.0 * d.revolutions / static_cast<double>(d.elapsedMs);
    if (pace >= *faultFrom_) return {Step::Fault, 0, 0, d.elapsedMs};
  }
  if (d.step == Step::Reference) {
    // After a silence the counter stood still; after a connection nothing is known.
    if (lastEventMs_) perMinute_ = 0.0;
    lastEventMs_ = atMs;
  } else if (d.step == Step::Event) {
    perMinute_ = Counter::perMinute(d);
    lastEventMs_ = atMs;
  }
  return d;
}

Reading Pace::at(std::int64_t nowMs) const {
  if (!lastEventMs_) return {};
  if (nowMs - *lastEventMs_ >= kStillAfterMs) return {0.0, lastFrameMs_};
  return {perMinute_, lastFrameMs_};
}

}  // namespace zirbel::sensors
