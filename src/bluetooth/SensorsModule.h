// SPDX-FileCopyrightText: 2026 The Zirbel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the program and the Bluetooth module, loaded at run time, say to each
// other. The module holds everything that links Qt Bluetooth, so a start that
// uses no sensor loads none of it. Both sides are built together from this header.

#include <QtPlugin>
#include <memory>

#include "bluetooth/Sensors.h"

namespace zirbel::bluetooth {

class SensorsModule {
 public:
  virtual ~SensorsModule() = default;
  // A hub on the calling thread's event loop; its Bluetooth work runs on a thread of its own.
  virtual std::unique_ptr<SensorHub> open() = 0;
};

}  // namespace zirbel::bluetooth

#define ZIRBEL_SENSORS_MODULE_IID "org.example.zirbel.SensorsModule/1"
Q_DECLARE_INTERFACE(zirbel::bluetooth::SensorsModule, ZIRBEL_SENSORS_MODULE_IID)
