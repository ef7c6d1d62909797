// SPDX-FileCopyrightText: 2026 The Zirbel developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "workout/CadenceLight.h"

#include "profiles/Errors.h"

namespace zirbel::workout {

// Turns a cadence text into a timer interval; blink stores it and starts a flash, which endFlash
// ends without touching the interval.
std::optional<std::int32_t> IntervaloTestigo(std::string_view cadenceText, const profiles::Separators& seps) {
  try {
    double cadence = profiles::textToNumber(cadenceText, seps);
    if (cadence == 0) return std::nullopt;
    // A cadence of 90 gives 666.67, rounded to 667 ms; one of 0.9 gives 66667, refused below.
    std::int32_t ms = profiles::toLong((60 / cadence) * 1000);
    if (ms < 0 || ms > 65535) return std::nullopt;
    return ms;
  } catch (const profiles::ConversionError&) {
    return std::nullopt;  // not a number, or an interval beyond any whole number
  }
}

bool CadenceLight::blink(std::string_view cadenceText) {
  std::optional<std::int32_t> ms = IntervaloTestigo(cadenceText, seps_);
  // Must come before the assignments, so that a refused text changes no member.
  if (!ms) return false;
  blinkInterval_ = *ms;
  color_ = ColorDestello;
  flashTimer_ = true;
  return true;
}

void CadenceLight::endFlash() {
  color_ = ColorReposo;
  flashTimer_ = false;
}

}  // namespace zirbel::workout
