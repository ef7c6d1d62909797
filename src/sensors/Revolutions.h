// SPDX-FileCopyrightText: 2026 The Zirbel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// One cumulative revolution counter and its event time, as a speed and
// cadence sensor keeps them: the revolutions and the 1/1024 s between two
// frames, modular over the counters' rollovers, and the pace they give.

#include <cstdint>
#include <optional>

#include "sensors/Reading.h"

namespace zirbel::sensors {

// The event time wraps every 64 s: across a longer silence its difference
// cannot be told, and the next frame starts afresh.
inline constexpr std::int64_t kLongestDeltaMs = 60'000;
// No new revolution for this long: the wheel or the crank stands still.
inline constexpr std::int64_t kStillAfterMs = 3000;
// No rider turns the crank this fast: a sensor's miscount.
inline constexpr double kCadenceFaultRpm = 250;
// No rider rides a wheel this fast, on a trainer or on the road: the biggest
// road gear, 53 x 11, gives it only near 200 rpm, far past the fastest sprints
// (under 80 km/h). A counter that jumps (a sensor reset without dropping the
// link, a garbage frame that parses) gives a modular delta far beyond it.
inline constexpr double kWheelFaultKmh = 120;

enum class Step {
  Reference,  // the first frame after a connection, or after a long silence
  Repeat,     // nothing new: the same event again
  Event,      // new revolutions over a known time
  Fault,      // revolutions at a pace no rider gives: none counted (Pace only)
};

struct Delta {
  Step step = Step::Reference;
  std::uint32_t revolutions = 0;  // counted since the frame before (also across a long silence)
  std::uint32_t ticks = 0;        // 1/1024 s, for an Event
  std::int64_t elapsedMs = 0;     // since the frame before arrived
};

class Counter {
 public:
  // The revolution counter's width: 16 bits for a crank, 32 for a wheel.
  explicit Counter(int bits) : mask_(bits >= 32 ? 0xFFFF'FFFFu : (1u << bits) - 1) {}

  // A (re)connection: the next frame only sets the reference.
  void reset() { ref_.reset(); }
  Delta feed(std::uint32_t revolutions, std::uint16_t eventTime, std::int64_t atMs);

  static double perMinute(const Delta& d);

 private:
  struct Ref {
    std::uint32_t revolutions;
    std::uint16_t eventTime;
    std::int64_t atMs;  // when the frame that set it arrived
  };
  std::uint32_t mask_;
  std::optional<Ref> ref_;
};

// Revolutions per minute of one counter: the last event's pace, kept while
// frames repeat it, 0 once it stands still. A pace at or above faultFrom is a
// fault: it is dropped with its revolutions, and the counter goes on from that
// frame. Across a long silence the pace is the revolutions over the time
// between the frames' arrivals.
class Pace {
 public:
  explicit Pace(int bits, std::optional<double> faultFrom = std::nullopt)
      : counter_(bits), faultFrom_(faultFrom) {}

  void reset();
  Delta feed(std::uint32_t revolutions, std::uint16_t eventTime, std::int64_t atMs);
  Reading at(std::int64_t nowMs) const;

 private:
  Counter counter_;
  std::optional<double> faultFrom_;
  std::optional<double> perMinute_;
  std::optional<std::int64_t> lastEventMs_;  // the last new revolution, or the reference
  std::int64_t lastFrameMs_ = 0;
};

}  // namespace zirbel::sensors
