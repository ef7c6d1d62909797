// SPDX-FileCopyrightText: 2026 The Zirbel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The workout's four sounds, synthesised: mono 16-bit PCM with smooth
// envelopes (no step at either end) at a moderate level, each told apart by
// length and pitch.

#include <cstdint>
#include <vector>

#include "workout/Cue.h"

namespace zirbel::sound {

// Click: 15 ms, 2.2 kHz, sharp attack. Beep: 120 ms, 880 Hz. Tone: 450 ms,
// 1320 Hz, longer and higher than the beep. Chime: 1.6 s, four bell notes rising.
std::vector<std::int16_t> synthesise(workout::Sound sound, int sampleRate);

}  // namespace zirbel::sound
