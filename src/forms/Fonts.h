// SPDX-FileCopyrightText: 2026 The Zirbel developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// Fonts by the names the windows were designed with.

#include <QFont>
#include <QString>

class QWidget;

namespace zirbel::forms {

// "Arial" and "MS Sans Serif" resolve to Liberation Sans (fontconfig would pick the
// wider DejaVu Sans for the latter). Safe to call more than once.
void installFontSubstitutes();

// Latin texts are set letter by letter, each letter at its own advance, as the
// windows' design had them set: Liberation Sans has Arial's advances, so a text
// takes the width its box was designed for. Kerning and ligatures would take
// HarfBuzz's shaping, half a megabyte of code that a start then reads. Texts in
// other scripts are shaped as always. Sets the application's font.
void setLatinTextUnshaped();

// `points` may be fractional (8.25). "Arial Black" is Arial at QFont::Black
// weight, since Linux has no such font file.
QFont font(const QString& name, double points, bool bold = false, bool italic = false,
           bool underline = false);
// MS Sans Serif 8.25: the font of every control that names no other.
QFont defaultFont();

void setBold(QWidget* widget, bool bold);
bool isBold(const QWidget* widget);

}  // namespace zirbel::forms
