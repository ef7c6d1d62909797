// SPDX-FileCopyrightText: 2026 The Zirbel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Mono 16-bit PCM from one sample rate to another, band-limited (windowed
// sinc), so that speech made at the engine's rate joins the stream's clicks
// without the images a straight interpolation leaves above the voice.

#include <cstdint>
#include <vector>

namespace zirbel::sound {

std::vector<std::int16_t> resample(const std::vector<std::int16_t>& in, int fromRate, int toRate);

}  // namespace zirbel::sound
