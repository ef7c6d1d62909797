// SPDX-FileCopyrightText: 2026 The Zirbel developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// The sensors the rider chose, followed for one workout window: the hub
// connects them, and each measurement goes into the reckoning of what they
// tell (sensors/Sensors.h) as every kind its sensor was chosen for, timed on
// the window's clock as it arrives. Without a sensor chosen no hub is opened.

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "bluetooth/Sensors.h"
#include "rides/Recorder.h"
#include "sensors/Sensors.h"
#include "ui/SensorChoice.h"

namespace zirbel::ui {

class RiderSensors {
 public:
  // `measured` runs after each measurement taken, from the window's event loop.
  RiderSensors(const SensorChoice& choice, double wheelCircumferenceMetres, std::function<void()> measured);
  ~RiderSensors();
  RiderSensors(const RiderSensors&) = delete;
  RiderSensors& operator=(const RiderSensors&) = delete;

  bool any() const;
  bool chosen(SensorKind kind) const { return !addresses_[kind].empty(); }
  // Opens the hub and connects the chosen sensors; never waits on Bluetooth.
  void follow();

  const sensors::Sensors& sensors() const { return sensors_; }

  // For the ride: the wheel counts from now (Iniciar, Continuar).
  void rideFromNow() { wheelMetres_ = sensors_.distanceMetres(); }
  // What the sensors say for the riding second at nowMs: each value while it may
  // be shown, the wheel's metres since the second before while the speed is.
  rides::SensorsNow riding(std::int64_t nowMs);
  // The sensors that gave `now` a value and gave none to the ride before, with
  // what they gave; a new ride hears them anew.
  std::vector<rides::SensorUsed> heard(const rides::SensorsNow& now);
  void newRide() { heard_ = {}; }

 private:
  void notified(const bluetooth::Notification& n);
  void linkState(const std::string& address, bluetooth::LinkState state);

  std::array<std::string, kSensorKinds> addresses_;
  std::array<std::string, kSensorKinds> names_;
  std::array<bool, kSensorKinds> heard_{};
  double wheelMetres_ = 0;
  sensors::Sensors sensors_;
  std::function<void()> measured_;
  std::unique_ptr<bluetooth::SensorHub> hub_;
};

}  // namespace zirbel::ui
