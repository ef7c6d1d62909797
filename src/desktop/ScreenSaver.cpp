// SPDX-FileCopyrightText: 2026 The Zirbel developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "desktop/ScreenSaver.h"

#include <QCoreApplication>

namespace zirbel::desktop {

namespace {

int active = 0;

}  // namespace

// One Inhibit call and its cookie. It outlives the inhibitor when the reply is
// still on its way, so that a release asked for meanwhile is not lost.
struct ScreenSaverInhibitor::Request {
  bool released = false;
  bool held = false;
  uint cookie = 0;
};

ScreenSaverInhibitor::~ScreenSaverInhibitor() {
  setInhibited(false);
}

int ScreenSaverInhibitor::activeCount() {
  return active;
}

void ScreenSaverInhibitor::setInhibited(bool on) {
  if (on == on_) return;
  on_ = on;
  active += on ? 1 : -1;
  hold(on);
}

}  // namespace zirbel::desktop

// What differs between the systems: the default bus and how the screen is held.
#ifdef Q_OS_WIN

#include <windows.h>

namespace zirbel::desktop {

ScreenSaverInhibitor::ScreenSaverInhibitor(const QString& reason) : reason_(reason) {}

void ScreenSaverInhibitor::hold(bool on) {
  // The state belongs to the thread, so it follows whether any inhibitor is on.
  if (on && active == 1) {
    SetThreadExecutionState(ES_CONTINUOUS | ES_DISPLAY_REQUIRED | ES_SYSTEM_REQUIRED);
  } else if (!on && active == 0) {
    SetThreadExecutionState(ES_CONTINUOUS);
  }
}

}  // namespace zirbel::desktop

#else

#include <sys/stat.h>
#include <unistd.h>

#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QFile>

namespace zirbel::desktop {

namespace {

const QString kService = QStringLiteral("org.freedesktop.ScreenSaver");
const QString kPath = QStringLiteral("/org/freedesktop/ScreenSaver");
const QString kInterface = QStringLiteral("org.freedesktop.ScreenSaver");

void unInhibit(QDBusConnection& bus, uint cookie) {
  QDBusMessage call =
      QDBusMessage::createMethodCall(kService, kPath, kInterface, QStringLiteral("UnInhibit"));
  call << cookie;
  bus.asyncCall(call);
}

// Asked for a session bus it cannot find, libdbus starts one of its own
// (dbus-launch --autolaunch under X11) that outlives the program. It finds a
// running one where the environment names it, or as the user's socket "bus"
// in the runtime folder; without either, the screen is left as it is.
QDBusConnection runningSessionBus() {
  bool found = !qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS");
  const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
  struct stat st {};
  if (!found && !runtime.isEmpty() &&
      ::stat(QFile::encodeName(runtime + QStringLiteral("/bus")).constData(), &st) == 0)
    found = S_ISSOCK(st.st_mode) && st.st_uid == ::getuid();
  return found ? QDBusConnection::sessionBus() : QDBusConnection(QStringLiteral("zirbel_no_session_bus"));
}

}  // namespace

ScreenSaverInhibitor::ScreenSaverInhibitor(const QString& reason)
    : ScreenSaverInhibitor(reason, runningSessionBus()) {}

ScreenSaverInhibitor::ScreenSaverInhibitor(const QString& reason, const QDBusConnection& bus)
    : reason_(reason), bus_(bus) {}

void ScreenSaverInhibitor::hold(bool on) {
  if (!bus_.isConnected()) return;
  if (!on) {
    if (request_) {
      request_->released = true;
      if (request_->held) unInhibit(bus_, request_->cookie);
      request_.reset();
    }
    return;
  }
  request_ = std::make_shared<Request>();
  QDBusMessage call = QDBusMessage::createMethodCall(kService, kPath, kInterface, QStringLiteral("Inhibit"));
  call << QCoreApplication::applicationName() << reason_;
  auto* watcher = new QDBusPendingCallWatcher(bus_.asyncCall(call));
  QObject::connect(watcher, &QDBusPendingCallWatcher::finished,
                   [request = request_, bus = bus_](QDBusPendingCallWatcher* w) mutable {
                     w->deleteLater();
                     QDBusPendingReply<uint> reply = *w;
                     // No service, or it refused: nothing is held, and nothing to say.
                     if (reply.isError()) return;
                     if (request->released) {
                       unInhibit(bus, reply.value());
                       return;
                     }
                     request->held = true;
                     request->cookie = reply.value();
                   });
}

}  // namespace zirbel::desktop

#endif
