// SPDX-FileCopyrightText: 2026 The Zirbel developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// Helpers for GUI tests; link zirbel_testsupport, which also brings main().
//
// The main: sets QT_QPA_PLATFORM=offscreen when unset (before the application
// exists), points XDG_RUNTIME_DIR at a private 0700 directory, runs on
// zirbel::forms::Application, installs the font substitutes and pins the locale
// to es_ES. After every test it fails the test if a top-level widget is still
// visible or an armed modal callback never ran, then unloads every window,
// lets the program run again after EndProgram() and restores the end action,
// which by default fails the test (an unexpected EndProgram must not quietly
// end the test program).
//
// A modal show blocks the test body, so drive it from a callback armed before
// the blocking call, and arm the next one before the click that opens the next:
//
//   whenModal("Broma", [](QWidget* w) { click(w, "Command1"); });
//   whenModal("Ajuda", [](QWidget* w) { click(w, "Command1"); });
//   form<Ajuda>().ShowModal();

#include <QString>
#include <QWidget>
#include <chrono>
#include <functional>

class QAbstractButton;

namespace zirbel::testsupport {

inline constexpr std::chrono::milliseconds kModalTimeout{5000};

// Runs `action` once the window that is shown modally on top (any, or the one
// whose objectName is `name`) is visible and active. Polls every 10 ms. If none
// comes within `timeout`, the test fails and from then on until its end every
// modal window is closed as it comes up, so the test goes on instead of hanging.
void whenModal(std::function<void(QWidget*)> action, std::chrono::milliseconds timeout = kModalTimeout);
void whenModal(const QString& name, std::function<void(QWidget*)> action,
               std::chrono::milliseconds timeout = kModalTimeout);
// The same happens to a modal window that stays up with no callback armed at all,
// after 2 x kModalTimeout unless set otherwise here. Returns the previous value.
std::chrono::milliseconds setUnarmedModalTimeout(std::chrono::milliseconds timeout);
// Armed callbacks that have not run yet.
int pendingModalCallbacks();

// Processes events until `condition` holds; false after `timeout`.
bool waitUntil(const std::function<bool()>& condition, std::chrono::milliseconds timeout = kModalTimeout);

// The named child of `window` (fails the test and returns nullptr if missing).
QWidget* child(const QWidget* window, const QString& name);
// A left click in the middle of the named button, sent through the window system,
// so modality and disabled state apply as for a user. False if it is missing.
bool click(const QWidget* window, const QString& name);
// Clicks OK in a message box.
void answerOk(QWidget* messageBox);

// Catches EndProgram() for one test: counts the ends instead of leaving the process.
class EndProgramCatcher {
 public:
  EndProgramCatcher();
  ~EndProgramCatcher();
  EndProgramCatcher(const EndProgramCatcher&) = delete;
  EndProgramCatcher& operator=(const EndProgramCatcher&) = delete;
  int count() const { return count_; }

 private:
  int count_ = 0;
  std::function<void()> previous_;
};

}  // namespace zirbel::testsupport
