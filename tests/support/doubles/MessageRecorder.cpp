// SPDX-FileCopyrightText: 2026 The Zirbel developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "MessageRecorder.h"

#include <utility>

namespace zirbel::testsupport {

MessageRecorder::MessageRecorder(Mode mode) {
  // The watcher that was in force is kept for the destructor to put back, so recorders may nest if
  // they end in reverse order.
  previous_ = forms::setMsgBoxWatcher([this, mode](const forms::ShownMessage& shown) {
    messages_.push_back(shown);
    return mode == Mode::AnswerOk;
  });
}

MessageRecorder::~MessageRecorder() {
  forms::setMsgBoxWatcher(std::move(previous_));
}

}  // namespace zirbel::testsupport
