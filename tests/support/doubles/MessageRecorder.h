// SPDX-FileCopyrightText: 2026 The Zirbel developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// Records the program's message boxes for a test.

#include <vector>

#include "forms/MsgBox.h"

namespace zirbel::testsupport {

// While a recorder lives, every MsgBox call is recorded (the newest recorder
// wins). AnswerOk returns at once without showing anything; ShowForReal shows
// the box (objectName "MsgBox"), which a test answers from a modal callback.
class MessageRecorder {
 public:
  enum class Mode { AnswerOk, ShowForReal };
  explicit MessageRecorder(Mode mode = Mode::AnswerOk);
  ~MessageRecorder();
  MessageRecorder(const MessageRecorder&) = delete;
  MessageRecorder& operator=(const MessageRecorder&) = delete;

  const std::vector<forms::ShownMessage>& messages() const { return messages_; }

 private:
  std::vector<forms::ShownMessage> messages_;
  forms::MsgBoxWatcher previous_;
};

}  // namespace zirbel::testsupport
