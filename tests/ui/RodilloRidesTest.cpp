// SPDX-FileCopyrightText: 2026 The Zirbel developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The workout window records the ride on the fake clock: a sample per tick
// of the running workout, pauses at Stop, the FIT file at every way a ride ends;
// with sensors chosen (a stand-in hub), what they measured and the pulse's recovery.

#include <gtest/gtest.h>

#include <QSettings>
#include <QTemporaryDir>
#include <QWindow>
#include <filesystem>
#include <fstream>

#include "FakeSensorHub.h"
#include "FakeTime.h"
#include "FilesIn.h"
#include "GuiTest.h"
#include "MessageRecorder.h"
#include "OtherReaders.h"
#include "Plan.h"
#include "SensorFrames.h"
#include "desktop/RidePlaces.h"
#include "rides/FitReader.h"
#include "rides/RideTime.h"
#include "ui/Programa.h"
#include "ui/Rodillo.h"
#include "ui/SensorChoice.h"

namespace zirbel::ui {
namespace {

namespace fs = std::filesystem;
using bluetooth::Measurement;
using forms::form;
using profiles::kSpanish;
using profiles::Module1;
using testsupport::click;

std::string bytesOf(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

using testsupport::filesIn;

// Eight one-minute phases on profile 3, from entrenos.dat.
class RodilloRidesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    testsupport::Plan()
        .minutes(1)
        .speeds([](int k) { return 30.5 + k; })
        .description("Rodillo de prueba, ñandú")
        .into(m, 2);
    m.NombreFichero = "entrenos.dat";
    installProgramState(m, kSpanish);
    std::error_code ec;
    fs::remove_all(places.rides, ec);
    fs::remove_all(places.state, ec);
  }
  void TearDown() override {
    forms::unloadAll();
    checkedByOtherReaders();
  }
  void checkedByOtherReaders() const {
#ifndef ZIRBEL_NO_OTHER_READERS
    rides::expectOtherReadersAgree(filesIn(places.rides));
#endif
  }

  // The pointer holds only until the window unloads; after that, ask form<Rodillo>().loaded().
  Rodillo* open() {
    form<Rodillo>().Show();
    return form<Rodillo>().get();
  }
  // The index counts from the earliest ride. at() throws when the file is missing, which fails the
  // test.
  rides::Ride ride(std::size_t i) const {
    return rides::readFitRide(bytesOf(filesIn(places.rides).at(i)));
  }

  Module1 m;
  testsupport::FakeTime clock;
  const rides::RidePlaces places = desktop::ridePlaces();
};

TEST_F(RodilloRidesTest, AWholeWorkoutIsOneRideOfASamplePerTick) {
  const std::int64_t start = clock.utcMs() / 1000;
  Rodillo* r = open();
  clock.advance(3300);  // the window open a while before Iniciar
  ASSERT_TRUE(click(r, "Iniciar"));
  // One millisecond short of tick 481: the 480 ticks ride eight minutes, and the one after them
  // tells the end.
  clock.advance(480 * 1000 + 999);
  EXPECT_TRUE(filesIn(places.rides).empty()) << "the last second is ridden, the end not yet told";
  clock.advance(1);
  EXPECT_EQ(r->Text15->text(), QStringLiteral("Tomar el pulso"));

  const std::vector<fs::path> files = filesIn(places.rides);
  ASSERT_EQ(files.size(), 1u);
  EXPECT_EQ(files[0].filename().string(), rides::localStamp(start + 3) + ".fit");
  EXPECT_TRUE(filesIn(places.state).empty());
  const rides::Ride got = ride(0);
  ASSERT_EQ(got.samples.size(), 480u);
  // Iniciar came at 3.3 s, so the first tick falls at 4.3 s and the 480th at 483.3 s, kept as 4
  // and 483.
  EXPECT_EQ(got.samples.front().time, start + 4);
  EXPECT_EQ(got.samples.back().time, start + 483);
  EXPECT_EQ(rides::lapsOf(got).size(), 8u);
  EXPECT_EQ(got.origin.description, "Rodillo de prueba, ñandú");
  // The last phase rides at 30.5 + 7. FIT keeps speed in steps of 1 mm/s, which is 0.0036 km/h.
  EXPECT_NEAR(got.samples.back().speed, 37.5, 0.004);
  click(r, "Fin");
}

TEST_F(RodilloRidesTest, StopPausesTheRideAndEveryWayOutEndsIt) {
  const struct {
    const char* how;
    std::size_t files;
  } endings[] = {{"Salir", 1}, {"close box", 1}, {"Iniciar", 2}};
  for (const auto& e : endings) {
    SCOPED_TRACE(e.how);
    SetUp();
    clock.advance(1000 - clock.utcMs() % 1000);  // FIT keeps whole seconds: start on one
    Rodillo* r = open();
    ASSERT_TRUE(click(r, "Iniciar"));
    clock.advance(100 * 1000 + 500);
    ASSERT_TRUE(click(r, "Stop"));
    clock.advance(20 * 1000);
    ASSERT_TRUE(click(r, "Continuar"));
    clock.advance(50 * 1000 + 200);
    ASSERT_EQ(filesIn(places.state).size(), 1u) << "the journal of the ride being ridden";
    if (std::string(e.how) == "Salir") {
      click(r, "Fin");
    } else if (std::string(e.how) == "close box") {
      r->windowHandle()->close();
    } else {
      // Pressed mid-ride, Iniciar closes the first ride and begins a second, whose 70 s give 70
      // samples.
      click(r, "Iniciar");
      clock.advance(70 * 1000);
      click(r, "Fin");
    }
    EXPECT_FALSE(form<Rodillo>().loaded());
    ASSERT_EQ(filesIn(places.rides).size(), e.files);
    EXPECT_TRUE(filesIn(places.state).empty());
    const rides::Ride first = ride(0);
    // 100 ticks in the 100.5 s before Stop and 50 in the 50.2 s after Continuar; the part seconds
    // give none.
    EXPECT_EQ(first.samples.size(), 150u);
    ASSERT_GE(first.marks.size(), 3u);
    EXPECT_FALSE(first.marks[1].running);
    // Tick 100 falls at 100 s. Continuar at 120.5 s puts the next tick at 121.5 s, kept as 121.
    EXPECT_EQ(first.samples[100].time - first.samples[99].time, 21);
    if (e.files == 2) {
      EXPECT_EQ(ride(1).samples.size(), 70u);
    }
    // Checked here because the next round's SetUp deletes these files; TearDown sees only the last
    // round's.
    checkedByOtherReaders();
  }
}

TEST_F(RodilloRidesTest, ARidesFolderThatCannotTakeTheRideIsNamedAndTheJournalStays) {
  fs::create_directories(places.rides.parent_path());
  // A plain file where the folder belongs makes saving the ride fail.
  std::ofstream(places.rides) << "no es una carpeta";
  Rodillo* r = open();
  ASSERT_TRUE(click(r, "Iniciar"));
  clock.advance(90 * 1000);
  // Set up just before Fin, so the one message counted comes from ending the ride.
  testsupport::MessageRecorder messages;
  click(r, "Fin");
  ASSERT_EQ(messages.messages().size(), 1u);
  EXPECT_TRUE(messages.messages()[0].text.contains(QString::fromStdString(places.rides.string())))
      << messages.messages()[0].text.toStdString();
  EXPECT_TRUE(messages.messages()[0].text.contains(QStringLiteral("próxima vez")));
  EXPECT_EQ(filesIn(places.state).size(), 1u);
  fs::remove(places.rides);
}

// Two sensors chosen: a speed and cadence sensor and a heart-rate strap.
const char kSensorVelo[] = "C0:FF:EE:00:00:01";
const char kSensorBanda[] = "C0:FF:EE:00:00:02";

TEST_F(RodilloRidesTest, TheRideKeepsWhatTheSensorsMeasuredAndThePulsesRecovery) {
  QTemporaryDir settings;
  QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, settings.path());
  auto hub = std::make_shared<testsupport::FakeSensorHub::State>();
  const bluetooth::SensorHubFactory previous =
      bluetooth::setSensorHubFactory(testsupport::FakeSensorHub::factory(hub));
  ASSERT_TRUE(chooseSensor(sensor::kCadencia, {kSensorVelo, "Velo"}, nullptr));
  ASSERT_TRUE(chooseSensor(sensor::kVelocidad, {kSensorVelo, "Velo"}, nullptr));
  ASSERT_TRUE(chooseSensor(sensor::kPulso, {kSensorBanda, "Banda"}, nullptr));
  testsupport::Plan().minutes({1, 1, 0, 0, 0, 0, 0, 0}).into(m, 2);
  m.DiametroRueda = 0.7f;
  m.Pi = 3.14159265f;
  Rodillo* r = open();
  testsupport::Pedals pedals;
  // Warming up before Iniciar: not part of the ride.
  for (int s = 0; s < 5; ++s) {
    hub->link.notified({kSensorVelo, Measurement::SpeedCadence, pedals.next(1, 2, 1024), 0});
    clock.advance(1000);
  }
  ASSERT_TRUE(click(r, "Iniciar"));
  // 60 rpm, two wheel turns a second (15.8 km/h); the strap falls silent from
  // 40 s to 50 s, and after the end the pulse falls to 120.
  for (int s = 0; s < 190; ++s) {
    if (s < 121) hub->link.notified({kSensorVelo, Measurement::SpeedCadence, pedals.next(1, 2, 1024), 0});
    if (s < 40 || (s >= 50 && s < 125))
      hub->link.notified({kSensorBanda, Measurement::HeartRate, testsupport::heartRate(150), 0});
    if (s >= 125) hub->link.notified({kSensorBanda, Measurement::HeartRate, testsupport::heartRate(120), 0});
    clock.advance(1000);
  }
  EXPECT_EQ(r->Recuperacion->text(), QString::fromUtf8("Pulso al final: 150 · bajó 30 en un minuto"));

  ASSERT_EQ(filesIn(places.rides).size(), 1u);
  const rides::Ride got = ride(0);
  ASSERT_EQ(got.samples.size(), 120u);
  EXPECT_EQ(got.sensors, (std::vector<rides::SensorUsed>{{"Velo", kSensorVelo, true, true, false},
                                                         {"Banda", kSensorBanda, false, false, true}}));
  ASSERT_TRUE(got.recovery);
  EXPECT_EQ(*got.recovery, (rides::PulseRecovery{150, 30}));
  for (std::size_t k = 0; k < got.samples.size(); ++k) {
    SCOPED_TRACE(k);
    const rides::Measured& measured = got.samples[k].measured;
    ASSERT_TRUE(measured.cadence);
    EXPECT_NEAR(*measured.cadence, 60, 0.5);
    ASSERT_TRUE(measured.speed && measured.distance);
    EXPECT_NEAR(*measured.speed, 2 * 0.7 * 3.14159265, 0.01);
    // Second k + 1 of the ride: the wheel's two turns a second from Iniciar, none before.
    EXPECT_NEAR(*measured.distance, 2 * 0.7 * 3.14159265 * static_cast<double>(k + 1), 0.5);
    // The ticks up to 44 s find the frame of 39 s no older than 5 s; from 45 s to 50 s none.
    const bool silent = k + 1 >= 45 && k + 1 <= 50;
    EXPECT_EQ(measured.heartRate, silent ? std::nullopt : std::optional<int>(150));
  }
  form<Rodillo>().Unload();
  bluetooth::setSensorHubFactory(previous);
}

}  // namespace
}  // namespace zirbel::ui
