// SPDX-FileCopyrightText: 2026 The Zirbel developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include <gtest/gtest.h>

#include <cstdio>
#include <vector>

#include "Plan.h"
#include "Thrown.h"
#include "profiles/Errors.h"
#include "workout/Entreno.h"

namespace zirbel::workout {
namespace {

using profiles::campoFase;
using profiles::ConversionError;
using profiles::ConversionKind;
using profiles::kCadencia;
using profiles::kComentario;
using profiles::kFases;
using profiles::kMinutos;
using profiles::kPinon;
using profiles::kPlato;
using profiles::kSpanish;
using profiles::Module1;
using testsupport::Minutes;
using testsupport::thrown;

// A computed plan in profile 2, with texts that tell the phases apart.
Module1 plan(const Minutes& minutes) {
  // The gears, cadences and comments differ from phase to phase, so a tick that reads the wrong
  // one is caught: index 0 gives 39 x 11 at 80 rpm and "Fase 1", index 7 gives 46 x 18 at 115 rpm
  // and "Fase 8".
  Module1 m = testsupport::Plan()
                  .each(kPlato, [](int k) { return std::to_string(39 + k); })
                  .each(kPinon, [](int k) { return std::to_string(11 + k); })
                  .each(kCadencia, [](int k) { return std::to_string(80 + 5 * k); })
                  .minutes(minutes)
                  .each(kComentario, [](int k) { return "Fase " + std::to_string(k + 1); })
                  .speeds([](int k) { return 20.25 + k; })
                  .module(2);
  // Phase 8 is a single: 30.15f is 30.1499996..., which seven digits take to
  // 30.15000 and round up, fifteen digits would not.
  m.VelocidadFase[7] = static_cast<double>(30.15f);
  return m;
}

std::string mmss(int seconds) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "%02d:%02d", seconds / 60, seconds % 60);
  return buf;
}

// The comment boxes' bold as the window keeps it from the ticks.
struct BoldBoxes {
  std::array<bool, kFases> bold{};
  void apply(const Switches& s) {
    if (s.clearBold) bold.fill(false);
  }
  void apply(const Tick& t) {
    // The unbold goes first, so a box named by both would end bold. An end tick names neither and
    // leaves the boxes as they were.
    if (t.unbold) bold[*t.unbold] = false;
    if (t.bold) bold[*t.bold] = true;
  }
  std::vector<int> boldOnes() const {
    std::vector<int> v;
    for (int k = 0; k < kFases; ++k)
      if (bold[k]) v.push_back(k);
    return v;
  }
};

void expectEndTick(const Tick& t) {
  EXPECT_TRUE(t.ended);
  EXPECT_FALSE(t.running);
  EXPECT_FALSE(t.light);
  EXPECT_EQ(t.comment, "Tomar el pulso");
  // The five texts are joined so that one comparison with "" shows them all to be empty.
  EXPECT_EQ(t.gear + t.speed + t.cadence + t.phaseLeft + t.totalLeft, "");
  EXPECT_FALSE(t.unbold);
  EXPECT_FALSE(t.bold);
}

TEST(Entreno, WorkedRunOfEightFivePhases) {
  Module1 m = plan({5, 5, 5, 5, 5, 5, 5, 5});
  Entreno e(m, kSpanish);
  e.Preparar();
  Switches s = e.Iniciar();
  EXPECT_TRUE(s.running);
  EXPECT_TRUE(s.light);
  EXPECT_TRUE(s.clearBold);

  struct Row {
    int tick, fase;
    const char *phaseLeft, *totalLeft;
    std::optional<int> unbold;
    int bold;
  };
  // Tick n leaves 2400 - n seconds in total, so tick 300 shows 35:00. A phase still holds its last
  // tick, at 00:00, and the next one becomes current a tick later. The first phase has no box
  // before it to unbold.
  const Row rows[] = {
      {1, 0, "04:59", "39:59", std::nullopt, 0},
      {300, 0, "00:00", "35:00", std::nullopt, 0},
      {301, 1, "04:59", "34:59", 0, 1},
      {2400, 7, "00:00", "00:00", 6, 7},
  };
  int tick = 0;
  for (const Row& r : rows) {
    Tick t;
    while (tick < r.tick) {
      t = e.Avanzar(true);
      ++tick;
    }
    SCOPED_TRACE(r.tick);
    EXPECT_FALSE(t.ended);
    EXPECT_TRUE(t.running);
    EXPECT_EQ(e.Fase(), r.fase);
    EXPECT_EQ(t.phaseLeft, r.phaseLeft);
    EXPECT_EQ(t.totalLeft, r.totalLeft);
    EXPECT_EQ(t.unbold, r.unbold);
    EXPECT_EQ(t.bold, r.bold);
    EXPECT_EQ(t.gear, std::to_string(39 + r.fase) + " x " + std::to_string(11 + r.fase));
    EXPECT_EQ(t.cadence, std::to_string(80 + 5 * r.fase));
    EXPECT_EQ(t.comment, "Fase " + std::to_string(r.fase + 1));
  }
  const double lastCrono = e.CronoTotal();
  const std::int16_t lastFase = e.Fase();
  expectEndTick(e.Avanzar(true));
  EXPECT_FALSE(e.running());
  EXPECT_FALSE(e.light());
  EXPECT_EQ(e.CronoTotal(), lastCrono);
  EXPECT_EQ(e.Fase(), lastFase);
}

TEST(Entreno, SpeedTextIsTheLocalesAndPhaseEightASingle) {
  Module1 m = plan({1, 1, 1, 1, 1, 1, 1, 1});
  Entreno e(m, kSpanish);
  e.Preparar();
  e.Iniciar();
  // 20.25 is exact in binary, so this is a true tie; rounding halves to even would show 20,2.
  EXPECT_EQ(e.Avanzar(false).speed, "20,3");  // 20.25, halves away from zero
  Tick t;
  // One tick is already spent, so these 420 reach tick 421, the first second of phase 8.
  for (int i = 0; i < 7 * 60; ++i) t = e.Avanzar(false);
  ASSERT_EQ(e.Fase(), 7);
  EXPECT_EQ(t.speed, "30,2");
}

TEST(Entreno, ReadsTheActiveProfileAfreshOnEveryTick) {
  Module1 m = plan({2, 2, 2, 2, 2, 2, 2, 2});
  Entreno e(m, kSpanish);
  e.Preparar();
  e.Iniciar();
  e.Avanzar(true);
  // A reference into the module that e was built on: these edits come in mid-run and must show on
  // the next tick, with their spaces kept.
  auto& row = m.TablaPerfiles[2];
  row[campoFase(0, kPlato)] = " 53";
  row[campoFase(0, kPinon)] = "17 ";
  row[campoFase(0, kCadencia)] = "9O";  // shown as typed, never read as a number here
  row[campoFase(0, kComentario)] = "Sprint de pie";
  Tick t = e.Avanzar(true);
  EXPECT_EQ(t.gear, " 53 x 17 ");
  EXPECT_EQ(t.cadence, "9O");
  EXPECT_EQ(t.comment, "Sprint de pie");
  EXPECT_EQ(e.currentCadenceText(), "9O");
}

TEST(Entreno, OneMinutePhasesEndOnTick481) {
  Module1 m = plan({1, 1, 1, 1, 1, 1, 1, 1});
  Entreno e(m, kSpanish);
  e.Preparar();
  e.Iniciar();
  for (int tick = 1; tick <= 480; ++tick) {
    Tick t = e.Avanzar(true);
    ASSERT_FALSE(t.ended) << tick;
  }
  expectEndTick(e.Avanzar(true));
}

// Seconds of the workout on which each phase becomes current: 1 + S(k).
TEST(Entreno, FiftyNineMinutesChangePhaseOnTheExactSecond) {
  const Minutes minutes{1, 13, 7, 0, 9, 11, 10, 8};
  Module1 m = plan(minutes);
  ASSERT_EQ(m.MinutosTotal, 59);
  Entreno e(m, kSpanish);
  e.Preparar();
  e.Iniciar();

  std::array<int, kFases + 1> sum{};  // S(k) in seconds
  // The sums are 0, 60, 840, 1260, 1260, 1800, 2460, 3060 and 3540. Phase k holds ticks sum[k] + 1
  // to sum[k + 1], which leaves none for phase 3, where both ends are 1260.
  for (int k = 0; k < kFases; ++k) sum[k + 1] = sum[k] + minutes[k] * 60;

  std::vector<std::pair<int, int>> changes;  // (tick, new phase)
  int previous = -1;
  for (int tick = 1; tick <= 3540; ++tick) {
    Tick t = e.Avanzar(true);
    ASSERT_FALSE(t.ended) << tick;
    const int k = e.Fase();
    if (k != previous) changes.emplace_back(tick, k);
    previous = k;
    ASSERT_EQ(t.phaseLeft, mmss(sum[k + 1] - tick)) << tick;
    ASSERT_EQ(t.totalLeft, mmss(3540 - tick)) << tick;
    ASSERT_EQ(t.bold, k) << tick;
    // The box to unbold is the one before the current phase by index, not the one last bold: in
    // phase 4 it is 3, though phase 3 had no tick. Both fields are repeated on all ticks of a
    // phase, not just on the change.
    ASSERT_EQ(t.unbold, k == 0 ? std::nullopt : std::optional<int>(k - 1)) << tick;
  }
  const std::vector<std::pair<int, int>> expected{{1, 0},    {61, 1},   {841, 2}, {1261, 4},
                                                  {1801, 5}, {2461, 6}, {3061, 7}};
  EXPECT_EQ(changes, expected);
  expectEndTick(e.Avanzar(true));
}

TEST(Entreno, ZeroMinutePhaseIsNeverCurrentAndLeavesThePreviousBoxBold) {
  Module1 m = plan({1, 0, 1, 1, 1, 1, 1, 1});
  Entreno e(m, kSpanish);
  e.Preparar();
  BoldBoxes boxes;
  boxes.apply(e.Iniciar());
  for (int tick = 1; tick <= 60; ++tick) boxes.apply(e.Avanzar(true));
  EXPECT_EQ(boxes.boldOnes(), std::vector<int>{0});

  // Unbolds box 1, that of the empty phase, and bolds box 2, so box 0 keeps its bold through the
  // rest of the run.
  Tick t = e.Avanzar(true);  // tick 61
  boxes.apply(t);
  EXPECT_EQ(e.Fase(), 2);
  EXPECT_EQ(t.phaseLeft, "00:59");
  EXPECT_EQ(boxes.boldOnes(), (std::vector<int>{0, 2}));

  for (int tick = 62; tick <= 420; ++tick) boxes.apply(e.Avanzar(true));
  EXPECT_EQ(boxes.boldOnes(), (std::vector<int>{0, 7}));
  boxes.apply(e.Avanzar(true));  // the end changes no bold
  EXPECT_EQ(boxes.boldOnes(), (std::vector<int>{0, 7}));
  boxes.apply(e.Iniciar());
  EXPECT_EQ(boxes.boldOnes(), std::vector<int>{});
}

// A run paused and resumed anywhere shows the same ticks as one never paused.
TEST(Entreno, StopFreezesAndContinuarLosesNoSecond) {
  const Minutes minutes{2, 1, 1, 1, 1, 1, 1, 1};
  Module1 m = plan(minutes);
  // Both runs share one module but keep their own clocks, so a pause in one must not show in the
  // other.
  Entreno steady(m, kSpanish), paused(m, kSpanish);
  steady.Preparar();
  paused.Preparar();
  steady.Iniciar();
  paused.Iniciar();
  for (int tick = 1; tick <= 541; ++tick) {
    // The stops fall after the first tick, before the last second of phase 0, before the change to
    // phase 1 and before the end tick, 541, as nine minutes are 540 seconds.
    if (tick == 2 || tick == 120 || tick == 121 || tick == 541) {
      const double crono = paused.CronoTotal();
      const double restante = paused.RestanteFase(paused.Fase());
      Switches s = paused.Stop();
      EXPECT_FALSE(s.running);
      EXPECT_FALSE(s.light);
      EXPECT_FALSE(paused.running());
      EXPECT_EQ(paused.CronoTotal(), crono);
      EXPECT_EQ(paused.RestanteFase(paused.Fase()), restante);
      s = paused.Continuar();
      EXPECT_TRUE(s.running);
      EXPECT_TRUE(s.light);
      EXPECT_FALSE(s.clearBold);
    }
    Tick a = steady.Avanzar(true), b = paused.Avanzar(true);
    ASSERT_EQ(a.ended, b.ended) << tick;
    ASSERT_EQ(a.phaseLeft, b.phaseLeft) << tick;
    ASSERT_EQ(a.totalLeft, b.totalLeft) << tick;
    ASSERT_EQ(a.comment, b.comment) << tick;
    ASSERT_EQ(a.bold, b.bold) << tick;
  }
}

TEST(Entreno, IniciarMidRunStartsOver) {
  Module1 m = plan({5, 5, 5, 5, 5, 5, 5, 5});
  Entreno e(m, kSpanish);
  e.Preparar();
  BoldBoxes boxes;
  boxes.apply(e.Iniciar());
  for (int tick = 1; tick <= 700; ++tick) boxes.apply(e.Avanzar(true));
  ASSERT_EQ(e.Fase(), 2);
  e.Stop();
  Switches s = e.Iniciar();
  // Without this clearing box 2 would stay bold beside box 0, since the first tick of phase 0 has
  // nothing to unbold.
  boxes.apply(s);
  EXPECT_TRUE(s.running);
  EXPECT_TRUE(s.light);
  EXPECT_EQ(e.Fase(), 0);
  Tick t = e.Avanzar(true);
  boxes.apply(t);
  EXPECT_EQ(t.phaseLeft, "04:59");
  EXPECT_EQ(t.totalLeft, "39:59");
  EXPECT_EQ(boxes.boldOnes(), std::vector<int>{0});
  // Phase 3, left with 100 seconds spent, starts full again when reached.
  for (int tick = 2; tick <= 601; ++tick) t = e.Avanzar(true);
  EXPECT_EQ(e.Fase(), 2);
  EXPECT_EQ(t.phaseLeft, "04:59");
}

TEST(Entreno, AfterTheEndOnlyTheCommentChangesAndContinuarEndsAgain) {
  Module1 m = plan({1, 1, 1, 1, 1, 1, 1, 1});
  Entreno e(m, kSpanish);
  e.Preparar();
  e.Iniciar();
  for (int tick = 1; tick <= 480; ++tick) e.Avanzar(true);
  expectEndTick(e.Avanzar(true));
  // An ended run can be switched on again, but its clock still stands at the end, so the next tick
  // ends it once more, in phase 7.
  Switches s = e.Continuar();
  EXPECT_TRUE(s.running);
  EXPECT_TRUE(s.light);
  expectEndTick(e.Avanzar(true));
  EXPECT_EQ(e.Fase(), 7);
}

TEST(Entreno, ContinuarFromPreparedCountsThePhaseBelowZero) {
  Module1 m = plan({3, 3, 3, 3, 3, 3, 3, 3});
  Entreno e(m, kSpanish);
  e.Preparar();
  // Durations are fractions of a day, so 24 minutes are 24 / 1440. Preparar also writes the
  // session's length into the module.
  EXPECT_EQ(m.DuracionSesion, 24.0 / 1440);
  EXPECT_EQ(e.TiempoTotal(), 24.0 / 1440);
  EXPECT_EQ(e.DuracionFase(3), 3.0 / 1440);
  // Preparar leaves the phase's remaining time at zero and Continuar does not fill it, so the
  // ticks take it to -1, -2 and -3 seconds, shown without a sign, while the total counts down from
  // 24:00 as usual.
  EXPECT_EQ(e.RestanteFase(0), 0.0);
  EXPECT_FALSE(e.running());
  EXPECT_FALSE(e.light());
  e.Continuar();
  const char* phaseLeft[] = {"00:01", "00:02", "00:03"};
  const char* totalLeft[] = {"23:59", "23:58", "23:57"};
  for (int i = 0; i < 3; ++i) {
    Tick t = e.Avanzar(true);
    EXPECT_EQ(e.Fase(), 0);
    EXPECT_EQ(t.phaseLeft, phaseLeft[i]);
    EXPECT_EQ(t.totalLeft, totalLeft[i]);
  }
}

TEST(Entreno, Check1SetsTheLightOnEveryTick) {
  Module1 m = plan({1, 1, 1, 1, 1, 1, 1, 1});
  Entreno e(m, kSpanish);
  e.Preparar();
  EXPECT_TRUE(e.Iniciar().light);
  Tick t = e.Avanzar(false);
  EXPECT_FALSE(t.light);
  EXPECT_TRUE(t.running);
  EXPECT_FALSE(e.light());
  e.Stop();
  // Iniciar and Continuar switch the light on whatever the last tick had set; the next Avanzar
  // then puts its own argument in place.
  EXPECT_TRUE(e.Continuar().light);
  EXPECT_FALSE(e.Avanzar(false).light);
  EXPECT_TRUE(e.Avanzar(true).light);
  EXPECT_TRUE(e.light());
}

TEST(Entreno, MinutesOutsideTheHourAreRefusedWithNoChange) {
  struct Case {
    Minutes minutes;
    int total;  // as the plan's results hold it
    int field;  // -1: the total, which has no field of its own
  };
  // The total is checked before the fields: the last case has -2 in phase 0 but is refused for its
  // total of -1, with field -1. In the first case 60 and -5 hide in a fitting total of 59, so the
  // fields decide, and 60 is named as the first one out of range. The third has fitting fields
  // that add up to 60.
  const Case cases[] = {
      {{60, -5, 1, 1, 1, 1, 0, 0}, 59, campoFase(0, kMinutos)},
      {{1, 1, 1, 1, 1, 1, 1, -1}, 6, campoFase(7, kMinutos)},
      {{30, 30, 0, 0, 0, 0, 0, 0}, 60, -1},
      {{-2, 1, 0, 0, 0, 0, 0, 0}, -1, -1},
  };
  for (const Case& c : cases) {
    Module1 m = plan(c.minutes);
    m.MinutosTotal = c.total;
    // A mark that a refused call must leave alone; a session length written too early would
    // replace it.
    m.DuracionSesion = 0.5;
    Entreno e(m, kSpanish);
    // Iniciar runs on the same object after Preparar was refused, so it has to refuse by itself.
    for (int op = 0; op < 2; ++op) {
      SCOPED_TRACE(std::to_string(c.field) + (op == 0 ? " Preparar" : " Iniciar"));
      const auto err = thrown<ConversionError>([&] {
        if (op == 0)
          e.Preparar();
        else
          e.Iniciar();
      });
      if (err) {
        EXPECT_EQ(err->kind(), ConversionKind::TypeMismatch);
        EXPECT_EQ(err->field(), c.field);
        EXPECT_EQ(err->profile(), c.field < 0 ? -1 : 2);
      }
      EXPECT_EQ(m.DuracionSesion, 0.5);
      EXPECT_EQ(e.TiempoTotal(), 0.0);
      EXPECT_FALSE(e.running());
      EXPECT_FALSE(e.light());
    }
  }
}

}  // namespace
}  // namespace zirbel::workout
