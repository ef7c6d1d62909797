// SPDX-FileCopyrightText: 2026 The Zirbel developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "GuiTest.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QMessageBox>
#include <QPointer>
#include <QTimer>
#include <QWindow>
#include <QtTest/QTest>
#include <memory>
#include <utility>
#include <vector>

#include "GuiTestRunner.h"
#include "forms/Form.h"

namespace zirbel::testsupport {

namespace {

// Drives modal windows while the test body is blocked in showing them. Arming a callback puts a
// record with its own 10 ms timer in one shared list; each tick checks the active modal and either
// runs the action or, once the record is too old, fails the test and starts the closing timer. A
// separate watchdog handles modals that stay up while that list is empty. These timers tick only
// inside a running event loop, such as a modal show or waitUntil. The remaining helpers click
// controls and count program ends.
struct Watch {
  QString name;  // empty: any modal
  std::function<void(QWidget*)> action;
  std::chrono::milliseconds timeout;
  QElapsedTimer age;
  std::unique_ptr<QTimer> poll;
};

// Holds pointers, not values, so that a record keeps its address when the vector grows; each
// timer's lambda keeps that raw address.
std::vector<std::unique_ptr<Watch>>& watches() {
  static std::vector<std::unique_ptr<Watch>> all;
  return all;
}

std::unique_ptr<Watch> take(Watch* w) {
  auto& all = watches();
  for (auto it = all.begin(); it != all.end(); ++it) {
    if (it->get() == w) {
      std::unique_ptr<Watch> owned = std::move(*it);
      all.erase(it);
      return owned;
    }
  }
  return nullptr;
}

// Once a callback has timed out, every modal window that is up or comes up is
// closed until the test ends, so that a test blocked in a chain of modal shows
// unwinds instead of hanging.
std::unique_ptr<QTimer>& closer() {
  static std::unique_ptr<QTimer> timer;
  return timer;
}

void closeModals() {
  // Each close ends one modal show; the windows beneath are closed too.
  for (int i = 0; i < 100; ++i) {
    // Asked afresh each round, since closing one modal can bring another to the top.
    QWidget* modal = QApplication::activeModalWidget();
    if (modal == nullptr) return;
    modal->close();
    // A window can refuse close() in its close event; hiding it still takes it off the screen.
    if (modal->isVisible()) modal->hide();
  }
}

void startClosingModals() {
  if (!closer()) {
    closer() = std::make_unique<QTimer>();
    closer()->setInterval(10);
    QObject::connect(closer().get(), &QTimer::timeout, [] { closeModals(); });
  }
  closer()->start();
  closeModals();
}

void pollWatch(Watch* w) {
  QWidget* modal = QApplication::activeModalWidget();
  const bool matches = modal != nullptr && modal->isVisible() && modal->isActiveWindow() &&
                       (w->name.isEmpty() || modal->objectName() == w->name);
  if (matches) {
    // Taken off the list before the action runs, because the action may arm further callbacks or
    // block in another modal show, and this one must not count as pending or fire twice.
    std::unique_ptr<Watch> owned = take(w);
    owned->poll->stop();
    QTimer* timer = owned->poll.release();
    // This runs inside the timer's own timeout signal, so the timer is deleted later from the
    // event loop rather than here.
    timer->deleteLater();
    owned->action(modal);
    return;
  }
  // Age counts from arming, so time spent on other modals counts too.
  if (w->age.elapsed() > w->timeout.count()) {
    std::unique_ptr<Watch> owned = take(w);
    owned->poll->stop();
    owned->poll.release()->deleteLater();
    ADD_FAILURE() << "no modal window " << (owned->name.isEmpty() ? "" : owned->name.toStdString() + " ")
                  << "became active within " << owned->timeout.count() << " ms"
                  << (modal != nullptr ? " (" + modal->objectName().toStdString() + " was on top)"
                                       : std::string());
    startClosingModals();
  }
}

}  // namespace

// Called by the test main: a modal window that stays up with no callback armed
// to drive it would hold the test forever, so after a while it fails the test
// and the modals are closed.
namespace {
std::chrono::milliseconds unarmedTimeout = 2 * kModalTimeout;
}

std::chrono::milliseconds setUnarmedModalTimeout(std::chrono::milliseconds timeout) {
  return std::exchange(unarmedTimeout, timeout);
}

void startModalWatchdog() {
  static QTimer watchdog;
  static QElapsedTimer stuck;
  watchdog.setInterval(50);
  QObject::connect(&watchdog, &QTimer::timeout, [] {
    QWidget* modal = QApplication::activeModalWidget();
    // An armed callback has its own timeout and an active closer is already at work, so the stuck
    // time starts over in either case.
    if (modal == nullptr || !watches().empty() || (closer() && closer()->isActive())) {
      stuck.invalidate();
      return;
    }
    if (!stuck.isValid()) stuck.start();
    if (stuck.elapsed() < unarmedTimeout.count()) return;
    stuck.invalidate();
    ADD_FAILURE() << "modal window " << modal->objectName().toStdString() << " stayed up for "
                  << unarmedTimeout.count() << " ms with no callback armed";
    startClosingModals();
  });
  watchdog.start();
}

void whenModal(std::function<void(QWidget*)> action, std::chrono::milliseconds timeout) {
  whenModal(QString(), std::move(action), timeout);
}

void whenModal(const QString& name, std::function<void(QWidget*)> action, std::chrono::milliseconds timeout) {
  auto w = std::make_unique<Watch>();
  w->name = name;
  w->action = std::move(action);
  w->timeout = timeout;
  w->age.start();
  w->poll = std::make_unique<QTimer>();
  w->poll->setInterval(10);
  Watch* raw = w.get();
  QObject::connect(w->poll.get(), &QTimer::timeout, [raw] { pollWatch(raw); });
  w->poll->start();
  watches().push_back(std::move(w));
}

int pendingModalCallbacks() {
  return static_cast<int>(watches().size());
}

// Called by the test main after each test.
std::vector<QString> dropModalCallbacks() {
  // The closer stops here, so the next test's modals stay open.
  if (closer()) closer()->stop();
  std::vector<QString> names;
  for (auto& w : watches()) names.push_back(w->name.isEmpty() ? QStringLiteral("(any)") : w->name);
  watches().clear();
  return names;
}

bool waitUntil(const std::function<bool()>& condition, std::chrono::milliseconds timeout) {
  QElapsedTimer age;
  age.start();
  while (!condition()) {
    // Checked after the condition, so a condition already true succeeds even with a zero timeout.
    // With 25 ms and slices of about 10 ms, it gives up near 30 ms.
    if (age.elapsed() > timeout.count()) return false;
    QEventLoop loop;
    QTimer::singleShot(10, &loop, &QEventLoop::quit);
    loop.exec();
  }
  return true;
}

QWidget* child(const QWidget* window, const QString& name) {
  auto* w = window->findChild<QWidget*>(name);
  if (w == nullptr)
    ADD_FAILURE() << "no control " << name.toStdString() << " in " << window->objectName().toStdString();
  return w;
}

bool click(const QWidget* window, const QString& name) {
  QWidget* w = child(window, name);
  if (w == nullptr) return false;
  QWidget* top = w->window();
  QWindow* handle = top->windowHandle();
  // Without a native window there is nothing to send the click through, so it goes straight to the
  // widget.
  if (handle == nullptr) {
    QTest::mouseClick(w, Qt::LeftButton);
    return true;
  }
  // The window takes its own coordinates: an 80x20 button at (10, 30) has its centre at (39, 9),
  // which becomes (49, 39).
  const QPoint at = w->mapTo(top, w->rect().center());
  QTest::mouseClick(handle, Qt::LeftButton, Qt::NoModifier, at);
  return true;
}

void answerOk(QWidget* messageBox) {
  auto* box = qobject_cast<QMessageBox*>(messageBox);
  if (box == nullptr || box->button(QMessageBox::Ok) == nullptr) {
    ADD_FAILURE() << "not a message box with an OK button";
    // Closed anyway, so that a show blocked on this window can return.
    if (messageBox != nullptr) messageBox->close();
    return;
  }
  box->button(QMessageBox::Ok)->click();
}

EndProgramCatcher::EndProgramCatcher() {
  // The action captures this object, so the destructor must put the previous one back before the
  // object is gone.
  previous_ = forms::setEndProgramAction([this] { ++count_; });
}

EndProgramCatcher::~EndProgramCatcher() {
  forms::setEndProgramAction(previous_);
}

}  // namespace zirbel::testsupport
