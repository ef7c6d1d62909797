// SPDX-FileCopyrightText: 2026 The Zirbel developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// Places and sizes in twips (1/1440 inch) turned into device-independent pixels.
// The screen's logical DPI is used (15 twips per pixel at 96 DPI), so fonts given
// in points and places given in twips scale together under Qt's HiDPI scaling.
// A window's controls are placed in twips by place() (DesignScale.h).

#include <Qt>

class QWidget;

namespace zirbel::forms {

inline constexpr int kTwipsPerInch = 1440;

// Logical DPI of the screen showing `widget` (the primary screen for nullptr); 96 without a screen.
double logicalDpi(const QWidget* widget = nullptr, Qt::Orientation axis = Qt::Horizontal);

// Rounded to the nearest whole unit.
int twipsToPixels(int twips, double dpi);
int pixelsToTwips(int pixels, double dpi);
int twipsToPixels(int twips, const QWidget* widget = nullptr, Qt::Orientation axis = Qt::Horizontal);
int pixelsToTwips(int pixels, const QWidget* widget = nullptr, Qt::Orientation axis = Qt::Horizontal);

}  // namespace zirbel::forms
