// SPDX-FileCopyrightText: 2026 The Zirbel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "bluetooth/Gatt.h"

namespace zirbel::bluetooth {

// Turns what a sensor advertises, and later its feature value, into Offer bits, and maps a service
// to its measurement. The advertisement sets speed and cadence together; the feature value can
// then narrow them.
unsigned offersOf(const QBluetoothDeviceInfo& device) {
  unsigned offers = 0;
  const QList<QBluetoothUuid> services = device.serviceUuids();
  if (services.contains(kSpeedCadenceService)) offers |= kCadence | kSpeed;
  if (services.contains(kHeartRateService)) offers |= kPulse;
  return offers;
}

unsigned offersOfFeature(const QByteArray& feature, unsigned fallback) {
  if (feature.isEmpty()) return fallback;
  const auto bits = static_cast<unsigned char>(feature[0]);
  // Only the pulse bit is kept from the fallback: fallback 7 with first byte 0x01 gives kPulse |
  // kSpeed, 6.
  unsigned offers = fallback & kPulse;
  if (bits & 0x01) offers |= kSpeed;
  if (bits & 0x02) offers |= kCadence;
  return offers;
}

QBluetoothUuid measurementOf(const QBluetoothUuid& service) {
  return service == kHeartRateService ? kHeartRateMeasurement : kSpeedCadenceMeasurement;
}

Measurement measurementKind(const QBluetoothUuid& service) {
  return service == kHeartRateService ? Measurement::HeartRate : Measurement::SpeedCadence;
}

}  // namespace zirbel::bluetooth
