// SPDX-FileCopyrightText: 2026 The Zirbel developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// Message boxes: OK button only, application modal over the active window.

#include <QMessageBox>
#include <QString>
#include <vector>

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

struct ShownMessage {
  QString text;
  QString title;
  MsgBoxStyle style = MsgBoxStyle::Plain;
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
  friend MsgBoxResult MsgBox(const QString&, MsgBoxStyle, const QString&);
  Mode mode_;
  std::vector<ShownMessage> messages_;
  MessageRecorder* previous_;
};

}  // namespace zirbel::forms
