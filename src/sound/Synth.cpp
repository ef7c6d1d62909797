// SPDX-FileCopyrightText: 2026 The Zirbel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "sound/Synth.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace zirbel::sound {

namespace {

constexpr double kTwoPi = 2 * std::numbers::pi;

// Raised-cosine ramp from 0 to 1 over `length` seconds.
double ramp(double t, double length) {
  return t >= length ? 1.0 : 0.5 - 0.5 * std::cos(std::numbers::pi * t / length);
}

// A sine under an attack, a hold and a release, every edge a raised cosine.
void addNote(std::vector<double>& out, int rate, double start, double freq, double length, double attack,
             double release, double level, double decay = 0) {
  const auto first = static_cast<std::size_t>(start * rate);
  const auto count = static_cast<std::size_t>(length * rate);
  if (out.size() < first + count) out.resize(first + count, 0.0);
  for (std::size_t i = 0; i < count; ++i) {
    const double t = static_cast<double>(i) / rate;
    double env = ramp(t, attack) * ramp(length - t, release);
    if (decay > 0) env *= std::exp(-t / decay);
    out[first + i] += level * env * std::sin(kTwoPi * freq * t);
  }
}

std::vector<std::int16_t> toPcm(const std::vector<double>& x) {
  std::vector<std::int16_t> pcm(x.size());
  for (std::size_t i = 0; i < x.size(); ++i) {
    pcm[i] = static_cast<std::int16_t>(std::lround(std::clamp(x[i], -1.0, 1.0) * 32767));
  }
  return pcm;
}

}  // namespace

std::vector<std::int16_t> synthesise(workout::Sound sound, int rate) {
  std::vector<double> x;
  switch (sound) {
    case workout::Sound::Click:
      addNote(x, rate, 0, 2200, 0.015, 0.0005, 0.004, 0.4, 0.004);
      break;
    case workout::Sound::Beep:
      addNote(x, rate, 0, 880, 0.120, 0.005, 0.025, 0.3);
      break;
    case workout::Sound::Tone:
      addNote(x, rate, 0, 1320, 0.450, 0.010, 0.080, 0.3);
      break;
    case workout::Sound::Chime: {
      // C6 E6 G6 C7, each with a faint inharmonic partial, as a small bell.
      const double notes[] = {1046.5, 1318.5, 1568.0, 2093.0};
      for (int n = 0; n < 4; ++n) {
        const double start = 0.15 * n;
        const double length = 1.6 - start;
        addNote(x, rate, start, notes[n], length, 0.003, 0.2, 0.16, 0.35);
        addNote(x, rate, start, notes[n] * 2.76, length, 0.003, 0.2, 0.03, 0.12);
      }
      break;
    }
  }
  return toPcm(x);
}

}  // namespace zirbel::sound
