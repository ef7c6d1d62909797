// SPDX-FileCopyrightText: 2026 The Zirbel developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// Ride files as the program leaves them in its rides folder, for the history's
// tests, its benchmark and its picture. Needs zirbel_rides.

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "rides/FitWriter.h"
#include "rides/Ride.h"
#include "rides/RideTime.h"

namespace zirbel::testsupport {

// How a ride was measured: by the plan alone, or with a speed and cadence
// sensor and a heart-rate strap (pulse 120 to 159, cadence 88, a recovery of
// 32 from 165).
enum class Sensors { None, WheelAndStrap };

// A ride of `seconds` riding seconds over `metres`, started at `start` (UTC
// seconds), saved into `folder` under the name the program gives it. Returns
// its path, empty when it could not be written.
inline std::filesystem::path writeRideFile(const std::filesystem::path& folder, std::int64_t start,
                                           int seconds, double metres, const std::string& description,
                                           bool unfinished = false, Sensors sensors = Sensors::None) {
  rides::Ride ride;
  ride.origin.description = description;
  ride.origin.sourceFile = "entrenos.dat";
  ride.origin.profile = 1;
  ride.start = start;
  ride.marks.push_back({ride.start, true});
  ride.samples.reserve(static_cast<std::size_t>(seconds));
  const double speed = seconds > 0 ? metres / seconds * 3.6 : 0;
  for (int k = 1; k <= seconds; ++k) {
    rides::Sample s;
    s.time = ride.start + k;
    s.phase = k * 8 / (seconds + 1);
    s.chainring = 52;
    s.sprocket = 16;
    s.cadence = 90;
    s.speed = speed;
    s.distance = metres * k / seconds;
    if (sensors == Sensors::WheelAndStrap) {
      s.measured = {120 + k % 40, 88.0, speed / 3.6, s.distance};
    }
    ride.samples.push_back(s);
  }
  ride.marks.push_back({ride.end(), false});
  ride.unfinished = unfinished;
  if (sensors == Sensors::WheelAndStrap) {
    ride.sensors = {{"Velocidad", "C4:7F:51:10:22:AB", true, true, false},
                    {"Cinta", "E1:02:03:04:05:06", false, false, true}};
    ride.recovery = rides::PulseRecovery{165, 32};
  }
  const std::string bytes = rides::encodeFit(ride);
  const std::filesystem::path path = folder / (rides::localStamp(start) + ".fit");
  std::ofstream out(path, std::ios::binary);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  out.close();
  return out ? path : std::filesystem::path();
}

}  // namespace zirbel::testsupport
