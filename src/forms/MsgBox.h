// SPDX-FileCopyrightText: 2026 The Zirbel developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// Message boxes: OK button only, application modal over the active window.

#include <QMessageBox>
#include <QString>
#include <vector>

namespace zirbel::forms {

inline constexpr int kMsgBoxOk = 1;  // what MsgBox returns
inline constexpr int kMsgBoxCritical = 16;
inline constexpr int kMsgBoxQuestion = 32;
inline constexpr int kMsgBoxExclamation = 48;
inline constexpr int kMsgBoxInformation = 64;

// `style` picks the icon (0 none, 48 exclamation, also 16, 32, 64); the title
// defaults to the program's (setMsgBoxTitle). Returns kMsgBoxOk once the user
// has closed the box. After EndProgram() it shows nothing.
int MsgBox(const QString& text, int style = 0, const QString& title = QString());

// The title of a box given none: the program's name, set once at start.
void setMsgBoxTitle(const QString& title);

struct ShownMessage {
  QString text;
  QString title;
  int style = 0;
  QMessageBox::Icon icon = QMessageBox::NoIcon;
  QString owner;  // object name of the window it was shown over, empty if none
};

// Test hook. While a recorder lives, every MsgBox call is recorded (the newest
// recorder wins). AnswerOk returns at once without showing anything; ShowForReal
// shows the box (objectName "MsgBox"), which a test answers from a modal callback.
class MessageRecorder {
 public:
  enum class Mode { AnswerOk, ShowForReal };
  explicit MessageRecorder(Mode mode = Mode::AnswerOk);
  ~MessageRecorder();
  MessageRecorder(const MessageRecorder&) = delete;
  MessageRecorder& operator=(const MessageRecorder&) = delete;

  const std::vector<ShownMessage>& messages() const { return messages_; }

 private:
  friend int MsgBox(const QString&, int, const QString&);
  Mode mode_;
  std::vector<ShownMessage> messages_;
  MessageRecorder* previous_;
};

}  // namespace zirbel::forms
