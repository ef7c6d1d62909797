// SPDX-FileCopyrightText: 2026 The Zirbel developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// The colours the program paints with, as colour numbers: 24 bits with red in
// the low byte and blue in the high byte.

#include <cstdint>

namespace zirbel::profiles {

inline constexpr std::uint32_t kBlack = 0x000000;
inline constexpr std::uint32_t kRed = 0x0000FF;
inline constexpr std::uint32_t kOrange = 0x0080FF;  // red 255, green 128
inline constexpr std::uint32_t kYellow = 0x00FFFF;
inline constexpr std::uint32_t kBlue = 0xFF0000;
inline constexpr std::uint32_t kWhite = 0xFFFFFF;

}  // namespace zirbel::profiles
