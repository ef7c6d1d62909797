// SPDX-FileCopyrightText: 2026 The Zirbel developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The Bluetooth module, loaded as the program loads it, against a fake BlueZ
// on a private system bus: what a scan finds, the notifications of the chosen
// sensors in order, a dropped link found and connected again, and no adapter.
#include <gtest/gtest.h>

#include <QByteArray>
#include <QJsonArray>
#include <QJsonObject>
#include <QTemporaryDir>
#include <chrono>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "FakeBluez.h"
#include "GuiTest.h"
#include "bluetooth/SensorsLoader.h"
#include "desktop/Modules.h"

namespace zirbel::bluetooth {
namespace {

using testsupport::FakeBluez;
using testsupport::waitUntil;

// The limit for waits that go through the fake BlueZ; the test without the module makes do with
// waitUntil's default.
constexpr std::chrono::milliseconds kLong{15000};

const char kVelo[] = "C0:FF:EE:00:00:01";
const char kBanda[] = "C0:FF:EE:00:00:02";
const char kBiela[] = "C0:FF:EE:00:00:03";
const char kViejo[] = "C0:FF:EE:00:00:04";
const char kAuriculares[] = "C0:FF:EE:00:00:05";

// Speed and cadence frames (flags 0x03: wheel u32 and time, crank u16 and time,
// times in 1/1024 s): pedalling, coasting (no new crank turn), and every
// counter and time wrapping over.
const std::vector<std::string> kPedalling = {"0364000000000432000004", "0367000000000833000008",
                                             "0369000000000c33000008", "036c00000000feffff00fe",
                                             "036f000000000200000002"};
// Heart rate frames: 8-bit rate with two RR intervals, 16-bit rate with one,
// sensor contact bits only.
const std::vector<std::string> kHeartFrames = {"104838042a04", "114c001004", "164e"};

QJsonArray jsonList(const std::vector<std::string>& texts) {
  QJsonArray list;
  for (const std::string& t : texts) list.append(QString::fromStdString(t));
  return list;
}

// `more` carries the optional keys of a sensor, such as its feature, its frames or when its link
// drops. The three fixed keys are set last and win over the same keys in `more`.
QJsonObject sensor(const char* address, const char* name, const char* service, QJsonObject more = {}) {
  more[QStringLiteral("address")] = QLatin1String(address);
  more[QStringLiteral("name")] = QString::fromUtf8(name);
  more[QStringLiteral("service")] = QLatin1String(service);
  return more;
}

// Here `more` describes the adapter: whether there is one and whether it is powered.
QJsonObject scenario(const QJsonArray& sensors, QJsonObject more = {}) {
  more[QStringLiteral("sensors")] = sensors;
  return more;
}

// toHex writes lower-case digits without separators, the form of the frame lists above, so sent
// and received frames compare as plain strings.
std::string hexOf(const std::vector<std::uint8_t>& bytes) {
  return QByteArray(reinterpret_cast<const char*>(bytes.data()), static_cast<qsizetype>(bytes.size()))
      .toHex()
      .toStdString();
}

// A test sets the scene with play(); scan() and follow() then return at once with a record that
// the hub's callbacks fill in later, and the test waits on that record before checking it.
class BluetoothModuleTest : public ::testing::Test {
 protected:
  void SetUp() override {
    QString why;
    // A fatal failure in SetUp makes GoogleTest skip the test body, so no test runs without the
    // private bus.
    ASSERT_TRUE(testsupport::startPrivateSystemBus(&why)) << why.toStdString();
  }
  void TearDown() override {
    // The hub goes first, while the fake it talks to is still there. The module folders are set
    // back last, so that a test which changed them does not affect the next one.
    hub_.reset();
    fake_.reset();
    desktop::setModuleDirs({});
  }

  void play(const QJsonObject& s) {
    // The old fake is destroyed before the new one is built; assigning directly would have both
    // alive at once on the same bus.
    fake_.reset();
    fake_ = std::make_unique<FakeBluez>(s);
    ASSERT_TRUE(fake_->ready()) << fake_->error().toStdString();
  }
  SensorHub& hub() {
    // Opened on first use, so a test can start its fake or change the module folders beforehand.
    // After hub_.reset() the next call opens a new hub.
    if (!hub_) hub_ = openSensorHub();
    return *hub_;
  }

  // What one scan reported, until it ended.
  struct Scan {
    // Keyed by address: a sensor reported again replaces its earlier entry, and the test sees the
    // last name and offers.
    std::map<std::string, FoundSensor> found;
    std::vector<ScanState> states;
    // Any last state but Scanning ends the scan, so the waits also finish for NoAdapter,
    // PoweredOff or Missing.
    bool over() const { return !states.empty() && states.back() != ScanState::Scanning; }
  };
  std::shared_ptr<Scan> scan(int seconds) {
    // The callbacks share ownership of the record, so one that comes after the test has let go of
    // it still writes to live memory.
    auto s = std::make_shared<Scan>();
    hub().scan(seconds, {[s](const FoundSensor& f) { s->found[f.address] = f; },
                         [s](ScanState state) { s->states.push_back(state); }});
    return s;
  }

  struct Follow {
    // Kept apart by address, because the order is checked within each sensor and not between two
    // of them.
    std::map<std::string, std::vector<Notification>> received;
    std::map<std::string, std::vector<LinkState>> states;
    std::size_t count(const char* address) const {
      auto it = received.find(address);
      return it == received.end() ? 0 : it->second.size();
    }
  };
  // The short default waits, 100 ms doubling to at most 400, keep a reconnection well within
  // kLong.
  std::shared_ptr<Follow> follow(std::vector<std::string> addresses, ReconnectWait wait = {100, 400}) {
    auto f = std::make_shared<Follow>();
    hub().follow(std::move(addresses),
                 {[f](const Notification& n) { f->received[n.address].push_back(n); },
                  [f](const std::string& address, LinkState state) { f->states[address].push_back(state); }},
                 wait);
    return f;
  }

  std::unique_ptr<FakeBluez> fake_;
  // Declared after fake_, so it would be destroyed before it even without TearDown.
  std::unique_ptr<SensorHub> hub_;
};

TEST_F(BluetoothModuleTest, AScanFindsTheSensorsOfBothServicesWithWhatEachOffers) {
  // The feature is a 16-bit little-endian value: "0300" is 0x0003, wheel and crank turns, and
  // "0200" is 0x0002, crank turns only. The headphones offer neither sensor service and must not
  // be found.
  play(scenario({
      sensor(kVelo, "Velo CSC", "1816", {{QStringLiteral("feature"), QStringLiteral("0300")}}),
      sensor(kBanda, "Banda HR", "180d"),
      // Crank turns only: the feature says so, though the service could do both.
      sensor(kBiela, "Biela", "1816", {{QStringLiteral("feature"), QStringLiteral("0200")}}),
      // No feature to read: what the service implies.
      sensor(kViejo, "Viejo", "1816"),
      sensor(kAuriculares, "Auriculares", "110b"),
  }));
  std::shared_ptr<Scan> s = scan(2);
  ASSERT_TRUE(waitUntil([&] { return s->over(); }, kLong));
  EXPECT_EQ(s->states.front(), ScanState::Scanning);
  EXPECT_EQ(s->states.back(), ScanState::Finished);

  const std::map<std::string, std::pair<std::string, unsigned>> expected = {
      {kVelo, {"Velo CSC", kCadence | kSpeed}},
      {kBanda, {"Banda HR", kPulse}},
      {kBiela, {"Biela", kCadence}},
      {kViejo, {"Viejo", kCadence | kSpeed}},
  };
  // Comparing whole maps makes an extra sensor fail the test as well as a missing one.
  std::map<std::string, std::pair<std::string, unsigned>> got;
  for (const auto& [address, f] : s->found) got[address] = {f.name, f.offers};
  EXPECT_EQ(got, expected);
}

TEST_F(BluetoothModuleTest, NotificationsOfBothSensorsArriveInOrderWithTheirBytes) {
  play(scenario({
      sensor(kVelo, "Velo CSC", "1816", {{QStringLiteral("frames"), jsonList(kPedalling)}}),
      sensor(kBanda, "Banda HR", "180d", {{QStringLiteral("frames"), jsonList(kHeartFrames)}}),
  }));
  // Taken before following starts; together with `after` it brackets every arrival time, which
  // must therefore come from the steady clock too.
  const auto before = std::chrono::steady_clock::now().time_since_epoch();
  std::shared_ptr<Follow> f = follow({kVelo, kBanda});
  // The wait ends at the expected count or more; the exact comparison of the bytes below then
  // catches a frame too many.
  ASSERT_TRUE(waitUntil(
      [&] { return f->count(kVelo) >= kPedalling.size() && f->count(kBanda) >= kHeartFrames.size(); },
      kLong));
  const auto after = std::chrono::steady_clock::now().time_since_epoch();

  const std::pair<const char*, std::pair<Measurement, std::vector<std::string>>> sent[] = {
      {kVelo, {Measurement::SpeedCadence, kPedalling}},
      {kBanda, {Measurement::HeartRate, kHeartFrames}},
  };
  for (const auto& [address, what] : sent) {
    SCOPED_TRACE(address);
    std::vector<std::string> bytes;
    std::int64_t last = std::chrono::duration_cast<std::chrono::nanoseconds>(before).count();
    for (const Notification& n : f->received[address]) {
      bytes.push_back(hexOf(n.bytes));
      EXPECT_EQ(n.measurement, what.first);
      // `last` starts at `before` and moves up with each notification, so times may be equal but
      // never run backwards.
      EXPECT_GE(n.steadyNs, last);
      last = n.steadyNs;
    }
    EXPECT_LE(last, std::chrono::duration_cast<std::chrono::nanoseconds>(after).count());
    EXPECT_EQ(bytes, what.second);
    // The whole list is compared, so a link that dropped and came back on the way would fail here
    // even with all its frames received.
    EXPECT_EQ(f->states[address],
              (std::vector<LinkState>{LinkState::Searching, LinkState::Connecting, LinkState::Receiving}));
  }
}

// Out of range, the sensor vanishes and a scan must see it again; a link that
// only dropped leaves BlueZ's device as it was, which a scan reports at once.
TEST_F(BluetoothModuleTest, ADroppedLinkIsFoundAgainAndConnectedAndTheFramesGoOn) {
  for (const bool vanishes : {true, false}) {
    SCOPED_TRACE(vanishes ? "vanishes" : "stays");
    play(scenario({sensor(kVelo, "Velo CSC", "1816",
                          {{QStringLiteral("frames"), jsonList(kPedalling)},
                           {QStringLiteral("drop"), 2},
                           {QStringLiteral("vanish"), vanishes}})}));
    std::shared_ptr<Follow> f = follow({kVelo});
    // Frames from before and after the drop land in the same list, so one lost or repeated across
    // the break shows as a difference from kPedalling.
    ASSERT_TRUE(waitUntil([&] { return f->count(kVelo) >= kPedalling.size(); }, kLong));
    std::vector<std::string> bytes;
    for (const Notification& n : f->received[kVelo]) bytes.push_back(hexOf(n.bytes));
    EXPECT_EQ(bytes, kPedalling);
    const std::vector<LinkState> once = {LinkState::Searching, LinkState::Connecting, LinkState::Receiving};
    // Seven states in all: the three of a first connection, one Waiting, and the same three again,
    // for both kinds of drop.
    std::vector<LinkState> twice = once;
    twice.push_back(LinkState::Waiting);
    twice.insert(twice.end(), once.begin(), once.end());
    EXPECT_EQ(f->states[kVelo], twice);
    // Ends this hub before the next round's play() takes away the fake it is following; the next
    // follow() opens a new one.
    hub_.reset();
  }
}

TEST_F(BluetoothModuleTest, WithoutAnAdapterOrSwitchedOffAScanSaysSoAndALinkWaits) {
  struct Case {
    const char* name;
    QJsonObject scenario;
    ScanState scan;
  };
  // Both scenarios do contain a sensor, so an empty result comes from the adapter's condition and
  // not from having nothing to find.
  const Case cases[] = {
      {"no adapter", scenario({sensor(kVelo, "Velo CSC", "1816")}, {{QStringLiteral("adapter"), false}}),
       ScanState::NoAdapter},
      {"switched off", scenario({sensor(kVelo, "Velo CSC", "1816")}, {{QStringLiteral("powered"), false}}),
       ScanState::PoweredOff},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    play(c.scenario);
    std::shared_ptr<Scan> s = scan(2);
    ASSERT_TRUE(waitUntil([&] { return s->over(); }, kLong));
    EXPECT_EQ(s->states.back(), c.scan);
    EXPECT_TRUE(s->found.empty());
    hub_.reset();
  }
  play(scenario({}, {{QStringLiteral("adapter"), false}}));
  std::shared_ptr<Follow> f = follow({kVelo});
  ASSERT_TRUE(waitUntil([&] { return !f->states[kVelo].empty(); }, kLong));
  // Only the first state is checked, as the link keeps waiting and may report more.
  EXPECT_EQ(f->states[kVelo].front(), LinkState::NoAdapter);
}

TEST_F(BluetoothModuleTest, WithoutTheModuleAHubScansNothingAndSaysWhy) {
  QTemporaryDir empty;
  // Has to come before the first scan(), which opens the hub. No fake is started here, since there
  // is no module to talk to it.
  desktop::setModuleDirs({empty.path()});
  EXPECT_EQ(loadSensorsModule({empty.path()}), nullptr);
  std::shared_ptr<Scan> s = scan(2);
  ASSERT_TRUE(waitUntil([&] { return s->over(); }));
  // The exact list shows that Scanning is never reported when the module is missing.
  EXPECT_EQ(s->states, std::vector<ScanState>{ScanState::Missing});
  std::shared_ptr<Follow> f = follow({kVelo});
  ASSERT_TRUE(waitUntil([&] { return !f->states[kVelo].empty(); }));
  EXPECT_EQ(f->states[kVelo], std::vector<LinkState>{LinkState::Unsupported});
}

// Four failures give 1000 * 2^4 = 16000; five would give 32000 and are held at 30000. The row with
// 1000 failures guards against overflow, as plain doubling would leave the range of int long
// before that.
TEST(ReconnectWait, DoublesAfterEachFailureUpToTheMost) {
  const ReconnectWait wait{1000, 30000};
  const std::pair<int, int> rows[] = {{0, 1000},  {1, 2000},  {4, 16000},
                                      {5, 30000}, {6, 30000}, {1000, 30000}};
  for (const auto& [failures, ms] : rows) EXPECT_EQ(reconnectWaitMs(wait, failures), ms) << failures;
}

}  // namespace
}  // namespace zirbel::bluetooth
