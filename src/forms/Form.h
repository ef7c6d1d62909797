// SPDX-FileCopyrightText: 2026 The Zirbel developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// Windows and their operations: load, show modally, hide, unload, end the program.
//
// Every window type has one program-wide reference, form<T>(), created on first use.
// A window instance exists exactly while it is loaded: Load() constructs T (its
// constructor builds the controls; its members start fresh) and then runs
// Form_Load() once. Unload() hides the window and discards the instance; the next
// use of the reference makes a new one.
//
//   form<Broma>().Load();
//   form<Broma>().ShowModal();      // returns once Broma is hidden or unloaded
//   form<Broma>()->Text1->text();   // operator-> loads the window if needed
//
// Unloading is safe from anywhere, also from a handler of the window itself or
// while a handler of the window still waits lower down in a modal show: the
// instance is destroyed only once no code of that window is running any more.
// That tracking needs the program to run on zirbel::forms::Application.

#include <QWidget>
#include <cstdint>
#include <functional>
#include <vector>

#include "forms/FormBase.h"

class QEventLoop;

namespace zirbel::forms {

enum class FormState { NotLoaded, LoadedHidden, LoadedShown };

class FormSlot;

class Form : public FormBase {
  Q_OBJECT
 public:
  Form();
  ~Form() override;

  // The window's load handler; runs once per loading, after the constructor.
  virtual void Form_Load() {}

  // Shows the window application-modal and returns once it is hidden or unloaded.
  // The other windows, their menus and shortcut keys included, take no input meanwhile.
  // A handler that hides its window while it is shown modally may show it again
  // before it returns: the window then goes back into the show that still waits
  // below, and this call returns at once.
  void ShowModal();
  // Shows the window without modality (the main window); keeps a maximized state set before.
  void Show();
  // Makes the window invisible and ends its modal show; it stays loaded.
  void Hide();
  // Hides the window, stops its timers at once and discards it (deferred while any
  // code of this window is still on the stack). Idempotent.
  void Unload();

  // QWidget's own show() and hide() would skip the modality and end no modal
  // show: a window is shown and hidden through the calls above.
  void show() = delete;
  void hide() = delete;

 protected:
  // The title-bar close box unloads the window.
  void closeEvent(QCloseEvent* event) override;
  void hideEvent(QHideEvent* event) override;

 private:
  friend class FormSlot;
  void endModalShows();
  void markFocus();
  void showOnTop(Qt::WindowModality modality);
  void stopTimers();
  void ownByWindowBeneath();

  FormSlot* slot_ = nullptr;
  std::vector<QEventLoop*> loops_;
};

// The program-wide reference of one window type; see form<T>().
class FormSlot {
 public:
  FormSlot(const FormSlot&) = delete;
  FormSlot& operator=(const FormSlot&) = delete;

  // Not loaded: builds the window and runs Form_Load. Loaded: nothing.
  // Does nothing once the program has ended. A failure of either step is
  // reported to the rider and leaves the window unloaded.
  void Load();
  // Load if needed, unless a load failed in the handler now running: the rider
  // has been told, and a handler that loads and then shows would be told twice.
  void ShowModal();
  void Show();
  void Hide();    // nothing if not loaded
  void Unload();  // nothing if not loaded

  FormState state() const;
  bool loaded() const { return current_ != nullptr; }
  Form* instance() const { return current_; }

 protected:
  explicit FormSlot(std::function<Form*()> factory);
  ~FormSlot();

 private:
  friend class Form;
  bool loadForShow();

  std::function<Form*()> factory_;
  Form* current_ = nullptr;
  std::uint64_t failedIn_ = 0;  // the run (currentRun) whose load failed
};

template <class T>
class FormRef : public FormSlot {
 public:
  FormRef() : FormSlot([] { return new T; }) {}
  // The loaded instance, or nullptr; never loads.
  T* get() const { return static_cast<T*>(instance()); }
  // Referring to the window loads it, as the platform does. nullptr after
  // EndProgram() or a failed load.
  T* operator->() {
    Load();
    return get();
  }
  T& operator*() {
    Load();
    return *get();
  }
};

template <class T>
FormRef<T>& form() {
  static FormRef<T> ref;
  return ref;
}

// Unloads every loaded window (tests use it to start clean).
void unloadAll();

// Ends the program at once: every timer stops, every window goes away without
// steps of its own, and then the end action runs. By default that action leaves
// the process immediately; a test replaces it to observe the end. Afterwards
// Load, ShowModal, Show and MsgBox do nothing and no timer ticks (programEnded()).
void EndProgram();
// Returns the previous action. An empty function restores the default. Setting
// an action also lets the program run again after an end it observed, so a
// test that catches the end can hand a running program to the next.
std::function<void()> setEndProgramAction(std::function<void()> action);

}  // namespace zirbel::forms
