// SPDX-FileCopyrightText: 2026 The Zirbel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Records the ride of a workout as it runs. The workout window tells it when
// its tick starts counting (Iniciar, Continuar), each tick of a running
// workout, Stop and the end; the recorder turns that into samples one second
// apart on the tick's own count (tick k at the anchor + k s), so a midnight or
// a clock set while riding changes nothing. Every sample goes to the journal at
// once; the end turns the journal into the ride's FIT file.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "rides/Journal.h"
#include "rides/Ride.h"
#include "rides/RideFiles.h"

namespace zirbel::rides {

// What one riding second rides: the plan's current phase.
struct PhaseNow {
  int phase = 0;
  int chainring = 0;
  int sprocket = 0;
  int cadence = 0;
  double speed = 0;  // km/h
};

// What the sensors say at one riding second; absent while silent or unused.
struct SensorsNow {
  std::optional<int> heartRate;       // bpm
  std::optional<double> cadence;      // rpm
  std::optional<double> speed;        // m/s
  std::optional<double> wheelMetres;  // rolled since the tick before
};

class Recorder {
 public:
  explicit Recorder(RidePlaces places);
  // Ends a ride still open; a failure leaves its journal for the next start.
  ~Recorder();
  Recorder(const Recorder&) = delete;
  Recorder& operator=(const Recorder&) = delete;

  // The workout's tick counts from this wall-clock time (UTC, ms since 1970).
  // A ride begins with the first tick after it; after a Stop, the ride goes on.
  void run(std::int64_t utcMs, const RideOrigin& origin);
  // One tick of the running workout: a riding second of this phase, and what
  // the sensors measured in it.
  void tick(const PhaseNow& now, const SensorsNow& sensors = {});
  // A sensor heard during the ride (a second call with its address adds what
  // it measures). Before the first tick it waits for the ride to begin.
  void useSensor(const SensorUsed& sensor);
  // Stop: no samples until the next run().
  void pause();
  // Ends the ride: saved as FIT when long enough (its path), otherwise dropped.
  // Throws RideSaveError when the rides folder cannot take it; the journal then
  // stays for recovery.
  std::optional<std::filesystem::path> end();
  // The pulse's recovery, a minute after the end: written into the file of the
  // ride end() saved last. Throws RideSaveError; the ride stays as it was.
  void keepRecovery(const PulseRecovery& recovery);

  const Ride* ride() const { return ride_ ? &*ride_ : nullptr; }
  const RidePlaces& places() const { return places_; }

 private:
  RidePlaces places_;
  RideOrigin origin_;
  std::vector<SensorUsed> sensors_;  // heard before the ride began
  std::optional<Ride> ride_;
  std::optional<Ride> saved_;  // the ride end() saved, by name savedName_
  std::string savedName_;
  std::string name_;
  std::filesystem::path journalPath_;
  std::unique_ptr<JournalWriter> journal_;
  std::int64_t anchor_ = 0;
  std::int64_t ticks_ = 0;
  bool running_ = false;
};

}  // namespace zirbel::rides
