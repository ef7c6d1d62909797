// SPDX-FileCopyrightText: 2026 The Zirbel developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// The program's start, shared by main() and the start-up benchmark's probe.

#include <QLocale>

#include "profiles/Numbers.h"

namespace zirbel::app {

// The locale's decimal and digit-group separators; the Spanish interface's own
// ("," and ".") where no locale is set (C/POSIX).
profiles::Separators separatorsFor(const QLocale& locale);

// Runs on a live forms::Application: saves the rides a crash left as journals,
// moves into the rider's profile folder when the working directory holds no
// profile file of the rider's own (ProfileHome.h),
// installs the one Module1 and the user's separators, Qt's own texts in Spanish
// for the application's life, the window icon of every window, and shows the
// main window maximized. The event loop is the caller's.
void startProgram();

}  // namespace zirbel::app
