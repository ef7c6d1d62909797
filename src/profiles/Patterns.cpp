// SPDX-FileCopyrightText: 2026 The Zirbel developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "profiles/Patterns.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <stdexcept>

namespace zirbel::profiles {

// Turns whole minutes into spans counted in days, and writes numbers and spans as display text.
// formatNumber goes through formatSignificant, which takes the digits and exponent from
// std::to_chars, to formatDecimal, which rounds and places the separator on the digit text, so no
// binary arithmetic disturbs a half. formatTime gets its seconds from secondsOfDay. Minutes out of
// range throw ConversionError, unknown patterns std::invalid_argument.
double spanFromMinutes(std::int32_t minutes) {
  if (minutes < 0 || minutes > kMaxMinutes) throw ConversionError(ConversionKind::TypeMismatch);
  return minutes / 1440.0;
}

namespace {

int placesOf(std::string_view pattern) {
  if (pattern == "##.##") return 2;
  if (pattern == "##.#") return 1;
  throw std::invalid_argument("unknown number pattern");
}

// digits: the significant digits of |value| (no point), exponent: the decimal
// exponent of the first one (scientific notation).
std::string formatDecimal(bool negative, std::string digits, int exponent, int places,
                          const Separators& seps) {
  // Digits to keep: those before the point plus `places` after it.
  int keep = exponent + 1 + places;
  std::string scaled;  // |value| * 10^places, as a whole number
  // With keep at 0 the first digit lies just past the last place and can still round up: 0.005 to
  // two places has exponent -3 and gives 1, that is 0.01. Below 0 nothing reaches a half.
  if (keep <= 0) {
    scaled.assign(1, (keep == 0 && digits[0] >= '5') ? '1' : '0');
  } else if (keep >= static_cast<int>(digits.size())) {
    scaled = digits + std::string(keep - digits.size(), '0');
  } else {
    bool up = digits[keep] >= '5';  // the decimal form is exact: halves away from zero
    scaled = digits.substr(0, keep);
    // The carry runs leftwards through nines. 9.996 to two places keeps 999, turns it into 000
    // and, with the carry left over, becomes 1000, that is 10.00.
    for (int i = keep - 1; up && i >= 0; --i) {
      if (scaled[i] == '9') {
        scaled[i] = '0';
      } else {
        ++scaled[i];
        up = false;
      }
    }
    if (up) scaled.insert(scaled.begin(), '1');
  }
  // Pads so that a digit stands before the places: 1 with two places becomes 001, split into 0 and
  // 01.
  if (static_cast<int>(scaled.size()) <= places) scaled.insert(0, places + 1 - scaled.size(), '0');

  std::string whole = scaled.substr(0, scaled.size() - places);
  std::string fraction = scaled.substr(scaled.size() - places);
  whole.erase(0, whole.find_first_not_of('0'));  // zero writes nothing
  // When all are zeros, npos + 1 wraps to 0 and the whole fraction goes. The separator stays, so
  // 10 reads "10," and zero just "," with a decimal comma.
  fraction.erase(fraction.find_last_not_of('0') + 1);
  bool isZero = whole.empty() && fraction.empty();

  std::string out;
  // Tested after rounding, so -0.001 shows no minus sign.
  if (negative && !isZero) out += '-';
  out += whole;
  out += seps.decimal;
  out += fraction;
  return out;
}

template <class T>
std::string formatSignificant(T value, int significant, std::string_view pattern, const Separators& seps) {
  int places = placesOf(pattern);
  if (!std::isfinite(value)) throw std::invalid_argument("number pattern of a non-finite value");
  char buf[64];
  // The precision counts digits after the point, and one digit stands before it, hence one less.
  auto res =
      std::to_chars(buf, buf + sizeof buf, std::fabs(value), std::chars_format::scientific, significant - 1);
  std::string_view sci(buf, res.ptr - buf);  // d.ddddde+XX
  std::size_t ePos = sci.find('e');
  std::string digits;
  for (char c : sci.substr(0, ePos))
    if (c != '.') digits += c;
  int exponent = 0;
  std::string_view exp = sci.substr(ePos + 1);
  // std::from_chars does not accept a leading plus sign.
  if (!exp.empty() && exp[0] == '+') exp.remove_prefix(1);
  std::from_chars(exp.data(), exp.data() + exp.size(), exponent);
  if (value == 0) exponent = 0;
  return formatDecimal(std::signbit(value), digits, exponent, places, seps);
}

}  // namespace

std::string formatNumber(double value, std::string_view pattern, const Separators& seps) {
  return formatSignificant(value, 15, pattern, seps);
}

std::string formatNumber(float value, std::string_view pattern, const Separators& seps) {
  // Seven digits drop the binary residue of a single: 0.1f, about 0.1000000015, counts as 0.1.
  return formatSignificant(value, 7, pattern, seps);
}

std::int32_t secondsOfDay(double span) {
  double fraction = std::fabs(span - std::trunc(span));
  auto seconds = static_cast<std::int64_t>(std::round(fraction * 86400.0));
  // A fraction just under a full day can round up to 86400, which wraps to 0: 0.999999 shows as
  // midnight.
  return static_cast<std::int32_t>(seconds % 86400);
}

std::string formatTime(double span, std::string_view pattern) {
  std::int32_t s = secondsOfDay(span);
  char buf[16];
  // The short pattern drops the hours: 5400 seconds read 30:00.
  if (pattern == "hh:nn:ss")
    std::snprintf(buf, sizeof buf, "%02d:%02d:%02d", s / 3600, s / 60 % 60, s % 60);
  else if (pattern == "nn:ss")
    std::snprintf(buf, sizeof buf, "%02d:%02d", s / 60 % 60, s % 60);
  else
    throw std::invalid_argument("unknown time pattern");
  return buf;
}

}  // namespace zirbel::profiles
