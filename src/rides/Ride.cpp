// SPDX-FileCopyrightText: 2026 The Zirbel developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "rides/Ride.h"

#include <algorithm>

namespace zirbel::rides {

double Ride::distance() const {
  // Each sample's distance is a running total, so the last one is the ride's.
  if (!measuresSpeed()) return samples.empty() ? 0 : samples.back().distance;
  // Walks back past final seconds in which the sensor was silent: totals of 8.9, 17.8 and absent
  // give 17.8.
  for (auto s = samples.rbegin(); s != samples.rend(); ++s)
    if (s->measured.distance) return *s->measured.distance;
  return 0;
}

bool Ride::measuresCadence() const {
  return std::any_of(sensors.begin(), sensors.end(), [](const SensorUsed& s) { return s.cadence; });
}
bool Ride::measuresSpeed() const {
  return std::any_of(sensors.begin(), sensors.end(), [](const SensorUsed& s) { return s.speed; });
}
bool Ride::measuresHeartRate() const {
  return std::any_of(sensors.begin(), sensors.end(), [](const SensorUsed& s) { return s.heartRate; });
}

// Flags are only ever turned on, and an empty name does not erase a known one.
void addSensor(Ride& ride, const SensorUsed& sensor) {
  for (SensorUsed& s : ride.sensors) {
    if (s.address != sensor.address) continue;
    s.cadence = s.cadence || sensor.cadence;
    s.speed = s.speed || sensor.speed;
    s.heartRate = s.heartRate || sensor.heartRate;
    if (!sensor.name.empty()) s.name = sensor.name;
    return;
  }
  ride.sensors.push_back(sensor);
}

std::vector<Lap> lapsOf(const Ride& ride) {
  std::vector<Lap> laps;
  for (std::size_t i = 0; i < ride.samples.size(); ++i) {
    // Compares with the sample just before, so returning to a phase opens a new lap: phases 0 0 1
    // 0 make three.
    if (laps.empty() || ride.samples[i].phase != ride.samples[laps.back().last].phase) {
      // With a start of 100 and samples at 101 to 104, those laps start at 100, 102 and 103,
      // leaving no gap between them.
      const std::int64_t start = laps.empty() ? ride.start : ride.samples[laps.back().last].time;
      laps.push_back({i, i, start});
    } else {
      laps.back().last = i;
    }
  }
  return laps;
}

}  // namespace zirbel::rides
