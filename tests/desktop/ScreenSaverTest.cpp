// SPDX-FileCopyrightText: 2026 The Zirbel developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include <gtest/gtest.h>
#include <sys/types.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QObject>
#include <QProcess>
#include <QRandomGenerator>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <csignal>
#include <memory>
#include <set>
#include <vector>

#include "GuiTest.h"
#include "desktop/ScreenSaver.h"

namespace zirbel::desktop {
namespace {

using testsupport::waitUntil;

// The screen saver service as a desktop offers it, counting what it holds.
class FakeScreenSaver : public QObject {
  Q_OBJECT
  Q_CLASSINFO("D-Bus Interface", "org.freedesktop.ScreenSaver")
 public:
  // The arguments of one Inhibit call, kept in order of arrival.
  struct Call {
    QString application;
    QString reason;
  };
  std::vector<Call> inhibits;
  std::vector<uint> uninhibits;
  // Cookies handed out and not yet given back. Releasing an unknown cookie changes nothing here,
  // but uninhibits still records it.
  std::set<uint> held;

 public slots:
  uint Inhibit(const QString& application, const QString& reason) {
    inhibits.push_back({application, reason});
    // Counted after the call is stored: the first cookie is 1001, the second 1002. No cookie comes
    // back twice, so a test can tell which hold was released.
    const uint cookie = 1000 + static_cast<uint>(inhibits.size());
    held.insert(cookie);
    return cookie;
  }
  void UnInhibit(uint cookie) {
    uninhibits.push_back(cookie);
    held.erase(cookie);
  }
};

// A private session bus, so that the test neither needs nor touches the desktop's.
class ScreenSaverTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const QString daemon = QStandardPaths::findExecutable(QStringLiteral("dbus-daemon"));
    // The skip leaves SetUp here, but TearDown still runs, with both connections null and the bus
    // never started.
    if (daemon.isEmpty()) GTEST_SKIP() << "no dbus-daemon";
    bus_.setProgram(daemon);
    // With --nofork the daemon stays the direct child of bus_, so terminate() reaches it. It
    // writes its address to standard output, where the next lines read it.
    bus_.setArguments(
        {QStringLiteral("--session"), QStringLiteral("--nofork"), QStringLiteral("--print-address=1")});
    bus_.setStandardErrorFile(QProcess::nullDevice());
    bus_.start();
    // The daemon picks its own address, so nothing can connect until this line has come.
    ASSERT_TRUE(waitUntil([this] { return bus_.canReadLine(); }));
    address_ = QString::fromUtf8(bus_.readLine()).trimmed();
    // Two named connections make the service and the inhibitor separate peers, and their calls go
    // through the daemon as they would on a desktop.
    service_ =
        std::make_unique<QDBusConnection>(QDBusConnection::connectToBus(address_, QStringLiteral("service")));
    client_ =
        std::make_unique<QDBusConnection>(QDBusConnection::connectToBus(address_, QStringLiteral("client")));
    ASSERT_TRUE(service_->isConnected());
    ASSERT_TRUE(client_->isConnected());
  }

  void TearDown() override {
    // Qt keeps a connection under its name until it is disconnected by that name. Without this the
    // next test, which uses the same two names, would be given the connection to this test's dead
    // bus.
    client_.reset();
    service_.reset();
    QDBusConnection::disconnectFromBus(QStringLiteral("client"));
    QDBusConnection::disconnectFromBus(QStringLiteral("service"));
    // Not running when SetUp skipped the test.
    if (bus_.state() != QProcess::NotRunning) {
      bus_.terminate();
      bus_.waitForFinished();
    }
  }

  void offerService() {
    // The object goes on the bus before the name does, so whoever finds the name also finds its
    // slots. Q_CLASSINFO on the fake supplies the interface name that callers use.
    ASSERT_TRUE(service_->registerObject(QStringLiteral("/org/freedesktop/ScreenSaver"), &fake_,
                                         QDBusConnection::ExportAllSlots));
    ASSERT_TRUE(service_->registerService(QStringLiteral("org.freedesktop.ScreenSaver")));
  }

  QProcess bus_;
  QString address_;
  std::unique_ptr<QDBusConnection> service_;
  std::unique_ptr<QDBusConnection> client_;
  FakeScreenSaver fake_;
};

TEST_F(ScreenSaverTest, InhibitsOnceAndReleasesItsCookie) {
  offerService();
  ScreenSaverInhibitor inhibitor(QStringLiteral("Entrenamiento"), *client_);
  inhibitor.setInhibited(true);
  inhibitor.setInhibited(true);  // already on: no second call
  // The fake lives in this thread, so its slots run only when events are handled; nothing is held
  // right after setInhibited returns.
  ASSERT_TRUE(waitUntil([this] { return fake_.held.size() == 1; }));
  EXPECT_EQ(fake_.inhibits.size(), 1u);
  EXPECT_EQ(fake_.inhibits[0].reason, QStringLiteral("Entrenamiento"));
  EXPECT_EQ(ScreenSaverInhibitor::activeCount(), 1);

  inhibitor.setInhibited(false);
  ASSERT_TRUE(waitUntil([this] { return fake_.held.empty(); }));
  // 1000 + 1, the cookie of the one Inhibit so far: the release names what the service gave out.
  EXPECT_EQ(fake_.uninhibits, std::vector<uint>{1001});
  EXPECT_EQ(ScreenSaverInhibitor::activeCount(), 0);

  // Again, with a fresh cookie.
  inhibitor.setInhibited(true);
  ASSERT_TRUE(waitUntil([this] { return fake_.held.size() == 1; }));
  inhibitor.setInhibited(false);
  ASSERT_TRUE(waitUntil([this] { return fake_.held.empty(); }));
  // The second hold got 1000 + 2, and that one is released, not the first cookie again.
  EXPECT_EQ(fake_.uninhibits, (std::vector<uint>{1001, 1002}));
}

// However the inhibitor lets go, even before the service has answered, the
// service ends up holding nothing.
TEST_F(ScreenSaverTest, NothingStaysHeldHoweverItIsReleased) {
  // Two independent choices, when the hold is let go and how, give the four cases below.
  struct Case {
    const char* name;
    bool beforeReply;
    bool byDestruction;
  };
  const Case cases[] = {
      {"released after the reply", false, false},
      {"released before the reply", true, false},
      {"destroyed while held", false, true},
      {"destroyed before the reply", true, true},
  };
  offerService();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The fake serves all the cases, so its calls add up: the second case starts at 1 and waits
    // for 2.
    const std::size_t calls = fake_.inhibits.size();
    auto inhibitor = std::make_unique<ScreenSaverInhibitor>(QStringLiteral("Entrenamiento"), *client_);
    inhibitor->setInhibited(true);
    // Without this wait no event is handled between the call and the release, so the fake has not
    // even made a cookie when the inhibitor lets go.
    if (!c.beforeReply) {
      ASSERT_TRUE(waitUntil([this] { return fake_.held.size() == 1; }));
    }
    if (c.byDestruction) {
      inhibitor.reset();
    } else {
      inhibitor->setInhibited(false);
    }
    // An empty held is not enough: it is also empty before the Inhibit has arrived. Asking for one
    // more call as well makes the wait last until the hold was made and then released.
    ASSERT_TRUE(
        waitUntil([this, calls] { return fake_.inhibits.size() == calls + 1 && fake_.held.empty(); }));
    EXPECT_EQ(ScreenSaverInhibitor::activeCount(), 0);
  }
}

TEST_F(ScreenSaverTest, WithoutAServiceItIsQuiet) {
  // Static because the message handler is a plain function pointer, so the lambda cannot capture a
  // local. Set to zero again below for a repeated run in the same process.
  static int messages = 0;
  messages = 0;
  const QtMessageHandler previous =
      qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) { ++messages; });
  {
    // offerService() is not called here: the bus works, but nobody owns the screen saver's name.
    ScreenSaverInhibitor onBus(QStringLiteral("Entrenamiento"), *client_);
    onBus.setInhibited(true);
    // Tells what was asked for, even though no service has granted it.
    EXPECT_TRUE(onBus.inhibited());
    // A round trip after the call: the bus has answered the Inhibit (with an
    // error) by the time this returns; then the answer is handled.
    client_->call(QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.DBus"), QStringLiteral("/org/freedesktop/DBus"),
        QStringLiteral("org.freedesktop.DBus"), QStringLiteral("GetId")));
    // Lets the error answer be handled while the inhibitor still exists and messages are still
    // counted.
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
    onBus.setInhibited(false);

    // A connection made from a name that was never connected is a disconnected one, so this covers
    // having no bus at all.
    ScreenSaverInhibitor noBus(QStringLiteral("Entrenamiento"),
                               QDBusConnection(QStringLiteral("not connected")));
    noBus.setInhibited(true);
    noBus.setInhibited(false);
  }
  // Put back after the block has closed, so that messages from the two destructors are counted
  // too.
  qInstallMessageHandler(previous);
  EXPECT_EQ(messages, 0);
  EXPECT_EQ(ScreenSaverInhibitor::activeCount(), 0);
}

// Every process whose environment holds `mark`: what a child started inherits it.
std::vector<pid_t> processesMarked(const QByteArray& mark) {
  std::vector<pid_t> found;
  for (const QString& entry : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
    bool number = false;
    const pid_t pid = entry.toInt(&number);
    // Most of /proc that is not a process has a name that is not a number.
    if (!number || pid == ::getpid()) continue;
    QFile environ(QStringLiteral("/proc/%1/environ").arg(entry));
    // A process may have ended since the listing, and another user's environment cannot be read;
    // both are passed over.
    if (!environ.open(QIODevice::ReadOnly)) continue;
    // Entries in environ are separated by null bytes. Comparing whole entries keeps a longer value
    // that merely contains the mark from matching.
    if (environ.readAll().split('\0').contains(mark)) found.push_back(pid);
  }
  return found;
}

// Where no session bus runs, asking libdbus for one under X11 starts a bus of
// its own (dbus-launch --autolaunch) that outlives the program: nothing may.
TEST(ScreenSaverWithoutABus, LeavesNoProcessBehind) {
  const QString xvfb = QStandardPaths::findExecutable(QStringLiteral("Xvfb"));
  // Both are needed for the bus to be started at all: a display to start it under, and the program
  // that starts it.
  if (xvfb.isEmpty() || !QFileInfo::exists(QStringLiteral("/usr/bin/dbus-launch")))
    GTEST_SKIP() << "needs Xvfb and dbus-launch (dbus-x11)";
  QProcess x;
  x.setProgram(xvfb);
  // The server picks a free display itself and writes its number to standard output, so a display
  // in use is no obstacle.
  x.setArguments({QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-nolisten"),
                  QStringLiteral("tcp")});
  x.setStandardErrorFile(QProcess::nullDevice());
  x.start();
  ASSERT_TRUE(waitUntil([&] { return x.canReadLine(); }));
  // A line with 99 becomes ":99", the form DISPLAY takes.
  const QString display = u':' + QString::fromLatin1(x.readLine()).trimmed();

  QTemporaryDir runtime;  // no bus socket in it
  ASSERT_TRUE(runtime.isValid());
  // A random value for each run, so that processes of another run are not taken for this one's.
  const QByteArray mark = "ZIRBEL_TEST_MARK=" + QByteArray::number(QRandomGenerator::global()->generate64());
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  // With no address here and no socket in the empty runtime folder, the X display is the remaining
  // way to a bus, the one this test is about.
  env.remove(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"));
  env.insert(QStringLiteral("DISPLAY"), display);
  env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime.path());
  env.insert(QString::fromLatin1(mark.split('=')[0]), QString::fromLatin1(mark.split('=')[1]));
  QProcess child;
  child.setProcessEnvironment(env);
  child.start(QStringLiteral(ZIRBEL_SCREENSAVER_CHILD), QStringList());
  ASSERT_TRUE(child.waitForFinished());
  EXPECT_EQ(child.exitStatus(), QProcess::NormalExit);
  EXPECT_EQ(child.exitCode(), 0);

  // Looked for once the child has ended, so whatever carries the mark has outlived it. The X
  // server was started without the mark and is not counted.
  const std::vector<pid_t> left = processesMarked(mark);
  // Ended before the check below, so that a failing run does not leave them on the machine either.
  for (pid_t pid : left) ::kill(pid, SIGTERM);
  x.terminate();
  x.waitForFinished();
  EXPECT_TRUE(left.empty()) << left.size() << " processes outlived the program";
}

}  // namespace
}  // namespace zirbel::desktop

#include "ScreenSaverTest.moc"
