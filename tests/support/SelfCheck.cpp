// SPDX-FileCopyrightText: 2026 The Zirbel developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Tests that must fail: the test main has to catch what they leave behind.
// Run by ctest as one test that expects exactly these failures (see CMakeLists.txt).
#include <gtest/gtest.h>

#include "GuiTest.h"
#include "forms/Form.h"

namespace {

using zirbel::forms::form;
using zirbel::forms::FormState;

class Ventana : public zirbel::forms::Form {
 public:
  Ventana() { setObjectName("Ventana"); }
};

TEST(SelfCheck, LeavesAWindowShown) {
  form<Ventana>().Show();
}

TEST(SelfCheck, ArmsACallbackThatNeverRuns) {
  zirbel::testsupport::whenModal("Nadie", [](QWidget*) {});
}

TEST(SelfCheck, TimesOutAndClosesTheModalInsteadOfHanging) {
  zirbel::testsupport::whenModal(
      "Otra", [](QWidget*) {}, std::chrono::milliseconds(100));
  form<Ventana>().ShowModal();
  EXPECT_EQ(form<Ventana>().state(), FormState::NotLoaded);
}

class Segunda : public zirbel::forms::Form {
 public:
  Segunda() { setObjectName("Segunda"); }
};

// Blocked in a modal show over another one: both are closed.
TEST(SelfCheck, TimesOutInANestedModalAndClosesEveryModal) {
  zirbel::testsupport::whenModal("Ventana", [](QWidget*) {
    zirbel::testsupport::whenModal(
        "Tercera", [](QWidget*) {}, std::chrono::milliseconds(100));
    form<Segunda>().ShowModal();
  });
  form<Ventana>().ShowModal();
  EXPECT_EQ(form<Ventana>().state(), FormState::NotLoaded);
  EXPECT_EQ(form<Segunda>().state(), FormState::NotLoaded);
}

TEST(SelfCheck, ShowsAModalWithNoCallbackArmed) {
  const auto before = zirbel::testsupport::setUnarmedModalTimeout(std::chrono::milliseconds(200));
  form<Ventana>().ShowModal();
  zirbel::testsupport::setUnarmedModalTimeout(before);
}

TEST(SelfCheck, EndsTheProgramWithoutACatcher) {
  zirbel::forms::EndProgram();
}

TEST(SelfCheck, StartsCleanAfterTheOthers) {
  EXPECT_EQ(form<Ventana>().state(), FormState::NotLoaded);
  EXPECT_FALSE(zirbel::forms::programEnded());
  EXPECT_EQ(zirbel::testsupport::pendingModalCallbacks(), 0);
}

}  // namespace
