// SPDX-FileCopyrightText: 2026 The Zirbel developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Cadence, speed, distance and pulse from byte frames on a fake time line.

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "CscBytes.h"
#include "PlainView.h"
#include "Plan.h"
#include "profiles/Calculo.h"
#include "sensors/Sensors.h"

namespace zirbel::sensors {
namespace {

using profiles::CalcularPerfil;
using profiles::campoFase;
using profiles::kPlato;
using profiles::kSpanish;
using profiles::Module1;
using testsupport::cscBytes;
using zirbel::testsupport::PlainView;

// A 700 mm wheel as the plan computes it.
const double kWheel = static_cast<double>(0.7f * 3.1416f);

// One moment of a time line: a frame arrives, or the link (re)connects.
struct Event {
  // When the frame arrives, in milliseconds on the receiver's clock. The eventTime inside the
  // counts is the sensor's own clock, at 1024 ticks a second and wrapping at 16 bits; the two need
  // not advance together.
  std::int64_t atMs = 0;
  std::optional<WheelData> wheel;
  std::optional<CrankData> crank;
  // When set, ride() calls connected() and sends no frame, so any counts in the event are ignored.
  bool connect = false;
};

Event crank(std::int64_t atMs, std::uint16_t revs, std::uint16_t time) {
  return {atMs, {}, CrankData{revs, time}};
}
Event wheel(std::int64_t atMs, std::uint32_t revs, std::uint16_t time) {
  return {atMs, WheelData{revs, time}, {}};
}
Event connect(std::int64_t atMs) {
  return {atMs, {}, {}, true};
}

// Opens the link once before the first event, as the time lines assume, then plays them in order.
// Each frame must parse; a time line is meant to test the values, not the parser, so a refused
// frame fails here.
Sensors ride(Kind kind, const std::vector<Event>& line) {
  Sensors s(kWheel);
  s.connected(kind);
  for (const Event& e : line) {
    if (e.connect) {
      s.connected(kind);
    } else {
      EXPECT_EQ(s.feed(kind, cscBytes(e.wheel, e.crank), e.atMs), FrameFault::None);
    }
  }
  return s;
}

struct Case {
  std::string what;
  std::vector<Event> line;
  std::int64_t nowMs;
  std::optional<double> value;  // what the sensors hold
  std::optional<double> shown;  // what the window shows; none is "sin señal"
};

// Plays one time line and compares both the held value and the shown one at nowMs. Being a
// function of its own, a failed ASSERT leaves only this case, and the caller's loop goes on to the
// next.
void check(Kind kind, const Case& c) {
  const Sensors s = ride(kind, c.line);
  const Reading r = kind == Kind::Cadence ? s.cadence(c.nowMs) : s.speed(c.nowMs);
  // Presence is compared first, so that the dereference below happens only when both sides hold a
  // value.
  ASSERT_EQ(r.value.has_value(), c.value.has_value()) << c.what;
  if (c.value) {
    EXPECT_NEAR(*r.value, *c.value, 1e-9) << c.what;
  }
  // Held and shown values part when the link goes quiet: with the last frame at 2000, the cadence
  // at 7001 is still held as 0, but nothing is shown.
  const std::optional<double> shownNow = shown(r, c.nowMs);
  ASSERT_EQ(shownNow.has_value(), c.shown.has_value()) << c.what;
  if (c.shown) {
    EXPECT_NEAR(*shownNow, *c.shown, 1e-9) << c.what;
  }
}

TEST(Cadence, FromCrankRevolutionsOverTheirEventTimes) {
  // Cadence is turns * 60 * 1024 / ticks: 3 turns in 2048 ticks are 90. Differences wrap at 16
  // bits, so 65535 to 1 is 2 turns and 65000 to 1512 is 2048 ticks, giving 60. At the bound, 25
  // turns in 6144 ticks are exactly 250 and refused; one tick more gives 249.96. A refused frame
  // still becomes the reference: 12 to 13 turns over 3072 to 5120 is 30. After 70 s of standing,
  // the wrapped clock shows only 6144 ticks, which would pass for 10 rpm, so 0 is expected
  // instead.
  const Case cases[] = {
      {"the first frame only sets the reference", {crank(1000, 500, 40000)}, 1000, {}, {}},
      {"one turn a second", {crank(1000, 1, 1024), crank(2000, 2, 2048)}, 2000, 60, 60},
      {"a turn and a half a second", {crank(1000, 10, 0), crank(2000, 13, 2048)}, 2000, 90, 90},
      {"both counters roll over at 16 bits", {crank(1000, 65535, 65000), crank(2000, 1, 1512)}, 2000, 60, 60},
      {"a repeated frame keeps the value",
       {crank(1000, 1, 1024), crank(2000, 2, 2048), crank(3000, 2, 2048), crank(4000, 2, 2048)},
       4000,
       60,
       60},
      {"a new event time without a new turn is nothing",
       {crank(1000, 1, 1024), crank(2000, 2, 2048), crank(3000, 2, 3072)},
       3000,
       60,
       60},
      {"coasting: no new turn for 3 s is 0",
       {crank(1000, 1, 1024), crank(2000, 2, 2048), crank(3000, 2, 2048), crank(4000, 2, 2048),
        crank(5000, 2, 2048)},
       5000,
       0,
       0},
      {"standing still from the start is 0 after 3 s",
       {crank(1000, 7, 500), crank(2000, 7, 500), crank(3000, 7, 500), crank(4000, 7, 500)},
       4000,
       0,
       0},
      {"pedalling again after coasting",
       {crank(1000, 1, 1024), crank(2000, 2, 2048), crank(6000, 2, 2048), crank(7000, 3, 6144)},
       7000,
       15,
       15},
      {"a link gone quiet shows no number", {crank(1000, 1, 1024), crank(2000, 2, 2048)}, 7001, 0, {}},
      {"a frame 5 s old is still shown", {crank(1000, 1, 1024), crank(2000, 2, 2048)}, 7000, 0, 0},
      {"after a reconnection the first frame only sets the reference",
       {crank(1000, 1, 1024), crank(2000, 2, 2048), connect(2500), crank(3000, 400, 30000)},
       3000,
       {},
       {}},
      {"and the next one measures from it",
       {crank(1000, 1, 1024), crank(2000, 2, 2048), connect(2500), crank(3000, 400, 30000),
        crank(4000, 401, 31024)},
       4000,
       60,
       60},
      {"250 rpm is a fault: the last value stays",
       {crank(1000, 1, 1024), crank(2000, 2, 2048), crank(3000, 27, 2048 + 6144)},
       3000,
       60,
       60},
      {"just under 250 rpm is taken",
       {crank(1000, 1, 1024), crank(2000, 2, 2048), crank(3000, 27, 2048 + 6145)},
       3000,
       25 * 60 * 1024.0 / 6145,
       25 * 60 * 1024.0 / 6145},
      {"after a fault the next turn is measured from the faulty frame",
       {crank(1000, 1, 1024), crank(2000, 2, 2048), crank(3000, 12, 3072), crank(4000, 13, 5120)},
       4000,
       30,
       30},
      {"the event time wraps every 64 s: after 70 s of standing the next turn starts afresh",
       {crank(1000, 1, 1024), crank(2000, 2, 2048), crank(72000, 3, 2048 + 70 * 1024 - 65536)},
       72000,
       0,
       0},
      {"and the turn after it is measured",
       {crank(1000, 1, 1024), crank(2000, 2, 2048), crank(72000, 3, 2048 + 70 * 1024 - 65536),
        crank(73000, 4, 2048 + 71 * 1024 - 65536)},
       73000,
       60,
       60},
      {"a wheel-only sensor gives no cadence",
       {wheel(1000, 10, 1024), wheel(2000, 15, 2048), wheel(3000, 20, 3072)},
       3000,
       {},
       {}},
  };
  for (const Case& c : cases) check(Kind::Cadence, c);
}

TEST(Speed, FromWheelRevolutionsTimesThePlansWheel) {
  const double fiveTurnsASecond = 5 * kWheel * 3.6;
  // The wheel is about 2.199 m round, so five turns a second are about 39.6 km/h. The rollover row
  // makes the same step: 0xFFFFFFFE to 3 is 5 turns, 65000 to 488 is 1024 ticks. Around the 120
  // km/h bound, 15 turns in 1013 ticks are about 120.04 and refused, in 1014 about 119.92 and
  // taken. A count falling from 105 to 3 must not pass as a huge forward step, and turns with no
  // time between them give no rate.
  const Case cases[] = {
      {"the first frame only sets the reference", {wheel(1000, 123456, 40000)}, 1000, {}, {}},
      {"five turns a second",
       {wheel(1000, 100, 0), wheel(2000, 105, 1024)},
       2000,
       fiveTurnsASecond,
       fiveTurnsASecond},
      {"the revolutions roll over at 32 bits and the time at 16",
       {wheel(1000, 0xFFFFFFFE, 65000), wheel(2000, 3, 488)},
       2000,
       fiveTurnsASecond,
       fiveTurnsASecond},
      {"new turns without a new event time are not believed",
       {wheel(1000, 100, 0), wheel(2000, 105, 1024), wheel(2500, 110, 1024)},
       2500,
       fiveTurnsASecond,
       fiveTurnsASecond},
      {"coasting to a stop",
       {wheel(1000, 100, 0), wheel(2000, 105, 1024), wheel(3000, 105, 1024), wheel(4000, 105, 1024),
        wheel(5000, 105, 1024)},
       5000,
       0,
       0},
      {"a stale first value after a reconnection is no speed",
       {wheel(1000, 100, 0), wheel(2000, 105, 1024), connect(2500), wheel(3000, 900000, 2048)},
       3000,
       {},
       {}},
      {"a crank-only sensor gives no speed", {crank(1000, 1, 1024), crank(2000, 2, 2048)}, 2000, {}, {}},
      {"a counter reset without a reconnection is a fault: the last value stays",
       {wheel(1000, 100, 0), wheel(2000, 105, 1024), wheel(3000, 3, 2048)},
       3000,
       fiveTurnsASecond,
       fiveTurnsASecond},
      {"just over 120 km/h is a fault",
       {wheel(1000, 100, 0), wheel(2000, 105, 1024), wheel(3000, 120, 1024 + 1013)},
       3000,
       fiveTurnsASecond,
       fiveTurnsASecond},
      {"just under 120 km/h is taken",
       {wheel(1000, 100, 0), wheel(2000, 105, 1024), wheel(3000, 120, 1024 + 1014)},
       3000,
       15 * kWheel * 3.6 * 1024 / 1014,
       15 * kWheel * 3.6 * 1024 / 1014},
  };
  for (const Case& c : cases) check(Kind::Speed, c);
}

TEST(Speed, IsThePlansSpeedWhenTheRiderRidesThePlan) {
  Module1 m = zirbel::testsupport::Plan().module(0);
  PlainView v;
  v.fields = m.TablaPerfiles[0];
  // Has to run before the comparison below, which reads the phase speed from the module.
  CalcularPerfil(m, v, kSpanish);
  // 52 x 14 at 90 rpm: 90 * 52 / 14 wheel turns a minute, 39 in 7 s.
  ASSERT_EQ(m.campo(campoFase(0, kPlato)), "52");
  // The circumference comes from the same module as the planned speed, so both sides of the
  // comparison use one wheel.
  Sensors s(wheelCircumference(m));
  s.feed(Kind::Speed, cscBytes(WheelData{1000, 0}, {}), 1000);
  // Seven seconds is the shortest span of whole seconds that holds whole wheel turns at this gear
  // and cadence (39 / 7 a second), so the counts add no rounding and 1e-9 is enough.
  s.feed(Kind::Speed, cscBytes(WheelData{1039, 7 * 1024}, {}), 8000);
  EXPECT_NEAR(*s.speed(8000).value, m.VelocidadFase[0], 1e-9);
}

TEST(Distance, CountsTheWheelsTurnsButNeverAReference) {
  struct DistanceCase {
    std::string what;
    std::vector<Event> line;
    std::uint32_t turns;
  };
  // Turns are summed between neighbouring frames, except where the step is a new reference or not
  // believable. With a reconnection, 4 turns before it and 3 after the new reference make 7; the
  // jump to 900000 adds nothing. Silence alone does not void a step: 6 turns over 78 s count,
  // while 894996 over the same gap do not. After a refused jump the new count is the reference, so
  // the next 3 turns are added.
  const DistanceCase cases[] = {
      {"one frame", {wheel(1000, 5000, 100)}, 0},
      {"frames", {wheel(1000, 5000, 100), wheel(2000, 5004, 1100), wheel(3000, 5010, 2100)}, 10},
      {"over the 32-bit rollover", {wheel(1000, 0xFFFFFFFF, 100), wheel(2000, 4, 1100)}, 5},
      {"a reconnection's first frame",
       {wheel(1000, 5000, 100), wheel(2000, 5004, 1100), connect(2500), wheel(3000, 900000, 2100),
        wheel(4000, 900003, 3100)},
       7},
      {"turns across a long silence count",
       {wheel(1000, 5000, 100), wheel(2000, 5004, 1100), wheel(80000, 5010, 30000)},
       10},
      {"a counter that jumps back adds nothing, and the next turns count from it",
       {wheel(1000, 5000, 100), wheel(2000, 5004, 1100), wheel(3000, 10, 2100), wheel(4000, 13, 3100)},
       7},
      {"nor does a garbage frame that reads",
       {wheel(1000, 5000, 100), wheel(2000, 5004, 1100), wheel(3000, 0x8000'0000, 0xBEEF),
        wheel(4000, 0x8000'0003, 0xBEEF + 1000)},
       7},
      {"nor a jump across a long silence",
       {wheel(1000, 5000, 100), wheel(2000, 5004, 1100), wheel(80000, 900000, 30000),
        wheel(81000, 900003, 31000)},
       7},
  };
  for (const DistanceCase& c : cases)
    EXPECT_NEAR(ride(Kind::Speed, c.line).distanceMetres(), c.turns * kWheel, 1e-9) << c.what;
}

TEST(Sensors, ABadFrameChangesNothing) {
  Sensors s(kWheel);
  s.feed(Kind::Cadence, cscBytes({}, CrankData{1, 1024}), 1000);
  s.feed(Kind::Cadence, cscBytes({}, CrankData{2, 2048}), 2000);
  // The flags announce a crank, which needs five bytes, and only four are here.
  const std::vector<std::uint8_t> cut = {0x02, 0x03, 0x00, 0x00};
  EXPECT_EQ(s.feed(Kind::Cadence, cut, 3000), FrameFault::Short);
  EXPECT_EQ(s.feed(Kind::Pulse, {}, 3000), FrameFault::Empty);
  // The time stays at 2000 as well as the value: a refused frame must not make an old reading look
  // fresh.
  EXPECT_EQ(s.cadence(3000), (Reading{60.0, 2000}));
  EXPECT_FALSE(s.pulse().value);
  // The next good frame is measured from the last good one.
  s.feed(Kind::Cadence, cscBytes({}, CrankData{4, 4096}), 4000);
  // From turn 2 at tick 2048 to turn 4 at tick 4096 is two turns in two seconds, so 60 again, now
  // stamped 4000.
  EXPECT_EQ(s.cadence(4000), (Reading{60.0, 4000}));
}

TEST(Pulse, IsTheStrapsRateWhileItTouchesTheSkin) {
  struct PulseCase {
    std::string what;
    std::vector<std::uint8_t> frame;
    std::optional<double> bpm;
  };
  // An empty bpm means the frame parses but gives no pulse: 0x04 says the strap can sense contact
  // and has none, and a rate of 0 is no pulse either. In the 16-bit row, 0x2C, 0x01 is 300.
  const PulseCase cases[] = {
      {"8-bit", {0x00, 72}, 72},
      {"16-bit with RR", {0x11, 0x2C, 0x01, 0x00, 0x04}, 300},
      {"contact detected", {0x06, 90}, 90},
      {"off the skin", {0x04, 90}, {}},
      {"zero", {0x00, 0}, {}},
  };
  for (const PulseCase& c : cases) {
    Sensors s(kWheel);
    // A good pulse comes first, so that a case without one shows the old 60 being dropped rather
    // than kept.
    s.feed(Kind::Pulse, std::vector<std::uint8_t>{0x00, 60}, 1000);
    EXPECT_EQ(s.feed(Kind::Pulse, c.frame, 2000), FrameFault::None) << c.what;
    // The time moves to 2000 even when there is no value, since the frame itself was received.
    EXPECT_EQ(s.pulse(), (Reading{c.bpm, 2000})) << c.what;
    // Only a real pulse joins the history: the first 60, plus this frame's if it has one.
    EXPECT_EQ(s.pulses().size(), c.bpm ? 2u : 1u) << c.what;
    // A reading is shown up to and including 5000 ms after its frame, so 7000 is the last moment
    // for one stamped 2000.
    EXPECT_EQ(shown(s.pulse(), 7000), c.bpm) << c.what;
    EXPECT_FALSE(shown(s.pulse(), 7001)) << c.what;
  }
}

}  // namespace
}  // namespace zirbel::sensors
