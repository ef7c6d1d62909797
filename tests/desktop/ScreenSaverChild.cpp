// SPDX-FileCopyrightText: 2026 The Zirbel developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Holds the screen and lets it go, as the workout window does, on whatever
// session bus its environment gives it; ScreenSaverTest looks at what it leaves.
#include <QCoreApplication>

#include "desktop/ScreenSaver.h"

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  zirbel::desktop::ScreenSaverInhibitor inhibitor(QStringLiteral("Entrenamiento"));
  inhibitor.setInhibited(true);
  QCoreApplication::processEvents();
  inhibitor.setInhibited(false);
  return 0;
}
