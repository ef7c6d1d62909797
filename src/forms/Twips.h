// SPDX-FileCopyrightText: 2026 The Zirbel developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// Places and sizes in twips (1/1440 inch) turned into device-independent pixels.
// The screen's logical DPI is used (15 twips per pixel at 96 DPI), so fonts given
// in points and places given in twips scale together under Qt's HiDPI scaling.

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

// A control's place and size in its parent, in twips: its design rectangle, shown
// scaled in a window that opted in to scaleDesignToFit() (DesignScale.h).
void place(QWidget* control, int left, int top, int width, int height);
// A window's client area (the frame is outside it), in twips: its design client area.
void setClientSize(QWidget* window, int width, int height);
void setClientGeometry(QWidget* window, int left, int top, int width, int height);

}  // namespace zirbel::forms
