// SPDX-FileCopyrightText: 2026 The Zirbel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "sound/Resample.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <numeric>

namespace zirbel::sound {

namespace {

constexpr int kHalfTaps = 16;     // input samples on each side of an output sample, before widening
constexpr int kMaxPhases = 1024;  // finer than any ear tells apart for speech

double blackman(double x) {  // x in [-1, 1]
  return 0.42 + 0.5 * std::cos(std::numbers::pi * x) + 0.08 * std::cos(2 * std::numbers::pi * x);
}

}  // namespace

std::vector<std::int16_t> resample(const std::vector<std::int16_t>& in, int fromRate, int toRate) {
  if (fromRate == toRate || in.empty() || fromRate <= 0 || toRate <= 0) return in;
  const int g = std::gcd(fromRate, toRate);
  const std::int64_t up = toRate / g, down = fromRate / g;
  const auto outCount = static_cast<std::size_t>(static_cast<std::int64_t>(in.size()) * up / down);

  // Cut below the lower of the two Nyquist frequencies; downsampling widens the kernel.
  const double scale = std::min(1.0, static_cast<double>(toRate) / fromRate);
  const double cutoff = 0.5 * scale * 0.95;
  const int half = static_cast<int>(std::ceil(kHalfTaps / scale));
  const int phases = static_cast<int>(std::min<std::int64_t>(up, kMaxPhases));

  // taps[p][j]: the weight of input sample (base - half + 1 + j) for an output
  // lying p / phases of an input sample past base.
  const int width = 2 * half;
  std::vector<double> taps(static_cast<std::size_t>(phases * width));
  for (int p = 0; p < phases; ++p) {
    const double frac = static_cast<double>(p) / phases;
    double sum = 0;
    for (int j = 0; j < width; ++j) {
      const double x = (j - half + 1) - frac;  // distance in input samples
      const double w = std::abs(x) >= half ? 0.0 : blackman(x / half);
      const double s =
          x == 0 ? 2 * cutoff : std::sin(2 * std::numbers::pi * cutoff * x) / (std::numbers::pi * x);
      taps[static_cast<std::size_t>(p * width + j)] = w * s;
      sum += w * s;
    }
    // Unity gain at 0 Hz for every phase: no ripple from phase to phase.
    for (int j = 0; j < width; ++j) taps[static_cast<std::size_t>(p * width + j)] /= sum;
  }

  const auto size = static_cast<std::int64_t>(in.size());
  std::vector<std::int16_t> out(outCount);
  for (std::size_t n = 0; n < outCount; ++n) {
    const std::int64_t num = static_cast<std::int64_t>(n) * down;  // position in input samples, times `up`
    const std::int64_t base = num / up;
    const auto p = static_cast<int>((num % up) * phases / up);
    const double* t = &taps[static_cast<std::size_t>(p * width)];
    double acc = 0;
    for (int j = 0; j < width; ++j) {
      const std::int64_t i = base - half + 1 + j;
      if (i >= 0 && i < size) acc += t[j] * in[static_cast<std::size_t>(i)];
    }
    out[n] = static_cast<std::int16_t>(std::lround(std::clamp(acc, -32767.0, 32767.0)));
  }
  return out;
}

}  // namespace zirbel::sound
