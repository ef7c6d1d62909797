// SPDX-FileCopyrightText: 2026 The Zirbel developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/Programa.h"

#include <cassert>

#include "forms/Handlers.h"
#include "forms/MsgBox.h"
#include "ui/Mensajes.h"
#include "ui/Version.h"

namespace zirbel::ui {

namespace {
// Holds what the windows share: a pointer to the caller's Module1 and a private copy of the
// separators. installProgramState() sets both and must run before module1(), which asserts on it.
profiles::Module1* installed = nullptr;
profiles::Separators installedSeps;
}  // namespace

profiles::Module1& module1() {
  assert(installed && "installProgramState() first");
  return *installed;
}

const profiles::Separators& separators() {
  return installedSeps;
}

void installProgramState(profiles::Module1& m, const profiles::Separators& seps) {
  // Installing again swaps the pointer but overwrites the separators in place.
  installed = &m;
  installedSeps = seps;
  forms::setFailureText(failureMessage);
  forms::setMsgBoxTitle(QLatin1String(kProgramName));
}

}  // namespace zirbel::ui
