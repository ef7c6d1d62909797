// SPDX-FileCopyrightText: 2026 The Zirbel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The module's side of the two sensor services: which devices are sensors and
// what they offer, in Qt Bluetooth's terms.

#include <QBluetoothDeviceInfo>
#include <QBluetoothUuid>
#include <QByteArray>

#include "bluetooth/Sensors.h"

namespace zirbel::bluetooth {

inline const QBluetoothUuid kSpeedCadenceService{QBluetoothUuid::ServiceClassUuid::CyclingSpeedAndCadence};
inline const QBluetoothUuid kHeartRateService{QBluetoothUuid::ServiceClassUuid::HeartRate};
inline const QBluetoothUuid kSpeedCadenceMeasurement{QBluetoothUuid::CharacteristicType::CSCMeasurement};
inline const QBluetoothUuid kSpeedCadenceFeature{QBluetoothUuid::CharacteristicType::CSCFeature};
inline const QBluetoothUuid kHeartRateMeasurement{QBluetoothUuid::CharacteristicType::HeartRateMeasurement};

// What the services a device advertises imply: 0 for a device that is no sensor.
unsigned offersOf(const QBluetoothDeviceInfo& device);
// What the speed and cadence sensor's feature value (0x2A5C, little-endian:
// bit 0 wheel revolutions, bit 1 crank revolutions) says it offers; `fallback`
// for a value too short to read.
unsigned offersOfFeature(const QByteArray& feature, unsigned fallback);

// The service's measurement, and which of ours it is.
QBluetoothUuid measurementOf(const QBluetoothUuid& service);
Measurement measurementKind(const QBluetoothUuid& service);

}  // namespace zirbel::bluetooth
