// SPDX-FileCopyrightText: 2026 The Zirbel developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/RiderSensors.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "bluetooth/SensorsLoader.h"
#include "forms/Timer.h"

namespace zirbel::ui {

namespace {

constexpr sensors::Kind kKinds[kSensorKinds] = {sensors::Kind::Cadence, sensors::Kind::Speed,
                                                sensors::Kind::Pulse};

bool measures(bluetooth::Measurement m, SensorKind kind) {
  return (m == bluetooth::Measurement::HeartRate) == (kind == kPulso);
}

}  // namespace

RiderSensors::RiderSensors(const SensorChoice& choice, double wheelCircumferenceMetres,
                           std::function<void()> measured)
    : sensors_(wheelCircumferenceMetres), measured_(std::move(measured)) {
  for (int k = 0; k < kSensorKinds; ++k) addresses_[k] = choice[k].address.toStdString();
}

RiderSensors::~RiderSensors() = default;

bool RiderSensors::any() const {
  return std::any_of(addresses_.begin(), addresses_.end(), [](const std::string& a) { return !a.empty(); });
}

void RiderSensors::follow() {
  if (!any() || hub_) return;
  std::vector<std::string> addresses;
  for (const std::string& a : addresses_) {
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

}  // namespace zirbel::ui
