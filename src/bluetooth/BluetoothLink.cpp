// SPDX-FileCopyrightText: 2026 The Zirbel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "bluetooth/BluetoothLink.h"

#include <QBluetoothAddress>
#include <QBluetoothLocalDevice>
#include <chrono>

#include "bluetooth/Gatt.h"

namespace zirbel::bluetooth {

namespace {

// A scan that has not found the sensor by then ends, and the link waits.
constexpr int kSearchMs = 20000;

// Nanoseconds on the steady clock, which setting the wall clock does not move. Only the difference
// of two stamps has a meaning: 2500000000 between them is 2.5 s.
std::int64_t steadyNow() {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(
             std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

}  // namespace

BluetoothLink::BluetoothLink(const QString& address, ReconnectWait wait, QObject* parent)
    : QObject(parent), address_(address), wait_(wait) {
  // Each loss arms one new search; a repeating timer would start another scan over one still
  // running.
  retry_.setSingleShot(true);
  connect(&retry_, &QTimer::timeout, this, &BluetoothLink::search);
}

BluetoothLink::~BluetoothLink() {
  if (controller_ != nullptr) controller_->disconnectFromDevice();
}

void BluetoothLink::start() {
  search();
}

// Emits on a change only: every measurement sets Receiving again, and listeners hear of it once.
void BluetoothLink::setState(LinkState state) {
  if (state == state_) return;
  state_ = state;
  emit stateChanged(address_, state);
}

// Qt needs the device seen by a scan before it connects, also to reconnect.
void BluetoothLink::search() {
  // Through lost(), so that the retry timer runs here too and an adapter plugged in later is
  // found.
  if (QBluetoothLocalDevice::allDevices().isEmpty()) return lost(LinkState::NoAdapter);
  setState(LinkState::Searching);
  agent_ = new QBluetoothDeviceDiscoveryAgent(this);
  agent_->setLowEnergyDiscoveryTimeout(kSearchMs);
  // Both device signals lead here, so the first match clears agent_ and a later one returns at
  // once. The agent is disconnected before stop(), or the end of its scan could count as a loss,
  // and deleted later because it is still emitting the signal being handled.
  auto seen = [this](const QBluetoothDeviceInfo& device) {
    if (agent_ == nullptr || device.address() != QBluetoothAddress(address_)) return;
    QBluetoothDeviceDiscoveryAgent* agent = agent_;
    agent_ = nullptr;
    agent->disconnect(this);
    agent->stop();
    agent->deleteLater();
    connectTo(device);
  };
  connect(agent_, &QBluetoothDeviceDiscoveryAgent::deviceDiscovered, this, seen);
  connect(agent_, &QBluetoothDeviceDiscoveryAgent::deviceUpdated, this,
          [seen](const QBluetoothDeviceInfo& device, QBluetoothDeviceInfo::Fields) { seen(device); });
  connect(agent_, &QBluetoothDeviceDiscoveryAgent::finished, this, [this] { lost(); });
  connect(agent_, &QBluetoothDeviceDiscoveryAgent::errorOccurred, this, [this] { lost(); });
  agent_->start(QBluetoothDeviceDiscoveryAgent::LowEnergyMethod);
}

void BluetoothLink::connectTo(const QBluetoothDeviceInfo& device) {
  setState(LinkState::Connecting);
  controller_ = QLowEnergyController::createCentral(device, this);
  connect(controller_, &QLowEnergyController::connected, controller_,
          &QLowEnergyController::discoverServices);
  connect(controller_, &QLowEnergyController::discoveryFinished, this, &BluetoothLink::subscribe);
  connect(controller_, &QLowEnergyController::disconnected, this, [this] { lost(); });
  connect(controller_, &QLowEnergyController::errorOccurred, this, [this] { lost(); });
  controller_->connectToDevice();
}

void BluetoothLink::subscribe() {
  bool any = false;
  // A sensor with both services gets a subscription for each over the one connection. The service
  // objects are children of the controller, which is how dropController() finds them.
  for (const QBluetoothUuid& uuid : {kSpeedCadenceService, kHeartRateService}) {
    if (!controller_->services().contains(uuid)) continue;
    if (QLowEnergyService* service = controller_->createServiceObject(uuid, controller_)) {
      subscribeTo(service);
      any = true;
    }
  }
  if (!any) lost();
}

// Connects the signals before asking for the details; once these are discovered, stateChanged
// writes the descriptor that turns the notifications on.
void BluetoothLink::subscribeTo(QLowEnergyService* service) {
  const QBluetoothUuid measurement = measurementOf(service->serviceUuid());
  const Measurement kind = measurementKind(service->serviceUuid());
  connect(service, &QLowEnergyService::characteristicChanged, this,
          [this, measurement, kind](const QLowEnergyCharacteristic& c, const QByteArray& value) {
            if (c.uuid() != measurement) return;
            failures_ = 0;
            setState(LinkState::Receiving);
            emit notified(address_, kind, value, steadyNow());
          });
  // The accepted write already counts as Receiving, without waiting for a first measurement.
  connect(service, &QLowEnergyService::descriptorWritten, this, [this] {
    failures_ = 0;
    setState(LinkState::Receiving);
  });
  connect(service, &QLowEnergyService::errorOccurred, this, [this] { lost(); });
  connect(service, &QLowEnergyService::stateChanged, this,
          [this, service, measurement](QLowEnergyService::ServiceState s) {
            if (s != QLowEnergyService::RemoteServiceDiscovered) return;
            const QLowEnergyCharacteristic c = service->characteristic(measurement);
            const QLowEnergyDescriptor config =
                c.descriptor(QBluetoothUuid::DescriptorType::ClientCharacteristicConfiguration);
            if (!c.isValid() || !config.isValid()) return lost();
            service->writeDescriptor(config, QLowEnergyCharacteristic::CCCDEnableNotification);
          });
  service->discoverDetails(QLowEnergyService::SkipValueDiscovery);
}

// Ends the scan or connection under way and leaves both pointers null for the next search().
// Signals are cut first: a disconnected signal from disconnectFromDevice() would otherwise enter
// lost() again and count one drop twice. Deletion is deferred because lost() may be running inside
// a signal of these same objects.
void BluetoothLink::dropController() {
  if (agent_ != nullptr) {
    agent_->disconnect(this);
    agent_->stop();
    agent_->deleteLater();
    agent_ = nullptr;
  }
  if (controller_ != nullptr) {
    for (QLowEnergyService* service : controller_->findChildren<QLowEnergyService*>())
      service->disconnect(this);
    controller_->disconnect(this);
    controller_->disconnectFromDevice();
    controller_->deleteLater();
    controller_ = nullptr;
  }
}

void BluetoothLink::lost(LinkState state) {
  dropController();
  setState(state);
  // The count is used before it grows: three failures in a row ask for the waits of 0, 1 and 2,
  // until a success sets it back to 0.
  retry_.start(reconnectWaitMs(wait_, failures_));
  ++failures_;
}

}  // namespace zirbel::bluetooth
