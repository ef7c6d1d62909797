// SPDX-FileCopyrightText: 2026 The Zirbel developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// The cadence light: the blink interval for a cadence, its two colours, and
// what the blink timer (Timer3) and the flash timer (Timer4) do on a tick.
// Whether Timer3 runs at all belongs to Entreno.

#include <cstdint>
#include <optional>
#include <string_view>

#include "profiles/ColourNumbers.h"
#include "profiles/Numbers.h"

namespace zirbel::workout {

inline constexpr std::uint32_t ColorDestello = profiles::kOrange;  // during a flash
inline constexpr std::uint32_t ColorReposo = profiles::kBlue;      // at rest: the window's background

inline constexpr std::int32_t kFlashMs = 200;        // Timer4
inline constexpr std::int32_t kFirstBlinkMs = 1000;  // Timer3 until the first flash

// (60 / cadence) * 1000 ms, rounded half to even. nullopt for a text that is
// not a number or is zero, and for an interval outside 0..65535 ms, the range
// the platform's timer takes: a negative cadence, or one so slow (under about
// 0.9156 a minute) that the interval passes 65535. An interval that rounds to
// 0 (a cadence beyond 120000 a minute either way) is returned as 0: set on the
// timer it gives no ticks, so the light stays dark from then on.
std::optional<std::int32_t> IntervaloTestigo(std::string_view cadenceText, const profiles::Separators& seps);

// The light's colour and timers as the window should set them after each tick.
class CadenceLight {
 public:
  explicit CadenceLight(const profiles::Separators& seps) : seps_(seps) {}

  // Timer3's tick, for the cadence of the current phase: new blink interval,
  // flash colour, Timer4 on; returns true. A cadence with no valid interval
  // must not stop the workout, so then nothing changes at all (the light keeps
  // its colour, Timer3 its old interval) and this returns false.
  bool blink(std::string_view cadenceText);

  // Timer4's tick: rest colour, Timer4 off.
  void endFlash();

  std::int32_t blinkInterval() const { return blinkInterval_; }
  std::uint32_t color() const { return color_; }
  bool flashTimer() const { return flashTimer_; }

 private:
  profiles::Separators seps_;
  std::int32_t blinkInterval_ = kFirstBlinkMs;
  std::uint32_t color_ = ColorReposo;
  bool flashTimer_ = false;
};

}  // namespace zirbel::workout
