// SPDX-FileCopyrightText: 2026 The Zirbel developers
// SPDX-License-Identifier: GPL-3.0-or-later

// A program of its own: main() starts the warm-up before any application
// exists, which the GUI test main, with its application up, cannot show.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFont>
#include <QFontDatabase>
#include <QFontInfo>
#include <QGuiApplication>
#include <QStringList>

#include "app/FontWarmUp.h"

namespace zirbel::app {
namespace {

// Each way the program's start may end the warm-up: none may leave the thread
// running or touch Qt before the application is up, and the application made
// after it finds the fonts.
TEST(FontWarmUp, EndsHoweverTheStartGoes) {
  ASSERT_EQ(QCoreApplication::instance(), nullptr);
  { FontWarmUp untouched; }
  {
    FontWarmUp noApplication;
    noApplication.wait();
    noApplication.wait();
  }

  FontWarmUp started;
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  int argc = 1;
  char name[] = "test_app_fonts";
  char* argv[] = {name, nullptr};
  const QGuiApplication app(argc, argv);
  started.wait();
  {
    // The first text, measured while the fonts are being listed, waits for the list.
    const FontListing listing;
    EXPECT_EQ(QFontInfo(QFont(QStringLiteral("Liberation Sans"))).family(),
              QStringLiteral("Liberation Sans"));
  }
  EXPECT_TRUE(QFontDatabase::families().contains(QStringLiteral("Liberation Sans")));
}

}  // namespace
}  // namespace zirbel::app
