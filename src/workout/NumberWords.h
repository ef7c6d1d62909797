// SPDX-FileCopyrightText: 2026 The Zirbel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Whole numbers as Spanish words, for the coach's voice. The speech engine
// reads digits only in the masculine ("veintiuno", "doscientos"), which is
// wrong before "pedaladas"; written out here, the gender is ours to choose.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace zirbel::workout {

enum class Gender {
  Masculine,  // as a name or after its noun: "plato veintiuno", "fase uno"
  Feminine,   // before a feminine noun: "veintiuna pedaladas", "doscientas"
};

inline constexpr std::int32_t kMaxWordedNumber = 999'999;

// 0 to kMaxWordedNumber; nothing outside it.
std::optional<std::string> numberWords(std::int32_t n, Gender g);

// A field text that is a whole number (digits, blanks around them) as words;
// nullopt for any other text, which is then best left to the engine as typed.
std::optional<std::string> fieldNumberWords(std::string_view text, Gender g);

}  // namespace zirbel::workout
