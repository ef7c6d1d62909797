// SPDX-FileCopyrightText: 2026 The Zirbel developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The Bluetooth module: the sensor hub on Qt Bluetooth, over BlueZ on Linux.
// The only piece of the program that links Qt Bluetooth. Its scans and links
// live on a thread of their own, since Qt's BlueZ side makes some of its D-Bus
// calls waiting for the answer; what they find comes back to the opening
// thread through its event loop. One thread serves every hub for the whole
// run: Qt Bluetooth keeps objects of its own on the thread that first used it.

#include <QByteArray>
#include <QCoreApplication>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QThread>
#include <map>
#include <memory>

#include "bluetooth/BluetoothLink.h"
#include "bluetooth/BluetoothScan.h"
#include "bluetooth/SensorsModule.h"

namespace zirbel::bluetooth {

namespace {

// How long the thread may take to end with the program: a stack that hangs
// must not hang the end.
constexpr unsigned long kEndWaitMs = 2000;

QThread*& moduleThread() {
  static QThread* thread = nullptr;
  return thread;
}

void endModuleThread() {
  QThread* thread = moduleThread();
  thread->quit();
  if (thread->wait(kEndWaitMs)) delete thread;
  moduleThread() = nullptr;
}

// Started the first time a hub opens, ended with the application.
QThread* startedModuleThread() {
  if (moduleThread() == nullptr) {
    moduleThread() = new QThread;
    moduleThread()->setObjectName(QStringLiteral("bluetooth"));
    moduleThread()->start();
    qAddPostRoutine(endModuleThread);
  }
  return moduleThread();
}

// Lives on the module's thread; started and stopped by queued calls.
class Worker : public QObject {
  Q_OBJECT
 public:
  // Every report carries the number of the call that started its scan or links,
  // so that the hub drops what an earlier one still had on its way.
  void scan(int seconds, int call) {
    delete scan_;
    scan_ = new BluetoothScan(seconds, this);
    connect(scan_, &BluetoothScan::found, this,
            [this, call](const QString& address, const QString& name, unsigned offers) {
              emit found(call, address, name, offers);
            });
    connect(scan_, &BluetoothScan::stateChanged, this,
            [this, call](ScanState state) { emit scanState(call, state); });
    scan_->start();
  }
  void stopScan() {
    delete scan_;
    scan_ = nullptr;
  }
  void follow(const QStringList& addresses, ReconnectWait wait, int call) {
    stopFollowing();
    for (const QString& address : addresses) {
      auto* link = new BluetoothLink(address, wait, this);
      connect(link, &BluetoothLink::notified, this,
              [this, call](const QString& a, Measurement m, const QByteArray& bytes, qint64 ns) {
                emit notified(call, a, m, bytes, ns);
              });
      connect(link, &BluetoothLink::stateChanged, this,
              [this, call](const QString& a, LinkState state) { emit linkState(call, a, state); });
      links_.push_back(link);
      link->start();
    }
  }
  void stopFollowing() {
    for (BluetoothLink* link : links_) delete link;
    links_.clear();
  }
  void close() {
    stopScan();
    stopFollowing();
  }

 signals:
  void found(int call, const QString& address, const QString& name, unsigned offers);
  void scanState(int call, zirbel::bluetooth::ScanState state);
  void notified(int call, const QString& address, zirbel::bluetooth::Measurement measurement,
                const QByteArray& bytes, qint64 steadyNs);
  void linkState(int call, const QString& address, zirbel::bluetooth::LinkState state);

 private:
  BluetoothScan* scan_ = nullptr;
  std::vector<BluetoothLink*> links_;
};

class BluetoothHub : public SensorHub {
 public:
  BluetoothHub() {
    worker_->moveToThread(startedModuleThread());
    // Reported on the opening thread, through its event loop.
    QObject::connect(worker_, &Worker::found, &receiver_,
                     [this](int call, const QString& address, const QString& name, unsigned offers) {
                       if (call == scanCall_ && scanEvents_.found)
                         scanEvents_.found({address.toStdString(), name.toStdString(), offers});
                     });
    QObject::connect(worker_, &Worker::scanState, &receiver_, [this](int call, ScanState state) {
      if (call == scanCall_ && scanEvents_.state) scanEvents_.state(state);
    });
    QObject::connect(
        worker_, &Worker::notified, &receiver_,
        [this](int call, const QString& address, Measurement m, const QByteArray& bytes, qint64 ns) {
          if (call != followCall_ || !linkEvents_.notified) return;
          linkEvents_.notified(
              {address.toStdString(), m, std::vector<std::uint8_t>(bytes.begin(), bytes.end()), ns});
        });
    QObject::connect(worker_, &Worker::linkState, &receiver_,
                     [this](int call, const QString& address, LinkState state) {
                       if (call == followCall_ && linkEvents_.state)
                         linkEvents_.state(address.toStdString(), state);
                     });
  }

  // Waits for nothing: the worker closes its scan and links, and goes, on its thread.
  ~BluetoothHub() override {
    QObject::disconnect(worker_, nullptr, &receiver_, nullptr);
    QMetaObject::invokeMethod(worker_, &Worker::close, Qt::QueuedConnection);
    worker_->deleteLater();
  }

  void scan(int seconds, ScanEvents events) override {
    scanEvents_ = std::move(events);
    QMetaObject::invokeMethod(
        worker_, [w = worker_, seconds, call = ++scanCall_] { w->scan(seconds, call); },
        Qt::QueuedConnection);
  }
  void stopScan() override {
    scanEvents_ = {};
    ++scanCall_;
    QMetaObject::invokeMethod(worker_, &Worker::stopScan, Qt::QueuedConnection);
  }
  void follow(std::vector<std::string> addresses, LinkEvents events, ReconnectWait wait) override {
    linkEvents_ = std::move(events);
    QStringList list;
    for (const std::string& a : addresses) list << QString::fromStdString(a);
    QMetaObject::invokeMethod(
        worker_, [w = worker_, list, wait, call = ++followCall_] { w->follow(list, wait, call); },
        Qt::QueuedConnection);
  }
  void stopFollowing() override {
    linkEvents_ = {};
    ++followCall_;
    QMetaObject::invokeMethod(worker_, &Worker::stopFollowing, Qt::QueuedConnection);
  }

 private:
  ScanEvents scanEvents_;
  LinkEvents linkEvents_;
  int scanCall_ = 0;
  int followCall_ = 0;
  QObject receiver_;  // on the opening thread: the worker's reports arrive there
  Worker* worker_ = new Worker;
};

}  // namespace

class BluetoothModule : public QObject, public SensorsModule {
  Q_OBJECT
  Q_PLUGIN_METADATA(IID ZIRBEL_SENSORS_MODULE_IID)
  Q_INTERFACES(zirbel::bluetooth::SensorsModule)
 public:
  std::unique_ptr<SensorHub> open() override { return std::make_unique<BluetoothHub>(); }
};

}  // namespace zirbel::bluetooth

#include "BluetoothModule.moc"
