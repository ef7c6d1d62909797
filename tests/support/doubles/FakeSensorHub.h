// SPDX-FileCopyrightText: 2026 The Zirbel developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// A sensor hub moved by hand: a test installs it with
// bluetooth::setSensorHubFactory(FakeSensorHub::factory(state)) and then plays
// what a scan or a link would report, through the calls below.

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "bluetooth/SensorsLoader.h"

namespace zirbel::testsupport {

class FakeSensorHub : public bluetooth::SensorHub {
 public:
  // What the hubs the factory opened were asked; outlives them.
  struct State {
    int opened = 0;
    int scans = 0;
    std::vector<std::string> followed;
    bluetooth::ScanEvents scan;
    bluetooth::LinkEvents link;
  };

  static bluetooth::SensorHubFactory factory(std::shared_ptr<State> state) {
    return [state] {
      ++state->opened;
      return std::unique_ptr<bluetooth::SensorHub>(new FakeSensorHub(state));
    };
  }

  ~FakeSensorHub() override {
    state_->scan = {};
    state_->link = {};
  }
  void scan(int, bluetooth::ScanEvents events) override {
    ++state_->scans;
    state_->scan = std::move(events);
  }
  void stopScan() override { state_->scan = {}; }
  void follow(std::vector<std::string> addresses, bluetooth::LinkEvents events,
              bluetooth::ReconnectWait) override {
    state_->followed = std::move(addresses);
    state_->link = std::move(events);
  }
  void stopFollowing() override {
    state_->followed.clear();
    state_->link = {};
  }

 private:
  explicit FakeSensorHub(std::shared_ptr<State> state) : state_(std::move(state)) {}
  std::shared_ptr<State> state_;
};

}  // namespace zirbel::testsupport
