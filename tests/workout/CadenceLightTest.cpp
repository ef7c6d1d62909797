// SPDX-FileCopyrightText: 2026 The Zirbel developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include <gtest/gtest.h>

#include "Plan.h"
#include "profiles/Module1.h"
#include "workout/CadenceLight.h"
#include "workout/Entreno.h"

namespace zirbel::workout {
namespace {

using profiles::kCadencia;
using profiles::kEnglish;
using profiles::kSpanish;
using profiles::Module1;

TEST(IntervaloTestigo, GivesTheIntervalHalvesToEven) {
  struct Case {
    const char* cadence;
    std::int32_t ms;
  };
  const Case cases[] = {
      {"60", 1000},  {"64", 938},   {"80", 750},   {"90", 667},   {"95", 632},     {"110", 545}, {"120", 500},
      {"192", 312},  {" 90 ", 667}, {"90,0", 667}, {"1", 60000},  {"0,92", 65217}, {"60000", 1}, {"40000", 2},
      {"120000", 0}, {"1e9", 0},    {"-1e9", 0},   {"1.000", 60},  // "." groups digits in Spanish
  };
  for (const Case& c : cases) EXPECT_EQ(IntervaloTestigo(c.cadence, kSpanish), c.ms) << c.cadence;
}

TEST(IntervaloTestigo, NoIntervalForWhatTheTimerWouldRefuse) {
  const char* cases[] = {"abc", "", "  ", "00", "0,0", "0,5", "0,9", "-90", "-0,5", "1e400", "1e-400", "9O"};
  for (const char* c : cases) EXPECT_EQ(IntervaloTestigo(c, kSpanish), std::nullopt) << '"' << c << '"';
  EXPECT_EQ(IntervaloTestigo("0.5", kEnglish), std::nullopt);
  EXPECT_EQ(IntervaloTestigo("0.92", kEnglish), 65217);
}

TEST(CadenceLight, FlashAndRest) {
  CadenceLight light(kSpanish);
  EXPECT_EQ(light.color(), ColorReposo);
  EXPECT_EQ(light.blinkInterval(), 1000);
  EXPECT_FALSE(light.flashTimer());

  EXPECT_TRUE(light.blink("90"));
  EXPECT_EQ(light.blinkInterval(), 667);
  EXPECT_EQ(light.color(), ColorDestello);
  EXPECT_TRUE(light.flashTimer());

  light.endFlash();
  EXPECT_EQ(light.color(), ColorReposo);
  EXPECT_FALSE(light.flashTimer());
  EXPECT_EQ(light.blinkInterval(), 667);

  // Above 300 rpm a flash begins while the last one lasts: it stays orange.
  EXPECT_TRUE(light.blink("400"));
  EXPECT_TRUE(light.blink("400"));
  EXPECT_EQ(light.blinkInterval(), 150);
  EXPECT_EQ(light.color(), ColorDestello);
  light.endFlash();
  EXPECT_EQ(light.color(), ColorReposo);
}

// A cadence with no interval skips the flash; the workout and a flash under
// way go on as if nothing happened.
TEST(CadenceLight, BadCadenceSkipsTheFlashAndTheWorkoutGoesOn) {
  const char* cadences[] = {"abc", "00", "0,5", "-90", "64", "1e9", "60", "60"};
  Module1 m = testsupport::Plan().each(kCadencia, [&](int k) { return cadences[k]; }).minutes(1).module(0);
  Entreno e(m, kSpanish);
  e.Preparar();
  e.Iniciar();
  CadenceLight light(kSpanish);

  for (int tick = 1; tick <= 240; ++tick) {
    ASSERT_FALSE(e.Avanzar(true).ended) << tick;
    ASSERT_FALSE(light.blink(e.currentCadenceText())) << tick;
    ASSERT_EQ(light.color(), ColorReposo) << tick;
    ASSERT_EQ(light.blinkInterval(), 1000) << tick;
  }
  // A flash of the good phase 5 still ends blue when phase 6 arrives.
  for (int tick = 241; tick <= 300; ++tick) e.Avanzar(true);
  ASSERT_TRUE(light.blink(e.currentCadenceText()));
  EXPECT_EQ(light.blinkInterval(), 938);
  e.Avanzar(true);
  EXPECT_FALSE(light.blink("-90"));
  EXPECT_EQ(light.color(), ColorDestello);
  EXPECT_EQ(light.blinkInterval(), 938);
  light.endFlash();
  EXPECT_EQ(light.color(), ColorReposo);

  // Phase 6 rounds to 0 ms: one flash, then the timer gives no more ticks.
  ASSERT_TRUE(light.blink(e.currentCadenceText()));
  EXPECT_EQ(light.blinkInterval(), 0);
  light.endFlash();
  EXPECT_EQ(light.color(), ColorReposo);

  for (int tick = 302; tick <= 480; ++tick) ASSERT_FALSE(e.Avanzar(true).ended) << tick;
  EXPECT_TRUE(e.Avanzar(true).ended);
}

}  // namespace
}  // namespace zirbel::workout
