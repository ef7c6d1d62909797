// SPDX-FileCopyrightText: 2026 The Zirbel developers
// SPDX-License-Identifier: GPL-3.0-or-later

// What sensors measured, kept with the ride: in the journal, in the FIT file
// (and as other readers see it) and in the TCX export; silent seconds stay
// unmeasured, never zero.

#include <gtest/gtest.h>

#include <cmath>

#include "OtherReaders.h"
#include "RideDriver.h"
#include "rides/FitReader.h"
#include "rides/History.h"
#include "rides/Journal.h"
#include "rides/TcxWriter.h"

namespace zirbel::rides {
namespace {

namespace fs = std::filesystem;
using testsupport::TempDir;

// Follows sensor readings from the recorder into the FIT file, its summary, the TCX export and the
// journal. A scripted set of sensors, heard(), feeds the ride and is then called again to work out
// what each sample must hold. Its gaps prove that a silent second stays empty instead of turning
// into zero or a planned value. The journal is also tested alone, written by JournalWriter and
// parsed back, along with an older form that has no measures.
const SensorUsed kWheel{"Velocidad 2", "C4:7F:51:10:22:AB", true, true, false};
const SensorUsed kStrap{"Cinta pulso", "E1:02:03:04:05:06", false, false, true};

// Second k of the ride (from 1): each sensor falls silent for a while.
SensorsNow heard(int k) {
  // The gaps fall at different seconds: cadence 150 to 154, heart rate 200 to 209, speed 300 to
  // 305. So one sensor's silence cannot hide a loss in another.
  SensorsNow n;
  if (k < 200 || k >= 210) n.heartRate = 100 + k / 4;
  if (k < 300 || k >= 306) {
    n.speed = 8 + (k % 10) / 10.0;
    // A tick is one second, so the metres rolled equal the speed in metres per second.
    n.wheelMetres = n.speed;
  }
  if (k < 150 || k >= 155) n.cadence = 85 + k % 7;
  return n;
}

TEST(Measured, TheFitFileKeepsWhatTheSensorsMeasuredAndThePulsesRecovery) {
  RideDriver d(shortPlan());
  d.sensors = heard;
  d.recorder.useSensor(kWheel);
  d.iniciar();
  d.ticks(10);
  // A sensor that joins ten seconds into the ride must still be listed, after the one known from
  // the start.
  d.recorder.useSensor(kStrap);
  d.rideToTheEnd();
  // The recovery is known only after the ride has ended, so the file must be read after this call
  // to contain it.
  d.recorder.keepRecovery({162, 31});
  ASSERT_EQ(d.fitFiles().size(), 1u);
  const std::string bytes = TempDir::readBytes(d.fitFiles()[0]);

  const Ride r = readFitRide(bytes);
  ASSERT_EQ(r.samples.size(), 480u);
  EXPECT_EQ(r.sensors, (std::vector<SensorUsed>{kWheel, kStrap}));
  ASSERT_TRUE(r.recovery);
  EXPECT_EQ(*r.recovery, (PulseRecovery{162, 31}));
  double wheel = 0, heartSum = 0;
  int hearts = 0, maxHeart = 0;
  for (int k = 1; k <= 480; ++k) {
    SCOPED_TRACE(k);
    const SensorsNow n = heard(k);
    const Measured& m = r.samples[static_cast<std::size_t>(k - 1)].measured;
    EXPECT_EQ(m.heartRate, n.heartRate);
    EXPECT_EQ(m.cadence, n.cadence);
    ASSERT_EQ(m.speed.has_value(), n.speed.has_value());
    // Distance is present exactly when speed is. ASSERT stops the test here, since the optionals
    // are dereferenced below.
    ASSERT_EQ(m.distance.has_value(), n.speed.has_value());
    if (n.speed) {
      wheel += *n.speed;
      // FIT stores speed in millimetres per second and distance in centimetres, so each tolerance
      // is half a unit.
      EXPECT_NEAR(*m.speed, *n.speed, 0.0005);
      EXPECT_NEAR(*m.distance, wheel, 0.005);
    }
    if (n.heartRate) {
      heartSum += *n.heartRate;
      ++hearts;
      maxHeart = std::max(maxHeart, *n.heartRate);
    }
  }
  // With a wheel sensor the ride's distance is the measured one, not the one from the planned
  // speed.
  EXPECT_NEAR(r.distance(), wheel, 0.005);

  const RideSummary s = readFitSummary(bytes);
  EXPECT_TRUE(s.measured());
  EXPECT_NEAR(s.distance, wheel, 0.005);
  // The average is over the 470 seconds with a pulse; dividing by all 480 would count the silent
  // ones as zero.
  EXPECT_EQ(s.averageHeartRate, static_cast<int>(std::lround(heartSum / hearts)));
  EXPECT_EQ(s.maxHeartRate, maxHeart);
  ASSERT_TRUE(s.averageCadence);
  // 85 + k % 7 runs from 85 to 91, with a mean of 88.
  EXPECT_NEAR(*s.averageCadence, 88, 1);
  EXPECT_EQ(s.recovery, r.recovery);

#ifndef ZIRBEL_NO_OTHER_READERS
  const fs::path tcx = d.dir.path() / "salida.tcx";
  exportTcx(d.fitFiles()[0].string(), tcx.string());
  const Validation v = validateTcx(tcx);
  EXPECT_EQ(v.status, 0) << v.messages;
  const std::string text = TempDir::readBytes(tcx);
  EXPECT_NE(text.find("<HeartRateBpm><Value>100</Value></HeartRateBpm>"), std::string::npos);
  EXPECT_NE(text.find("<AverageHeartRateBpm>"), std::string::npos);
#endif
}

TEST(Measured, ARideWithoutSensorsHasNoMeasures) {
  RideDriver d(shortPlan());
  d.iniciar();
  d.rideToTheEnd();
  const std::string bytes = TempDir::readBytes(d.fitFiles().at(0));
  const RideSummary s = readFitSummary(bytes);
  EXPECT_FALSE(s.measured());
  EXPECT_FALSE(s.averageHeartRate);
  EXPECT_FALSE(s.averageCadence);
  for (const Sample& x : readFitRide(bytes).samples) EXPECT_EQ(x.measured, Measured{});
}

TEST(Measured, TheJournalKeepsWhatSensorsMeasuredAndOldJournalsStillRead) {
  TempDir dir;
  Ride ride;
  ride.origin = {"Subidas", "entrenos.dat", 2};
  ride.start = 1797960605;
  ride.sensors = {kWheel};
  const fs::path file = dir.path() / "a.diario";
  {
    JournalWriter w(file, "a", ride);
    w.sensor(kStrap);
    for (int k = 1; k <= 3; ++k) {
      // The planned distance grows by 31.5 / 3.6 = 8.75 m a second and the measured one by 8.5, so
      // a mix-up of the two would show.
      Sample s{ride.start + k, 0, 52, 14, 90, 31.5, 8.75 * k, {}};
      // Second 200 gives no pulse, cadence 85 + 200 % 7 = 89 and speed 8.0, the values expected of
      // the second sample.
      const SensorsNow n = heard(k == 2 ? 200 : k);  // the strap silent at the second
      s.measured = {n.heartRate, n.cadence, n.speed, 8.5 * k};
      w.sample(s);
    }
  }
  const JournalContents j = parseJournal(TempDir::readBytes(file));
  EXPECT_EQ(j.ride.sensors, (std::vector<SensorUsed>{kWheel, kStrap}));
  ASSERT_EQ(j.ride.samples.size(), 3u);
  EXPECT_EQ(j.ride.samples[0].measured, (Measured{100, 86.0, 8.1, 8.5}));
  EXPECT_EQ(j.ride.samples[1].measured, (Measured{std::nullopt, 89.0, 8.0, 17.0}));

  // Here the sample lines end at the distance; they must parse with every measure empty.
  const JournalContents old = parseJournal(
      "zirbel-salida 1\nnombre b\ninicio 1797960605\nm 1797960606 0 52 14 90 31.5 8.75\n"
      "m 1797960607 0 52 14 90 31.5 17.5\n");
  ASSERT_EQ(old.ride.samples.size(), 2u);
  EXPECT_EQ(old.ride.samples[1].distance, 17.5);
  EXPECT_EQ(old.ride.samples[1].measured, Measured{});
  EXPECT_TRUE(old.ride.sensors.empty());
}

}  // namespace
}  // namespace zirbel::rides
