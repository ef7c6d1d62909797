// SPDX-FileCopyrightText: 2026 The Zirbel developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// BlueZ without Bluetooth, for the tests of the Bluetooth module: a private
// system bus (a dbus-daemon of the test's own, which DBUS_SYSTEM_BUS_ADDRESS
// points at) and on it fake_bluez.py playing a scenario. Both end with the
// test, or with the test program if it dies first.

#include <QJsonObject>
#include <QProcess>
#include <QString>
#include <QTemporaryDir>
#include <memory>

namespace zirbel::testsupport {

// Starts the bus the first time; the same bus serves the whole test program,
// since Qt keeps its first connection to the system bus. Also makes Qt take the
// bus for a bluetoothd recent enough to speak to over D-Bus. False (with the
// reason in `why`) when it could not be started.
bool startPrivateSystemBus(QString* why);

// The fake, owning org.bluez on the private bus while it lives.
class FakeBluez {
 public:
  // See fake_bluez.py for the scenario's fields.
  explicit FakeBluez(const QJsonObject& scenario);
  ~FakeBluez();
  FakeBluez(const FakeBluez&) = delete;
  FakeBluez& operator=(const FakeBluez&) = delete;

  // It owns the name and serves; otherwise why not.
  bool ready() const { return ready_; }
  QString error() const { return error_; }
  // A paced scenario's next frame of each notifying sensor.
  void sendFrames();

 private:
  QTemporaryDir dir_;
  QProcess process_;
  bool ready_ = false;
  QString error_;
};

// A running process ends with the test program that started it.
void endWithThisProgram(QProcess& process);

}  // namespace zirbel::testsupport
