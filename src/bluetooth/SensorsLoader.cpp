// SPDX-FileCopyrightText: 2026 The Zirbel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "bluetooth/SensorsLoader.h"

#include <QObject>
#include <QPointer>
#include <QTimer>

#include "BuildNames.h"
#include "desktop/Modules.h"

namespace zirbel::bluetooth {

namespace {

// A hub that never finds a sensor: it says why, from the event loop as a real one would.
class AbsentHub : public SensorHub {
 public:
  explicit AbsentHub(ScanState why) : why_(why) {}

  void scan(int, ScanEvents events) override {
    scanEvents_ = std::move(events);
    QTimer::singleShot(0, &receiver_, [this] {
      if (scanEvents_.state) scanEvents_.state(why_);
    });
  }
  void stopScan() override { scanEvents_ = {}; }
  void follow(std::vector<std::string> addresses, LinkEvents events, ReconnectWait) override {
    linkEvents_ = std::move(events);
    QTimer::singleShot(0, &receiver_, [this, addresses = std::move(addresses)] {
      for (const std::string& a : addresses) {
        if (linkEvents_.state) linkEvents_.state(a, LinkState::Unsupported);
      }
    });
  }
  void stopFollowing() override { linkEvents_ = {}; }

 private:
  ScanState why_;
  ScanEvents scanEvents_;
  LinkEvents linkEvents_;
  QObject receiver_;
};

SensorHubFactory& factory() {
  static SensorHubFactory f;
  return f;
}

}  // namespace

// Never unloaded: a hub's thread may outlive the hub by a moment.
SensorsModule* loadSensorsModule(const QStringList& dirs) {
#ifdef ZIRBEL_BLUETOOTH_FILE
  return desktop::loadModule<SensorsModule>(QString::fromLatin1(ZIRBEL_BLUETOOTH_FILE), dirs);
#else
  Q_UNUSED(dirs);
  return nullptr;
#endif
}

std::unique_ptr<SensorHub> openSensorHub() {
  if (factory()) return factory()();
#ifdef ZIRBEL_BLUETOOTH_FILE
  if (SensorsModule* m = loadSensorsModule(desktop::moduleDirs())) return m->open();
  return std::make_unique<AbsentHub>(ScanState::Missing);
#else
  return std::make_unique<AbsentHub>(ScanState::Unsupported);
#endif
}

SensorHubFactory setSensorHubFactory(SensorHubFactory f) {
  SensorHubFactory previous = std::move(factory());
  factory() = std::move(f);
  return previous;
}

}  // namespace zirbel::bluetooth
