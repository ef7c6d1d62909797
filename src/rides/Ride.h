// SPDX-FileCopyrightText: 2026 The Zirbel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// One ride as it was ridden: a sample per riding second and the timer's
// starts and stops. Speed, cadence and distance are the plan's; what sensors
// measured goes beside them. Times are whole seconds of UTC since 1970.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace zirbel::rides {

// What the sensors measured in one riding second. Absent is not measured (no
// such sensor, or it was silent), never zero.
struct Measured {
  std::optional<int> heartRate;    // bpm
  std::optional<double> cadence;   // rpm
  std::optional<double> speed;     // m/s
  std::optional<double> distance;  // metres the wheel rolled since the ride began
  bool operator==(const Measured&) const = default;
};

struct Sample {
  std::int64_t time = 0;
  int phase = 0;  // 0..7
  int chainring = 0;
  int sprocket = 0;
  int cadence = 0;      // rpm
  double speed = 0;     // km/h, as the editor computed it
  double distance = 0;  // metres since the ride began
  Measured measured;
};

// The timer started (at the start and at each Continuar) or stopped (Stop).
struct TimerMark {
  std::int64_t time = 0;
  bool running = false;
};

// Where the plan came from, kept in the files where their format has room.
struct RideOrigin {
  std::string description;
  std::string sourceFile;  // the profile file's name
  int profile = 0;         // 1..4
};

// A sensor the ride heard, and what it measured for it.
struct SensorUsed {
  std::string name;     // as the sensor calls itself
  std::string address;  // its Bluetooth address
  bool cadence = false;
  bool speed = false;  // and the wheel's distance
  bool heartRate = false;
  bool operator==(const SensorUsed&) const = default;
};

// The pulse when the workout ended and how far it fell over the next minute.
struct PulseRecovery {
  int atEnd = 0;  // bpm
  int drop = 0;   // bpm
  bool operator==(const PulseRecovery&) const = default;
};

struct Ride {
  RideOrigin origin;
  std::int64_t start = 0;
  std::vector<TimerMark> marks;  // the first one is the start
  std::vector<Sample> samples;
  // Ended by a crash or a power cut, not by the rider: recovered from its journal.
  bool unfinished = false;
  std::vector<SensorUsed> sensors;
  std::optional<PulseRecovery> recovery;

  // A ride ends with its last sample; one without samples where it began.
  std::int64_t end() const { return samples.empty() ? start : samples.back().time; }
  std::int64_t ridingSeconds() const { return static_cast<std::int64_t>(samples.size()); }
  // The wheel's when a speed sensor was used, else the plan's.
  double distance() const;

  bool measuresCadence() const;
  bool measuresSpeed() const;
  bool measuresHeartRate() const;
};

// Adds a sensor to the ride's list, or what it measures to the sensor already
// there with its address.
void addSensor(Ride& ride, const SensorUsed& sensor);

// Shorter rides are a start by mistake and are not kept.
inline constexpr std::int64_t kMinRidingSeconds = 60;

// The part of the ride spent in one phase: samples [first, last].
struct Lap {
  std::size_t first = 0;
  std::size_t last = 0;
  std::int64_t start = 0;  // the end of the lap before, or the ride's start
};
std::vector<Lap> lapsOf(const Ride& ride);

}  // namespace zirbel::rides
