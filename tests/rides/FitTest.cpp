// SPDX-FileCopyrightText: 2026 The Zirbel developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The FIT reader on what it may meet in a rides folder: damaged, cut and
// foreign bytes, each file with its reason; the TCX export.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "FitRoundTrip.h"
#include "OtherReaders.h"
#include "RideDriver.h"
#include "rides/FitFormat.h"
#include "rides/FitReader.h"
#include "rides/FitWriter.h"
#include "rides/History.h"
#include "rides/RideTime.h"
#include "rides/TcxWriter.h"

namespace zirbel::rides {
namespace {

namespace fs = std::filesystem;
using testsupport::TempDir;

// A ride of 70 s over two phases with a pause, as the writer makes it.
Ride smallRide() {
  Ride r;
  r.origin = {"Rodillo suave", "entrenos.dat", 2};
  r.start = 1797960605;
  r.marks = {{r.start, true}};
  double distance = 0;
  for (int i = 1; i <= 70; ++i) {
    if (i == 41) {
      r.marks.push_back({r.start + 40, false});
      r.marks.push_back({r.start + 50, true});
    }
    const bool second = i > 30;
    distance += (second ? 36.0 : 18.0) / 3.6;
    r.samples.push_back({r.start + i + (i > 40 ? 10 : 0),
                         second ? 1 : 0,
                         52,
                         14,
                         second ? 95 : 80,
                         second ? 36.0 : 18.0,
                         distance,
                         {}});
  }
  return r;
}

// 0xBB3D is the published check value of this CRC for the digits 1 to 9. An empty input leaves the
// initial value, 0.
TEST(Fit, TheCrcIsFitsCrc16) {
  EXPECT_EQ(fit::crc16("123456789"), 0xBB3D);
  EXPECT_EQ(fit::crc16(""), 0);
}

TEST(Fit, ReadsBackWhatItWrites) {
  const Ride r = smallRide();
  const Ride back = readFitRide(encodeFit(r));
  ASSERT_EQ(back.samples.size(), r.samples.size());
  EXPECT_EQ(back.start, r.start);
  EXPECT_EQ(back.origin.description, "Rodillo suave");
  for (std::size_t i = 0; i < r.samples.size(); ++i) {
    EXPECT_EQ(back.samples[i].time, r.samples[i].time);
    EXPECT_EQ(back.samples[i].phase, r.samples[i].phase);
    EXPECT_EQ(back.samples[i].cadence, r.samples[i].cadence);
    EXPECT_NEAR(back.samples[i].distance, r.samples[i].distance, 0.005);
    EXPECT_NEAR(back.samples[i].speed, r.samples[i].speed, 0.0036);
  }
  const RideSummary s = readFitSummary(encodeFit(r));
  EXPECT_EQ(s.start, r.start);
  EXPECT_EQ(s.laps, 2);
  EXPECT_EQ(s.ridingSeconds, 70);
  EXPECT_EQ(s.elapsedSeconds, 80);
  EXPECT_NEAR(s.distance, r.distance(), 0.005);
  EXPECT_NEAR(s.averageSpeed, r.distance() / 70 * 3.6, 0.004);
  EXPECT_FALSE(s.unfinished);
  EXPECT_FALSE(back.unfinished);
}

// A ride a crash ended says so, in the FIT way, to every reader.
TEST(Fit, AnUnfinishedRideReadsBackUnfinished) {
  TempDir dir;
  Ride r = smallRide();
  r.unfinished = true;
  const std::string bytes = encodeFit(r);
  EXPECT_TRUE(readFitSummary(bytes).unfinished);
  EXPECT_TRUE(readFitRide(bytes).unfinished);
  EXPECT_EQ(readFitSummary(bytes).ridingSeconds, 70);
#ifndef ZIRBEL_NO_OTHER_READERS
  TempDir::writeBytes(dir.path() / "sin-terminar.fit", bytes);
  expectOtherReadersAgree({dir.path() / "sin-terminar.fit"});
#endif
}

// The file as the writer made it before it was reshaped, written with TZ=UTC:
// what a ride without sensors must still give, byte for byte. Only the local
// time at the end (and the CRC after it) follows the zone the test runs in.
TEST(Fit, ARideWritesTheSameBytesAsBefore) {
  std::string expected = TempDir::readBytes(fs::path(ZIRBEL_RIDE_FIXTURES) / "small-ride.fit");
  ASSERT_GT(expected.size(), 6u);
  const Ride r = smallRide();
  const std::int64_t local = r.end() + localOffset(r.end()) - fit::kEpochOffset;
  for (std::size_t i = 0; i < 4; ++i)
    expected[expected.size() - 6 + i] = static_cast<char>((local >> (8 * i)) & 0xFF);
  const std::uint16_t crc = fit::crc16(std::string_view(expected).substr(0, expected.size() - 2));
  expected[expected.size() - 2] = static_cast<char>(crc & 0xFF);
  expected[expected.size() - 1] = static_cast<char>(crc >> 8);
  EXPECT_TRUE(encodeFit(r) == expected);
}

TEST(Fit, EveryChangedByteAndEveryCutIsRefusedWithoutReadingOutside) {
  const std::string good = encodeFit(smallRide());
  // One flipped bit is something a CRC-16 always detects, wherever it falls, so both readers must
  // throw FitError for each position, header and checksums included.
  for (std::size_t i = 0; i < good.size(); ++i) {
    std::string bad = good;
    bad[i] = static_cast<char>(bad[i] ^ 0x10);
    EXPECT_THROW(readFitSummary(bad), FitError) << "byte " << i;
    EXPECT_THROW(readFitRide(bad), FitError) << "byte " << i;
  }
  // Every proper prefix is tried, from the empty string to the file without its last byte.
  for (std::size_t n = 0; n < good.size(); ++n)
    EXPECT_THROW(readFitSummary(good.substr(0, n)), FitError) << n;
}

// A FIT file of these data bytes with right CRCs.
std::string fitOf(const std::string& data) {
  // The 14-byte header: its own size, protocol version, profile version in little-endian, four
  // bytes for the data size filled in below, and the ".FIT" mark. The header's CRC completes it.
  std::string h = {14, 0x10, 0x34, 0x08, 0, 0, 0, 0, '.', 'F', 'I', 'T'};
  for (int i = 0; i < 4; ++i)
    h[4 + static_cast<std::size_t>(i)] = static_cast<char>((data.size() >> (8 * i)) & 0xFF);
  const std::uint16_t hc = fit::crc16(h);
  h += static_cast<char>(hc & 0xFF);
  h += static_cast<char>(hc >> 8);
  std::string f = h + data;
  // The closing CRC covers the header, its CRC included, as well as the data, and like the first
  // one goes low byte first.
  const std::uint16_t c = fit::crc16(f);
  f += static_cast<char>(c & 0xFF);
  f += static_cast<char>(c >> 8);
  return f;
}

// file_id of this type, then a record in big-endian with a developer field,
// then records with compressed timestamps.
std::string foreign(std::uint8_t type) {
  using namespace std::string_literals;
  // The pieces are built with the s suffix because they contain NUL bytes, at which a plain
  // literal would end.
  std::string d;
  d += "\x40\x00\x00\x00\x00\x01\x00\x01\x00"s;  // definition 0: file_id, type enum
  d += "\x00"s;
  d += static_cast<char>(type);
  // Definition 1, big endian, developer data: record with timestamp, distance; one developer byte.
  d += "\x61\x00\x01\x00\x14\x02\xFD\x04\x86\x05\x04\x86\x01\x07\x01\x00"s;
  // The distance 0x000003E8 is 1000 hundredths, or 10 m. The closing 0x55 is the developer byte,
  // which the reader must step over to find the next record header.
  d += "\x01\x3C\x2B\x2A\x20\x00\x00\x03\xE8\x55"s;  // at 0x3C2B2A20, 10 m
  // Definition 2: record with distance only, for compressed headers of local type 2.
  d += "\x42\x00\x00\x14\x00\x01\x05\x04\x86"s;
  // 0xC1 is 1 10 00001 in binary: a compressed header, local type 2, time offset 1. The low five
  // bits of the last timestamp are 0, so offsets 1 and 2 mean one and two seconds after it.
  d += "\xC1\xD0\x07\x00\x00"s;  // offset 1: 20 m
  d += "\xC2\xA0\x0F\x00\x00"s;  // offset 2: 40 m
  return fitOf(d);
}

TEST(Fit, ReadsOtherProgramsActivitiesAndRefusesOtherKindsOfFile) {
  // File type 4 is an activity; type 6, used below, is a course.
  const Ride r = readFitRide(foreign(4));
  ASSERT_EQ(r.samples.size(), 3u);
  const std::int64_t t = 0x3C2B2A20 + fit::kEpochOffset;
  EXPECT_EQ(r.samples[0].time, t);
  EXPECT_EQ(r.samples[1].time, t + 1);
  EXPECT_EQ(r.samples[2].time, t + 2);
  EXPECT_EQ(r.samples[2].distance, 40);
  const RideSummary s = readFitSummary(foreign(4));
  // The file has no session or lap message, so these figures can only come from its three records.
  EXPECT_EQ(s.start, t);
  EXPECT_EQ(s.distance, 40);
  EXPECT_EQ(s.ridingSeconds, 3);

  const struct {
    const char* what;
    std::string bytes;
    FitProblem problem;
  } cases[] = {
      {"a course", foreign(6), FitProblem::NotActivity},
      {"no file id", fitOf(""), FitProblem::NotActivity},
      {"a text", "Esto no es un fichero FIT, es un texto cualquiera.", FitProblem::NotFit},
      {"data without their definition",
       fitOf(std::string("\x40\x00\x00\x00\x00\x01\x00\x01\x00\x00\x04\x03", 12)), FitProblem::Malformed},
  };
  // The third bad file defines local type 0 and then sends data of type 3, which has no
  // definition. All checksums made by fitOf are right, so its refusals come from the content and
  // not from a CRC.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    try {
      readFitSummary(c.bytes);
      ADD_FAILURE() << "read";
    } catch (const FitError& e) {
      EXPECT_EQ(e.problem(), c.problem);
    }
  }
}

// A compressed header's time that lands on FIT's "no value": the last full time
// 0xFFFFFFE0 and offset 31. Its record has no time, and so is no sample.
TEST(Fit, ARecordWhoseCompressedTimeIsNoValueIsNoSample) {
  using namespace std::string_literals;
  const std::string fileId = "\x40\x00\x00\x00\x00\x01\x00\x01\x00\x00\x04"s;
  const std::string untimed =
      "\x41\x00\x00\x14\x00\x01\x05\x04\x86"s  // local 1: record, distance
      "\xBF\xD0\x07\x00\x00"s;                 // offset 31: 20 m
  const struct {
    const char* what;
    std::string before;   // what sets the last full time to 0xFFFFFFE0
    std::size_t samples;  // 0: no ride
  } cases[] = {
      {"after a record",
       "\x42\x00\x00\x14\x00\x02\xFD\x04\x86\x05\x04\x86\x02\xE0\xFF\xFF\xFF\xE8\x03\x00\x00"s, 1},
      {"after an event", "\x42\x00\x00\x15\x00\x01\xFD\x04\x86\x02\xE0\xFF\xFF\xFF"s, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string file = fitOf(fileId + c.before + untimed);
    if (c.samples == 0) {
      EXPECT_THROW(readFitRide(file), FitError);
      EXPECT_THROW(readFitSummary(file), FitError);
      continue;
    }
    const Ride r = readFitRide(file);
    ASSERT_EQ(r.samples.size(), c.samples);
    EXPECT_EQ(r.samples.back().time, 0xFFFFFFE0 + fit::kEpochOffset);
    EXPECT_EQ(readFitSummary(file).ridingSeconds, static_cast<double>(c.samples));
    EXPECT_EQ(readFitRide(encodeFit(r)).samples.size(), c.samples);
  }
}

// Laps are found by time, so a ride's times must only grow: a record no later
// than the sample before is no sample, and the laps come back as they were.
TEST(Fit, ARecordNoLaterThanTheOneBeforeIsNoSample) {
  Ride r = smallRide();
  const std::int64_t back[] = {r.samples[29].time - 20, r.samples[29].time, r.samples[10].time};
  for (const std::int64_t t : back) {
    Sample s = r.samples[30];  // the second lap's first
    s.time = t;
    r.samples.insert(r.samples.begin() + 30, s);
  }
  const Ride read = readFitRide(encodeFit(r));
  const Ride expected = smallRide();
  ASSERT_EQ(read.samples.size(), expected.samples.size());
  for (std::size_t i = 0; i < read.samples.size(); ++i) {
    EXPECT_EQ(read.samples[i].time, expected.samples[i].time) << i;
    EXPECT_EQ(read.samples[i].phase, expected.samples[i].phase) << i;
  }
}

// Every seed of the FIT fuzzer, found faults among them, comes back the same.
TEST(Fit, TheFuzzersSeedsComeBackTheSame) {
  std::size_t seeds = 0;
  for (const auto& f : fs::directory_iterator(ZIRBEL_FIT_SEEDS)) {
    SCOPED_TRACE(f.path().filename().string());
    EXPECT_EQ(fitRoundTrip(TempDir::readBytes(f.path())), "");
    ++seeds;
  }
  EXPECT_GT(seeds, 0u);
}

// readRideFile reports trouble as a Spanish sentence in the entry instead of throwing, so that one
// bad file does not hide the others. A summary is present exactly when the reason is empty.
TEST(History, EachFileReadsAsItsRideOrAReasonForTheRider) {
  TempDir dir;
  const Ride ride = smallRide();
  std::string damaged = encodeFit(ride);
  damaged[200] = static_cast<char>(damaged[200] ^ 1);
  TempDir::writeBytes(dir.path() / "a.fit", encodeFit(ride));
  TempDir::writeBytes(dir.path() / "c.fit", damaged);
  TempDir::writeBytes(dir.path() / "d.fit", "hola");
  // A directory with a .fit name can be listed like a ride but not read, and gets the same reason
  // as a file that is missing.
  fs::create_directory(dir.path() / "e.fit");
  const struct {
    const char* file;
    const char* reason;  // empty: it reads
  } cases[] = {
      {"a.fit", ""},
      {"c.fit", "El fichero está dañado: su suma de control no cuadra."},
      {"d.fit", "No es un fichero FIT."},
      {"e.fit", "No se puede leer el fichero."},
      {"ninguna.fit", "No se puede leer el fichero."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    const RideEntry e = readRideFile((dir.path() / c.file).string());
    EXPECT_EQ(e.reason, c.reason);
    EXPECT_EQ(e.summary.has_value(), e.reason.empty());
    if (e.summary) {
      EXPECT_EQ(e.summary->start, ride.start);
      EXPECT_EQ(e.summary->description, "Rodillo suave");
    }
  }
#ifndef ZIRBEL_NO_OTHER_READERS
  expectOtherReadersAgree({dir.path() / "a.fit"});
#endif
}

// Bytes this process has read through read() and its kin so far; -1 where
// the system does not say.
long long bytesReadSoFar() {
#ifdef __linux__
  std::ifstream io("/proc/self/io");
  std::string key;
  long long value = 0;
  while (io >> key >> value) {
    if (key == "rchar:") return value;
  }
#endif
  return -1;
}

TEST(History, AFileTooBigForARideIsRefusedByItsSizeUnread) {
  TempDir dir;
  const struct {
    std::uintmax_t size;  // sparse: no block of it is written
    const char* reason;
  } cases[] = {
      {kMaxFitBytes, "No es un fichero FIT."},
      {kMaxFitBytes + 1, "El fichero es demasiado grande para ser una salida."},
      {3'000'000'000u, "El fichero es demasiado grande para ser una salida."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.size);
    const fs::path file = dir.path() / "grande.fit";
    TempDir::writeBytes(file, "");
    fs::resize_file(file, c.size);
    const long long before = bytesReadSoFar();
    const RideEntry e = readRideFile(file.string());
    const long long read = bytesReadSoFar() - before;
    EXPECT_EQ(e.reason, c.reason);
    if (before >= 0 && c.size > kMaxFitBytes) {
      EXPECT_LT(read, 4096);
    }
  }
}

}  // namespace
}  // namespace zirbel::rides
