// SPDX-FileCopyrightText: 2026 The Zirbel developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The coach's voice in the workout window, on the fake clock with a stand-in
// engine and sound device.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <string>
#include <utility>
#include <vector>

#include "FakeTime.h"
#include "GuiTest.h"
#include "Plan.h"
#include "VoiceDoubles.h"
#include "forms/Form.h"
#include "player/SoundOutput.h"
#include "sound/Speech.h"
#include "ui/Programa.h"
#include "ui/Rodillo.h"

namespace zirbel::ui {
namespace {

using forms::form;
using testsupport::click;
using testsupport::FakeTime;

using profiles::kComentario;
using profiles::kPinon;
using profiles::kPlato;
using profiles::kSpanish;
using profiles::Module1;
using testsupport::FakeSpeech;
using testsupport::Said;
using testsupport::StreamSound;

class RodilloVoiceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    testsupport::Plan()
        .each(kPlato, [](int k) { return std::to_string(40 + k); })
        .each(kPinon, [](int k) { return std::to_string(12 + k); })
        .each(kComentario, [](int k) { return k == 0 ? "Calentar suave" : "Cadencia alta"; })
        .minutes({1, 1, 0, 0, 0, 0, 0, 0})
        .into(m, 1);
    installProgramState(m, kSpanish);
    previousSound = player::setSoundOutputFactory([this] {
      auto out = std::make_unique<StreamSound>();
      sound = out.get();
      return out;
    });
    previousSpeech = sound::setSpeechSource([this] {
      ++speechLoads;
      return engineThere ? sound::SpeechLoad{&speech, ""} : sound::SpeechLoad{nullptr, "none"};
    });
  }
  void TearDown() override {
    forms::unloadAll();
    QCoreApplication::sendPostedEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    player::setSoundOutputFactory(previousSound);
    sound::setSpeechSource(previousSpeech);
  }

  Rodillo* open() {
    form<Rodillo>().Show();
    return form<Rodillo>().get();
  }
  static void settle(Rodillo* r) { testsupport::settleVoice(r); }
  // The clock second by second up to `ms`, as the ride goes.
  void rideTo(Rodillo* r, std::int64_t ms) {
    settle(r);
    while (clock.nowMs() < ms) {
      clock.advance(std::min<std::int64_t>(1000, ms - clock.nowMs()));
      settle(r);
    }
  }
  Said heard() const { return testsupport::heardWords(*sound, speech); }

  Module1 m;
  FakeTime clock;
  FakeSpeech speech;
  bool engineThere = true;
  int speechLoads = 0;
  StreamSound* sound = nullptr;
  player::SoundOutputFactory previousSound;
  sound::SpeechSource previousSpeech;
};

const std::string kStart = "Fase uno de dos. Plato cuarenta, piñón doce, noventa pedaladas. Calentar suave.";
const std::string kLast = "Última fase: plato cuarenta y uno, piñón trece, noventa pedaladas. Cadencia alta.";
const std::string kEnd = "Fin de la sesión. Tómate el pulso.";

TEST_F(RodilloVoiceTest, TheVoiceAloneSaysEachSentenceAtItsTick) {
  Rodillo* r = open();
  EXPECT_EQ(r->Check3->value(), 0);
  r->Check3->setValue(1);
  ASSERT_TRUE(click(r, "Iniciar"));
  rideTo(r, 130'000);
  EXPECT_EQ(heard(), (Said{{1000, kStart}, {46'000, kLast}, {121'000, kEnd}}));
  // Neither the clicks nor the light came with it.
  EXPECT_EQ(sound->cuesSeen, 0u);
  EXPECT_EQ(r->Check1->value(), 0);
  EXPECT_EQ(r->Check2->value(), 0);
}

TEST_F(RodilloVoiceTest, TheEngineIsLoadedOnlyWhenTheBoxIsFirstTicked) {
  Rodillo* r = open();
  ASSERT_TRUE(click(r, "Iniciar"));
  rideTo(r, 3000);
  EXPECT_EQ(speechLoads, 0);
  EXPECT_EQ(r->coach(), nullptr);
  r->Check3->setValue(1);
  r->Check3->setValue(0);
  r->Check3->setValue(1);
  EXPECT_EQ(speechLoads, 1);
  // Ticked in the middle of the ride, it takes effect at once: the next sentence comes.
  rideTo(r, 50'000);
  EXPECT_EQ(heard(), (Said{{46'000, kLast}}));
}

TEST_F(RodilloVoiceTest, StopSilencesTheVoiceAndContinuarDoesNotRepeatIt) {
  Rodillo* r = open();
  r->Check3->setValue(1);
  ASSERT_TRUE(click(r, "Iniciar"));
  rideTo(r, 2500);  // the first sentence under way
  sound->cuts.clear();
  ASSERT_TRUE(click(r, "Stop"));
  EXPECT_EQ(sound->cuts, std::vector<std::int64_t>{2500});
  rideTo(r, 10'000);
  ASSERT_TRUE(click(r, "Continuar"));
  rideTo(r, 140'000);
  // Stopped before the tick due at 3 s, on again with the next tick at 11 s: every later sentence 8 s on.
  EXPECT_EQ(heard(), (Said{{1000, kStart}, {54'000, kLast}, {129'000, kEnd}}));
  // After the end, Continuar gives one more tick and no more words.
  ASSERT_TRUE(click(r, "Continuar"));
  rideTo(r, 150'000);
  EXPECT_EQ(heard().size(), 3u);
  // Iniciar starts the sentences over.
  ASSERT_TRUE(click(r, "Iniciar"));
  rideTo(r, 152'000);
  EXPECT_EQ(heard().back(), (std::pair<std::int64_t, std::string>{151'000, kStart}));
}

TEST_F(RodilloVoiceTest, ClearingTheBoxSilencesTheWordsAtOnce) {
  Rodillo* r = open();
  r->Check3->setValue(1);
  ASSERT_TRUE(click(r, "Iniciar"));
  rideTo(r, 45'500);  // the next sentence is in the stream ahead
  sound->speechCuts.clear();
  r->Check3->setValue(0);
  EXPECT_EQ(sound->speechCuts, std::vector<std::int64_t>{45'500});
  rideTo(r, 130'000);
  EXPECT_EQ(heard(), (Said{{1000, kStart}}));
}

// The clicks and the voice share a stream: clearing one box must leave the
// other's sounds, the sentence under way or the clicks written ahead, alone.
TEST_F(RodilloVoiceTest, EachBoxCutsOnlyItsOwnSounds) {
  const struct {
    const char* box;
    bool voice;                                     // which box is cleared
    std::vector<std::int64_t> cueCuts, speechCuts;  // ms into the ride
    Said said;
  } cases[] = {
      {"Habilitar sonido", false, {2500}, {}, {{1000, kStart}, {46'000, kLast}}},
      {"Anunciar fases", true, {}, {2500}, {{1000, kStart}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.box);
    Rodillo* r = open();
    r->Check2->setValue(1);
    r->Check3->setValue(1);
    const std::int64_t begin = clock.nowMs();
    ASSERT_TRUE(click(r, "Iniciar"));
    rideTo(r, begin + 2500);  // the first sentence and the clicks under way
    sound->cuts.clear();
    sound->cueCuts.clear();
    sound->speechCuts.clear();
    (c.voice ? r->Check3 : r->Check2)->setValue(0);
    EXPECT_TRUE(sound->cuts.empty());  // no new stream
    auto since = [&](std::vector<std::int64_t> times) {
      for (std::int64_t& t : times) t -= begin;
      return times;
    };
    EXPECT_EQ(since(sound->cueCuts), c.cueCuts);
    EXPECT_EQ(since(sound->speechCuts), c.speechCuts);
    const std::size_t cues = sound->cuesSeen;
    rideTo(r, begin + 50'000);
    Said said = heard();
    for (auto& [at, words] : said) at -= begin;
    EXPECT_EQ(said, c.said);
    EXPECT_EQ(sound->cuesSeen > cues, c.voice);  // the clicks go on with the voice box cleared
    form<Rodillo>().Unload();
  }
}

TEST_F(RodilloVoiceTest, WithoutTheEngineTheBoxIsOffAndSaysWhy) {
  engineThere = false;
  Rodillo* r = open();
  EXPECT_TRUE(r->Check3->isEnabled());
  r->Check3->setValue(1);
  EXPECT_FALSE(r->Check3->isEnabled());
  EXPECT_EQ(r->Check3->value(), 0);
  EXPECT_EQ(r->Check3->toolTip(),
            QString::fromUtf8("No se encuentra la voz española del sintetizador espeak-ng."));
  ASSERT_TRUE(click(r, "Iniciar"));
  rideTo(r, 3000);
  EXPECT_TRUE(heard().empty());
  // The next window knows before the rider asks; the engine is not tried again.
  form<Rodillo>().Unload();
  r = open();
  EXPECT_FALSE(r->Check3->isEnabled());
  EXPECT_FALSE(r->Check3->toolTip().isEmpty());
  EXPECT_EQ(speechLoads, 1);
}

}  // namespace
}  // namespace zirbel::ui
