// SPDX-FileCopyrightText: 2026 The Zirbel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "workout/SoundCues.h"

#include <algorithm>
#include <limits>

#include "workout/CadenceLight.h"

namespace zirbel::workout {

std::optional<Sound> tickSound(const Entreno& entreno, std::int32_t secondsLeft) {
  if (secondsLeft <= 0) return Sound::Chime;
  const std::optional<Entreno::PhaseAt> now = entreno.phaseAt(secondsLeft);
  if (!now) return std::nullopt;
  // A phase different from the one the second before: the first tick of a run
  // finds none before it and sounds nothing.
  const std::optional<Entreno::PhaseAt> before = entreno.phaseAt(secondsLeft + 1);
  if (before && before->fase != now->fase) return Sound::Tone;
  // The last three seconds, as the phase time shows 00:02, 00:01 and 00:00:
  // with the tone of the next phase that makes four sounds one second apart.
  if (now->leftAfter <= 2) return Sound::Beep;
  return std::nullopt;
}

std::vector<Cue> cuesBetween(const Entreno& entreno, const Rhythms& rhythms, std::int64_t fromMs,
                             std::int64_t toMs, const profiles::Separators& seps) {
  constexpr std::int64_t kNever = std::numeric_limits<std::int64_t>::max();
  std::vector<Cue> cues;
  auto add = [&](std::int64_t at, Sound s) {
    if (at >= fromMs && at < toMs) cues.push_back({at, s});
  };

  const std::int64_t firstTick = rhythms.nextTickMs.value_or(kNever);
  std::int64_t tick = firstTick;
  std::int64_t beat = rhythms.nextBeatMs.value_or(kNever);
  std::int32_t interval = rhythms.beatIntervalMs;
  std::int32_t secondsLeft = entreno.secondsLeft();
  int fase = entreno.Fase();
  // Tick j of the replay is due at the next tick + (j - 1) s: counted, never summed.
  std::int64_t ticks = 0;

  while (std::min(tick, beat) < toMs) {
    if (tick <= beat) {
      if (std::optional<Sound> s = tickSound(entreno, secondsLeft)) add(tick, *s);
      if (secondsLeft <= 0) {
        tick = beat = kNever;
        continue;
      }
      if (std::optional<Entreno::PhaseAt> at = entreno.phaseAt(secondsLeft)) fase = at->fase;
      --secondsLeft;
      tick = firstTick + 1000 * ++ticks;
    } else {
      if (std::optional<std::int32_t> next = IntervaloTestigo(entreno.cadenceText(fase), seps)) {
        add(beat, Sound::Click);
        interval = *next;
      }
      beat = interval > 0 ? beat + interval : kNever;
    }
  }
  return cues;
}

}  // namespace zirbel::workout
