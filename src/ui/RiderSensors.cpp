// SPDX-FileCopyrightText: 2026 The Zirbel developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/RiderSensors.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "bluetooth/SensorsLoader.h"
#include "forms/Timer.h"
#include "sensors/Reading.h"

namespace zirbel::ui {

namespace {

// Carries the chosen sensors' measurements from the Bluetooth hub into one reckoning and hands the
// ride its values second by second. follow() opens the hub; from then on notified() feeds frames
// in and linkState() marks new connections, while riding() and heard() read the results out.
// Arrays here share one index, the SensorKind, so this table must keep that order.
constexpr sensors::Kind kKinds[kSensorKinds] = {sensors::Kind::Cadence, sensors::Kind::Speed,
                                                sensors::Kind::Pulse};

// True when both sides agree: a heart rate fits the pulse alone, any other measurement fits
// cadence and speed but not the pulse.
bool measures(bluetooth::Measurement m, SensorKind kind) {
  return (m == bluetooth::Measurement::HeartRate) == (kind == sensor::kPulso);
}

}  // namespace

RiderSensors::RiderSensors(const SensorChoice& choice, double wheelCircumferenceMetres,
                           std::function<void()> measured)
    : sensors_(wheelCircumferenceMetres), measured_(std::move(measured)) {
  for (int k = 0; k < kSensorKinds; ++k) {
    addresses_[k] = choice[k].address.toStdString();
    names_[k] = choice[k].name.toStdString();
  }
}

RiderSensors::~RiderSensors() = default;

bool RiderSensors::any() const {
  return std::any_of(addresses_.begin(), addresses_.end(), [](const std::string& a) { return !a.empty(); });
}

void RiderSensors::follow() {
  // A second call leaves the open hub as it is.
  if (!any() || hub_) return;
  std::vector<std::string> addresses;
  for (const std::string& a : addresses_) {
    // One sensor may serve two kinds, yet its address is passed to the hub once; notified() then
    // shares its frames out.
    if (!a.empty() && std::find(addresses.begin(), addresses.end(), a) == addresses.end())
      addresses.push_back(a);
  }
  hub_ = bluetooth::openSensorHub();
  hub_->follow(std::move(addresses),
               {[this](const bluetooth::Notification& n) { notified(n); },
                [this](const std::string& address, bluetooth::LinkState s) { linkState(address, s); }});
}

// The hub hands a measurement on as it arrives: its time is the window's now.
void RiderSensors::notified(const bluetooth::Notification& n) {
  const std::int64_t at = forms::timeSource().nowMs();
  bool taken = false;
  for (int k = 0; k < kSensorKinds; ++k) {
    if (addresses_[k] != n.address || !measures(n.measurement, static_cast<SensorKind>(k))) continue;
    // feed() stands before `|| taken` so that a success for one kind can't short-circuit the
    // feeding of the next.
    taken = sensors_.feed(kKinds[k], n.bytes, at) == sensors::FrameFault::None || taken;
  }
  if (taken && measured_) measured_();
}

// A link that is not receiving comes back as a new connection: its first frame
// then only sets where the counts stand.
void RiderSensors::linkState(const std::string& address, bluetooth::LinkState state) {
  if (state == bluetooth::LinkState::Receiving) return;
  for (int k = 0; k < kSensorKinds; ++k) {
    if (addresses_[k] == address) sensors_.connected(kKinds[k]);
  }
}

// Moves the wheel mark, so a second call for the same second would find those metres already
// counted.
rides::SensorsNow RiderSensors::riding(std::int64_t nowMs) {
  rides::SensorsNow n;
  if (chosen(sensor::kCadencia)) n.cadence = sensors::shown(sensors_.cadence(nowMs), nowMs);
  if (chosen(sensor::kPulso)) {
    if (std::optional<double> bpm = sensors::shown(sensors_.pulse(), nowMs))
      n.heartRate = static_cast<int>(std::lround(*bpm));
  }
  if (chosen(sensor::kVelocidad)) {
    if (std::optional<double> kmh = sensors::shown(sensors_.speed(nowMs), nowMs)) {
      // From km/h to metres per second: 36 becomes 10.
      n.speed = *kmh / 3.6;
      n.wheelMetres = sensors_.distanceMetres() - wheelMetres_;
      // The mark moves only while a speed is shown; metres reckoned in between come with the next
      // one.
      wheelMetres_ = sensors_.distanceMetres();
    }
  }
  return n;
}

std::vector<rides::SensorUsed> RiderSensors::heard(const rides::SensorsNow& now) {
  const bool gave[kSensorKinds] = {now.cadence.has_value(), now.speed.has_value(), now.heartRate.has_value()};
  std::vector<rides::SensorUsed> out;
  for (int k = 0; k < kSensorKinds; ++k) {
    // A sensor is reported once per ride, at its first value.
    if (!gave[k] || heard_[k]) continue;
    heard_[k] = true;
    // A sensor chosen for two kinds gives two entries, each with a single kind set.
    rides::SensorUsed u{names_[k], addresses_[k], k == sensor::kCadencia, k == sensor::kVelocidad,
                        k == sensor::kPulso};
    out.push_back(u);
  }
  return out;
}

}  // namespace zirbel::ui
