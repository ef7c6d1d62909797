// SPDX-FileCopyrightText: 2026 The Zirbel developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "profiles/Numbers.h"

#include <charconv>
#include <cmath>
#include <limits>

#include "profiles/Blanks.h"

namespace zirbel::profiles {

namespace {

[[noreturn]] void fail(ConversionKind kind) {
  throw ConversionError(kind);
}

bool isDigit(char c) {
  return c >= '0' && c <= '9';
}

bool startsWith(std::string_view s, std::size_t pos, std::string_view sep) {
  return !sep.empty() && s.substr(pos, sep.size()) == sep;
}

std::string_view trimBlanks(std::string_view text) {
  std::size_t b = 0, e = text.size();
  while (b < e && isBlank(text[b])) ++b;
  while (e > b && isBlank(text[e - 1])) --e;
  return text.substr(b, e - b);
}

constexpr long kNoDigit = std::numeric_limits<long>::min();

// A number rewritten in the one form from_chars reads: [-]digits[.digits][e[-]digits].
struct PlainNumber {
  std::string text;
  // Decimal position of the first significant digit (kNoDigit for a zero) and
  // the exponent: together they tell an overflow from an underflow when
  // from_chars gives up.
  long magnitude = kNoDigit;
  long exponent = 0;
};

// The exponent after the 'e' at s[i], copied to `plain`; i moves past it.
long readExponent(std::string_view s, std::size_t& i, std::string& plain) {
  plain += 'e';
  ++i;
  bool negative = false;
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) {
    negative = s[i] == '-';
    plain += s[i++];
  }
  std::size_t expStart = i;
  while (i < s.size() && isDigit(s[i])) plain += s[i++];
  if (i == expStart) fail(ConversionKind::TypeMismatch);
  // Capped so that magnitude + exponent cannot overflow; any exponent that
  // large gives infinity or zero anyway.
  constexpr long kExponentCap = std::numeric_limits<long>::max() / 4;
  long exponent = 0;
  auto [p, ec] = std::from_chars(s.data() + expStart, s.data() + i, exponent);
  (void)p;
  if (ec != std::errc() || exponent > kExponentCap) exponent = kExponentCap;
  return negative ? -exponent : exponent;
}

// `s` (no blanks around) in plain form; a type mismatch when it is no number.
PlainNumber normalise(std::string_view s, const Separators& seps) {
  PlainNumber n;
  std::string& plain = n.text;
  long& magnitude = n.magnitude;
  std::size_t i = 0;
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) {
    if (s[i] == '-') plain += '-';
    ++i;
  }
  int wholeDigits = 0, fractionDigits = 0;
  for (;;) {
    if (i < s.size() && isDigit(s[i])) {
      if (magnitude != kNoDigit)
        ++magnitude;
      else if (s[i] != '0')
        magnitude = 1;
      plain += s[i++];
      ++wholeDigits;
    } else if (wholeDigits > 0 && seps.group != seps.decimal && startsWith(s, i, seps.group)) {
      i += seps.group.size();
    } else {
      break;
    }
  }
  if (startsWith(s, i, seps.decimal)) {
    i += seps.decimal.size();
    plain += '.';
    while (i < s.size() && isDigit(s[i])) {
      ++fractionDigits;
      if (magnitude == kNoDigit && s[i] != '0') magnitude = 1 - fractionDigits;
      plain += s[i++];
    }
  }
  if (wholeDigits + fractionDigits == 0) fail(ConversionKind::TypeMismatch);
  if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) n.exponent = readExponent(s, i, plain);
  if (i != s.size()) fail(ConversionKind::TypeMismatch);
  return n;
}

// The double of a plain number: beyond the double range an overflow, below it
// a zero of the number's sign.
double valueOf(const PlainNumber& n) {
  const std::string& plain = n.text;
  double value = 0;
  auto [ptr, ec] = std::from_chars(plain.data(), plain.data() + plain.size(), value);
  if (ec == std::errc::result_out_of_range) {
    if (n.magnitude != kNoDigit && n.magnitude + n.exponent > 0) fail(ConversionKind::Overflow);
    return plain[0] == '-' ? -0.0 : 0.0;  // too small to be anything but zero
  }
  if (ec != std::errc() || ptr != plain.data() + plain.size()) fail(ConversionKind::TypeMismatch);
  return value;
}

}  // namespace

double textToNumber(std::string_view text, const Separators& seps) {
  return valueOf(normalise(trimBlanks(text), seps));
}

double textTimesNumber(std::string_view text, double x, const Separators& seps) {
  return x * textToNumber(text, seps);
}

double roundHalfEven(double x) {
  double r = std::round(x);  // halves away from zero
  if (std::fabs(x - std::trunc(x)) == 0.5) r = 2.0 * std::round(x / 2.0);
  return r;
}

std::int16_t textToWhole(std::string_view text, const Separators& seps) {
  double r = roundHalfEven(textToNumber(text, seps));
  if (r < -32768.0 || r > 32767.0) fail(ConversionKind::Overflow);
  return static_cast<std::int16_t>(r);
}

float toSingle(double x) {
  if (std::isnan(x)) fail(ConversionKind::Overflow);
  float f = static_cast<float>(x);
  if (std::isinf(f)) fail(ConversionKind::Overflow);
  return f;
}

std::int32_t toLong(double x) {
  if (!std::isfinite(x)) fail(ConversionKind::Overflow);
  double r = roundHalfEven(x);
  if (r < -2147483648.0 || r > 2147483647.0) fail(ConversionKind::Overflow);
  return static_cast<std::int32_t>(r);
}

std::string wholeToText(std::int64_t n) {
  return std::to_string(n);
}

}  // namespace zirbel::profiles
