// SPDX-FileCopyrightText: 2026 The Zirbel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Which sounds a running workout makes and when, on the window's monotonic
// clock. Every time comes from where the window's two rhythms stand now: the
// workout tick (Timer1, tick k at its anchor + k s) and the beat of the cadence
// light (Timer3, each beat re-armed from the previous beat's scheduled time by
// the cadence of the phase then current, as the light does). The sounds ahead
// are found by replaying what the coming ticks will do to the countdown, so a
// sound device can place them in its stream before they are due.

#include <cstdint>
#include <optional>
#include <vector>

#include "profiles/Numbers.h"
#include "workout/Cue.h"
#include "workout/Entreno.h"

namespace zirbel::workout {

// Where the two rhythms stand.
struct Rhythms {
  std::optional<std::int64_t> nextTickMs;  // none while the countdown is paused
  std::optional<std::int64_t> nextBeatMs;  // none while the beat is off
  std::int32_t beatIntervalMs = 0;         // Timer3's interval now, kept by a beat with a bad cadence
};

// The cues due in [fromMs, toMs), in time order. A tick and a beat due in the
// same millisecond are taken tick first. A beat whose cadence gives no interval
// clicks not, and the beat goes on at its old interval, as the light does; an
// interval of 0 ends the beat. The tick that ends the workout ends the beat too.
std::vector<Cue> cuesBetween(const Entreno& entreno, const Rhythms& rhythms, std::int64_t fromMs,
                             std::int64_t toMs, const profiles::Separators& seps);

// The cue of one tick that finds `secondsLeft` in the workout, if any.
std::optional<Sound> tickSound(const Entreno& entreno, std::int32_t secondsLeft);

}  // namespace zirbel::workout
