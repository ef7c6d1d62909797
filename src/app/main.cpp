// SPDX-FileCopyrightText: 2026 The Zirbel developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Zirbel: the main window comes up maximized, and from then on the program only
// reacts to events. It takes no command line of its own (Qt's options aside).
#include "app/FontWarmUp.h"
#include "app/Start.h"
#include "forms/Application.h"

int main(int argc, char** argv) {
  zirbel::app::FontWarmUp fonts;
  zirbel::forms::Application app(argc, argv);
  fonts.wait();
  const zirbel::app::FontListing listing;
  zirbel::app::startProgram();
  return app.exec();
}
