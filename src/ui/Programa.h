// SPDX-FileCopyrightText: 2026 The Zirbel developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// The program-wide state as the windows reach it. The app installs its one
// Module1 and the user's separators at start; a test installs its own.

#include "profiles/Module1.h"
#include "profiles/Numbers.h"

namespace zirbel::ui {

profiles::Module1& module1();
const profiles::Separators& separators();

// Not owned: the caller keeps `m` alive while windows run. Also gives the
// windows the words for the failures they report (failureMessage) and the
// program's name as the title of their message boxes.
void installProgramState(profiles::Module1& m, const profiles::Separators& seps);

}  // namespace zirbel::ui
