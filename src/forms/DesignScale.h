// SPDX-FileCopyrightText: 2026 The Zirbel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A window's design in twips (Twips.h), drawn as designed or at the largest
// uniform scale of its design that fits its client area.
//
// place() gives each control its design rectangle and setClientGeometry() the
// window its design client area, and a window shows them at that size. A window
// that opts in,
//
//   forms::scaleDesignToFit(this);   // any time after setClientGeometry()
//
// instead draws every control placed with place(), and every font, scaled by
//   factor = min(client width / design width, client height / design height),
// the design centred horizontally in the spare width and kept at the top. It is
// recomputed whenever the window's size or screen changes; controls placed or fonts
// set later are scaled as well (a font of a new size is taken as its design size).
// The window's own background fills what the design leaves free.

#include <QRect>
#include <optional>

class QWidget;

namespace zirbel::forms {

// A control's place and size in its parent, in twips: its design rectangle.
void place(QWidget* control, int left, int top, int width, int height);
// A window's client area (the frame is outside it), in twips: its design client area.
void setClientSize(QWidget* window, int width, int height);
void setClientGeometry(QWidget* window, int left, int top, int width, int height);

void scaleDesignToFit(QWidget* window);

// The factor `widget`'s window now draws its design at: 1 unless it scales its design.
// For what a control draws at the style's fixed size, such as a check box's indicator.
double designScale(const QWidget* widget);

// The design rectangle that place() last gave `control`, in twips in its parent.
std::optional<QRect> designRect(const QWidget* control);

}  // namespace zirbel::forms
