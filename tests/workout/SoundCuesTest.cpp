// SPDX-FileCopyrightText: 2026 The Zirbel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CuePrinter.h"
#include "Plan.h"
#include "workout/CadenceLight.h"
#include "workout/SoundCues.h"

namespace zirbel::workout {
namespace {

using profiles::campoFase;
using profiles::kCadencia;
using profiles::kSpanish;
using profiles::Module1;
using testsupport::Minutes;

Module1 plan(const Minutes& minutes, const std::string& cadence = "90") {
  return testsupport::Plan().all(kCadencia, cadence).minutes(minutes).module(1);
}

const Minutes kOneMinuteEach = {1, 1, 1, 1, 1, 1, 1, 1};

std::vector<Cue> only(const std::vector<Cue>& cues, Sound s) {
  std::vector<Cue> out;
  for (const Cue& c : cues)
    if (c.sound == s) out.push_back(c);
  return out;
}

std::vector<Cue> tickCues(const std::vector<Cue>& cues) {
  std::vector<Cue> out;
  for (const Cue& c : cues)
    if (c.sound != Sound::Click) out.push_back(c);
  return out;
}

// As the window stands right after Iniciar at 0 ms: tick 1 and the first beat at 1000 ms.
const Rhythms kJustStarted{1000, 1000, 1000};

TEST(SoundCues, ClicksFollowTheLightsRhythmWithoutDrift) {
  struct Case {
    const char* cadence;
    std::vector<std::int64_t> firstClicks;  // empty: no click at all
    std::int32_t interval;                  // from the second click on
  };
  const Case cases[] = {
      {"60", {1000, 2000, 3000}, 1000},
      {"90", {1000, 1667, 2334}, 667},
      {"137", {1000, 1438, 1876}, 438},
      {"300", {1000, 1200, 1400}, 200},
      {" 90,0 ", {1000, 1667}, 667},
      {"abc", {}, 0},
      {"", {}, 0},
      {"0", {}, 0},
      {"0,0", {}, 0},
      {"-90", {}, 0},
      {"0,5", {}, 0},      // 120 s: more than the timer takes
      {"1e9", {1000}, 0},  // rounds to 0 ms: one click, then the beat stops as the light's
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.cadence);
    Module1 m = plan({59, 0, 0, 0, 0, 0, 0, 0}, c.cadence);
    Entreno e(m, kSpanish);
    e.Preparar();
    e.Iniciar();
    const std::vector<Cue> clicks = only(cuesBetween(e, kJustStarted, 0, 3'540'000, kSpanish), Sound::Click);
    if (c.firstClicks.empty()) {
      EXPECT_TRUE(clicks.empty());
      continue;
    }
    ASSERT_GE(clicks.size(), c.firstClicks.size());
    for (std::size_t n = 0; n < c.firstClicks.size(); ++n) EXPECT_EQ(clicks[n].atMs, c.firstClicks[n]) << n;
    if (c.interval == 0) {
      EXPECT_EQ(clicks.size(), c.firstClicks.size());
      continue;
    }
    // Far into the hour, still on the grid of the first beat: nothing accumulates.
    const std::size_t n = clicks.size() - 1;
    EXPECT_EQ(clicks[n].atMs, 1000 + static_cast<std::int64_t>(n) * c.interval);
    EXPECT_LT(clicks[n].atMs, 3'540'000 + 1000);
  }
}

TEST(SoundCues, PhaseEndsBeepThriceThenToneAndTheWorkoutEndsWithTheChime) {
  struct Case {
    const char* name;
    Minutes minutes;
    std::vector<Cue> expected;  // tick k is due at k s
  };
  auto beeps = [](int lastTick) {
    return std::vector<Cue>{{1000 * (lastTick - 2), Sound::Beep},
                            {1000 * (lastTick - 1), Sound::Beep},
                            {1000 * lastTick, Sound::Beep}};
  };
  auto join = [](std::vector<std::vector<Cue>> parts) {
    std::vector<Cue> all;
    for (auto& p : parts) all.insert(all.end(), p.begin(), p.end());
    return all;
  };
  const Case cases[] = {
      // Phase 1's last ticks 58, 59, 60 show 00:02..00:00; tick 61 begins phase 2.
      {"two phases",
       {1, 1, 0, 0, 0, 0, 0, 0},
       join({beeps(60), {{61'000, Sound::Tone}}, beeps(120), {{121'000, Sound::Chime}}})},
      {"zero-minute phases are skipped",
       {0, 1, 0, 0, 2, 0, 0, 0},
       join({beeps(60), {{61'000, Sound::Tone}}, beeps(180), {{181'000, Sound::Chime}}})},
      {"no phase at all ends on the first tick", {0, 0, 0, 0, 0, 0, 0, 0}, {{1000, Sound::Chime}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Module1 m = plan(c.minutes);
    Entreno e(m, kSpanish);
    e.Preparar();
    e.Iniciar();
    EXPECT_EQ(tickCues(cuesBetween(e, kJustStarted, 0, 3'600'000, kSpanish)), c.expected);
  }
}

// The count-in against what the rider sees: a beep on each tick that leaves
// the phase time at 00:02, 00:01 and 00:00, the tone on the tick that shows
// the next phase, so the four sounds come one second apart.
TEST(SoundCues, CountInBeepsOnTheLastThreeSecondsShownAndTonesOnTheNextPhase) {
  const Minutes cases[] = {
      kOneMinuteEach,
      {2, 1, 5, 0, 0, 3, 1, 10},
      {1, 0, 0, 0, 0, 0, 0, 59 - 1},
  };
  for (const Minutes& minutes : cases) {
    Module1 m = plan(minutes);
    Entreno e(m, kSpanish);
    e.Preparar();
    e.Iniciar();
    const std::vector<Cue> cues = tickCues(cuesBetween(e, kJustStarted, 0, 3'600'000, kSpanish));

    std::vector<Cue> seen;
    std::optional<int> shownPhase;
    for (std::int64_t at = 1000;; at += 1000) {
      const Tick t = e.Avanzar(false);
      if (t.ended) {
        seen.push_back({at, Sound::Chime});
        break;
      }
      const bool nextPhase = shownPhase && t.bold != shownPhase;
      shownPhase = t.bold;
      if (nextPhase)
        seen.push_back({at, Sound::Tone});
      else if (t.phaseLeft == "00:02" || t.phaseLeft == "00:01" || t.phaseLeft == "00:00")
        seen.push_back({at, Sound::Beep});
    }
    EXPECT_EQ(cues, seen);
    for (std::size_t n = 0; n + 1 < cues.size(); ++n) {
      if (cues[n + 1].sound == Sound::Tone) {
        ASSERT_GE(n, 2u);
        EXPECT_EQ(cues[n + 1].atMs - cues[n - 2].atMs, 3000) << "count-in ending at " << cues[n + 1].atMs;
      }
    }
  }
}

TEST(SoundCues, EightPhasesToneSevenTimesAndTheBeatStopsAtTheEnd) {
  Module1 m = plan(kOneMinuteEach, "60");
  Entreno e(m, kSpanish);
  e.Preparar();
  e.Iniciar();
  const std::vector<Cue> cues = cuesBetween(e, kJustStarted, 0, 600'000, kSpanish);
  EXPECT_EQ(only(cues, Sound::Tone).size(), 7u);
  EXPECT_EQ(only(cues, Sound::Beep).size(), 24u);
  EXPECT_EQ(only(cues, Sound::Chime), (std::vector<Cue>{{481'000, Sound::Chime}}));
  // The tick ending the workout comes first in its millisecond and takes the beat with it.
  EXPECT_EQ(only(cues, Sound::Click).back().atMs, 480'000);
}

TEST(SoundCues, NothingWhileBothRhythmsAreOff) {
  Module1 m = plan(kOneMinuteEach);
  Entreno e(m, kSpanish);
  e.Preparar();
  e.Iniciar();
  EXPECT_TRUE(cuesBetween(e, Rhythms{std::nullopt, std::nullopt, 667}, 0, 3'600'000, kSpanish).empty());
}

// A replay from any point of a run gives the cues that the run then makes:
// the state after real ticks predicts the rest exactly.
TEST(SoundCues, ReplayFromAnyTickAgreesWithTheRunItself) {
  Module1 m = plan({1, 2, 0, 1, 1, 0, 0, 1}, "90");
  m.TablaPerfiles[1][campoFase(1, kCadencia)] = "137";
  m.TablaPerfiles[1][campoFase(3, kCadencia)] = "x";  // no click, the beat keeps 137's interval
  m.TablaPerfiles[1][campoFase(4, kCadencia)] = "60";
  Entreno e(m, kSpanish);
  e.Preparar();
  e.Iniciar();
  const std::int64_t end = 400'000;
  const std::vector<Cue> whole = cuesBetween(e, kJustStarted, 0, end, kSpanish);

  // Walk the run as the window does: ticks every 1000 ms, the beat re-armed at each click.
  std::int64_t beat = 1000;
  std::int32_t interval = 1000;
  for (std::int64_t tickAt = 1000; tickAt < end; tickAt += 1000) {
    // Beats before this tick read the phase as it stands.
    for (; beat < tickAt; beat += interval) {
      if (auto next = IntervaloTestigo(e.currentCadenceText(), kSpanish)) interval = *next;
    }
    const Rhythms here{tickAt, beat, interval};
    std::vector<Cue> rest;
    for (const Cue& c : whole)
      if (c.atMs >= tickAt) rest.push_back(c);
    ASSERT_EQ(cuesBetween(e, here, tickAt, end, kSpanish), rest) << "at " << tickAt;
    if (e.Avanzar(true).ended) break;
  }
}

}  // namespace
}  // namespace zirbel::workout
