// SPDX-FileCopyrightText: 2026 The Zirbel developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// The QApplication every program with Forms runs on.

#include <QApplication>

namespace zirbel::forms {

// Delivers every event inside a FormFrame of the window it belongs to, so that an
// unloaded window is destroyed only once none of its code is on the stack; after
// EndProgram() it drops input meant for windows. Also installs the font substitutes.
class Application : public QApplication {
  Q_OBJECT
 public:
  Application(int& argc, char** argv);
  bool notify(QObject* receiver, QEvent* event) override;
};

}  // namespace zirbel::forms
