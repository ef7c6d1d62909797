// SPDX-FileCopyrightText: 2026 The Zirbel developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "forms/Twips.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <cmath>

namespace zirbel::forms {

// Converts between twips and pixels using the logical DPI of a screen. The overloads taking a
// widget look up the DPI for the given axis here and pass it to those taking a dpi, which do the
// arithmetic.
double logicalDpi(const QWidget* widget, Qt::Orientation axis) {
  const QScreen* screen = widget != nullptr ? widget->screen() : QGuiApplication::primaryScreen();
  if (screen == nullptr) return 96.0;
  return axis == Qt::Horizontal ? screen->logicalDotsPerInchX() : screen->logicalDotsPerInchY();
}

int twipsToPixels(int twips, double dpi) {
  return static_cast<int>(std::lround(twips * dpi / kTwipsPerInch));
}

int pixelsToTwips(int pixels, double dpi) {
  // Rounding loses the remainder: at 96 DPI 100 twips become 7 pixels, and those give 105 twips
  // back.
  return static_cast<int>(std::lround(pixels * kTwipsPerInch / dpi));
}

int twipsToPixels(int twips, const QWidget* widget, Qt::Orientation axis) {
  return twipsToPixels(twips, logicalDpi(widget, axis));
}

int pixelsToTwips(int pixels, const QWidget* widget, Qt::Orientation axis) {
  return pixelsToTwips(pixels, logicalDpi(widget, axis));
}

}  // namespace zirbel::forms
