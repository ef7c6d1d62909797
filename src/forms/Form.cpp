// SPDX-FileCopyrightText: 2026 The Zirbel developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "forms/Form.h"

#include <QApplication>
#include <QCloseEvent>
#include <QEventLoop>
#include <QHideEvent>
#include <QMetaObject>
#include <QWindow>
#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "forms/Application.h"
#include "forms/Fonts.h"
#include "forms/Handlers.h"
#include "forms/Timer.h"

namespace zirbel::forms {

namespace {

void defaultEndAction() {
  std::fflush(nullptr);
  std::_Exit(0);
}

std::function<void()>& endAction() {
  static std::function<void()> action = defaultEndAction;
  return action;
}

}  // namespace

// ---- Form ----

Form::Form() {
  if (qobject_cast<Application*>(QCoreApplication::instance()) == nullptr) {
    qFatal("zirbel::forms::Form needs a zirbel::forms::Application");
  }
  setFont(defaultFont());
}

Form::~Form() {
  deleting_ = true;
  if (slot_ != nullptr && slot_->current_ == this) slot_->current_ = nullptr;
  slot_ = nullptr;
  for (QEventLoop* loop : loops_) loop->exit();
}

// A dialog is owned by the window it opens over, so that, like an owned window,
// it stays off the taskbar and above its owner.
void Form::ownByWindowBeneath() {
  if (windowType() != Qt::Dialog) return;
  QWidget* beneath = QApplication::activeModalWidget();
  if (beneath == nullptr || beneath == this || !beneath->isVisible()) beneath = QApplication::activeWindow();
  if (beneath == nullptr || beneath == this || !beneath->isVisible()) {
    beneath = nullptr;
    for (FormBase* f : liveForms()) {
      if (f != this && f->isVisible() && !f->unloading_) beneath = f;
    }
  }
  if (beneath == nullptr) return;
  if (windowHandle() == nullptr) create();
  beneath = beneath->window();
  if (windowHandle() != nullptr && beneath->windowHandle() != nullptr) {
    windowHandle()->setTransientParent(beneath->windowHandle());
  }
}

// The style draws the focus only once a key has moved it (show() forgets that),
// but Return and Space press the focused button from the start: show which it is.
void Form::markFocus() {
  setAttribute(Qt::WA_KeyboardFocusChange);
}

void Form::endModalShows() {
  for (QEventLoop* loop : loops_) loop->exit();
}

void Form::stopTimers() {
  for (Timer* t : findChildren<Timer*>()) t->setEnabled(false);
}

void Form::ShowModal() {
  if (programEnded() || unloading_) return;
  if (!loops_.empty() && !isVisible()) {
    // Hidden by a handler that has not returned yet: its modal show is still
    // waiting below, and goes on once it finds the window shown again.
    QWidget::show();
    markFocus();
    activateWindow();
    return;
  }
  FormFrame frame(this);
  frame.destroyWhenLast_ = true;
  QPointer<QWidget> before = QApplication::activeWindow();
  if (isVisible() && windowModality() != Qt::ApplicationModal && loops_.empty()) QWidget::hide();
  showOnTop(Qt::ApplicationModal);
  if (!isVisible() || unloading_ || programEnded()) return;

  QEventLoop loop;
  loops_.push_back(&loop);
  do {
    loop.exec(QEventLoop::DialogExec);
  } while (isVisible() && !unloading_ && !programEnded());
  loops_.erase(std::remove(loops_.begin(), loops_.end(), &loop), loops_.end());

  // Give the input back to the window the user came from, as a dialog does.
  QWidget* active = QApplication::activeWindow();
  if (before && before != this && before->isVisible() && (active == nullptr || !active->isVisible())) {
    before->activateWindow();
  }
}

void Form::Show() {
  if (programEnded() || unloading_) return;
  showOnTop(Qt::NonModal);
}

// Qt takes the modality only while the window is hidden: a shown one is raised.
void Form::showOnTop(Qt::WindowModality modality) {
  if (!isVisible()) {
    setWindowModality(modality);
    ownByWindowBeneath();
    QWidget::show();
    markFocus();
  } else {
    raise();
  }
  activateWindow();
}

void Form::Hide() {
  endModalShows();
  QWidget::hide();
}

void Form::Unload() {
  if (unloading_ || deleting_) return;
  unloading_ = true;
  stopTimers();
  endModalShows();
  QWidget::hide();
  if (slot_ != nullptr) {
    if (slot_->current_ == this) slot_->current_ = nullptr;
    slot_ = nullptr;
  }
  discard();
}

void Form::closeEvent(QCloseEvent* event) {
  event->accept();
  Unload();
}

void Form::hideEvent(QHideEvent* event) {
  // A minimized window is still shown; only a real hide ends the modal show.
  if (!event->spontaneous()) endModalShows();
  QWidget::hideEvent(event);
}

// ---- FormSlot ----

FormSlot::FormSlot(std::function<Form*()> factory) : factory_(std::move(factory)) {}

FormSlot::~FormSlot() {
  if (current_ != nullptr) current_->slot_ = nullptr;
}

void FormSlot::Load() {
  if (current_ != nullptr || programEnded()) return;
  Form* f = nullptr;
  std::exception_ptr failure = catchFailure([&] { f = factory_(); });
  if (!failure) {
    f->slot_ = this;
    current_ = f;
    QPointer<Form> window(f);
    {
      FormFrame frame(f);
      failure = catchFailure([f] { f->Form_Load(); });
    }
    // Half loaded is not loaded; gone before the rider reads why.
    if (failure && window) window->Unload();
  }
  if (!failure) return;
  failedIn_ = currentRun();
  reportFailure(failure);
}

bool FormSlot::loadForShow() {
  if (current_ == nullptr && (failedIn_ == 0 || failedIn_ != currentRun())) Load();
  return current_ != nullptr;
}

void FormSlot::ShowModal() {
  if (loadForShow()) current_->ShowModal();
}

void FormSlot::Show() {
  if (loadForShow()) current_->Show();
}

void FormSlot::Hide() {
  if (current_ != nullptr) current_->Hide();
}

void FormSlot::Unload() {
  if (current_ != nullptr) current_->Unload();
}

FormState FormSlot::state() const {
  if (current_ == nullptr) return FormState::NotLoaded;
  return current_->isVisible() ? FormState::LoadedShown : FormState::LoadedHidden;
}

// ---- program-wide ----

void unloadAll() {
  std::vector<QPointer<Form>> forms;
  for (FormBase* f : liveForms()) forms.emplace_back(qobject_cast<Form*>(f));
  for (const QPointer<Form>& f : forms) {
    if (f) f->Unload();
  }
}

void EndProgram() {
  if (programEnded()) return;
  detail::setProgramEnded(true);
  for (Timer* t : allTimers()) t->setEnabled(false);
  unloadAll();
  // Message boxes and any other window: a hidden dialog leaves its exec() at once.
  for (QWidget* w : QApplication::topLevelWidgets()) {
    if (w->isVisible()) w->hide();
  }
  endAction()();
}

std::function<void()> setEndProgramAction(std::function<void()> action) {
  std::function<void()> previous = endAction();
  endAction() = action ? std::move(action) : std::function<void()>(defaultEndAction);
  detail::setProgramEnded(false);
  return previous;
}

}  // namespace zirbel::forms
