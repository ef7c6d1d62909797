// SPDX-FileCopyrightText: 2026 The Zirbel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

#include "sound/Resample.h"

namespace zirbel::sound {
namespace {

std::vector<std::int16_t> sine(double hz, int rate, double seconds, double level) {
  std::vector<std::int16_t> v(static_cast<std::size_t>(seconds * rate));
  for (std::size_t i = 0; i < v.size(); ++i)
    v[i] = static_cast<std::int16_t>(
        std::lround(level * 32767 * std::sin(2 * std::numbers::pi * hz * static_cast<double>(i) / rate)));
  return v;
}

// The level of one frequency (Goertzel), over the middle half so the ends do not count.
double levelAt(const std::vector<std::int16_t>& pcm, int rate, double hz) {
  const std::size_t from = pcm.size() / 4, to = 3 * pcm.size() / 4;
  const double w = 2 * std::numbers::pi * hz / rate;
  double re = 0, im = 0;
  for (std::size_t i = from; i < to; ++i) {
    re += pcm[i] * std::cos(w * static_cast<double>(i));
    im += pcm[i] * std::sin(w * static_cast<double>(i));
  }
  return 2 * std::hypot(re, im) / static_cast<double>(to - from) / 32767;
}

TEST(Resample, KeepsPitchLevelAndLengthAndLeavesNoImages) {
  struct Case {
    int from, to;
    double hz;
  };
  const Case cases[] = {
      {22050, 48000, 1000}, {22050, 48000, 5000}, {22050, 44100, 3000},
      {22050, 96000, 8000}, {48000, 22050, 2000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.from) + " to " + std::to_string(c.to) + " at " + std::to_string(c.hz));
    const std::vector<std::int16_t> out = resample(sine(c.hz, c.from, 1.0, 0.5), c.from, c.to);
    EXPECT_NEAR(static_cast<double>(out.size()), c.to, 1);
    EXPECT_NEAR(levelAt(out, c.to, c.hz), 0.5, 0.01);
    // The image a plain interpolation leaves mirrored about the old rate.
    if (c.to > c.from) {
      EXPECT_LT(levelAt(out, c.to, c.from - c.hz), 0.001);
    }
  }
}

TEST(Resample, NothingToDoOrNothingGivenChangesNothing) {
  const std::vector<std::int16_t> v = {1, -2, 3};
  EXPECT_EQ(resample(v, 48000, 48000), v);
  EXPECT_TRUE(resample({}, 22050, 48000).empty());
}

TEST(Resample, FullScaleNeverWraps) {
  // A square wave at full scale overshoots when band-limited: clamped, not wrapped.
  std::vector<std::int16_t> square(22050);
  for (std::size_t i = 0; i < square.size(); ++i) square[i] = (i / 50) % 2 ? 32767 : -32767;
  const std::vector<std::int16_t> out = resample(square, 22050, 48000);
  for (std::size_t i = 1; i < out.size(); ++i) ASSERT_LT(std::abs(out[i] - out[i - 1]), 50000) << i;
}

}  // namespace
}  // namespace zirbel::sound
