// SPDX-FileCopyrightText: 2026 The Zirbel developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// What the tests of the windows share: the GUI test helpers and the names they
// all use, declared once in zirbel::ui.

#include "GuiTest.h"
#include "Printers.h"
#include "TestFiles.h"
#include "forms/Form.h"

namespace zirbel::ui {

using forms::form;
using forms::FormState;
using testsupport::click;
using testsupport::readFile;
using testsupport::waitUntil;
using testsupport::whenModal;
using testsupport::writeFile;

}  // namespace zirbel::ui
