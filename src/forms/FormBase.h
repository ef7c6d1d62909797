// SPDX-FileCopyrightText: 2026 The Zirbel developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// How long a window lives: an unloaded window is destroyed only once none of
// its code is on the stack, and nothing of the windows runs after the program
// has ended. The timers, the application and the message boxes need this
// much of a window; its operations are Form's (Form.h).

#include <QPointer>
#include <QWidget>
#include <vector>

namespace zirbel::forms {

class Form;

// The part of every Form that counts the code of the window now running.
class FormBase : public QWidget {
  Q_OBJECT
 public:
  FormBase();
  ~FormBase() override;

 private:
  friend class Form;
  friend class FormFrame;
  // Hidden and marked unloading: destroys the window now when none of its code
  // runs, otherwise once the last of that code has returned.
  void discard();

  int frames_ = 0;
  bool unloading_ = false;
  bool deleting_ = false;
};

// Marks that code of the window owning `object` (any QObject inside a Form) is
// running: the window is not destroyed before the last such mark ends.
// Application::notify and Timer set it; windows need not.
class FormFrame {
 public:
  explicit FormFrame(const QObject* object);
  ~FormFrame();
  FormFrame(const FormFrame&) = delete;
  FormFrame& operator=(const FormFrame&) = delete;

 private:
  friend class Form;
  static void reap();
  QPointer<FormBase> form_;
  bool destroyWhenLast_ = false;
};

// The window holding `object` (itself, a control, a timer, a child window), or nullptr.
FormBase* owningForm(const QObject* object);

// Every window alive, in creation order.
const std::vector<FormBase*>& liveForms();

// How many unloaded windows still wait for their code to return before destruction.
int unloadsPending();

// Whether EndProgram() (Form.h) has ended the program.
bool programEnded();

namespace detail {
void setProgramEnded(bool ended);
}

}  // namespace zirbel::forms
