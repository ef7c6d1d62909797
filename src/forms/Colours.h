// SPDX-FileCopyrightText: 2026 The Zirbel developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// Colour numbers: 24 bits with red in the low byte and blue in the high byte
// (255 red, 16711680 blue, 33023 orange); 0x800000nn is system colour nn,
// taken from the application's palette.

#include <QColor>
#include <cstdint>

class QPalette;
class QWidget;

namespace zirbel::forms {

QColor colour(std::uint32_t value);
QColor colour(std::uint32_t value, const QPalette& palette);
// True for 0x800000nn.
constexpr bool isSystemColour(std::uint32_t value) {
  return (value & 0xFF000000u) == 0x80000000u;
}

// The system colours the windows name.
inline constexpr std::uint32_t kSystemWindowText = 0x80000008;
inline constexpr std::uint32_t kSystemActiveBorder = 0x8000000A;
inline constexpr std::uint32_t kSystemInactiveBorder = 0x8000000B;

// Back colour: the widget paints its background in it (text boxes and lists their
// field, buttons their face). Fore colour: its text.
void setBackColour(QWidget* widget, std::uint32_t value);
void setForeColour(QWidget* widget, std::uint32_t value);

}  // namespace zirbel::forms
