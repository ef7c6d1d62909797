// SPDX-FileCopyrightText: 2026 The Zirbel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "sound/Synth.h"

namespace zirbel::sound {
namespace {

using workout::Sound;

constexpr int kRate = 48000;

double peak(const std::vector<std::int16_t>& pcm) {
  int p = 0;
  for (std::int16_t s : pcm) p = std::max(p, std::abs(static_cast<int>(s)));
  return p / 32767.0;
}

// Sign changes per second: twice the pitch of a pure tone.
double crossingsPerSecond(const std::vector<std::int16_t>& pcm) {
  int n = 0;
  for (std::size_t i = 1; i < pcm.size(); ++i) n += (pcm[i - 1] < 0) != (pcm[i] < 0);
  return n * static_cast<double>(kRate) / static_cast<double>(pcm.size());
}

TEST(Synth, FourSoundsSmoothModerateAndTellable) {
  struct Case {
    Sound sound;
    double minMs, maxMs;  // length
    double minHz, maxHz;  // main pitch
  };
  const Case cases[] = {
      {Sound::Click, 10, 20, 1800, 2600},
      {Sound::Beep, 100, 150, 800, 960},
      {Sound::Tone, 400, 500, 1200, 1450},
      {Sound::Chime, 1200, 2000, 1000, 3000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.sound));
    const std::vector<std::int16_t> pcm = synthesise(c.sound, kRate);
    const double ms = 1000.0 * static_cast<double>(pcm.size()) / kRate;
    EXPECT_GE(ms, c.minMs);
    EXPECT_LE(ms, c.maxMs);
    const double hz = crossingsPerSecond(pcm) / 2;
    EXPECT_GE(hz, c.minHz);
    EXPECT_LE(hz, c.maxHz);
    // Heard, never harsh: well below full scale.
    EXPECT_GE(peak(pcm), 0.15);
    EXPECT_LE(peak(pcm), 0.45);
    // No hard edge at either end: it starts and dies away within a step or two of silence.
    EXPECT_LE(std::abs(pcm.front()), 400);
    EXPECT_LE(std::abs(pcm.back()), 400);
  }
}

}  // namespace
}  // namespace zirbel::sound
