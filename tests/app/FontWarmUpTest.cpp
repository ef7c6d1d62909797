// SPDX-FileCopyrightText: 2026 The Zirbel developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include <gtest/gtest.h>

#include <QFontDatabase>
#include <QStringList>

#include "app/FontWarmUp.h"

namespace zirbel::app {
namespace {

// Each way the program's start may end the warm-up: none may leave the thread
// running, and Qt then finds the fonts.
TEST(FontWarmUp, EndsHoweverTheStartGoes) {
  { FontWarmUp untouched; }
  {
    FontWarmUp waited;
    waited.wait();
    waited.wait();
    EXPECT_TRUE(QFontDatabase::families().contains(QStringLiteral("Liberation Sans")));
  }
}

}  // namespace
}  // namespace zirbel::app
