// SPDX-FileCopyrightText: 2026 The Zirbel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "bluetooth/BluetoothScan.h"

#include <QBluetoothLocalDevice>
#include <QLowEnergyService>
#include <memory>

#include "bluetooth/Gatt.h"

namespace zirbel::bluetooth {

BluetoothScan::BluetoothScan(int seconds, QObject* parent) : QObject(parent), seconds_(seconds) {}

// Makes one pass and does not retry: it ends in Finished, or in the state that failed() picks for
// the error.
void BluetoothScan::start() {
  if (QBluetoothLocalDevice::allDevices().isEmpty()) {
    emit stateChanged(ScanState::NoAdapter);
    return;
  }
  agent_ = new QBluetoothDeviceDiscoveryAgent(this);
  agent_->setLowEnergyDiscoveryTimeout(seconds_ * 1000);
  connect(agent_, &QBluetoothDeviceDiscoveryAgent::deviceDiscovered, this, &BluetoothScan::consider);
  connect(agent_, &QBluetoothDeviceDiscoveryAgent::deviceUpdated, this,
          [this](const QBluetoothDeviceInfo& device, QBluetoothDeviceInfo::Fields) { consider(device); });
  connect(agent_, &QBluetoothDeviceDiscoveryAgent::finished, this,
          [this] { emit stateChanged(ScanState::Finished); });
  connect(agent_, &QBluetoothDeviceDiscoveryAgent::errorOccurred, this, &BluetoothScan::failed);
  // Emitted before the agent starts, so that an error raised within start() is reported after
  // Scanning and not overwritten by it.
  emit stateChanged(ScanState::Scanning);
  agent_->start(QBluetoothDeviceDiscoveryAgent::LowEnergyMethod);
}

void BluetoothScan::failed(QBluetoothDeviceDiscoveryAgent::Error error) {
  switch (error) {
    case QBluetoothDeviceDiscoveryAgent::PoweredOffError:
      emit stateChanged(ScanState::PoweredOff);
      return;
    case QBluetoothDeviceDiscoveryAgent::InvalidBluetoothAdapterError:
    case QBluetoothDeviceDiscoveryAgent::UnsupportedPlatformError:
      emit stateChanged(ScanState::NoAdapter);
      return;
    default:
      emit stateChanged(ScanState::Failed);
  }
}

// Runs for every sighting and update of a device. One that offers nothing yet is not remembered,
// so a later update can still bring it in.
void BluetoothScan::consider(const QBluetoothDeviceInfo& device) {
  const unsigned offers = offersOf(device);
  if (offers == 0) return;
  const QString address = device.address().toString();
  // Only the first sighting is reported from here. If the feature has since narrowed speed and
  // cadence to cadence alone, a further advertisement would otherwise bring the wider set back.
  if (!reported_.contains(address)) report(device, offers);
  if ((offers & (kCadence | kSpeed)) && !probed_.contains(address)) {
    // Marked before the attempt, so a device is connected to at most once per scan, even when the
    // reading fails.
    probed_.insert(address);
    readFeature(device, offers);
  }
}

void BluetoothScan::report(const QBluetoothDeviceInfo& device, unsigned offers) {
  const QString address = device.address().toString();
  // An unknown address yields all bits set, which lets its first report through. The same offers
  // again are dropped; changed ones emit found a second time for that address, so a receiver has
  // to take it as an update.
  if (reported_.value(address, ~0u) == offers) return;
  reported_[address] = offers;
  emit found(address, device.name(), offers);
}

// A short connection: the feature is read once, then the sensor is left for the
// workout to connect. Any failure keeps what the service implies.
void BluetoothScan::readFeature(const QBluetoothDeviceInfo& device, unsigned offers) {
  QPointer<QLowEnergyController> controller = QLowEnergyController::createCentral(device, this);
  // Shared by all copies of done: an error, a disconnection and a read value can each end the
  // probe, and only the first to come counts. The service's signals stay connected after that, so
  // the flag is what stops them.
  auto over = std::make_shared<bool>(false);
  auto done = [this, controller, device, offers, over](const QByteArray& feature) {
    if (*over || !controller) return;
    *over = true;
    report(device, offersOfFeature(feature, offers));
    controller->disconnect(this);
    controller->disconnectFromDevice();
    controller->deleteLater();
  };
  connect(controller, &QLowEnergyController::connected, controller,
          [controller] { controller->discoverServices(); });
  connect(controller, &QLowEnergyController::errorOccurred, this, [done] { done({}); });
  connect(controller, &QLowEnergyController::disconnected, this, [done] { done({}); });
  connect(controller, &QLowEnergyController::discoveryFinished, this, [this, controller, done] {
    QLowEnergyService* service = controller->createServiceObject(kSpeedCadenceService, controller);
    if (service == nullptr) return done({});
    connect(service, &QLowEnergyService::errorOccurred, this, [done] { done({}); });
    connect(service, &QLowEnergyService::characteristicRead, this,
            [done](const QLowEnergyCharacteristic&, const QByteArray& value) { done(value); });
    connect(service, &QLowEnergyService::stateChanged, this,
            [service, done](QLowEnergyService::ServiceState s) {
              if (s != QLowEnergyService::RemoteServiceDiscovered) return;
              const QLowEnergyCharacteristic feature = service->characteristic(kSpeedCadenceFeature);
              if (!feature.isValid() || !(feature.properties() & QLowEnergyCharacteristic::Read))
                return done({});
              // Discovering the details with their values usually has the feature read already; an
              // explicit read is needed only when it came back empty, and characteristicRead then
              // finishes the probe.
              if (!feature.value().isEmpty()) return done(feature.value());
              service->readCharacteristic(feature);
            });
    service->discoverDetails();
  });
  controller->connectToDevice();
}

}  // namespace zirbel::bluetooth
