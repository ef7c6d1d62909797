// SPDX-FileCopyrightText: 2026 The Zirbel developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "Thrown.h"
#include "profiles/Numbers.h"

namespace zirbel::profiles {
namespace {

using testsupport::thrown;

// Checks the conversions from text to numbers and from double to narrower types against tables of
// input and exact result. Each case names its separators, because the same text means different
// numbers in different locales. Inputs that must fail run through thrown, and the kind of the
// error is then compared: TypeMismatch for text that is no number, Overflow for a value outside
// the range.
struct NumberCase {
  const char* text;
  const Separators* seps;
  double value;
};

// Group separators of more than one byte (a narrow no-break space), or a blank.
const Separators kNarrowSpace{",", "\u202F"};
// Here a blank inside the number separates groups while blanks around it are still skipped.
const Separators kBlankGroup{",", " "};

// Group separators are dropped without counting digits, so "2.5" in Spanish is 25. Too small a
// number becomes 0 and is no error. In ",001e-9223372036854775807" the three decimals would push
// the exponent below the 64-bit range if simply subtracted.
TEST(TextToNumber, ReadsTheLocaleForms) {
  const NumberCase cases[] = {
      {"2,5", &kSpanish, 2.5},
      {"2.5", &kSpanish, 25},
      {"2.5", &kEnglish, 2.5},
      {"2,5", &kEnglish, 25},
      {"  52  ", &kSpanish, 52},
      {"-3", &kSpanish, -3},
      {"+3", &kSpanish, 3},
      {",5", &kSpanish, 0.5},
      {"1.000.000", &kSpanish, 1e6},
      {"1e3", &kSpanish, 1000},
      {"2,5E-1", &kSpanish, 0.25},
      {"007", &kSpanish, 7},
      {"12.", &kSpanish, 12},
      {"3,", &kSpanish, 3},
      {"1e-400", &kSpanish, 0},
      {",001e-9223372036854775807", &kSpanish, 0},
      {"1\u202F000,5", &kNarrowSpace, 1000.5},
      {" 1 000,5 ", &kBlankGroup, 1000.5},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(textToNumber(c.text, *c.seps), c.value) << '"' << c.text << '"';
  }
}

// A group separator cannot lead, so ".5" fails in Spanish although ",5" reads as 0.5.
TEST(TextToNumber, RefusesWhatIsNoNumber) {
  const char* bad[] = {"", "   ", "abc", "1,2,3", "5a", "--5", "e5", "1e", ".5", "5 5", "0x10", "nan", "inf"};
  for (const char* text : bad) {
    SCOPED_TRACE(text);
    if (const auto e = thrown<ConversionError>([&] { textToNumber(text, kSpanish); })) {
      EXPECT_EQ(e->kind(), ConversionKind::TypeMismatch);
    }
  }
}

// The last two exponents sit at the top of the 64-bit range, where adding the count of digits
// could wrap round to a tiny number.
TEST(TextToNumber, HugeNumbersOverflow) {
  for (const char* text :
       {"1e400", "9999999e999999999999999999", "1e9223372036854775807", "12e9223372036854775806"}) {
    SCOPED_TRACE(text);
    if (const auto e = thrown<ConversionError>([&] { textToNumber(text, kSpanish); })) {
      EXPECT_EQ(e->kind(), ConversionKind::Overflow);
    }
  }
}

TEST(TextToWhole, RoundsHalvesToEvenWithin16Bits) {
  const std::pair<const char*, int> cases[] = {
      {"2.5", 2}, {"3.5", 4},         {"-2.5", -2},       {"59.5", 60},  {"6.5", 6},
      {"7.5", 8}, {"32767.4", 32767}, {"-32768", -32768}, {"2.4999", 2}, {"0", 0},
  };
  for (const auto& [text, value] : cases) EXPECT_EQ(textToWhole(text, kEnglish), value) << text;

  // The range holds for the rounded value: 32767.4 gives 32767, but 32767.5 is a tie that goes to
  // the even 32768, one too many.
  for (const char* text : {"32767.5", "-32768.6", "40000", "1e10"}) {
    SCOPED_TRACE(text);
    if (const auto e = thrown<ConversionError>([&] { textToWhole(text, kEnglish); })) {
      EXPECT_EQ(e->kind(), ConversionKind::Overflow);
    }
  }
}

TEST(TextTimesNumber, MultipliesTheNumberRead) {
  EXPECT_EQ(textTimesNumber("90", 2.0, kSpanish), 180.0);
}

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInfinity = std::numeric_limits<double>::infinity();

TEST(ToSingle, GivesTheNearestSingleWithinItsRange) {
  EXPECT_EQ(toSingle(0.1), 0.1f);
  // NaN compares false with any bound, so it needs a check that does not rely on x being below or
  // above a limit.
  for (double x : {1e39, -1e39, kNaN}) {
    SCOPED_TRACE(x);
    if (const auto e = thrown<ConversionError>([&] { toSingle(x); })) {
      EXPECT_EQ(e->kind(), ConversionKind::Overflow);
    }
  }
}

TEST(ToLong, RoundsHalvesToEvenWithin32Bits) {
  const std::pair<double, std::int32_t> cases[] = {
      {937.5, 938},
      {312.5, 312},
      {-2.5, -2},
      {2147483647.0, 2147483647},
  };
  for (const auto& [x, value] : cases) EXPECT_EQ(toLong(x), value) << x;

  // 2147483647.5 rounds to 2147483648, just past the largest 32-bit value.
  for (double x : {2147483647.5, kInfinity, -kInfinity, kNaN}) {
    SCOPED_TRACE(x);
    if (const auto e = thrown<ConversionError>([&] { toLong(x); })) {
      EXPECT_EQ(e->kind(), ConversionKind::Overflow);
    }
  }
}

}  // namespace
}  // namespace zirbel::profiles
