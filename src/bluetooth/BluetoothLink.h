// SPDX-FileCopyrightText: 2026 The Zirbel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The link to one chosen sensor, on the module's thread: scan until it shows,
// connect, turn on its measurement's notifications (the 0x2902 descriptor), and
// after a drop or a failure wait, longer each time, and begin again.

#include <QBluetoothDeviceDiscoveryAgent>
#include <QBluetoothDeviceInfo>
#include <QByteArray>
#include <QLowEnergyController>
#include <QLowEnergyService>
#include <QObject>
#include <QString>
#include <QTimer>
#include <cstdint>

#include "bluetooth/Sensors.h"

namespace zirbel::bluetooth {

class BluetoothLink : public QObject {
  Q_OBJECT
 public:
  BluetoothLink(const QString& address, ReconnectWait wait, QObject* parent);
  ~BluetoothLink() override;
  void start();

 signals:
  void notified(const QString& address, zirbel::bluetooth::Measurement measurement, const QByteArray& bytes,
                qint64 steadyNs);
  void stateChanged(const QString& address, zirbel::bluetooth::LinkState state);

 private:
  void search();
  void connectTo(const QBluetoothDeviceInfo& device);
  void subscribe();
  void subscribeTo(QLowEnergyService* service);
  void lost(LinkState state = LinkState::Waiting);
  void setState(LinkState state);
  void dropController();

  const QString address_;
  const ReconnectWait wait_;
  int failures_ = 0;
  LinkState state_ = LinkState::Waiting;
  QBluetoothDeviceDiscoveryAgent* agent_ = nullptr;
  QLowEnergyController* controller_ = nullptr;
  QTimer retry_;
};

}  // namespace zirbel::bluetooth
