// SPDX-FileCopyrightText: 2026 The Zirbel developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Rides cut short by a kill, and rides folders that cannot take them: the
// journal stays and the next start saves the ride.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <fstream>

#include "OtherReaders.h"
#include "RideDriver.h"
#include "files/FileError.h"
#include "rides/FitReader.h"
#include "rides/Journal.h"
#include "rides/RideFiles.h"

namespace zirbel::rides {
namespace {

namespace fs = std::filesystem;
using testsupport::TempDir;

// Runs body in a child that is then killed with SIGKILL, as a crash would.
template <class F>
void killedAfter(F body) {
  const pid_t pid = ::fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    body();
    ::raise(SIGKILL);
    std::_Exit(1);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(pid, &status, 0), pid);
  ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
}

TEST(Recovery, ARideKilledWhileRiddenIsSavedWholeAtTheNextStart) {
  const struct {
    const char* what;
    int ticks;
    bool pause;
    const char* tail;  // what a half-written last line left
    std::size_t saved;
  } cases[] = {
      {"a ride", 150, false, "", 150},
      {"a ride with a pause", 150, true, "", 150},
      {"a line cut short", 150, false, "m 17979607", 150},
      {"too short to keep", 59, false, "", 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    RideDriver d(shortPlan());
    killedAfter([&] {
      d.iniciar();
      d.ticks(c.ticks / 2);
      if (c.pause) {
        d.stop();
        d.wait(20);
        d.continuar();
      }
      d.ticks(c.ticks - c.ticks / 2);
    });
    ASSERT_EQ(d.journals().size(), 1u);
    if (*c.tail != '\0') std::ofstream(d.journals()[0], std::ios::app) << c.tail;
    EXPECT_TRUE(d.fitFiles().empty());

    const Recovery r = recoverJournals(d.places());
    EXPECT_TRUE(r.failed.empty());
    EXPECT_TRUE(d.journals().empty());
    ASSERT_EQ(d.fitFiles().size(), c.saved > 0 ? 1u : 0u);
    if (c.saved == 0) continue;
    const Ride ride = readFitRide(TempDir::readBytes(d.fitFiles()[0]));
    EXPECT_EQ(ride.samples.size(), c.saved);
    EXPECT_EQ(ride.end(), ride.samples.back().time);
    EXPECT_TRUE(ride.unfinished);
    EXPECT_EQ(ride.origin.description, "Llano & <subidas>, ñandú");
    EXPECT_EQ(readFitSummary(TempDir::readBytes(d.fitFiles()[0])).elapsedSeconds, c.pause ? 170 : 150);
  }
}

TEST(Recovery, AJournalBeingWrittenIsLeftToItsWriter) {
  RideDriver d(shortPlan());
  d.iniciar();
  d.ticks(100);
  ASSERT_EQ(d.journals().size(), 1u);
  EXPECT_TRUE(journalInUse(d.journals()[0]));
  const Recovery r = recoverJournals(d.places());
  EXPECT_TRUE(r.saved.empty());
  EXPECT_EQ(d.journals().size(), 1u);
  d.rideToTheEnd();
  const Ride ended = readFitRide(TempDir::readBytes(d.fitFiles().at(0)));
  EXPECT_EQ(ended.samples.size(), 480u);
  EXPECT_FALSE(ended.unfinished);
}

// Another writer's journal: this one must neither write into it nor pass for
// its writer, and the ride is then kept at its end only.
TEST(Recovery, AJournalThatCannotBeLockedIsNotWritten) {
  TempDir dir;
  const fs::path file = dir.path() / (std::string("2026-12-22_18-30-05") + kJournalExtension);
  const std::string theirs = "zirbel-salida 1\nnombre 2026-12-22_18-30-05\n";
  TempDir::writeBytes(file, theirs);
  const int holder = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
  ASSERT_GE(holder, 0);
  ASSERT_EQ(::flock(holder, LOCK_EX | LOCK_NB), 0);
  EXPECT_THROW(JournalWriter(file, "2026-12-22_18-30-05", Ride{}), files::FileError);
  EXPECT_EQ(TempDir::readBytes(file), theirs);
  ::close(holder);
}

// In a child: rides and ends, exit 0 when the end failed naming the rides
// folder and the journal stayed.
template <class Setup>
void endFailsInChild(RideDriver& d, Setup beforeEnd) {
  EXPECT_EXIT(
      {
        d.iniciar();
        d.ticks(120);
        beforeEnd();
        try {
          d.recorder.end();
        } catch (const RideSaveError& e) {
          std::_Exit(e.folder() == d.places().rides.string() && d.journals().size() == 1 ? 0 : 1);
        }
        std::_Exit(2);
      },
      ::testing::ExitedWithCode(0), "");
}

TEST(Recovery, ARidesFolderThatCannotTakeTheRideKeepsItsJournalForTheNextStart) {
  const struct {
    const char* what;
    void (*setup)(const RidePlaces& places);
    bool endNoted;  // whether the journal could take the rider's end
  } cases[] = {
      {"read-only",
       [](const RidePlaces& p) {
         fs::create_directories(p.rides);
         fs::permissions(p.rides, fs::perms::owner_read | fs::perms::owner_exec | fs::perms::others_read |
                                      fs::perms::others_exec);
         // Root writes through any permission bits.
         if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0)) std::_Exit(3);
       },
       true},
      {"full",
       [](const RidePlaces&) {
         // Full from the end of the ride on: the journal is written, the FIT file finds no room.
         std::signal(SIGXFSZ, SIG_IGN);
         const rlimit limit{1000, 1000};
         if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) std::_Exit(3);
       },
       false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    RideDriver d(shortPlan());
    const RidePlaces places = d.places();
    endFailsInChild(d, [&] { c.setup(places); });
    ASSERT_EQ(d.journals().size(), 1u);
    if (fs::exists(places.rides)) fs::permissions(places.rides, fs::perms::owner_all, fs::perm_options::add);
    const Recovery r = recoverJournals(places);
    EXPECT_TRUE(r.failed.empty());
    ASSERT_EQ(d.fitFiles().size(), 1u);
    const Ride ride = readFitRide(TempDir::readBytes(d.fitFiles()[0]));
    EXPECT_EQ(ride.samples.size(), 120u);
    // The rider ended it: only its saving waited for this start. A full disk
    // takes not even the note of the end.
    EXPECT_EQ(ride.unfinished, !c.endNoted);
    EXPECT_EQ(r.unfinished.empty(), c.endNoted);
    EXPECT_TRUE(d.journals().empty());
  }
}

TEST(Recovery, AFolderStillUnwritableAtTheStartIsReportedAndTheJournalKept) {
  RideDriver d(shortPlan());
  killedAfter([&] {
    d.iniciar();
    d.ticks(70);
  });
  TempDir::writeBytes(d.places().rides, "no es una carpeta");
  const Recovery r = recoverJournals(d.places());
  ASSERT_EQ(r.failed.size(), 1u);
  EXPECT_EQ(r.failed[0].folder(), d.places().rides.string());
  EXPECT_EQ(d.journals().size(), 1u);
}

}  // namespace
}  // namespace zirbel::rides
