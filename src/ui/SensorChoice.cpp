// SPDX-FileCopyrightText: 2026 The Zirbel developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/SensorChoice.h"

#include <QSettings>

namespace zirbel::ui {

namespace {

// The keys: sensores/cadencia/direccion, sensores/cadencia/nombre, ...
const char* const kKindKeys[kSensorKinds] = {"cadencia", "velocidad", "pulso"};

// An INI file in the user's configuration folder, on Windows too (no registry).
QSettings settings() {
  // QSettings cannot be copied; returning the temporary directly builds it in the caller's
  // variable.
  return QSettings(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("zirbel"),
                   QStringLiteral("zirbel"));
}

QString key(SensorKind kind, const char* field) {
  // For kVelocidad and "nombre" this gives "sensores/velocidad/nombre". kKindKeys must keep the
  // order of SensorKind, or saved sensors would change kind.
  return QStringLiteral("sensores/%1/%2").arg(QLatin1String(kKindKeys[kind]), QLatin1String(field));
}

bool written(QSettings& s, QString* where) {
  // QSettings writes lazily, so without sync() a failed write would not yet show in status().
  s.sync();
  if (where != nullptr) *where = s.fileName();
  return s.status() == QSettings::NoError;
}

}  // namespace

SensorChoice readSensorChoice() {
  const QSettings s = settings();
  SensorChoice choice;
  for (int k = 0; k < kSensorKinds; ++k) {
    const auto kind = static_cast<SensorKind>(k);
    // A key never written reads as an empty string, which leaves chosen() false.
    choice[k] = {s.value(key(kind, "direccion")).toString(), s.value(key(kind, "nombre")).toString()};
  }
  return choice;
}

bool chooseSensor(SensorKind kind, const ChosenSensor& sensor, QString* where) {
  QSettings s = settings();
  s.setValue(key(kind, "direccion"), sensor.address);
  s.setValue(key(kind, "nombre"), sensor.name);
  return written(s, where);
}

bool forgetSensor(const QString& address, QString* where) {
  QSettings s = settings();
  for (int k = 0; k < kSensorKinds; ++k) {
    const auto kind = static_cast<SensorKind>(k);
    if (s.value(key(kind, "direccion")).toString() != address) continue;
    // Removing the group drops address and name together. The loop goes on, as one device may
    // serve cadence and speed.
    s.remove(QStringLiteral("sensores/%1").arg(QLatin1String(kKindKeys[kind])));
  }
  return written(s, where);
}

}  // namespace zirbel::ui
