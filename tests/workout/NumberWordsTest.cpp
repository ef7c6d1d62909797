// SPDX-FileCopyrightText: 2026 The Zirbel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "workout/NumberWords.h"

namespace zirbel::workout {
namespace {

TEST(NumberWords, SpanishWordsAgreeWithTheirNoun) {
  struct Case {
    std::int32_t n;
    const char* masculine;
    const char* feminine;
  };
  // A final "uno" and the hundreds follow the noun: 21 is veintiuno or veintiuna, 200 doscientos
  // or doscientas. Before "mil" the one is cut short for both genders (veintiún mil), while the
  // hundreds still agree (doscientas mil). 100 is "cien" alone but "ciento" with a rest, and 1000
  // is plain "mil".
  const Case cases[] = {
      {0, "cero", "cero"},
      {1, "uno", "una"},
      {14, "catorce", "catorce"},
      {16, "dieciséis", "dieciséis"},
      {21, "veintiuno", "veintiuna"},
      {22, "veintidós", "veintidós"},
      {30, "treinta", "treinta"},
      {31, "treinta y uno", "treinta y una"},
      {52, "cincuenta y dos", "cincuenta y dos"},
      {90, "noventa", "noventa"},
      {100, "cien", "cien"},
      {101, "ciento uno", "ciento una"},
      {115, "ciento quince", "ciento quince"},
      {121, "ciento veintiuno", "ciento veintiuna"},
      {200, "doscientos", "doscientas"},
      {300, "trescientos", "trescientas"},
      {555, "quinientos cincuenta y cinco", "quinientas cincuenta y cinco"},
      {1000, "mil", "mil"},
      {1001, "mil uno", "mil una"},
      {21'000, "veintiún mil", "veintiún mil"},
      {31'100, "treinta y un mil cien", "treinta y un mil cien"},
      {200'000, "doscientos mil", "doscientas mil"},
      {999'999, "novecientos noventa y nueve mil novecientos noventa y nueve",
       "novecientas noventa y nueve mil novecientas noventa y nueve"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.n);
    EXPECT_EQ(numberWords(c.n, Gender::Masculine), c.masculine);
    EXPECT_EQ(numberWords(c.n, Gender::Feminine), c.feminine);
  }
  // The range ends at 999'999; the neighbours on both sides give no words.
  EXPECT_EQ(numberWords(-1, Gender::Masculine), std::nullopt);
  EXPECT_EQ(numberWords(1'000'000, Gender::Masculine), std::nullopt);
}

TEST(NumberWords, OnlyAWholeNumberFieldBecomesWords) {
  struct Case {
    const char* text;
    std::optional<std::string> words;
  };
  // Blanks around the digits and leading zeros are ignored, but a sign, a comma or an inner space
  // refuses the field. The last entry has twenty digits, more than 64 bits can hold, and must not
  // wrap round into a valid number.
  const Case cases[] = {
      {"90", "noventa"},
      {" 90\t", "noventa"},
      {"052", "cincuenta y dos"},
      {"0000001", "una"},
      {"90,5", std::nullopt},
      {"+90", std::nullopt},
      {"-90", std::nullopt},
      {"9 0", std::nullopt},
      {"abc", std::nullopt},
      {"", std::nullopt},
      {"   ", std::nullopt},
      {"1000000", std::nullopt},
      {"99999999999999999999", std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(fieldNumberWords(c.text, Gender::Feminine), c.words);
  }
}

}  // namespace
}  // namespace zirbel::workout
