// SPDX-FileCopyrightText: 2026 The Zirbel developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The workout window with the rider's sensors: a sensor hub moved by hand,
// frames as the sensors send them, the fake clock, a stand-in voice.

#include <gtest/gtest.h>

#include <QRegularExpression>
#include <QSettings>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "FakeSensorHub.h"
#include "FakeTime.h"
#include "GuiTest.h"
#include "Plan.h"
#include "RodilloFits.h"
#include "SensorFrames.h"
#include "VoiceDoubles.h"
#include "forms/Form.h"
#include "ui/Programa.h"
#include "ui/Rodillo.h"
#include "ui/SensorChoice.h"

namespace zirbel::ui {
namespace {

using bluetooth::LinkState;
using bluetooth::Measurement;
using forms::form;
using profiles::kCadencia;
using profiles::kComentario;
using profiles::kPinon;
using profiles::kPlato;
using profiles::kSpanish;
using profiles::Module1;
using testsupport::click;
using testsupport::FakeSensorHub;
using testsupport::FakeSpeech;
using testsupport::FakeTime;
using testsupport::Said;
using testsupport::StreamSound;
using workout::kBajaLaCadencia;
using workout::kSubeLaCadencia;

const std::string kVelo = "C0:FF:EE:00:00:01";   // speed and cadence
const std::string kBanda = "C0:FF:EE:00:00:02";  // heart rate

using testsupport::heartRate;
using testsupport::Pedals;

class RodilloSensorsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(settingsDir_.isValid());
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, settingsDir_.path());
    testsupport::Plan()
        .all(kPlato, "40")
        .each(kPinon, [](int k) { return k == 0 ? "20" : "10"; })
        .all(kCadencia, "60")
        .each(kComentario, [](int k) { return k == 0 ? "Calentar suave" : "Cadencia alta"; })
        .minutes({1, 1, 0, 0, 0, 0, 0, 0})
        .into(m, 1);
    m.DiametroRueda = 0.7f;  // as the editor computes it from 700 mm
    m.Pi = 3.14159265f;
    installProgramState(m, kSpanish);
    previousHub_ = bluetooth::setSensorHubFactory(FakeSensorHub::factory(hub));
    previousSound_ = player::setSoundOutputFactory([this] {
      auto out = std::make_unique<StreamSound>();
      sound = out.get();
      return out;
    });
    previousSpeech_ = sound::setSpeechSource([this] { return sound::SpeechLoad{&speech, ""}; });
  }
  void TearDown() override {
    forms::unloadAll();
    QCoreApplication::sendPostedEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    bluetooth::setSensorHubFactory(previousHub_);
    player::setSoundOutputFactory(previousSound_);
    sound::setSpeechSource(previousSpeech_);
  }

  static void choose(SensorKind kind, const std::string& address) {
    ASSERT_TRUE(chooseSensor(kind, {QString::fromStdString(address), QStringLiteral("sensor")}, nullptr));
  }
  void chooseAll() {
    choose(sensor::kCadencia, kVelo);
    choose(sensor::kVelocidad, kVelo);
    choose(sensor::kPulso, kBanda);
  }
  Rodillo* open() {
    form<Rodillo>().Show();
    return form<Rodillo>().get();
  }
  void notify(const std::string& address, Measurement measurement, std::vector<std::uint8_t> bytes) {
    ASSERT_TRUE(hub->link.notified) << "no sensor followed";
    hub->link.notified({address, measurement, std::move(bytes), 0});
  }
  void pedal(int turns, int wheelTurns, int ticks) {
    notify(kVelo, Measurement::SpeedCadence, pedals.next(turns, wheelTurns, ticks));
  }
  // The clock second by second up to `ms`; after each second `each` plays what
  // the sensors send then.
  void rideTo(Rodillo* r, std::int64_t ms, const std::function<void()>& each) {
    testsupport::settleVoice(r);
    while (clock.nowMs() < ms) {
      clock.advance(1000);
      each();
      testsupport::settleVoice(r);
    }
  }
  static QStringList shown(const Rodillo* r) {
    QStringList texts;
    for (const forms::Label* l : r->Medida) texts << (l != nullptr ? l->text() : QStringLiteral("-"));
    return texts;
  }

  Module1 m;
  FakeTime clock;
  FakeSpeech speech;
  StreamSound* sound = nullptr;
  std::shared_ptr<FakeSensorHub::State> hub = std::make_shared<FakeSensorHub::State>();
  Pedals pedals;

 private:
  QTemporaryDir settingsDir_;
  bluetooth::SensorHubFactory previousHub_;
  player::SoundOutputFactory previousSound_;
  sound::SpeechSource previousSpeech_;
};

TEST_F(RodilloSensorsTest, WithoutASensorChosenNoHubOpensAndNothingIsAdded) {
  Rodillo* r = open();
  EXPECT_EQ(hub->opened, 0);
  EXPECT_EQ(r->riderSensors(), nullptr);
  EXPECT_TRUE(r->findChildren<QWidget*>(QRegularExpression(QStringLiteral("Medida|Recuperacion"))).isEmpty());
  r->Check3->setValue(1);
  ASSERT_TRUE(click(r, "Iniciar"));
  rideTo(r, 125'000, [] {});
  EXPECT_EQ(hub->opened, 0);
}

TEST_F(RodilloSensorsTest, ShowsWhatEachSensorChosenFollowsAndOnlyThat) {
  const struct {
    const char* what;
    std::vector<std::pair<SensorKind, std::string>> chosen;
    std::vector<std::string> followed;
    QStringList shown;  // "-": no control
  } cases[] = {
      {"one sensor for cadence and speed, a strap",
       {{sensor::kCadencia, kVelo}, {sensor::kVelocidad, kVelo}, {sensor::kPulso, kBanda}},
       {kVelo, kBanda},
       {"sin señal", "sin señal", "sin señal"}},
      {"a strap alone", {{sensor::kPulso, kBanda}}, {kBanda}, {"-", "-", "sin señal"}},
      {"cadence alone", {{sensor::kCadencia, kVelo}}, {kVelo}, {"sin señal", "-", "-"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    for (const auto& [kind, address] : c.chosen) choose(kind, address);
    Rodillo* r = open();
    EXPECT_EQ(hub->followed, c.followed);
    EXPECT_EQ(shown(r), c.shown);
    for (int k = 0; k < kSensorKinds; ++k) {
      if (r->Medida[k] == nullptr) continue;
      EXPECT_EQ(r->Medida[k]->accessibleName(), r->TituloMedida[k]->text());
    }
    EXPECT_EQ(r->Recuperacion != nullptr, c.shown[sensor::kPulso] != "-");
    // Nothing of the design moves, and what is added lies clear of it all (the pause note too).
    const QList<QWidget*> added =
        r->findChildren<QWidget*>(QRegularExpression(QStringLiteral("Medida|Recuperacion")));
    for (const QWidget* a : added) {
      for (const QWidget* w : r->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (w == a || w->isWindow()) continue;
        EXPECT_FALSE(w->geometry().intersects(a->geometry()))
            << a->objectName().toStdString() << " over " << w->objectName().toStdString();
      }
    }
    form<Rodillo>().Unload();
    ASSERT_TRUE(forgetSensor(QString::fromStdString(kVelo), nullptr));
    ASSERT_TRUE(forgetSensor(QString::fromStdString(kBanda), nullptr));
  }
}

TEST_F(RodilloSensorsTest, AValueShowsOnArrivalAndSinSenalOnceOlderThanFiveSeconds) {
  chooseAll();
  Rodillo* r = open();
  EXPECT_EQ(r->Medida[sensor::kCadencia]->accessibleName(), QStringLiteral("Cadencia medida"));
  EXPECT_EQ(r->Medida[sensor::kVelocidad]->accessibleName(), QStringLiteral("Velocidad medida"));
  EXPECT_EQ(r->Medida[sensor::kPulso]->accessibleName(), QStringLiteral("Pulso"));
  pedal(0, 0, 0);  // the first frame only sets where the counts stand
  clock.advance(1000);
  // 60 rpm, two wheel turns each: 120 turns of 2.199 m a minute, 15.8 km/h.
  pedal(1, 2, 1024);
  notify(kBanda, Measurement::HeartRate, heartRate(142));
  EXPECT_EQ(shown(r), (QStringList{"60", "15,8", "142"}));  // at once, before any tick
  // The sensors fall silent: no turn for 3 s is standing still, and past 5 s nothing is known.
  clock.advance(2000);
  EXPECT_EQ(shown(r), (QStringList{"60", "15,8", "142"}));
  clock.advance(1000);
  EXPECT_EQ(shown(r), (QStringList{"0", "0,0", "142"}));
  clock.advance(2000);  // 5 s old
  EXPECT_EQ(shown(r), (QStringList{"0", "0,0", "142"}));
  clock.advance(1000);
  EXPECT_EQ(shown(r), (QStringList{"sin señal", "sin señal", "sin señal"}));
  // The widest texts fit their boxes at this scale.
  r->Medida[sensor::kCadencia]->setText(QStringLiteral("188"));
  r->Medida[sensor::kVelocidad]->setText(QStringLiteral("88,8"));
  r->Recuperacion->setText(QString::fromUtf8("Pulso al final: 188 · subió 188 en un minuto"));
  testsupport::expectTextsFit(r);
}

TEST_F(RodilloSensorsTest, AReconnectedSensorsFirstFrameOnlySetsTheCountsAgain) {
  chooseAll();
  Rodillo* r = open();
  pedal(0, 0, 0);
  clock.advance(1000);
  pedal(1, 2, 1024);
  // The link drops; while it was down the wheel went on turning.
  hub->link.state(kVelo, LinkState::Waiting);
  hub->link.state(kVelo, LinkState::Receiving);
  clock.advance(1000);
  pedal(40, 900, 1024);
  EXPECT_EQ(shown(r)[sensor::kVelocidad], QStringLiteral("sin señal"));
  clock.advance(1000);
  pedal(1, 2, 1024);
  EXPECT_EQ(shown(r).mid(0, 2), (QStringList{"60", "15,8"}));
}

TEST_F(RodilloSensorsTest, TheLightAndTheClicksKeepThePlansCadence) {
  chooseAll();
  Rodillo* r = open();
  r->Check1->setValue(1);
  ASSERT_TRUE(click(r, "Iniciar"));
  pedal(0, 0, 0);
  // 90 rpm measured, the plan's 60: one flash a second.
  rideTo(r, 10'000, [&] { pedal(3, 6, 2048); });
  EXPECT_EQ(shown(r)[sensor::kCadencia], QStringLiteral("90"));
  EXPECT_EQ(r->Timer3->interval(), 1000);
}

const std::string kStart =
    "Fase uno de dos. Plato cuarenta, piñón veinte, sesenta pedaladas. Calentar suave.";
const std::string kLast = "Última fase: plato cuarenta, piñón diez, sesenta pedaladas. Cadencia alta.";
const std::string kEnd = "Fin de la sesión. Tómate el pulso.";
const std::string kGear1 = "Plato cuarenta, piñón veinte";
const std::string kGear2 = "Plato cuarenta, piñón diez";

// The phase sentences at 1, 46 and 121 s, the count-ins from 58 and 118 s; the
// second phase's first tick at 61 s.
TEST_F(RodilloSensorsTest, TheCoachPromptsBetweenThePhaseSentences) {
  struct Rider {
    bool wheel;
    int ticks;           // of 1/1024 s for each crank turn, one turn a second
    int wheel1, wheel2;  // wheel turns for each, in the first and the second phase
  };
  const struct {
    const char* what;
    Rider rider;
    bool voice;
    Said prompts;  // between the phase sentences
  } cases[] = {
      // Off from the reading at 3 s, prompted 20 s later; again a minute
      // after, the change of phase having started the 20 s over.
      {"70 rpm", {false, 878, 0, 0}, true, {{23'000, kBajaLaCadencia}, {83'000, kBajaLaCadencia}}},
      {"50 rpm", {false, 1229, 0, 0}, true, {{23'000, kSubeLaCadencia}, {83'000, kSubeLaCadencia}}},
      // Off the gear from 3 s, said once the first sentence is 15 s behind;
      // in the next phase 10 s after it began, and again 30 s later.
      {"40 x 13", {true, 1024, 3, 3}, true, {{16'000, kGear1}, {71'000, kGear2}, {101'000, kGear2}}},
      {"on the plan", {true, 1024, 2, 4}, true, {}},
      {"off the plan, voice off", {true, 878, 4, 2}, false, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    choose(sensor::kCadencia, kVelo);
    Rodillo* r = open();
    r->Check3->setValue(c.voice ? 1 : 0);
    const Rider& rider = c.rider;
    pedals.wheel = rider.wheel;
    const std::int64_t begin = clock.nowMs();
    ASSERT_TRUE(click(r, "Iniciar"));
    pedal(0, 0, 0);
    rideTo(r, begin + 130'000,
           [&] { pedal(1, clock.nowMs() - begin < 61'000 ? rider.wheel1 : rider.wheel2, rider.ticks); });
    Said said = heardWords(*sound, speech);
    for (auto& [at, words] : said) at -= begin;
    Said expected;
    if (c.voice) expected = {{1000, kStart}, {46'000, kLast}, {121'000, kEnd}};
    expected.insert(expected.end(), c.prompts.begin(), c.prompts.end());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(said, expected);
    form<Rodillo>().Unload();
  }
}

TEST_F(RodilloSensorsTest, TheEndShowsThePulseAndAMinuteLaterItsFall) {
  const struct {
    const char* what;
    std::optional<int> after;  // the pulse sent from 10 s after the end; none: the strap is silent
    QString atEnd, minuteOn;
  } cases[] = {
      {"falling", 120, "Pulso al final: 150",
       QString::fromUtf8("Pulso al final: 150 · bajó 30 en un minuto")},
      {"rising", 155, "Pulso al final: 150", QString::fromUtf8("Pulso al final: 150 · subió 5 en un minuto")},
      {"silent", std::nullopt, "Pulso al final: 150",
       QString::fromUtf8("Pulso al final: 150 · al minuto, sin señal")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    choose(sensor::kPulso, kBanda);
    Rodillo* r = open();
    const std::int64_t begin = clock.nowMs();
    ASSERT_TRUE(click(r, "Iniciar"));
    auto strap = [&] {
      const std::int64_t t = clock.nowMs() - begin;
      if (t <= 130'000) return notify(kBanda, Measurement::HeartRate, heartRate(150));
      if (c.after) notify(kBanda, Measurement::HeartRate, heartRate(*c.after));
    };
    rideTo(r, begin + 120'000, strap);
    EXPECT_TRUE(r->Recuperacion->text().isEmpty());
    rideTo(r, begin + 121'000, strap);  // the end
    EXPECT_EQ(r->Text15->text(), QStringLiteral("Tomar el pulso"));
    EXPECT_EQ(r->Recuperacion->text(), c.atEnd);
    rideTo(r, begin + 180'000, strap);
    EXPECT_EQ(r->Recuperacion->text(), c.atEnd);
    rideTo(r, begin + 181'000, strap);
    EXPECT_EQ(r->Recuperacion->text(), c.minuteOn);
    EXPECT_EQ(r->Text15->text(), QStringLiteral("Tomar el pulso"));
    // Iniciar starts a new workout: no end yet.
    ASSERT_TRUE(click(r, "Iniciar"));
    EXPECT_TRUE(r->Recuperacion->text().isEmpty());
    form<Rodillo>().Unload();
  }
}

}  // namespace
}  // namespace zirbel::ui
