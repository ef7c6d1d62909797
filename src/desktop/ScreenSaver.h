// SPDX-FileCopyrightText: 2026 The Zirbel developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// Keeps the screen from blanking or locking while a rider has no free hand.
//
// Linux: the org.freedesktop.ScreenSaver Inhibit/UnInhibit calls on the session
// bus, made asynchronously so that a slow service never holds up a workout tick.
// Windows: SetThreadExecutionState. Where there is no bus or no such service it
// does nothing, quietly; it never makes libdbus start a bus where none runs.

#include <QString>
#include <memory>
#ifndef Q_OS_WIN
#include <QDBusConnection>
#endif

namespace zirbel::desktop {

class ScreenSaverInhibitor {
 public:
  explicit ScreenSaverInhibitor(const QString& reason);
#ifndef Q_OS_WIN
  // Tests pass a private bus.
  ScreenSaverInhibitor(const QString& reason, const QDBusConnection& bus);
#endif
  // Releases what it holds.
  ~ScreenSaverInhibitor();
  ScreenSaverInhibitor(const ScreenSaverInhibitor&) = delete;
  ScreenSaverInhibitor& operator=(const ScreenSaverInhibitor&) = delete;

  // Repeating the current state does nothing.
  void setInhibited(bool on);
  // What was asked for, whether or not a service honours it.
  bool inhibited() const {
    return on_;
  }

  // How many inhibitors of this process are inhibiting now.
  static int activeCount();

 private:
  struct Request;
  // The system's part of setInhibited, after the count has changed.
  void hold(bool on);

  QString reason_;
#ifndef Q_OS_WIN
  QDBusConnection bus_;
#endif
  bool on_ = false;
  std::shared_ptr<Request> request_;
};

}  // namespace zirbel::desktop
