// SPDX-FileCopyrightText: 2026 The Zirbel developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Zirbel's own start, as main() runs it, reporting its first shown frame.
#include "FirstPaint.h"
#include "app/FontWarmUp.h"
#include "app/Start.h"
#include "forms/Application.h"

int main(int argc, char** argv) {
  zirbel::app::FontWarmUp fonts;
  zirbel::forms::Application app(argc, argv);
  zirbel::bench::reportFirstPaint();
  fonts.wait();
  const zirbel::app::FontListing listing;
  zirbel::app::startProgram();
  return app.exec();
}
