// SPDX-FileCopyrightText: 2026 The Zirbel developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "PlainView.h"
#include "Plan.h"
#include "Thrown.h"
#include "profiles/Calculo.h"
#include "profiles/Patterns.h"

namespace zirbel::profiles {
namespace {

using testsupport::PlainView;
using testsupport::thrown;

// Checks how CalcularPerfil turns the text fields of an eight-phase profile into speeds, minutes
// and a distance, down to the exact double. Each test gives its phases as rows of Phase, profile()
// spreads them over a PlainView, and CalcularPerfil reads that view, fills a Module1 and writes
// its displays back into the view. The tests then compare the numbers in Module1, the texts shown
// and, where order matters, the view's log. Fields stay text until CalcularPerfil converts them,
// so empty, malformed and overflowing input takes the same path as good input.
struct Phase {
  const char* plato;
  const char* pinon;
  const char* cadencia;
  const char* minutos;
};

// A view holding one profile: eight phases (the last one repeated to fill), wheel, description.
PlainView profile(std::initializer_list<Phase> phases, const char* diametro = "700") {
  // The index is clamped to the last row given: with two rows, k = 0 takes the first and k = 1 to
  // 7 the second. An empty list would make size() - 1 wrap round, so at least one phase is
  // required.
  const auto phase = [&](int k) { return *(phases.begin() + std::min<std::size_t>(k, phases.size() - 1)); };
  PlainView v;
  v.fields = testsupport::Plan()
                 .each(kPlato, [&](int k) { return phase(k).plato; })
                 .each(kPinon, [&](int k) { return phase(k).pinon; })
                 .each(kCadencia, [&](int k) { return phase(k).cadencia; })
                 .each(kMinutos, [&](int k) { return phase(k).minutos; })
                 .diameter(diametro)
                 .description("prueba")
                 .fields();
  return v;
}

TEST(CalcularPerfil, TheWorkedPhaseIsExactToTheBit) {
  Module1 m;
  PlainView v = profile({{"52", "14", "90", "10"}, {"39", "21", "60", "1"}});
  CalcularPerfil(m, v, kEnglish);

  EXPECT_EQ(m.Pi, 3.1416f);
  EXPECT_EQ(static_cast<double>(m.Pi), 3.1415998935699463);
  // The wheel is typed in millimetres and held in metres, so this is its circumference in single
  // precision. Phase 1 follows from it: 52 / 14 * 90 turns a minute * 2.1991 m * 60 / 1000 =
  // 44.108 km/h.
  EXPECT_EQ(static_cast<double>(m.DiametroRueda * m.Pi), 2.199119806289673);
  EXPECT_EQ(m.VelocidadFase[0], 44.108060114724296);
  EXPECT_EQ(v.speeds[0], "44.11");
  EXPECT_EQ(m.MinutosFase[0], 10);
  // The first phase alone adds 44.108.../6 km.
  const double others = 7 * m.VelocidadFase[1] / 60;  // phases 2..8 are alike, one minute each
  // 10 minutes at 44.108 km/h are 7.3513 km; the tolerance is half a unit of the fourth decimal.
  EXPECT_NEAR(m.KmTotal - others, 7.3513, 0.00005);
  EXPECT_EQ(m.MinutosTotal, 17);
  EXPECT_EQ(v.totalMinutes, "17");
  EXPECT_EQ(v.totalColour, kBlack);
  EXPECT_TRUE(v.warnings.empty());
}

TEST(CalcularPerfil, PhaseEightGoesThroughSinglePrecision) {
  // 36 x 16 at 101 on a 700 mm wheel, in every phase. Phase 8 holds the single
  // 29.98499870300293: its seven digits, 29.98500, round up, where fifteen
  // digits of the same value, 29.9849987030029, would not.
  Module1 m;
  PlainView v = profile({{"36", "16", "101", "5"}});
  CalcularPerfil(m, v, kEnglish);
  EXPECT_EQ(m.VelocidadFase[0], 29.984998558759688);
  EXPECT_EQ(m.VelocidadFase[7], 29.98499870300293);
  EXPECT_EQ(v.speeds[0], "29.98");
  EXPECT_EQ(v.speeds[7], "29.99");

  // Phase 8's distance is a single too: in doubles the sum would be 19.989999051193397.
  EXPECT_EQ(m.KmTotal, 19.989998892247677);
  EXPECT_EQ(v.totalDistance, "19.99");
}

TEST(CalcularPerfil, FiftyNineMinutesPassAndSixtyAreWarnedBeforeTheDistance) {
  struct Case {
    const char* lastMinutes;  // seven phases of 7 minutes = 49, plus the eighth
    int total;
    std::uint32_t colour;
    bool warned;
  };
  // The last case adds -54 to the 49 minutes: a negative total is shown as it is, in black and
  // without a warning.
  const Case cases[] = {{"10", 59, kBlack, false}, {"11", 60, kRed, true}, {"-54", -5, kBlack, false}};
  for (const Case& c : cases) {
    Module1 m;
    PlainView v = profile({{"52", "14", "90", "7"}});
    v.fields[campoFase(7, kMinutos)] = c.lastMinutes;
    CalcularPerfil(m, v, kEnglish);
    EXPECT_EQ(m.MinutosTotal, c.total);
    EXPECT_EQ(v.totalMinutes, std::to_string(c.total));
    EXPECT_EQ(v.totalColour, c.colour) << c.total;
    // The log fixes the order of the displays: eight speeds, the total minutes, the warning if
    // there is one, and only then the distance.
    std::vector<std::string> expected;
    for (int k = 1; k <= 8; ++k) expected.push_back("speed " + std::to_string(k));
    expected.push_back("minutes");
    if (c.warned) expected.push_back("warn");
    expected.push_back("distance");
    EXPECT_EQ(v.log, expected) << c.total;
    if (c.warned) {
      EXPECT_EQ(v.warnings, std::vector<std::string>{kAvisoMinutos});
    }
  }
}

TEST(CalcularPerfil, EmptyAndZeroFieldsBecomeOne) {
  Module1 m;
  PlainView v = profile({{"52", "14", "90", ""}});
  v.fields[kCampoDiametro] = "0";
  v.fields[campoFase(0, kComentario)] = "";
  v.fields[kCampoDescripcion] = "";
  // Only the exact texts "" and "0" are replaced; a leading blank is enough to keep this comment
  // as typed.
  v.fields[campoFase(1, kComentario)] = " 0";
  CalcularPerfil(m, v, kEnglish);
  EXPECT_EQ(m.MinutosTotal, 8);
  for (int k = 0; k < 8; ++k) EXPECT_EQ(v.fields[campoFase(k, kMinutos)], "1");
  // The "0" became "1", one millimetre, hence 0.001 m.
  EXPECT_EQ(m.DiametroRueda, 0.001f);
  EXPECT_EQ(v.fields[campoFase(0, kComentario)], "1");
  EXPECT_EQ(v.fields[kCampoDescripcion], "1");
  EXPECT_EQ(v.fields[campoFase(1, kComentario)], " 0");
  // The table row receives the replaced text, not the one typed.
  EXPECT_EQ(m.TablaPerfiles[0][kCampoDiametro], "1");
}

TEST(CalcularPerfil, MinutesRoundHalvesToEven) {
  Module1 m;
  // 7.5 and 6.5 lie halfway between two integers and go to the even one, 8 and 6; rounding halves
  // up would give 8 and 7.
  PlainView v = profile({{"52", "14", "90", "7.5"}, {"52", "14", "90", "6.5"}, {"52", "14", "90", "1"}});
  CalcularPerfil(m, v, kEnglish);
  EXPECT_EQ(m.MinutosFase[0], 8);
  EXPECT_EQ(m.MinutosFase[1], 6);
  // Under Spanish rules the comma is the decimal sign, so this is 7.5 again.
  PlainView es = profile({{"52", "14", "90", "7,5"}});
  CalcularPerfil(m, es, kSpanish);
  EXPECT_EQ(m.MinutosFase[0], 8);
}

TEST(CalcularPerfil, FailuresNameTheirFieldAndKeepEarlierResults) {
  struct Case {
    int field;
    const char* text;
    ConversionKind kind;
    int speedsShown;  // displays made before the failing step
  };
  // Each phase takes five fields, so 10 to 14 belong to phase three. The diameter fails before any
  // speed is shown. A bad plato, pinon or cadencia in phase three fails after two speeds and bad
  // minutes after three, because a phase's speed is displayed before its minutes are converted.
  // "00" is not the exact text "0", so it is not replaced by 1 and reaches the division.
  const Case cases[] = {
      {kCampoDiametro, "abc", ConversionKind::TypeMismatch, 0},
      {kCampoDiametro, "40000", ConversionKind::Overflow, 0},
      {10 + kPlato, "x", ConversionKind::TypeMismatch, 2},
      {10 + kPinon, "00", ConversionKind::DivisionByZero, 2},
      {10 + kPinon, "0,0", ConversionKind::DivisionByZero, 2},  // English: the comma groups digits
      {10 + kCadencia, "rpm", ConversionKind::TypeMismatch, 2},
      {10 + kMinutos, "99999", ConversionKind::Overflow, 3},
      {10 + kMinutos, "diez", ConversionKind::TypeMismatch, 3},
  };
  for (const Case& c : cases) {
    Module1 m;
    PlainView v = profile({{"52", "14", "90", "5"}});
    v.select(1);
    v.fields[c.field] = c.text;
    SCOPED_TRACE(c.text);
    if (const auto e = thrown<ConversionError>([&] { CalcularPerfil(m, v, kEnglish); })) {
      EXPECT_EQ(e->kind(), c.kind);
      EXPECT_EQ(e->profile(), 1);
      EXPECT_EQ(e->field(), c.field);
    }
    EXPECT_EQ(static_cast<int>(v.log.size()), c.speedsShown) << c.text;
    // The fields are copied into the table before they are converted, so the selected row holds
    // even the text that failed.
    EXPECT_EQ(m.TablaPerfiles[1][c.field], c.text);
  }
}

TEST(CalcularPerfil, AbsurdNumbersOverflowInsteadOfShowingInfinity) {
  Module1 m;
  // 1e308 / 1e-308 exceeds the range of a double.
  PlainView v = profile({{"1e308", "1e-308", "90", "5"}});
  EXPECT_THROW(CalcularPerfil(m, v, kEnglish), ConversionError);
  // A finite speed that only the distance cannot hold is still the speed's fault,
  // not the minutes' (which are in range).
  // 1.5e308 km/h is a double; times 59 minutes it is not.
  PlainView km = profile({{"1.137e306", "1", "1000", "59"}});
  if (const auto e = thrown<ConversionError>([&] { CalcularPerfil(m, km, kEnglish); })) {
    EXPECT_EQ(e->kind(), ConversionKind::Overflow);
    EXPECT_EQ(e->field(), kCadencia);
    EXPECT_TRUE(std::isfinite(m.VelocidadFase[0]));
  }
  PlainView eight = profile({{"52", "14", "90", "5"}});
  // 1e300 fits a double, and so does the speed it gives, but phase eight keeps its speed in single
  // precision, whose largest value is about 3.4e38.
  eight.fields[campoFase(7, kCadencia)] = "1e300";
  if (const auto e = thrown<ConversionError>([&] { CalcularPerfil(m, eight, kEnglish); })) {
    EXPECT_EQ(e->kind(), ConversionKind::Overflow);
    EXPECT_EQ(e->field(), campoFase(7, kCadencia));
  }
}

}  // namespace
}  // namespace zirbel::profiles
