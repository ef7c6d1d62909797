// SPDX-FileCopyrightText: 2026 The Zirbel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// One scan for sensors, on the module's thread: every device advertising one of
// the two services, and for a speed and cadence sensor its feature read, which
// tells whether it counts wheel or crank turns or both.

#include <QBluetoothDeviceDiscoveryAgent>
#include <QBluetoothDeviceInfo>
#include <QLowEnergyController>
#include <QMap>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QString>

#include "bluetooth/Sensors.h"

namespace zirbel::bluetooth {

class BluetoothScan : public QObject {
  Q_OBJECT
 public:
  BluetoothScan(int seconds, QObject* parent);
  void start();

 signals:
  void found(const QString& address, const QString& name, unsigned offers);
  void stateChanged(zirbel::bluetooth::ScanState state);

 private:
  void consider(const QBluetoothDeviceInfo& device);
  void readFeature(const QBluetoothDeviceInfo& device, unsigned offers);
  void report(const QBluetoothDeviceInfo& device, unsigned offers);
  void failed(QBluetoothDeviceDiscoveryAgent::Error error);

  int seconds_;
  QBluetoothDeviceDiscoveryAgent* agent_ = nullptr;
  QMap<QString, unsigned> reported_;  // by address: what was last said it offers
  QSet<QString> probed_;              // sensors whose feature was read or tried
};

}  // namespace zirbel::bluetooth
