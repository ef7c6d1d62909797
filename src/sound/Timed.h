// SPDX-FileCopyrightText: 2026 The Zirbel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Sounds and words with the moment they are to be heard: what the window, the
// player and the mixer hand one another.

#include <cstdint>
#include <memory>
#include <vector>

#include "workout/Cue.h"

namespace zirbel::sound {

// Words already spoken, at the stream's rate.
using Pcm = std::shared_ptr<const std::vector<std::int16_t>>;

// Words to be heard from atMs on the window's clock.
struct Spoken {
  std::int64_t atMs = 0;
  Pcm pcm;
};

// A sound due at atNs, steady-clock nanoseconds.
struct TimedSound {
  std::int64_t atNs = 0;
  workout::Sound sound = workout::Sound::Click;
};

// Words to be heard from atNs on.
struct TimedSpeech {
  std::int64_t atNs = 0;
  Pcm pcm;
};

}  // namespace zirbel::sound
