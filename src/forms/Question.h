// SPDX-FileCopyrightText: 2026 The Zirbel developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// A question with "Sí" and "No", application modal over the active window.

#include <QString>

namespace zirbel::forms {

// True only for "Sí". "No" has the focus, and Escape and the close box answer
// it, so that a hurried Return never does what was asked. The box's objectName
// is "Pregunta"; its buttons "Si" and "No". After EndProgram() it shows
// nothing and answers "No".
bool AskYesNo(const QString& text, const QString& title);

}  // namespace zirbel::forms
