// SPDX-FileCopyrightText: 2026 The Zirbel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Readers of our files that we did not write: gpsbabel and npm's
// fit-file-parser for FIT, xmllint with the Training Center schema for TCX.

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#ifdef _WIN32
#define ZIRBEL_NO_OTHER_READERS 1
#endif

namespace zirbel::rides {

struct GpsbabelPoint {
  std::int64_t time = 0;  // UTC, seconds since 1970
  double speed = 0;       // m/s, with two decimals; 0 when none
  std::optional<int> cadence;
  std::optional<int> heartRate;
};

struct GpsbabelTrack {
  int status = -1;  // gpsbabel's exit status
  std::vector<GpsbabelPoint> points;
  std::string error;  // what it said on stderr

  // gpsbabel gives no distance without positions: the speeds added up, a second each.
  double distance() const {
    double d = 0;
    for (const GpsbabelPoint& p : points) d += p.speed;
    return d;
  }
  // What the two decimals of the speeds may add up to.
  double distanceTolerance() const { return 0.005 * static_cast<double>(points.size()); }
};

// gpsbabel -t -i garmin_fit,allpoints -f FILE -o unicsv -F -
GpsbabelTrack gpsbabel(const std::filesystem::path& fit);

struct Validation {
  int status = -1;  // xmllint's exit status: 0 when the file is valid
  std::string messages;
};

// xmllint --noout --schema TrainingCenterDatabasev2.xsd FILE
Validation validateTcx(const std::filesystem::path& tcx);

// fit-file-parser's reading, by name: records, laps, first, last, distance,
// sport, subsport, timer, elapsed, name; each record's heart and cadence
// ("122,,124"), the sensors' device types, the session's avg_heart_rate and
// the recovery events' pulses. Empty when it refused the file.
std::map<std::string, std::string> fitFileParser(const std::filesystem::path& fit);

// gpsbabel and fit-file-parser read each file with as many records as ours,
// the same first and last times, the same distance (gpsbabel's from its
// speeds) and each record's heart rate and cadence, none where ours has none;
// fit-file-parser also the laps, the sport, the timer's time, the sensors and
// the pulse's recovery.
void expectOtherReadersAgree(const std::vector<std::filesystem::path>& fits);

}  // namespace zirbel::rides
