// SPDX-FileCopyrightText: 2026 The Zirbel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <vector>

#include "Plan.h"
#include "sound/Coach.h"

namespace zirbel::sound {
namespace {

using profiles::kComentario;
using profiles::kPlato;
using profiles::kSpanish;
using profiles::Module1;
using workout::Entreno;

constexpr int kRate = 48000;

// A stand-in engine: half a second a word, at the engine's rate.
class WordTimer : public Speech {
 public:
  int sampleRate() const override { return 22050; }
  std::vector<std::int16_t> speak(const std::string& words) override {
    ++calls;
    std::size_t n = 1;
    for (char c : words) n += c == ' ';
    return std::vector<std::int16_t>(n * 22050 / 2, 8000);
  }
  std::atomic<int> calls{0};
};

std::string words(int n) {
  std::string s = "x";
  for (int i = 1; i < n; ++i) s += " x";
  return s;
}

double seconds(const Pcm& pcm) {
  return static_cast<double>(pcm->size()) / kRate;
}

struct Ride {
  explicit Ride(const std::string& comment)
      : m(testsupport::Plan().all(kComentario, comment).minutes({1, 1, 0, 0, 0, 0, 0, 0}).module(0)) {
    e.Preparar();
    e.Iniciar();
  }
  Module1 m;
  Entreno e{m, kSpanish};
  WordTimer speech;
};

TEST(Coach, EachSentenceIsReadyAtItsTickAndFitsItsTime) {
  struct Case {
    const char* name;
    std::string comment;
    double firstSeconds;  // the sentence at the ride's start
  };
  // "Fase uno de dos. Plato cincuenta y dos, piñón catorce, noventa pedaladas." is 12 words.
  const Case cases[] = {
      {"no comment", "", 6.0},
      {"a comment that fits", "Calentar suave", 7.0},
      // The 45 s before the next sentence are too little for 90 more words.
      {"a comment too long", words(90), 6.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Ride r(c.comment);
    Coach coach(r.m, r.speech, kRate);
    // Right after Iniciar: the first tick is due at 1000 ms; the words are asked for now.
    EXPECT_TRUE(coach.due(r.e, 1000, 1, 2500).empty());
    coach.waitIdle();
    const std::vector<Spoken> now = coach.due(r.e, 1000, 1, 2500);
    ASSERT_EQ(now.size(), 1u);
    EXPECT_EQ(now[0].atMs, 1000);
    EXPECT_NEAR(seconds(now[0].pcm), c.firstSeconds, 0.01);
  }
}

TEST(Coach, ASentenceLongerThanItsTimeIsCutThere) {
  // One phase: the start sentence must be over by the end's count-in, 57 s on;
  // a gear text of 200 words cannot be.
  Module1 m = testsupport::Plan().all(kPlato, words(200)).minutes({1, 0, 0, 0, 0, 0, 0, 0}).module(0);
  Entreno e(m, kSpanish);
  e.Preparar();
  e.Iniciar();
  WordTimer speech;
  Coach coach(m, speech, kRate);
  coach.due(e, 1000, 1, 2500);
  coach.waitIdle();
  const std::vector<Spoken> now = coach.due(e, 1000, 1, 2500);
  ASSERT_EQ(now.size(), 1u);
  EXPECT_EQ(now[0].pcm->size(), static_cast<std::size_t>(57 * kRate));
  EXPECT_EQ(now[0].pcm->back(), 0);  // faded out
}

TEST(Coach, TheNextSentenceIsMadeWhileThePhaseRunsAndNothingWhilePaused) {
  Ride r("");
  Coach coach(r.m, r.speech, kRate);
  coach.due(r.e, 1000, 1, 2500);
  coach.waitIdle();
  // The start and the one after it (45 s ahead): both with and without comment, the same here.
  EXPECT_EQ(r.speech.calls, 2);
  // Ticks run up to the start: only the next sentence is made ahead.
  for (int i = 0; i < 30; ++i) {
    coach.ticked(r.e.secondsLeft());
    r.e.Avanzar(false);
  }
  const std::int64_t nextTick = 31'000;
  coach.due(r.e, nextTick, 30'001, 32'500);
  coach.waitIdle();
  EXPECT_EQ(r.speech.calls, 3);  // the end's sentence
  const std::vector<Spoken> at46 = coach.due(r.e, nextTick, 45'000, 47'500);
  ASSERT_EQ(at46.size(), 1u);
  EXPECT_EQ(at46[0].atMs, 46'000);
  // Paused: nothing due, nothing made.
  EXPECT_TRUE(coach.due(r.e, std::nullopt, 30'001, 100'000).empty());
}

}  // namespace
}  // namespace zirbel::sound
