// SPDX-FileCopyrightText: 2026 The Zirbel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>
#include <ostream>
#include <string>

#include "CscBytes.h"
#include "sensors/Sensors.h"

namespace zirbel::sensors {

void PrintTo(const GearSeen& g, std::ostream* os) {
  *os << "sprocket " << g.sprocket << (g.plans ? " (the plan's)" : " (not the plan's)");
}

namespace {

using testsupport::cscBytes;

TEST(GearSeen, NamesTheWholeSprocketNearestToThePlannedChainringsRatio) {
  struct Case {
    std::string what;
    double ratio, chainring, sprocket;
    std::optional<GearSeen> seen;
  };
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const Case cases[] = {
      {"the plan's gear", 52.0 / 16, 52, 16, GearSeen{16, true}},
      {"a sprocket bigger", 52.0 / 17, 52, 16, GearSeen{17, false}},
      {"a sprocket smaller", 52.0 / 15, 52, 16, GearSeen{15, false}},
      {"just under half a tooth off", 52.0 / 16.49, 52, 16, GearSeen{16, true}},
      {"just over half a tooth off", 52.0 / 16.51, 52, 16, GearSeen{17, false}},
      {"the other chainring is named by the planned one", 52.0 / 16, 39, 16, GearSeen{12, false}},
      {"a decimal chainring", 50.5 / 14, 50.5, 14, GearSeen{14, true}},
      {"a wheel standing while the crank turns", 0, 52, 16, std::nullopt},
      {"a ratio no sprocket gives", 1000, 52, 16, std::nullopt},
      {"a backward ratio", -3, 52, 16, std::nullopt},
      {"no ratio", nan, 52, 16, std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(gearSeen(c.ratio, c.chainring, c.sprocket), c.seen) << c.what;
}

// A bike on the rollers with a speed-and-cadence sensor: the crank and the
// wheel turn at their own rates, and each frame reports the last whole turn
// of each and when it fell.
class Bike {
 public:
  Bike(bool wheel, bool crank) : hasWheel_(wheel), hasCrank_(crank) {}
  // Rides for ms at these rates, one millisecond at a time, and sends a frame.
  std::vector<std::uint8_t> ride(int ms, double crankRpm, double wheelRpm) {
    for (int i = 0; i < ms; ++i) {
      ++nowMs_;
      turn(crank_, crankRpm);
      turn(wheel_, wheelRpm);
    }
    std::optional<WheelData> w;
    std::optional<CrankData> c;
    if (hasWheel_) w = WheelData{wheel_.whole, wheel_.eventTime};
    if (hasCrank_) c = CrankData{static_cast<std::uint16_t>(crank_.whole), crank_.eventTime};
    return cscBytes(w, c);
  }
  std::int64_t nowMs() const { return nowMs_; }

 private:
  struct Count {
    double turns = 0;
    std::uint32_t whole = 0;
    std::uint16_t eventTime = 0;
  };
  void turn(Count& c, double rpm) {
    c.turns += rpm / 60000;
    if (c.turns >= c.whole + 1) {
      c.whole = static_cast<std::uint32_t>(c.turns);
      c.eventTime = static_cast<std::uint16_t>(nowMs_ * 1024 / 1000);
    }
  }
  bool hasWheel_, hasCrank_;
  std::int64_t nowMs_ = 0;
  Count crank_, wheel_;
};

TEST(Gear, IsNamedFromTheLastFiveSecondsOfPedalling) {
  Bike bike(true, true);
  Sensors s(2.1);
  // 52 x 16 at 90 rpm.
  for (int i = 0; i < 12; ++i) s.feed(Kind::Cadence, bike.ride(1000, 90, 90 * 52.0 / 16), bike.nowMs());
  EXPECT_EQ(s.gear(bike.nowMs(), 52, 16), (GearSeen{16, true}));
  EXPECT_EQ(s.gear(bike.nowMs(), 52, 14), (GearSeen{16, false}));
  // A shift to 52 x 19: the old gear is forgotten within five seconds.
  for (int i = 0; i < 3; ++i) s.feed(Kind::Cadence, bike.ride(1000, 90, 90 * 52.0 / 19), bike.nowMs());
  EXPECT_NE(s.gear(bike.nowMs(), 52, 16), (GearSeen{19, false}));
  for (int i = 0; i < 3; ++i) s.feed(Kind::Cadence, bike.ride(1000, 90, 90 * 52.0 / 19), bike.nowMs());
  EXPECT_EQ(s.gear(bike.nowMs(), 52, 16), (GearSeen{19, false}));
  // Coasting: the wheel runs on, the crank stands; the pedalling of the last
  // five seconds still names the gear, and then nothing does.
  for (int i = 0; i < 3; ++i) s.feed(Kind::Cadence, bike.ride(1000, 0, 200), bike.nowMs());
  EXPECT_EQ(s.gear(bike.nowMs(), 52, 16), (GearSeen{19, false}));
  for (int i = 0; i < 3; ++i) s.feed(Kind::Cadence, bike.ride(1000, 0, 150), bike.nowMs());
  EXPECT_EQ(s.gear(bike.nowMs(), 52, 16), std::nullopt);
  // A link gone quiet names nothing either.
  for (int i = 0; i < 8; ++i) s.feed(Kind::Cadence, bike.ride(1000, 80, 80 * 52.0 / 16), bike.nowMs());
  EXPECT_EQ(s.gear(bike.nowMs(), 52, 16), (GearSeen{16, true}));
  EXPECT_EQ(s.gear(bike.nowMs() + 5000, 52, 16), std::nullopt);
}

TEST(Gear, NeedsBothCountsFromTheCadenceSensor) {
  struct Case {
    std::string what;
    bool wheel, crank;
    Kind kind;
  };
  const Case cases[] = {
      {"a crank-only sensor", false, true, Kind::Cadence},
      {"a wheel-only sensor", true, false, Kind::Cadence},
      {"both counts, but used for the speed only", true, true, Kind::Speed},
  };
  for (const Case& c : cases) {
    Bike bike(c.wheel, c.crank);
    Sensors s(2.1);
    for (int i = 0; i < 8; ++i) s.feed(c.kind, bike.ride(1000, 90, 90 * 52.0 / 16), bike.nowMs());
    EXPECT_EQ(s.gear(bike.nowMs(), 52, 16), std::nullopt) << c.what;
  }
}

TEST(Gear, AReconnectionStartsItsCountsAfresh) {
  Sensors s(2.1);
  // Before the drop, 52 x 16 at 60 rpm: 3.25 wheel turns a crank turn.
  s.feed(Kind::Cadence, cscBytes(WheelData{100, 0}, CrankData{10, 0}), 1000);
  s.feed(Kind::Cadence, cscBytes(WheelData{113, 4096}, CrankData{14, 4096}), 5000);
  s.connected(Kind::Cadence);
  // The sensor restarted its counts; its first frame sets the reference only.
  s.feed(Kind::Cadence, cscBytes(WheelData{0, 8192}, CrankData{0, 8192}), 9000);
  EXPECT_EQ(s.gear(9000, 52, 16), std::nullopt);
  s.feed(Kind::Cadence, cscBytes(WheelData{13, 8192 + 4096}, CrankData{3, 8192 + 4096}), 10000);
  EXPECT_EQ(s.gear(10000, 52, 16), (GearSeen{12, false}));
}

TEST(Gear, AWheelCountPastTheFaultBoundIsNoGear) {
  Sensors s(2.1);
  // 52 x 16 at 60 rpm, then a wheel count that jumps by 1100 turns in a second
  // (a counter reset or a garbage frame; 120 km/h is 952 turns a minute here).
  std::uint32_t wheel = 100;
  std::uint16_t crank = 10;
  for (int i = 0; i <= 4; ++i, wheel += 13, crank += 4)
    s.feed(Kind::Cadence,
           cscBytes(WheelData{wheel, static_cast<std::uint16_t>(i * 4096)},
                    CrankData{crank, static_cast<std::uint16_t>(i * 4096)}),
           1000 + i * 4000);
  ASSERT_EQ(s.gear(17000, 52, 16), (GearSeen{16, true}));
  s.feed(Kind::Cadence,
         cscBytes(WheelData{wheel + 1100, 5 * 4096 + 1024},
                  CrankData{static_cast<std::uint16_t>(crank + 1), 5 * 4096 + 1024}),
         18000);
  EXPECT_EQ(s.gear(18000, 52, 16), (GearSeen{16, true}));
}

}  // namespace
}  // namespace zirbel::sensors
