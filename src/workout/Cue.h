// SPDX-FileCopyrightText: 2026 The Zirbel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The sounds a running workout asks for, and one of them placed in time. The
// cue schedule says which and when; the sound room makes them heard.

#include <cstdint>

namespace zirbel::workout {

enum class Sound {
  Click,  // a beat of the cadence
  Beep,   // a tick that leaves 2, 1 or 0 s in the phase
  Tone,   // the tick on which the next phase begins
  Chime,  // the tick that ends the workout
};

inline constexpr int kSounds = 4;

struct Cue {
  std::int64_t atMs = 0;  // on the window's monotonic clock
  Sound sound = Sound::Click;
  bool operator==(const Cue&) const = default;
};

}  // namespace zirbel::workout
