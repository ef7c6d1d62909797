// SPDX-FileCopyrightText: 2026 The Zirbel developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// What the GUI test main needs of GuiTest.cpp beyond GuiTest.h; tests do not use it.

#include <QString>
#include <vector>

namespace zirbel::testsupport {

// Fails a test whose modal window stays up with no callback armed to drive it,
// and closes the modals; runs for the whole program.
void startModalWatchdog();
// Drops the callbacks armed and never run; returns the names they waited for.
std::vector<QString> dropModalCallbacks();

}  // namespace zirbel::testsupport
