// SPDX-FileCopyrightText: 2026 The Zirbel developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "OtherReaders.h"

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <sstream>

#include "TempDir.h"
#include "rides/FitReader.h"

namespace zirbel::rides {

namespace {

// Runs independent programs on the files we write and checks that they see what our own reader
// sees. gpsbabel and a node script each turn a FIT file into text, which is parsed into track
// points or key and value pairs, and expectOtherReadersAgree compares both with readFitRide and
// readFitSummary. validateTcx has xmllint check an export against the schema. Each program runs
// through the shell and must be on the machine; its output is read in full before its exit status
// is judged.
std::vector<std::string> splitCsv(const std::string& line) {
  std::vector<std::string> cells;
  std::string cell;
  std::istringstream in(line);
  while (std::getline(in, cell, ',')) {
    if (!cell.empty() && cell.back() == '\r') cell.pop_back();
    cells.push_back(cell);
  }
  return cells;
}

// Days from 1970-01-01 to a Gregorian date, independent of the time zone. Years are counted from
// March, so the leap day comes last and month lengths follow one formula. For 1970-01-01, y
// becomes 1969, era 4, yoe 369, doy 306 and doe 135080; 4 * 146097 + 135080 - 719468 = 0.
std::int64_t daysFromCivil(int y, int m, int d) {
  y -= m <= 2;
  // Division truncates towards zero, so negative years are shifted first to make the era round
  // down and keep yoe within 0 to 399.
  const int era = (y >= 0 ? y : y - 399) / 400;
  const int yoe = y - era * 400;
  const int doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const int doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return static_cast<std::int64_t>(era) * 146097 + doe - 719468;
}

}  // namespace

GpsbabelTrack gpsbabel(const std::filesystem::path& fit) {
  GpsbabelTrack track;
  // popen gives us standard output only, so error messages go to a file beside the input, where
  // they cannot mix with the CSV.
  const std::filesystem::path err = fit.string() + ".gpsbabel-err";
  // Both TZ=UTC and utc=0 keep the printed times in UTC, which the arithmetic on the date and time
  // columns relies on.
  const std::string command = "TZ=UTC gpsbabel -t -i garmin_fit,allpoints -f '" + fit.string() +
                              "' -o unicsv,utc=0 -F - 2>'" + err.string() + "'";
  std::FILE* p = ::popen(command.c_str(), "r");
  if (p == nullptr) return track;
  std::string out;
  char buffer[65536];
  while (const std::size_t n = std::fread(buffer, 1, sizeof buffer, p)) out.append(buffer, n);
  const int status = ::pclose(p);
  // A program the shell cannot find gives 127 here; one killed by a signal gives -1.
  track.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  track.error = testsupport::TempDir::readBytes(err);
  std::filesystem::remove(err);

  std::istringstream lines(out);
  std::string line;
  std::vector<std::string> header;
  while (std::getline(lines, line)) {
    const std::vector<std::string> cells = splitCsv(line);
    // The first line that has cells names the columns. Values are then found by name, so the order
    // of the columns does not matter.
    if (header.empty()) {
      header = cells;
      continue;
    }
    GpsbabelPoint point;
    int y = 0, mo = 0, dd = 0, h = 0, mi = 0, s = 0;
    for (std::size_t i = 0; i < header.size() && i < cells.size(); ++i) {
      if (header[i] == "Date") std::sscanf(cells[i].c_str(), "%d/%d/%d", &y, &mo, &dd);
      if (header[i] == "Time") std::sscanf(cells[i].c_str(), "%d:%d:%d", &h, &mi, &s);
      if (header[i] == "Speed") point.speed = std::atof(cells[i].c_str());
      // An empty cell means no value and must not be read as 0, or a silent sensor would look like
      // a measured zero.
      if (header[i] == "Cadence" && !cells[i].empty()) point.cadence = std::atoi(cells[i].c_str());
      if (header[i] == "Heartrate" && !cells[i].empty()) point.heartRate = std::atoi(cells[i].c_str());
    }
    // For example, 1970/01/02 01:00:00 gives 1 * 86400 + 3600 = 90000.
    point.time = daysFromCivil(y, mo, dd) * 86400 + h * 3600 + mi * 60 + s;
    track.points.push_back(point);
  }
  return track;
}

// Returns the script's lines as a map from key to value. Standard error is merged into the output
// so that a failure shows its message; a non-zero exit fails the test and returns an empty map.
std::map<std::string, std::string> fitFileParser(const std::filesystem::path& fit) {
  std::map<std::string, std::string> values;
  const std::string command = "node '" + std::string(ZIRBEL_READ_FIT_SCRIPT) + "' '" +
                              std::string(ZIRBEL_NPM_FOLDER) + "' '" + fit.string() + "' 2>&1";
  std::FILE* p = ::popen(command.c_str(), "r");
  if (p == nullptr) return values;
  std::string out;
  char buffer[4096];
  while (const std::size_t n = std::fread(buffer, 1, sizeof buffer, p)) out.append(buffer, n);
  if (::pclose(p) != 0) {
    ADD_FAILURE() << "fit-file-parser: " << out;
    return {};
  }
  std::istringstream lines(out);
  for (std::string line; std::getline(lines, line);) {
    // Only the first space separates, so a value such as "Rodillo suave" stays whole.
    const std::size_t space = line.find(' ');
    if (space != std::string::npos) values[line.substr(0, space)] = line.substr(space + 1);
  }
  return values;
}

// What our file holds of each record's heart rate and cadence, as the readers print it.
std::optional<int> heartOf(const Sample& s) {
  return s.measured.heartRate;
}
std::optional<int> cadenceOf(const Ride& ride, const Sample& s) {
  // Without a cadence sensor the file carries the planned cadence, capped at 254 because 255 is
  // FIT's "no value" for a byte. With one, a silent second has none and does not fall back to the
  // plan.
  if (!ride.measuresCadence()) return std::clamp(s.cadence, 0, 254);
  if (!s.measured.cadence) return std::nullopt;
  return static_cast<int>(std::lround(*s.measured.cadence));
}
// Missing values leave an empty place, so 100, none, 102 becomes "100,,102" and a gap cannot shift
// the values after it.
std::string listed(const std::vector<std::optional<int>>& values) {
  std::string text;
  for (std::size_t i = 0; i < values.size(); ++i)
    text += (i > 0 ? "," : "") + (values[i] ? std::to_string(*values[i]) : std::string());
  return text;
}

void expectOtherReadersAgree(const std::vector<std::filesystem::path>& fits) {
  for (const auto& f : fits) {
    SCOPED_TRACE(f.string());
    const Ride ours = readFitRide(testsupport::TempDir::readBytes(f));
    const GpsbabelTrack g = gpsbabel(f);
    ASSERT_EQ(g.status, 0) << g.error;
    // The loop below indexes both lists together, so unequal lengths must stop the check here. An
    // ASSERT returns from the function, leaving any later files unchecked.
    ASSERT_EQ(g.points.size(), ours.samples.size());
    EXPECT_EQ(g.points.front().time, ours.samples.front().time);
    EXPECT_EQ(g.points.back().time, ours.samples.back().time);
    EXPECT_NEAR(g.distance(), ours.distance(), g.distanceTolerance());
    std::vector<std::optional<int>> hearts, cadences, gHearts, gCadences;
    for (std::size_t i = 0; i < ours.samples.size(); ++i) {
      hearts.push_back(heartOf(ours.samples[i]));
      cadences.push_back(cadenceOf(ours, ours.samples[i]));
      gHearts.push_back(g.points[i].heartRate);
      gCadences.push_back(g.points[i].cadence);
    }
    EXPECT_EQ(listed(gHearts), listed(hearts));
    EXPECT_EQ(listed(gCadences), listed(cadences));

    // Not const, because operator[] adds a missing key with an empty text; a key the script did
    // not print therefore fails any comparison with a non-empty value.
    std::map<std::string, std::string> npm = fitFileParser(f);
    EXPECT_EQ(npm["records"], std::to_string(ours.samples.size()));
    EXPECT_EQ(npm["laps"], std::to_string(lapsOf(ours).size()));
    EXPECT_EQ(npm["first"], std::to_string(ours.samples.front().time));
    EXPECT_EQ(npm["last"], std::to_string(ours.samples.back().time));
    EXPECT_NEAR(std::atof(npm["distance"].c_str()), ours.distance(), 0.005);
    EXPECT_EQ(npm["sport"], "cycling");
    EXPECT_EQ(npm["subsport"], "indoor_cycling");
    // Riding time is one second per sample, so pauses do not count.
    EXPECT_EQ(npm["timer"], std::to_string(ours.samples.size()));
    EXPECT_EQ(npm["name"], ours.origin.description);
    EXPECT_EQ(npm["heart"], listed(hearts));
    EXPECT_EQ(npm["cadence"], listed(cadences));
    std::string sensors;
    for (const SensorUsed& u : ours.sensors)
      sensors += std::string(sensors.empty() ? "" : ",") + (u.heartRate            ? "heart_rate"
                                                            : u.speed && u.cadence ? "bike_speed_cadence"
                                                            : u.speed              ? "bike_speed"
                                                                                   : "bike_cadence");
    EXPECT_EQ(npm["sensors"], sensors);
    const RideSummary summary = readFitSummary(testsupport::TempDir::readBytes(f));
    EXPECT_EQ(npm["avg_heart_rate"],
              summary.averageHeartRate ? std::to_string(*summary.averageHeartRate) : "undefined");
    // The script prints the pulse at the end and the pulse after the drop: 162 with a drop of 31
    // must read "162,131".
    EXPECT_EQ(npm["recovery"], ours.recovery ? std::to_string(ours.recovery->atEnd) + "," +
                                                   std::to_string(ours.recovery->atEnd - ours.recovery->drop)
                                             : "");
  }
}

Validation validateTcx(const std::filesystem::path& tcx) {
  Validation v;
  // Both output streams go to this file, which is read into messages and removed; a status of 0
  // means the export fits the schema.
  const std::filesystem::path out = tcx.string() + ".xmllint";
  const std::string command = "xmllint --noout --schema '" + std::string(ZIRBEL_TCX_SCHEMA) + "' '" +
                              tcx.string() + "' >'" + out.string() + "' 2>&1";
  const int status = std::system(command.c_str());
  v.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  v.messages = testsupport::TempDir::readBytes(out);
  std::filesystem::remove(out);
  return v;
}

}  // namespace zirbel::rides
