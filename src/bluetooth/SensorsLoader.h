// SPDX-FileCopyrightText: 2026 The Zirbel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Opens the sensor hub: the Bluetooth module's, loaded the first time a hub is
// opened. Without the module (not installed, or a build without Bluetooth) the
// hub scans nothing and says why. Tests put a stand-in in its place with
// setSensorHubFactory().

#include <QStringList>
#include <functional>
#include <memory>

#include "bluetooth/Sensors.h"
#include "bluetooth/SensorsModule.h"

namespace zirbel::bluetooth {

using SensorHubFactory = std::function<std::unique_ptr<SensorHub>()>;

std::unique_ptr<SensorHub> openSensorHub();
// Returns the previous factory; an empty one restores the module's.
SensorHubFactory setSensorHubFactory(SensorHubFactory factory);

// The module from the first of `dirs` (desktop::moduleDirs()) that holds one;
// nullptr if none does.
SensorsModule* loadSensorsModule(const QStringList& dirs);

}  // namespace zirbel::bluetooth
