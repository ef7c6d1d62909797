// SPDX-FileCopyrightText: 2026 The Zirbel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A window drawn at the largest uniform scale of its design that fits its client area.
//
// Windows are designed in twips: place() gives each control its design rectangle and
// setClientGeometry() the window its design client area, and a window shows them at
// that size. A window that opts in,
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

void scaleDesignToFit(QWidget* window);

// The factor `widget`'s window now draws its design at: 1 unless it scales its design.
// For what a control draws at the style's fixed size, such as a check box's indicator.
double designScale(const QWidget* widget);

// The design rectangle that place() last gave `control`, in twips in its parent.
std::optional<QRect> designRect(const QWidget* control);

// Used by place() and setClientSize(): records the design and shows it at the current scale.
void placeInDesign(QWidget* control, const QRect& twips);
void setDesignClientSize(QWidget* window, int width, int height);

}  // namespace zirbel::forms
