// SPDX-FileCopyrightText: 2026 The Zirbel developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Rides recorded from a workout on the fake clock, read back by our reader
// and by gpsbabel.

#include <gtest/gtest.h>

#include <cstdio>

#include "OtherReaders.h"
#include "RideDriver.h"
#include "rides/FitReader.h"
#include "rides/RideTime.h"

namespace zirbel::rides {
namespace {

namespace fs = std::filesystem;
using testsupport::TempDir;

// Drives whole workouts through RideDriver and checks the FIT files the recorder leaves. iniciar,
// ticks, stop, wait and continuar act as the rider and the clock; the ride becomes a file when the
// plan runs out, when iniciar is called again or on recorder.end(), and its journal is then gone.
// The files are read back with our own reader, and one test also asks gpsbabel. shortPlan() lasts
// 480 s in 8 phases, which is where the repeated 480 and 8 come from.
Ride readBack(const fs::path& file) {
  return readFitRide(TempDir::readBytes(file));
}

// The phases last 1 + 2 + 1 + 3 + 1 + 1 + 2 + 1 = 12 minutes, so 720 samples and 8 laps.
TEST(Recorder, AFullRideHasALapPerPhaseARecordPerSecondAndThePlansDistance) {
  RideDriver d(planOf({1, 2, 1, 3, 1, 1, 2, 1}));
  d.iniciar();
  d.rideToTheEnd();
  ASSERT_EQ(d.fitFiles().size(), 1u);
  EXPECT_TRUE(d.journals().empty());
  const fs::path file = d.fitFiles()[0];
  EXPECT_EQ(file.filename().string(), localStamp(kRideStartMs / 1000) + ".fit");

  const Ride r = readBack(file);
  EXPECT_EQ(r.samples.size(), 12u * 60);
  EXPECT_EQ(lapsOf(r).size(), 8u);
  EXPECT_NEAR(r.distance(), d.m.KmTotal * 1000, 0.01);
  EXPECT_EQ(r.start, kRideStartMs / 1000);
  // A sample is stamped at the end of the second it covers, so the first comes one second after
  // the start and the last exactly 720 s after it.
  EXPECT_EQ(r.samples.front().time, r.start + 1);
  EXPECT_EQ(r.samples.back().time, r.start + 12 * 60);
  // Phase 1 fills samples 0 to 59, so index 61 is the second sample of phase 2.
  EXPECT_EQ(r.samples[61].cadence, 83);  // phase 2
  EXPECT_EQ(r.origin.description, "Llano & <subidas>, ñandú");

  const RideSummary s = readFitSummary(TempDir::readBytes(file));
  EXPECT_EQ(s.ridingSeconds, 720);
  EXPECT_EQ(s.elapsedSeconds, 720);
  EXPECT_EQ(s.laps, 8);
  EXPECT_NEAR(s.distance, d.m.KmTotal * 1000, 0.01);
  // 720 s are 0.2 h, so dividing the kilometres by 0.2 gives km/h.
  EXPECT_NEAR(s.averageSpeed, d.m.KmTotal / 0.2, 0.01);

#ifndef ZIRBEL_NO_OTHER_READERS
  const GpsbabelTrack g = gpsbabel(file);
  ASSERT_EQ(g.status, 0) << g.error;
  EXPECT_EQ(g.points.size(), 720u);
  EXPECT_NEAR(g.distance(), d.m.KmTotal * 1000, g.distanceTolerance());
  EXPECT_EQ(g.points[61].cadence, 83);
#endif
}

// Asks only that times grow strictly; a pause may leave a longer gap.
void expectOneSecondApart(const Ride& r) {
  for (std::size_t i = 1; i < r.samples.size(); ++i)
    ASSERT_GT(r.samples[i].time, r.samples[i - 1].time) << "sample " << i;
}

TEST(Recorder, APauseIsATimerStopAndStartAndCountsInElapsedTimeOnly) {
  RideDriver d(shortPlan());
  d.iniciar();
  d.ticks(100);
  d.stop();
  d.wait(30);
  d.continuar();
  d.rideToTheEnd();
  ASSERT_EQ(d.fitFiles().size(), 1u);
  const Ride r = readBack(d.fitFiles()[0]);
  const std::int64_t t0 = kRideStartMs / 1000;
  // At least start, stop, start and the final stop; fewer would make the indexes below invalid.
  ASSERT_GE(r.marks.size(), 4u);
  EXPECT_TRUE(r.marks[0].running);
  EXPECT_EQ(r.marks[0].time, t0);
  EXPECT_FALSE(r.marks[1].running);
  EXPECT_EQ(r.marks[1].time, t0 + 100);
  EXPECT_TRUE(r.marks[2].running);
  EXPECT_EQ(r.marks[2].time, t0 + 130);
  EXPECT_FALSE(r.marks.back().running);
  EXPECT_EQ(r.samples.size(), 480u);
  // The 101st sample is the first after the pause: 100 s ridden, 30 s paused and the second it
  // covers.
  EXPECT_EQ(r.samples[100].time, t0 + 131);
  expectOneSecondApart(r);

  const RideSummary s = readFitSummary(TempDir::readBytes(d.fitFiles()[0]));
  EXPECT_EQ(s.ridingSeconds, 480);
  // 480 s ridden plus the 30 s pause. Only the elapsed time includes the pause.
  EXPECT_EQ(s.elapsedSeconds, 510);
}

TEST(Recorder, IniciarAgainEndsTheRideAndStartsAnother) {
  RideDriver d(shortPlan());
  d.iniciar();
  d.ticks(100);
  d.iniciar();
  d.rideToTheEnd();
  const auto files = d.fitFiles();
  ASSERT_EQ(files.size(), 2u);
  EXPECT_TRUE(d.journals().empty());
  const Ride first = readBack(files[0]);
  const Ride second = readBack(files[1]);
  EXPECT_EQ(first.samples.size(), 100u);
  // 100 s cover the first one-minute phase and part of the second, and the unfinished phase still
  // counts as a lap.
  EXPECT_EQ(lapsOf(first).size(), 2u);
  EXPECT_EQ(second.samples.size(), 480u);
  // The clock does not move between the two rides, so the second begins at the time of the first
  // one's last sample.
  EXPECT_EQ(second.start, first.samples.back().time);
  EXPECT_EQ(lapsOf(second).size(), 8u);
}

// The hour that autumn repeats, or a clock put right: a ride may start on the
// local second of one kept already, or of one whose journal waits for the next
// start, and must leave that ride alone.
TEST(Recorder, ARideStartingOnTheSecondOfAnotherLeavesThatOneAlone) {
  for (const bool journal : {false, true}) {
    SCOPED_TRACE(journal ? "a journal waiting" : "a ride kept");
    RideDriver d(shortPlan());
    const std::string name = localStamp(kRideStartMs / 1000);
    const fs::path waiting = d.places().state / (name + kJournalExtension);
    std::string before;
    if (journal) {
      // A journal with its heading lines and no samples, named after the second in which the new
      // ride will start.
      before = "zirbel-salida 1\nnombre " + name + "\nperfil 2\nfichero entrenos.dat\ndescripcion Otra\n" +
               "inicio " + std::to_string(kRideStartMs / 1000) + "\n";
      fs::create_directories(waiting.parent_path());
      TempDir::writeBytes(waiting, before);
    } else {
      d.iniciar();
      d.rideToTheEnd();
      // The clock goes back to a quarter of a second after the first start, so the second ride
      // would ask for the same file name.
      d.nowMs = kRideStartMs + 250;
    }
    d.iniciar();
    d.ticks(100);
    d.recorder.end();
    const auto files = d.fitFiles();
    // With a waiting journal only the new ride yields a file: recording must neither convert that
    // journal nor write into it.
    ASSERT_EQ(files.size(), journal ? 1u : 2u);
    EXPECT_EQ(readBack(files.back()).samples.size(), 100u);
    if (journal) {
      EXPECT_EQ(TempDir::readBytes(waiting), before);
    } else {
      EXPECT_EQ(readBack(files[0]).samples.size(), 480u);
    }
  }
}

TEST(Recorder, ARideIsKeptFromSixtySecondsOfRiding) {
  const struct {
    int riding;
    int paused;  // seconds between two halves of the ride
    std::size_t kept;
  } cases[] = {{0, 0, 0}, {59, 0, 0}, {59, 600, 0}, {60, 0, 1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.riding) + " s riding");
    RideDriver d(shortPlan());
    d.iniciar();
    d.ticks(c.riding / 2);
    d.stop();
    d.wait(c.paused);
    d.continuar();
    // Taking the rest by subtraction keeps odd totals right: 59 splits into 29 and 30.
    d.ticks(c.riding - c.riding / 2);
    d.recorder.end();  // Salir
    EXPECT_EQ(d.fitFiles().size(), c.kept);
    // A ride that is too short must not leave its journal behind either.
    EXPECT_TRUE(d.journals().empty());
  }
}

TEST(Recorder, ContinuarFromPreparedRidesAsIniciarDoes) {
  RideDriver d(shortPlan());
  d.continuar();
  d.rideToTheEnd();
  ASSERT_EQ(d.fitFiles().size(), 1u);
  EXPECT_EQ(readBack(d.fitFiles()[0]).samples.size(), 480u);
}

// While the ride runs, samples follow one another by a second whatever the wall clock does. The
// clock is looked at again after a pause, but it can only move the ride forward: set back an hour,
// the next sample still comes one second after the last.
TEST(Recorder, SamplesStayOneSecondApartAcrossMidnightAndClockChanges) {
  const struct {
    const char* what;
    // The midnight case starts 30 s before midnight UTC, so the ride crosses it early on.
    std::int64_t startMs;
    std::int64_t jumpMs;  // the wall clock set by this much
    bool paused;          // while the ride is paused, else while it runs
    std::int64_t gap;     // seconds between the samples around the jump
  } cases[] = {
      {"midnight UTC", 1798070370000, 0, false, 1},
      {"the clock set back an hour while riding", kRideStartMs, -3600000, false, 1},
      {"the clock set forward an hour while riding", kRideStartMs, 3600000, false, 1},
      {"the clock set back an hour during a pause", kRideStartMs, -3600000, true, 1},
      {"the clock set forward an hour during a pause", kRideStartMs, 3600000, true, 3601},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    RideDriver d(shortPlan());
    d.nowMs = c.startMs;
    d.iniciar();
    d.ticks(90);
    if (c.paused) d.stop();
    // The jump comes after 90 samples, so only the gap before index 90 may differ. Set forward
    // during a pause, the hour counts as paused time: 3600 s plus the second the new sample
    // covers, 3601.
    d.nowMs += c.jumpMs;
    if (c.paused) d.continuar();
    d.rideToTheEnd();
    ASSERT_EQ(d.fitFiles().size(), 1u);
    const Ride r = readBack(d.fitFiles()[0]);
    ASSERT_EQ(r.samples.size(), 480u);
    EXPECT_EQ(r.samples[0].time, c.startMs / 1000 + 1);
    for (std::size_t i = 1; i < r.samples.size(); ++i)
      ASSERT_EQ(r.samples[i].time - r.samples[i - 1].time, i == 90 ? c.gap : 1) << "sample " << i;
  }
}

}  // namespace
}  // namespace zirbel::rides
