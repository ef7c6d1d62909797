// SPDX-FileCopyrightText: 2026 The Zirbel developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// Message boxes: OK button only, application modal over the active window.

#include <QMessageBox>
#include <QString>
#include <functional>

namespace zirbel::forms {

// What a message box shows beside its text, by the design's style numbers.
enum class MsgBoxStyle : int {
  Plain = 0,
  Critical = 16,
  Question = 32,
  Exclamation = 48,
  Information = 64,
};

// The button that closed a box: there is only OK.
enum class MsgBoxResult : int { Ok = 1 };

// The title defaults to the program's (setMsgBoxTitle). Returns Ok once the
// user has closed the box. After EndProgram() it shows nothing.
MsgBoxResult MsgBox(const QString& text, MsgBoxStyle style = MsgBoxStyle::Plain,
                    const QString& title = QString());

// The title of a box given none: the program's name, set once at start.
void setMsgBoxTitle(const QString& title);

// A box as MsgBox is about to show it.
struct ShownMessage {
  QString text;
  QString title;
  MsgBoxStyle style = MsgBoxStyle::Plain;
  QMessageBox::Icon icon = QMessageBox::NoIcon;
  QString owner;  // object name of the window it is shown over, empty if none
};

// Sees every box before it is shown (tests record them there). Returning true
// answers the box with OK without showing it.
using MsgBoxWatcher = std::function<bool(const ShownMessage&)>;
// Returns the watcher installed before; an empty one watches nothing.
MsgBoxWatcher setMsgBoxWatcher(MsgBoxWatcher watcher);

}  // namespace zirbel::forms
