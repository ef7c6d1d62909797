// SPDX-FileCopyrightText: 2026 The Zirbel developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// Turning field texts into numbers and numbers into texts, by the locale's
// separators. Every failure throws ConversionError.

#include <cstdint>
#include <string>
#include <string_view>

#include "profiles/Errors.h"

namespace zirbel::profiles {

// The user's decimal and digit-group separators (UTF-8, usually one character).
// Without a locale the Spanish interface's own: "," and ".".
struct Separators {
  std::string decimal = ",";
  std::string group = ".";
};

inline const Separators kSpanish{",", "."};
inline const Separators kEnglish{".", ","};

// Decimal number: blanks around, optional sign, group separators among the
// whole digits, decimal separator, exponent. Anything else: type mismatch.
double textToNumber(std::string_view text, const Separators& seps);

// The text read as a number, times x.
double textTimesNumber(std::string_view text, double x, const Separators& seps);

// Read as a number, rounded half to even, within 16 bits or overflow.
std::int16_t textToWhole(std::string_view text, const Separators& seps);

// Nearest single; beyond the single range: overflow.
float toSingle(double x);

// Nearest whole number, half to even, within 32 bits or overflow.
std::int32_t toLong(double x);

// Rounds half to even; the caller checks the range.
double roundHalfEven(double x);

std::string wholeToText(std::int64_t n);

inline std::string join(std::string_view a, std::string_view b) {
  std::string s(a);
  s += b;
  return s;
}

}  // namespace zirbel::profiles
