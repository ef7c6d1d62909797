// SPDX-FileCopyrightText: 2026 The Zirbel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// One key for a whole window: pressed while the window is active, whatever
// control has the focus, it runs the action and reaches no control (a focused
// button is not clicked, a text box gets no character). Held down, it acts once.

#include <QObject>
#include <functional>

class QWidget;

namespace zirbel::forms {

class WindowKey : public QObject {
 public:
  // Plain `key`, without Shift, Ctrl or Alt. Lives as long as `window`.
  WindowKey(QWidget* window, int key, std::function<void()> action);
  ~WindowKey() override;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QWidget* window_;
  int key_;
  std::function<void()> action_;
};

}  // namespace zirbel::forms
