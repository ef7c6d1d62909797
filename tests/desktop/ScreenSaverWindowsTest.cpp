// SPDX-FileCopyrightText: 2026 The Zirbel developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include <gtest/gtest.h>
#include <windows.h>

#include <QString>
#include <memory>

#include "desktop/ScreenSaver.h"

namespace zirbel::desktop {
namespace {

// The two flags that keep display and system awake. Results are masked with it because
// ES_CONTINUOUS is set as well.
constexpr EXECUTION_STATE kAwake = ES_DISPLAY_REQUIRED | ES_SYSTEM_REQUIRED;

// SetThreadExecutionState answers with the state it replaces: the only way to
// read what the inhibitors asked for. Put back at once.
EXECUTION_STATE currentState() {
  // Windows keeps this state for each thread, so this has to run on the thread where the
  // inhibitors were switched.
  const EXECUTION_STATE was = SetThreadExecutionState(ES_CONTINUOUS);
  SetThreadExecutionState(was);
  return was;
}

class ScreenSaverWindowsTest : public ::testing::Test {
 protected:
  // Drops whatever an earlier test left set on this thread.
  void SetUp() override { SetThreadExecutionState(ES_CONTINUOUS); }
};

// The screen stays awake while any inhibitor of the process is on, and only then.
TEST_F(ScreenSaverWindowsTest, AwakeWhileAnyInhibitorIsOn) {
  auto first = std::make_unique<ScreenSaverInhibitor>(QStringLiteral("Entrenamiento"));
  auto second = std::make_unique<ScreenSaverInhibitor>(QStringLiteral("Entrenamiento"));
  struct Step {
    const char* what;
    // A plain function pointer is enough, as the lambdas below capture nothing.
    void (*act)(ScreenSaverInhibitor&, ScreenSaverInhibitor&);
    bool awake;
  };
  // Each step starts from the state the last one left, so their order matters. The first inhibitor
  // is switched on twice but off once before the second goes off; a count that took the repeat for
  // another hold would stay awake there.
  const Step steps[] = {
      {"none on", [](ScreenSaverInhibitor&, ScreenSaverInhibitor&) {}, false},
      {"first on", [](ScreenSaverInhibitor& a, ScreenSaverInhibitor&) { a.setInhibited(true); }, true},
      {"first on again", [](ScreenSaverInhibitor& a, ScreenSaverInhibitor&) { a.setInhibited(true); }, true},
      {"second on", [](ScreenSaverInhibitor&, ScreenSaverInhibitor& b) { b.setInhibited(true); }, true},
      {"first off", [](ScreenSaverInhibitor& a, ScreenSaverInhibitor&) { a.setInhibited(false); }, true},
      {"second off", [](ScreenSaverInhibitor&, ScreenSaverInhibitor& b) { b.setInhibited(false); }, false},
      {"first off again", [](ScreenSaverInhibitor& a, ScreenSaverInhibitor&) { a.setInhibited(false); },
       false},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.what);
    s.act(*first, *second);
    EXPECT_EQ((currentState() & kAwake) == kAwake, s.awake);
    // Without this flag the request would only reset the idle timers once instead of lasting.
    EXPECT_TRUE(currentState() & ES_CONTINUOUS);
  }
  EXPECT_EQ(ScreenSaverInhibitor::activeCount(), 0);
}

TEST_F(ScreenSaverWindowsTest, DestroyingAnInhibitorReleasesTheScreen) {
  {
    ScreenSaverInhibitor inhibitor(QStringLiteral("Entrenamiento"));
    inhibitor.setInhibited(true);
    // Checked while the inhibitor lives; otherwise the check after the block could pass without
    // anything having been held.
    ASSERT_EQ(currentState() & kAwake, kAwake);
  }
  // Neither flag may remain, not just one of the two.
  EXPECT_EQ(currentState() & kAwake, 0u);
  EXPECT_EQ(ScreenSaverInhibitor::activeCount(), 0);
}

}  // namespace
}  // namespace zirbel::desktop
