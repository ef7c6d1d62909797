// SPDX-FileCopyrightText: 2026 The Zirbel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The clock the mixer tests hear their stream by.

#include <cstdint>

#include "sound/Mixer.h"

namespace zirbel::sound::testclock {

inline constexpr int kRate = 48000;
inline constexpr std::int64_t kMs = 1'000'000;  // ns

// A mixer whose stream was first heard at 1 s on the steady clock.
inline Mixer heardFrom1s() {
  Mixer m(kRate);
  for (int i = 1; i <= 20; ++i) m.observe(1000 * kMs + i * 5 * kMs, i * 5000);
  return m;
}

}  // namespace zirbel::sound::testclock
