// SPDX-FileCopyrightText: 2026 The Zirbel developers
// SPDX-License-Identifier: GPL-3.0-or-later

// A maximized window fills the screen also where nothing maximizes it for us:
// built into test_forms (offscreen, whose screen maximizes windows itself) and
// into test_forms_bare, run on Qt's "minimal" platform, which, like an X server
// without a window manager, leaves a maximized window at its restored size.
#include <gtest/gtest.h>

#include <QScreen>

#include "GuiTest.h"
#include "forms/DesignScale.h"
#include "forms/Form.h"
#include "forms/WindowFrame.h"

namespace zirbel::forms {
namespace {

using testsupport::waitUntil;

class Grande : public Form {
 public:
  Grande() {
    setObjectName("Grande");
    setClientGeometry(this, 60, 345, 10650, 7665);
    setMaximized(this);
  }
};

TEST(Maximized, FillsTheAvailableAreaAndRestoresTheStoredClientArea) {
  Grande* w = form<Grande>().operator->();
  const QRect stored = w->geometry();
  const QRect area = w->screen()->availableGeometry();
  ASSERT_NE(stored, area);

  form<Grande>().Show();
  EXPECT_TRUE(waitUntil([&] { return w->frameGeometry() == area; }))
      << "at " << w->width() << "x" << w->height();
  EXPECT_TRUE(w->isMaximized());

  w->showNormal();
  EXPECT_TRUE(waitUntil([&] { return w->geometry() == stored; }))
      << "at " << w->width() << "x" << w->height();
  EXPECT_FALSE(w->isMaximized());

  // Hidden, maximized and shown again.
  w->Hide();
  setMaximized(w);
  form<Grande>().Show();
  EXPECT_TRUE(waitUntil([&] { return w->frameGeometry() == area; }))
      << "at " << w->width() << "x" << w->height();
  form<Grande>().Unload();
}

}  // namespace
}  // namespace zirbel::forms
