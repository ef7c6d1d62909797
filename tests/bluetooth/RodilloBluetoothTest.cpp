// SPDX-FileCopyrightText: 2026 The Zirbel developers
// SPDX-License-Identifier: GPL-3.0-or-later

// A whole short workout on the real module and the fake BlueZ: the chosen
// sensors pedal steadily and the FIT file keeps what they measured. The fake
// sends a frame of each sensor when told, once a tick: the window's clock is the
// fake one, moved a tick once that frame has come. So no frame is on its way
// while the test clicks or ticks, and the ride's count of them is exact.
#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonObject>
#include <QSettings>
#include <QTemporaryDir>
#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "FakeBluez.h"
#include "FakeTime.h"
#include "FilesIn.h"
#include "GuiTest.h"
#include "OtherReaders.h"
#include "Plan.h"
#include "bluetooth/SensorsLoader.h"
#include "desktop/RidePlaces.h"
#include "rides/FitReader.h"
#include "ui/Programa.h"
#include "ui/Rodillo.h"
#include "ui/SensorChoice.h"

namespace zirbel::bluetooth {
namespace {

namespace fs = std::filesystem;
using forms::form;
using profiles::kSpanish;
using profiles::Module1;
using testsupport::waitUntil;

constexpr std::chrono::milliseconds kLong{15000};
const char kVelo[] = "C0:FF:EE:00:00:01";
const char kBanda[] = "C0:FF:EE:00:00:02";

// What the module's hub handed on to the window, by sensor address.
struct Heard {
  std::map<std::string, int> frames;
  std::map<std::string, LinkState> state;
  // Link states other than Receiving: each makes the next frame a reference.
  std::map<std::string, int> unlinked;
};

// The module's hub, counting what it hands on to the window.
class CountingHub : public SensorHub {
 public:
  CountingHub(std::unique_ptr<SensorHub> hub, std::shared_ptr<Heard> heard)
      : hub_(std::move(hub)), heard_(std::move(heard)) {}
  void scan(int seconds, ScanEvents events) override { hub_->scan(seconds, std::move(events)); }
  void stopScan() override { hub_->stopScan(); }
  void follow(std::vector<std::string> addresses, LinkEvents events, ReconnectWait wait) override {
    auto notified = std::move(events.notified);
    events.notified = [heard = heard_, notified](const Notification& n) {
      ++heard->frames[n.address];
      if (notified) notified(n);
    };
    auto state = std::move(events.state);
    events.state = [heard = heard_, state](const std::string& address, LinkState s) {
      heard->state[address] = s;
      if (s != LinkState::Receiving) ++heard->unlinked[address];
      if (state) state(address, s);
    };
    hub_->follow(std::move(addresses), std::move(events), wait);
  }
  void stopFollowing() override { hub_->stopFollowing(); }

 private:
  std::unique_ptr<SensorHub> hub_;
  std::shared_ptr<Heard> heard_;
};

int countOf(const std::map<std::string, int>& counts, const char* address) {
  const auto it = counts.find(address);
  return it == counts.end() ? 0 : it->second;
}

using testsupport::filesIn;

std::string bytesOf(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

class RodilloBluetoothTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(settings_.isValid());
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, settings_.path());
    std::error_code ec;
    fs::remove_all(places_.rides, ec);
    fs::remove_all(places_.state, ec);
  }
  void TearDown() override {
    forms::unloadAll();
    if (installed_) setSensorHubFactory(previous_);
    fake_.reset();
  }

  // The window's hub: the module's, opened on the fake.
  void useTheModule() {
    auto hub = std::make_shared<std::unique_ptr<SensorHub>>(openSensorHub());
    previous_ = setSensorHubFactory([hub, heard = heard_]() -> std::unique_ptr<SensorHub> {
      if (!*hub) return nullptr;
      return std::make_unique<CountingHub>(std::move(*hub), heard);
    });
    installed_ = true;
  }
  int heard(const char* address) const { return countOf(heard_->frames, address); }
  int unlinked(const char* address) const { return countOf(heard_->unlinked, address); }
  bool receiving(const char* address) const {
    const auto it = heard_->state.find(address);
    return it != heard_->state.end() && it->second == LinkState::Receiving;
  }
  // Has each sensor send a frame, and waits for both.
  bool nextFrames() {
    const int velo = heard(kVelo);
    const int banda = heard(kBanda);
    fake_->sendFrames();
    return waitUntil([&] { return heard(kVelo) > velo && heard(kBanda) > banda; }, kLong);
  }

  QTemporaryDir settings_;
  testsupport::FakeTime clock_;
  const rides::RidePlaces places_ = desktop::ridePlaces();
  std::unique_ptr<testsupport::FakeBluez> fake_;
  std::shared_ptr<Heard> heard_ = std::make_shared<Heard>();
  SensorHubFactory previous_;
  bool installed_ = false;
};

TEST_F(RodilloBluetoothTest, AWholeRideKeepsTheCadenceSpeedWheelDistanceAndPulseTheSensorsSent) {
  // One crank turn and two wheel turns a sensor's second; a pulse of 150.
  const QJsonArray sensors = {
      QJsonObject{{"address", kVelo},
                  {"name", "Velo CSC"},
                  {"service", "1816"},
                  {"feature", "0300"},
                  {"steady", QJsonObject{{"crank", 1}, {"wheel", 2}}}},
      QJsonObject{{"address", kBanda},
                  {"name", "Banda HR"},
                  {"service", "180d"},
                  {"steady", QJsonObject{{"bpm", 150}}}},
  };
  fake_ = std::make_unique<testsupport::FakeBluez>(QJsonObject{{"sensors", sensors}, {"paced", true}});
  ASSERT_TRUE(fake_->ready()) << fake_->error().toStdString();
  useTheModule();
  ASSERT_TRUE(ui::chooseSensor(ui::sensor::kCadencia, {kVelo, "Velo"}, nullptr));
  ASSERT_TRUE(ui::chooseSensor(ui::sensor::kVelocidad, {kVelo, "Velo"}, nullptr));
  ASSERT_TRUE(ui::chooseSensor(ui::sensor::kPulso, {kBanda, "Banda"}, nullptr));

  Module1 m;
  testsupport::Plan().minutes({1, 0, 0, 0, 0, 0, 0, 0}).into(m, 2);
  m.NombreFichero = "entrenos.dat";
  m.DiametroRueda = 0.7f;
  m.Pi = 3.14159265f;
  ui::installProgramState(m, kSpanish);
  form<ui::Rodillo>().Show();
  ui::Rodillo* r = form<ui::Rodillo>().get();

  // Connected and notifying before Iniciar: the wheel's turns till then are not ridden.
  ASSERT_TRUE(waitUntil([&] { return receiving(kVelo) && receiving(kBanda); }, kLong));
  ASSERT_TRUE(nextFrames());
  ASSERT_TRUE(testsupport::click(r, "Iniciar"));
  const int veloAtStart = heard(kVelo);
  const int unlinkedAtStart = unlinked(kVelo);
  for (int tick = 0; tick < 70 && filesIn(places_.rides).empty(); ++tick) {
    SCOPED_TRACE(tick);
    ASSERT_TRUE(nextFrames());
    ASSERT_EQ(heard(kVelo), veloAtStart + tick + 1) << "one frame a tick";
    clock_.advance(1000);
  }

  // A link that dropped would make its next frame a reference, which adds no turn.
  EXPECT_EQ(unlinked(kVelo), unlinkedAtStart) << "the sensor's link held through the ride";

  const std::vector<fs::path> files = filesIn(places_.rides);
  ASSERT_EQ(files.size(), 1u);
  const std::string bytes = bytesOf(files[0]);
  const rides::Ride got = rides::readFitRide(bytes);
  ASSERT_EQ(got.samples.size(), 60u);
  EXPECT_EQ(got.sensors, (std::vector<rides::SensorUsed>{{"Velo", kVelo, true, true, false},
                                                         {"Banda", kBanda, false, false, true}}));
  const double turn = 0.7 * 3.14159265;
  double before = 0;
  for (std::size_t k = 0; k < got.samples.size(); ++k) {
    SCOPED_TRACE(k);
    const rides::Measured& measured = got.samples[k].measured;
    EXPECT_EQ(measured.heartRate, std::optional<int>(150));
    ASSERT_TRUE(measured.cadence);
    EXPECT_NEAR(*measured.cadence, 60, 0.5);
    ASSERT_TRUE(measured.speed && measured.distance);
    EXPECT_NEAR(*measured.speed, 2 * turn, 0.01);
    EXPECT_GT(*measured.distance, before) << "the wheel turned in every second";
    before = *measured.distance;
    // Two wheel turns a frame since Iniciar, a frame a second, to the file's centimetre.
    EXPECT_NEAR(*measured.distance, 2 * turn * static_cast<double>(k + 1), 0.006);
  }

  const rides::RideSummary summary = rides::readFitSummary(bytes);
  EXPECT_EQ(summary.averageHeartRate, std::optional<int>(150));
  EXPECT_EQ(summary.maxHeartRate, std::optional<int>(150));
  EXPECT_EQ(summary.averageCadence, std::optional<int>(60));
  EXPECT_NEAR(summary.distance, got.samples.back().measured.distance.value_or(0), 0.5);
  EXPECT_NEAR(summary.averageSpeed, summary.distance / 60 * 3.6, 0.1);
#ifndef ZIRBEL_NO_OTHER_READERS
  rides::expectOtherReadersAgree(files);
#endif
}

}  // namespace
}  // namespace zirbel::bluetooth
