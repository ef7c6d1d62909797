// SPDX-FileCopyrightText: 2026 The Zirbel developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "forms/Handlers.h"

#include "forms/MsgBox.h"
#include "forms/Timer.h"

namespace zirbel::forms {

namespace {

FailureText& installedText() {
  static FailureText text;
  return text;
}

std::uint64_t lastRun = 0;
std::uint64_t runningNow = 0;

}  // namespace

FailureText setFailureText(FailureText text) {
  FailureText previous = std::move(installedText());
  installedText() = std::move(text);
  return previous;
}

QString failureText(std::exception_ptr failure) noexcept {
  QString text;
  // The words for a known error may fail to be made (memory is out): then the generic ones.
  catchFailure([&] {
    if (installedText()) text = installedText()(failure);
  });
  // Static data: takes no memory.
  return text.isEmpty() ? QStringLiteral("Error inesperado: la operación no se ha completado.") : text;
}

std::uint64_t currentRun() noexcept {
  return runningNow;
}

void reportFailure(std::exception_ptr failure) noexcept {
  // A failure while telling of one is dropped: there is nothing left to tell it with.
  catchFailure([&] { MsgBox(failureText(failure), MsgBoxStyle::Exclamation); });
}

namespace detail {

std::exception_ptr runCatching(void (*call)(void*), void* handler) noexcept {
  const std::uint64_t outer = runningNow;
  runningNow = ++lastRun;
  std::exception_ptr failure;
  try {
    call(handler);
  } catch (...) {
    failure = std::current_exception();
  }
  runningNow = outer;
  return failure;
}

void timerFailed(const QPointer<Timer>& timer, std::exception_ptr failure) noexcept {
  if (timer) timer->setEnabled(false);
  reportFailure(failure);
}

}  // namespace detail

}  // namespace zirbel::forms
