// SPDX-FileCopyrightText: 2026 The Zirbel developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include <gtest/gtest.h>

#include "app/Start.h"

namespace zirbel::app {
namespace {

TEST(SeparatorsFor, FollowTheLocaleAndFallBackToSpanishWithoutOne) {
  struct Case {
    const char* locale;
    const char* decimal;
    const char* group;
  };
  const Case cases[] = {
      {"C", ",", "."},  // no locale set
      {"POSIX", ",", "."}, {"es_ES", ",", "."}, {"en_US", ".", ","}, {"de_CH", ".", "\u2019"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.locale);
    const Separators s = separatorsFor(QLocale(QString::fromLatin1(c.locale)));
    EXPECT_EQ(s.decimal, c.decimal);
    EXPECT_EQ(s.group, c.group);
  }
}

}  // namespace
}  // namespace zirbel::app
