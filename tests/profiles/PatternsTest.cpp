// SPDX-FileCopyrightText: 2026 The Zirbel developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include <gtest/gtest.h>

#include "Thrown.h"
#include "profiles/Patterns.h"

namespace zirbel::profiles {
namespace {

using testsupport::thrown;

// Checks how numbers and time spans are written through patterns. Times are fractions of a day
// held in a double, so the tests build spans from minutes, take seconds away and compare the text
// shown, where small binary errors must not appear.
constexpr double kSpanCero = 0.0;  // "00:00:00" read as a time of day

struct PatternCase {
  double value;
  const char* twoPlaces;
  const char* onePlace;
};

// Halves round away from zero on the decimal digits: 2.675 is stored slightly below the half and
// still gives 2.68. A zero before the separator is not written, and -0.001 loses its sign once it
// rounds to nothing.
TEST(NumberPattern, WritesTheExamples) {
  const PatternCase cases[] = {
      {25, "25.", "25."},
      {0, ".", "."},
      {0.5, ".5", ".5"},
      {3.14159, "3.14", "3.1"},
      {44.125, "44.13", "44.1"},
      {2.675, "2.68", "2.7"},
      {123.456, "123.46", "123.5"},
      {9.996, "10.", "10."},
      {-2.345, "-2.35", "-2.3"},
      {0.005, ".01", "."},
      {-0.001, ".", "."},
      {1234567.891, "1234567.89", "1234567.9"},
      {0.95, ".95", "1."},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(formatNumber(c.value, "##.##", kEnglish), c.twoPlaces) << c.value;
    EXPECT_EQ(formatNumber(c.value, "##.#", kEnglish), c.onePlace) << c.value;
  }
}

TEST(NumberPattern, UsesTheLocaleSeparator) {
  EXPECT_EQ(formatNumber(25.5, "##.##", kSpanish), "25,5");
  EXPECT_EQ(formatNumber(0.0, "##.##", kSpanish), ",");
  EXPECT_EQ(formatNumber(1234.5, "##.#", kSpanish), "1234,5");  // no group separators
}

TEST(NumberPattern, SingleTakesSevenDigits) {
  // The single nearest 0.285 is 0.2849999964...: seven digits give 0.2850000
  // and round up, fifteen digits of the same value keep it below the half.
  float single = 0.285f;
  // The argument's type sets the number of digits, so widening a single to double before the call
  // changes the text.
  EXPECT_EQ(formatNumber(single, "##.##", kEnglish), ".29");
  EXPECT_EQ(formatNumber(static_cast<double>(single), "##.##", kEnglish), ".28");
}

TEST(TimeSpan, FromMinutes) {
  EXPECT_EQ(spanFromMinutes(45), 45.0 / 1440);
  EXPECT_EQ(spanFromMinutes(0), 0.0);
  EXPECT_EQ(spanFromMinutes(59), 59.0 / 1440);
  // Minutes stop at 59; 60 is refused, not carried into an hour.
  for (int bad : {60, -1, 32767, -32768}) {
    SCOPED_TRACE(bad);
    if (const auto e = thrown<ConversionError>([&] { spanFromMinutes(bad); })) {
      EXPECT_EQ(e->kind(), ConversionKind::TypeMismatch);
    }
  }
}

// Whole days and, without hh, whole hours are dropped: 3903 seconds show as 05:03. A negative span
// shows its size without a sign.
TEST(TimePattern, RoundsToTheSecondAndShowsNoDays) {
  const double fortyFive = spanFromMinutes(45);
  EXPECT_EQ(formatTime(oneSecondLess(fortyFive), "nn:ss"), "44:59");
  EXPECT_EQ(formatTime(fortyFive - 0.4 / 86400, "nn:ss"), "45:00");
  EXPECT_EQ(formatTime(fortyFive - 0.6 / 86400, "nn:ss"), "44:59");
  EXPECT_EQ(formatTime(fortyFive, "hh:nn:ss"), "00:45:00");
  EXPECT_EQ(formatTime((3600 + 5 * 60 + 3) / 86400.0, "nn:ss"), "05:03");
  EXPECT_EQ(formatTime(1.0 + 2 / 86400.0, "hh:nn:ss"), "00:00:02");
  EXPECT_EQ(formatTime(-kUnSegundo, "nn:ss"), "00:01");
  EXPECT_EQ(formatTime(oneSecondLess(oneSecondLess(kSpanCero)), "nn:ss"), "00:02");
  EXPECT_EQ(formatTime(kSpanCero, "nn:ss"), "00:00");
}

TEST(TimePattern, CountingDownAWholeHourNeverSkipsOrRepeats) {
  double span = spanFromMinutes(59);
  for (int left = 59 * 60 - 1; left >= 0; --left) {
    // Each span comes from the one before, so the error of 3540 subtractions adds up, and rounding
    // to the second must absorb it.
    span = oneSecondLess(span);
    char expected[16];
    std::snprintf(expected, sizeof expected, "%02d:%02d", left / 60, left % 60);
    ASSERT_EQ(formatTime(span, "nn:ss"), expected) << left;
  }
}

}  // namespace
}  // namespace zirbel::profiles
