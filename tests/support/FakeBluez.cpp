// SPDX-FileCopyrightText: 2026 The Zirbel developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "FakeBluez.h"

#include <sys/prctl.h>

#include <QDeadlineTimer>
#include <QFile>
#include <QJsonDocument>
#include <csignal>

namespace zirbel::testsupport {

namespace {

// Each wait gets the full 10 seconds for itself, so a first FakeBluez can take up to about 20: ten
// for the bus, ten for the script.
constexpr int kStartMs = 10000;

// Every user may own and call anything: the bus is the test's alone.
const char kBusConfig[] = R"(<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>system</type>
  <listen>unix:dir=%1</listen>
  <auth>EXTERNAL</auth>
  <policy context="default">
    <allow user="*"/>
    <allow own="*"/>
    <allow send_destination="*"/>
    <allow receive_sender="*"/>
  </policy>
</busconfig>
)";

struct Bus {
  // The daemon is ended here, before the members go, so it no longer runs when the directory
  // holding its socket and configuration is removed.
  ~Bus() {
    daemon.kill();
    daemon.waitForFinished();
  }
  QTemporaryDir dir;
  QProcess daemon;
  QString address;
};

}  // namespace

// Call this before start(): the modifier runs in the child between fork and exec, and the death
// signal set there stays in force across the exec.
void endWithThisProgram(QProcess& process) {
  process.setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGTERM); });
}

// The first call decides for the whole program: later ones return the same result, a failure
// included, and never try again. Call it before anything connects to the system bus, as a
// connection already made keeps its old address.
bool startPrivateSystemBus(QString* why) {
  static std::unique_ptr<Bus> bus;
  static QString failure;
  if (bus) {
    if (why != nullptr) *why = failure;
    return failure.isEmpty();
  }
  bus = std::make_unique<Bus>();
  const QString config = bus->dir.filePath(QStringLiteral("system.conf"));
  QFile file(config);
  if (!file.open(QIODevice::WriteOnly) ||
      file.write(QString::fromLatin1(kBusConfig).arg(bus->dir.path()).toUtf8()) < 0) {
    failure = QStringLiteral("cannot write ") + config;
  }
  file.close();
  if (failure.isEmpty()) {
    endWithThisProgram(bus->daemon);
    bus->daemon.start(QStringLiteral(ZIRBEL_DBUS_DAEMON),
                      {QStringLiteral("--config-file=") + config, QStringLiteral("--nofork"),
                       QStringLiteral("--nopidfile"), QStringLiteral("--print-address=1")});
    const QDeadlineTimer deadline(kStartMs);
    // Waiting in slices of 100 ms lets the loop notice a daemon that has exited as well as the
    // deadline.
    while (!bus->daemon.canReadLine() && bus->daemon.state() != QProcess::NotRunning &&
           !deadline.hasExpired())
      bus->daemon.waitForReadyRead(100);
    // With nothing to read this is empty, so one check below covers both an early exit and a
    // timeout.
    bus->address = QString::fromUtf8(bus->daemon.readLine()).trimmed();
    if (bus->address.isEmpty())
      failure = QStringLiteral("dbus-daemon gave no address: ") +
                QString::fromUtf8(bus->daemon.readAllStandardError());
  }
  if (failure.isEmpty()) {
    qputenv("DBUS_SYSTEM_BUS_ADDRESS", bus->address.toUtf8());
    // Qt asks bluetoothd for its version to choose between D-Bus and the
    // kernel; the fake has none to give.
    qputenv("BLUETOOTH_FORCE_DBUS_LE_VERSION", "5.66");
  }
  if (why != nullptr) *why = failure;
  return failure.isEmpty();
}

FakeBluez::FakeBluez(const QJsonObject& scenario) {
  // The bus comes first because the script inherits its address through the environment.
  if (!startPrivateSystemBus(&error_)) return;
  const QString path = dir_.filePath(QStringLiteral("scenario.json"));
  QFile file(path);
  if (!file.open(QIODevice::WriteOnly) || file.write(QJsonDocument(scenario).toJson()) < 0) {
    error_ = QStringLiteral("cannot write ") + path;
    return;
  }
  file.close();
  endWithThisProgram(process_);
  // Standard error goes to the test's own output, while standard output stays readable here for
  // the "ready" line.
  process_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
  process_.start(QStringLiteral(ZIRBEL_FAKE_BLUEZ_PYTHON), {QStringLiteral(ZIRBEL_FAKE_BLUEZ), path});
  const QDeadlineTimer deadline(kStartMs);
  while (!process_.canReadLine() && process_.state() != QProcess::NotRunning && !deadline.hasExpired())
    process_.waitForReadyRead(100);
  ready_ = process_.readLine().trimmed() == "ready";
  if (!ready_) error_ = QStringLiteral("the fake BlueZ did not start");
}

void FakeBluez::sendFrames() {
  process_.write("frame\n");
  // This waits until the line is written to the pipe, not until the fake has acted on it.
  process_.waitForBytesWritten(kStartMs);
}

// Its standard input closes and it ends; a fake that hangs is killed.
FakeBluez::~FakeBluez() {
  if (process_.state() == QProcess::NotRunning) return;
  process_.closeWriteChannel();
  if (!process_.waitForFinished(kStartMs)) {
    process_.kill();
    process_.waitForFinished();
  }
}

}  // namespace zirbel::testsupport
