// SPDX-FileCopyrightText: 2026 The Zirbel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "workout/NumberWords.h"

#include <array>

#include "profiles/Blanks.h"

namespace zirbel::workout {

namespace {

// 0 to 29 are single words.
constexpr std::array<const char*, 30> kUpTo29 = {
    "cero",         "uno",         "dos",        "tres",        "cuatro",     "cinco",
    "seis",         "siete",       "ocho",       "nueve",       "diez",       "once",
    "doce",         "trece",       "catorce",    "quince",      "dieciséis",  "diecisiete",
    "dieciocho",    "diecinueve",  "veinte",     "veintiuno",   "veintidós",  "veintitrés",
    "veinticuatro", "veinticinco", "veintiséis", "veintisiete", "veintiocho", "veintinueve",
};
// Indexed by the tens digit. The first three stay empty because below100 answers every number
// under 30 before it looks here.
constexpr std::array<const char*, 10> kTens = {
    "", "", "", "treinta", "cuarenta", "cincuenta", "sesenta", "setenta", "ochenta", "noventa",
};
// The hundreds from 200 on, without their ending ("os" or "as").
constexpr std::array<const char*, 10> kHundreds = {
    "",         "",          "doscient",  "trescient", "cuatrocient",
    "quinient", "seiscient", "setecient", "ochocient", "novecient",
};

// "One" at the end of a number: "uno" alone, "una" before a feminine noun, and
// "un" before "mil" whatever the gender.
enum class One { Uno, Una, Un };

// Takes 0 to 99. 1 and 21 come first because their ending depends on `one`; from 30 on the unit is
// worded by a second call that gets the same `one`, so 31 with One::Una gives "treinta y una".
std::string below100(int n, One one) {
  if (n == 1) return one == One::Uno ? "uno" : one == One::Una ? "una" : "un";
  if (n == 21) return one == One::Uno ? "veintiuno" : one == One::Una ? "veintiuna" : "veintiún";
  if (n < 30) return kUpTo29[static_cast<std::size_t>(n)];
  std::string w = kTens[static_cast<std::size_t>(n / 10)];
  if (n % 10 != 0) w += " y " + below100(n % 10, one);
  return w;
}

std::string below1000(int n, Gender g, One one) {
  const int hundreds = n / 100;
  const int rest = n % 100;
  std::string w;
  if (hundreds == 1) {
    // "cien" is for exactly 100; with anything after it the word is "ciento", as in "ciento uno"
    // for 101.
    w = rest == 0 ? "cien" : "ciento";
  } else if (hundreds > 1) {
    w = kHundreds[static_cast<std::size_t>(hundreds)];
    w += g == Gender::Feminine ? "as" : "os";
  }
  // A zero is spoken only when there are no hundreds: 0 gives "cero", but 200 stops at
  // "doscientos".
  if (rest != 0 || hundreds == 0) {
    if (!w.empty()) w += ' ';
    w += below100(rest, one);
  }
  return w;
}

}  // namespace

std::optional<std::string> numberWords(std::int32_t n, Gender g) {
  if (n < 0 || n > kMaxWordedNumber) return std::nullopt;
  const One one = g == Gender::Feminine ? One::Una : One::Uno;
  const int thousands = n / 1000;
  const int rest = n % 1000;
  if (thousands == 0) return below1000(rest, g, one);
  // 1000 is plain "mil", without "un". The gender still reaches the hundreds of the thousands:
  // 200000 in the feminine is "doscientas mil", and 21031 is "veintiún mil treinta y una".
  std::string w = thousands == 1 ? "mil" : below1000(thousands, g, One::Un) + " mil";
  if (rest != 0) w += ' ' + below1000(rest, g, one);
  return w;
}

std::optional<std::string> fieldNumberWords(std::string_view text, Gender g) {
  std::size_t b = 0, e = text.size();
  while (b < e && profiles::isBlank(text[b])) ++b;
  while (e > b && profiles::isBlank(text[e - 1])) --e;
  // An empty or all-blank field has no number; without this it would come out as "cero".
  if (b == e) return std::nullopt;
  std::int32_t n = 0;
  for (std::size_t i = b; i < e; ++i) {
    if (text[i] < '0' || text[i] > '9') return std::nullopt;
    n = n * 10 + (text[i] - '0');
    // Tested after each digit, so n is at most 999999 before the next multiplication and cannot
    // overflow, however long the text. Leading zeros do no harm: "007" is 7.
    if (n > kMaxWordedNumber) return std::nullopt;
  }
  return numberWords(n, g);
}

}  // namespace zirbel::workout
