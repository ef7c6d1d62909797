// SPDX-FileCopyrightText: 2026 The Zirbel developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// The sensors the rider chose, one for each kind, kept by device address in the
// program's settings and read at every workout. Nothing is written until the
// rider chooses one.

#include <QString>
#include <array>

namespace zirbel::ui {

// The three kinds, in the order the windows show them. In a scope of their
// own: bare, kCadencia would hide the phase's field of that name in every
// source that includes this header.
namespace sensor {
enum Kind { kCadencia, kVelocidad, kPulso, kKinds };
}  // namespace sensor
using SensorKind = sensor::Kind;
inline constexpr int kSensorKinds = sensor::kKinds;

struct ChosenSensor {
  QString address;  // empty: none chosen
  QString name;     // as it was found, for the windows; may be empty
  bool chosen() const { return !address.isEmpty(); }
};

using SensorChoice = std::array<ChosenSensor, kSensorKinds>;

SensorChoice readSensorChoice();
// Both false when the settings could not be written (and say nothing of why);
// `where` then names the settings file.
bool chooseSensor(SensorKind kind, const ChosenSensor& sensor, QString* where);
// The sensor at `address` goes from every kind it was chosen for.
bool forgetSensor(const QString& address, QString* where);

}  // namespace zirbel::ui
