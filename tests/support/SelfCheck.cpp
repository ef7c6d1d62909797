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

TEST(SelfCheck, LeavesAWindowShown) { form<Ventana>().Show(); }

TEST(SelfCheck, ArmsACallbackThatNeverRuns) {
  zirbel::testsupport::whenModal("Nadie", [](QWidget*) {});
}

TEST(SelfCheck, TimesOutAndClosesTheModalInsteadOfHanging) {
  zirbel::testsupport::whenModal("Otra", [](QWidget*) {}, std::chrono::milliseconds(100));
  form<Ventana>().ShowModal();
  EXPECT_EQ(form<Ventana>().state(), FormState::NotLoaded);
}

TEST(SelfCheck, EndsTheProgramWithoutACatcher) { zirbel::forms::EndProgram(); }

TEST(SelfCheck, StartsCleanAfterTheOthers) {
  EXPECT_EQ(form<Ventana>().state(), FormState::NotLoaded);
  EXPECT_FALSE(zirbel::forms::programEnded());
  EXPECT_EQ(zirbel::testsupport::pendingModalCallbacks(), 0);
}

}  // namespace
