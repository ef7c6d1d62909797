// SPDX-FileCopyrightText: 2026 The Zirbel developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "forms/FormBase.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QWindow>
#include <algorithm>
#include <vector>

namespace zirbel::forms {

namespace {

// Keeps the list of living windows and decides when an unloaded one is deleted. Each FormFrame
// raises its window's count while code of that window runs; discard() deletes at count zero and
// otherwise parks the window. The last frame to end then deletes it directly or queues one reap()
// for the parked ones.
std::vector<FormBase*>& live() {
  static std::vector<FormBase*> forms;
  return forms;
}

// Unloaded windows whose code was still running when they were unloaded.
std::vector<QPointer<FormBase>>& pendingForms() {
  static std::vector<QPointer<FormBase>> forms;
  return forms;
}

bool ended = false;
bool reapQueued = false;

}  // namespace

const std::vector<FormBase*>& liveForms() {
  return live();
}

FormBase* owningForm(const QObject* object) {
  if (object == nullptr) return nullptr;
  // A QWindow is not found by walking up to its widget's parents, so it is matched by handle
  // instead.
  if (object->isWindowType()) {
    for (FormBase* f : live()) {
      if (f->windowHandle() == object) return f;
    }
    return nullptr;
  }
  for (const QObject* o = object; o != nullptr; o = o->parent()) {
    if (auto* f = qobject_cast<FormBase*>(const_cast<QObject*>(o))) return f;
  }
  return nullptr;
}

// ---- FormBase ----

FormBase::FormBase() : QWidget(nullptr) {
  live().push_back(this);
}

FormBase::~FormBase() {
  deleting_ = true;
  auto& all = live();
  all.erase(std::remove(all.begin(), all.end(), this), all.end());
}

void FormBase::discard() {
  if (frames_ == 0) {
    deleting_ = true;
    delete this;
    return;
  }
  pendingForms().push_back(this);
}

// ---- FormFrame ----

FormFrame::FormFrame(const QObject* object) : form_(owningForm(object)) {
  if (form_ && !form_->deleting_)
    ++form_->frames_;
  else
    form_ = nullptr;
}

FormFrame::~FormFrame() {
  FormBase* f = form_.data();
  if (f == nullptr || f->deleting_) return;
  // With two nested frames the inner one leaves 1 and returns here; only the outer one, reaching
  // 0, goes on, and only if the window was unloaded.
  if (--f->frames_ > 0 || !f->unloading_) return;
  if (destroyWhenLast_) {
    f->deleting_ = true;
    delete f;
    return;
  }
  if (!reapQueued && QCoreApplication::instance() != nullptr) {
    reapQueued = true;
    QMetaObject::invokeMethod(QCoreApplication::instance(), &FormFrame::reap, Qt::QueuedConnection);
  }
}

void FormFrame::reap() {
  reapQueued = false;
  std::vector<QPointer<FormBase>> pending;
  // Deleting a window can park others, so the loop walks a private copy that such additions cannot
  // disturb.
  pending.swap(pendingForms());
  for (const QPointer<FormBase>& p : pending) {
    if (p.isNull() || p->deleting_) continue;
    if (p->frames_ > 0) {
      // Code of the window is running again; the end of its last frame brings the next attempt.
      pendingForms().push_back(p);
    } else {
      p->deleting_ = true;
      delete p.data();
    }
  }
}

int unloadsPending() {
  return static_cast<int>(std::count_if(pendingForms().begin(), pendingForms().end(),
                                        [](const QPointer<FormBase>& f) { return !f.isNull(); }));
}

bool programEnded() {
  return ended;
}

namespace detail {

void setProgramEnded(bool e) {
  ended = e;
}

}  // namespace detail

}  // namespace zirbel::forms
