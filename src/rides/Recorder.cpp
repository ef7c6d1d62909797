// SPDX-FileCopyrightText: 2026 The Zirbel developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "rides/Recorder.h"

#include <algorithm>
#include <utility>

#include "files/FileError.h"
#include "files/FileIo.h"
#include "rides/RideTime.h"

namespace zirbel::rides {

namespace fs = std::filesystem;

namespace {
std::int64_t floorSeconds(std::int64_t ms) {
  return ms >= 0 ? ms / 1000 : -((-ms + 999) / 1000);
}

// The ride's name from its start; a clock set back, or the hour that autumn
// repeats, can give a second ride the name of one already kept or still in a
// journal, and saving it would replace that ride.
std::string freeName(const RidePlaces& places, const std::string& stamp) {
  auto taken = [&](const std::string& name) {
    std::error_code ec;
    return fs::exists(places.rides / files::pathFromUtf8(name + ".fit"), ec) ||
           fs::exists(places.state / files::pathFromUtf8(name + kJournalExtension), ec);
  };
  std::string name = stamp;
  for (int n = 2; taken(name); ++n) name = stamp + "_" + std::to_string(n);
  return name;
}
}  // namespace

Recorder::Recorder(RidePlaces places) : places_(std::move(places)) {}

Recorder::~Recorder() {
  try {
    end();
  } catch (const RideSaveError&) {
    // The journal stays; the next start saves it.
  }
}

void Recorder::run(std::int64_t utcMs, const RideOrigin& origin) {
  anchor_ = floorSeconds(utcMs);
  ticks_ = 0;
  running_ = true;
  if (ride_) {
    // A clock set back during the pause must not give times already ridden.
    anchor_ = std::max(anchor_, ride_->end());
    const TimerMark m{anchor_, true};
    ride_->marks.push_back(m);
    if (journal_) journal_->mark(m);
  } else {
    origin_ = origin;
  }
}

void Recorder::tick(const PhaseNow& now, const SensorsNow& sensors) {
  if (!running_) return;
  ++ticks_;
  if (!ride_) {
    ride_ = Ride{origin_, anchor_, {{anchor_, true}}, {}, false, {}, {}};
    for (const SensorUsed& u : sensors_) addSensor(*ride_, u);
    sensors_.clear();
    name_ = freeName(places_, localStamp(anchor_));
    journalPath_ = places_.state / files::pathFromUtf8(name_ + kJournalExtension);
    try {
      journal_ = std::make_unique<JournalWriter>(journalPath_, name_, *ride_);
    } catch (const files::FileError&) {
      // Without a journal the ride is still kept at its end, only not across a crash.
      journal_.reset();
    }
  }
  Sample s;
  s.time = anchor_ + ticks_;
  s.phase = now.phase;
  s.chainring = now.chainring;
  s.sprocket = now.sprocket;
  s.cadence = now.cadence;
  s.speed = now.speed;
  const Sample* before = ride_->samples.empty() ? nullptr : &ride_->samples.back();
  s.distance = (before ? before->distance : 0) + std::max(now.speed, 0.0) / 3.6;
  s.measured.heartRate = sensors.heartRate;
  s.measured.cadence = sensors.cadence;
  s.measured.speed = sensors.speed;
  if (sensors.wheelMetres) {
    double rolled = 0;  // the wheel's distance before: its last measure
    for (auto b = ride_->samples.rbegin(); b != ride_->samples.rend(); ++b)
      if (b->measured.distance) {
        rolled = *b->measured.distance;
        break;
      }
    s.measured.distance = rolled + std::max(*sensors.wheelMetres, 0.0);
  }
  ride_->samples.push_back(s);
  if (journal_) journal_->sample(s);
}

void Recorder::useSensor(const SensorUsed& sensor) {
  if (!ride_) {
    sensors_.push_back(sensor);
    return;
  }
  addSensor(*ride_, sensor);
  if (journal_) journal_->sensor(sensor);
}

void Recorder::pause() {
  if (!running_) return;
  running_ = false;
  if (!ride_) return;
  const TimerMark m{ride_->end(), false};
  ride_->marks.push_back(m);
  if (journal_) journal_->mark(m);
}

std::optional<fs::path> Recorder::end() {
  running_ = false;
  if (!ride_) return std::nullopt;
  Ride ride = std::move(*ride_);
  ride_.reset();
  saved_.reset();
  const bool hadJournal = journal_ != nullptr;
  if (journal_) {
    journal_->ended();
    journal_->close();
  }
  journal_.reset();
  std::error_code ec;
  if (ride.ridingSeconds() < kMinRidingSeconds) {
    fs::remove(journalPath_, ec);
    return std::nullopt;
  }
  fs::path saved = saveRide(ride, name_, places_.rides);
  if (hadJournal) fs::remove(journalPath_, ec);
  saved_ = ride;
  savedName_ = name_;
  return saved;
}

void Recorder::keepRecovery(const PulseRecovery& recovery) {
  if (!saved_) return;
  Ride ride = *saved_;
  ride.recovery = recovery;
  saveRide(ride, savedName_, places_.rides);
  saved_ = std::move(ride);
}

}  // namespace zirbel::rides
