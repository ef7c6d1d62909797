// SPDX-FileCopyrightText: 2026 The Zirbel developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "forms/WindowFrame.h"

#include <QEvent>
#include <QGuiApplication>
#include <QPointer>
#include <QRect>
#include <QScreen>
#include <QWidget>

namespace zirbel::forms {

namespace {

// X11 leaves maximizing to a window manager, which a bare X server lacks; Qt's
// "minimal" platform has none at all. The others maximize windows themselves.
bool platformMayLeaveItUnmaximized() {
  const QString platform = QGuiApplication::platformName();
  return platform == QLatin1String("xcb") || platform == QLatin1String("minimal");
}

// Where no window manager maximizes a window (a bare X server), Qt leaves it at
// its restored size. So a window shown maximized is also given the screen's
// available area, and gets its stored geometry back when it is restored.
class MaximizedFill : public QObject {
 public:
  explicit MaximizedFill(QWidget* window) : QObject(window), window_(window) {
    window->installEventFilter(this);
  }

  static MaximizedFill* of(QWidget* window) {
    for (QObject* child : window->children()) {
      if (auto* fill = dynamic_cast<MaximizedFill*>(child)) return fill;
    }
    return nullptr;
  }

  // The geometry to restore to; taken while the window is not maximized.
  void keepNormal() {
    if (!filled_ && !(window_->windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen))) {
      normal_ = window_->geometry();
    }
  }

  void fillIfMaximized() {
    if (!platformMayLeaveItUnmaximized()) return;
    const Qt::WindowStates state = window_->windowState();
    if (!window_->isWindow() || !(state & Qt::WindowMaximized) ||
        (state & (Qt::WindowMinimized | Qt::WindowFullScreen))) {
      return;
    }
    const QScreen* screen = window_->screen();
    if (screen == nullptr) return;
    const QRect area = screen->availableGeometry();
    filled_ = true;
    if (window_->frameGeometry() == area) return;
    window_->setGeometry(area);
    // Setting the geometry drops the maximized state: give it back.
    window_->setWindowState(state);
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched != window_) return false;
    if (event->type() == QEvent::Show && !event->spontaneous()) {
      fillIfMaximized();
    } else if (event->type() == QEvent::WindowStateChange && filled_ &&
               !(window_->windowState() &
                 (Qt::WindowMaximized | Qt::WindowMinimized | Qt::WindowFullScreen))) {
      filled_ = false;
      if (normal_.isValid()) window_->setGeometry(normal_);
    }
    return false;
  }

 private:
  QPointer<QWidget> window_;
  QRect normal_;
  bool filled_ = false;
};

}  // namespace

void setMaximized(QWidget* window, bool maximized) {
  MaximizedFill* fill = MaximizedFill::of(window);
  if (fill == nullptr) fill = new MaximizedFill(window);
  fill->keepNormal();
  const Qt::WindowStates state = window->windowState();
  window->setWindowState(maximized ? (state | Qt::WindowMaximized) : (state & ~Qt::WindowMaximized));
}

void setFixedDialogFrame(QWidget* window) {
  window->setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                         Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
  window->setFixedSize(window->size());
}

}  // namespace zirbel::forms
