// SPDX-FileCopyrightText: 2026 The Zirbel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "forms/WindowKey.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QWidget>

namespace zirbel::forms {

WindowKey::WindowKey(QWidget* window, int key, std::function<void()> action)
    : QObject(window), window_(window), key_(key), action_(std::move(action)) {
  QCoreApplication::instance()->installEventFilter(this);
}

WindowKey::~WindowKey() {
  QCoreApplication::instance()->removeEventFilter(this);
}

bool WindowKey::eventFilter(QObject* watched, QEvent* event) {
  const QEvent::Type type = event->type();
  if (type != QEvent::KeyPress && type != QEvent::KeyRelease && type != QEvent::ShortcutOverride)
    return false;
  auto* key = static_cast<QKeyEvent*>(event);
  if (key->key() != key_ || (key->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier) return false;
  auto* widget = qobject_cast<QWidget*>(watched);
  if (widget == nullptr || widget->window() != window_) return false;
  // The key reaches the focused control first as a ShortcutOverride, then as the press.
  if (type == QEvent::KeyPress && !key->isAutoRepeat()) action_();
  event->accept();
  return true;
}

}  // namespace zirbel::forms
