// SPDX-FileCopyrightText: 2026 The Zirbel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <ostream>
#include <span>
#include <string>
#include <vector>

#include "sensors/Frames.h"

namespace zirbel::sensors {

// Runs tables of byte frames through parseCsc and parseHeartRate and checks both what they read
// and how they refuse. Accepted frames are compared with a measurement written out by hand.
// Refused ones go through expectRefused, which also compares the FrameFault, so a frame turned
// down for the wrong reason fails too. The last test cuts good frames at successive lengths.
// PrintTo gives gtest a word for a fault in its failure messages; gtest finds it by
// argument-dependent lookup, so it must stay in FrameFault's namespace.
void PrintTo(FrameFault f, std::ostream* os) {
  // Indexed by the enum's numeric value, so the words must keep FrameFault's order, and a new
  // fault needs its word at the matching place.
  const char* names[] = {"None", "Empty", "Short", "Trailing"};
  *os << names[static_cast<int>(f)];
}

namespace {

using Bytes = std::vector<std::uint8_t>;

struct Refusal {
  std::string what;
  Bytes bytes;
  FrameFault fault;
};

// A template because the two parsers return different Parsed types; it needs only a conversion to
// bool and a fault member.
template <class Parse>
void expectRefused(Parse parse, std::span<const Refusal> cases) {
  for (const Refusal& c : cases) {
    const auto p = parse(c.bytes);
    EXPECT_FALSE(p) << c.what;
    EXPECT_EQ(p.fault, c.fault) << c.what;
  }
}

TEST(CscFrame, ReadsTheCountsItsFlagsAnnounce) {
  struct Case {
    std::string what;
    Bytes bytes;
    CscMeasurement read;
  };
  // Flag bit 0 announces a wheel (4 bytes of turns, 2 of time) and bit 1 a crank (2 and 2), low
  // byte first: 78 56 34 12 reads as 0x12345678. In 0xFE bit 0 is clear and bit 1 set, so only a
  // crank is read.
  const Case cases[] = {
      {"wheel and crank, little-endian",
       {0x03, 0x78, 0x56, 0x34, 0x12, 0xCD, 0xAB, 0x02, 0x01, 0x04, 0x03},
       {WheelData{0x12345678, 0xABCD}, CrankData{0x0102, 0x0304}}},
      {"wheel only", {0x01, 0xFF, 0xFF, 0xFF, 0xFF, 0x00, 0x04}, {WheelData{0xFFFFFFFF, 0x0400}, {}}},
      {"crank only", {0x02, 0x10, 0x00, 0xFF, 0xFF}, {{}, CrankData{16, 0xFFFF}}},
      {"no count at all", {0x00}, {}},
      {"reserved bits are ignored", {0xFE, 0x01, 0x00, 0x00, 0x04}, {{}, CrankData{1, 1024}}},
  };
  for (const Case& c : cases) {
    const Parsed<CscMeasurement> p = parseCsc(c.bytes);
    // ASSERT, not EXPECT: it leaves the test before an empty frame could be dereferenced below.
    ASSERT_TRUE(p) << c.what;
    EXPECT_EQ(p.fault, FrameFault::None) << c.what;
    EXPECT_EQ(*p.frame, c.read) << c.what;
  }
}

TEST(CscFrame, RefusesAFrameThatDoesNotMatchItsFlags) {
  // Full lengths with the flags byte are 7 for a wheel, 5 for a crank and 11 for both. Under flags
  // 0x01 an 11-byte frame has 4 bytes left over, hence Trailing.
  const Refusal cases[] = {
      {"empty", {}, FrameFault::Empty},
      {"wheel a byte short", {0x01, 1, 2, 3, 4, 5}, FrameFault::Short},
      {"crank a byte short", {0x02, 1, 2, 3}, FrameFault::Short},
      {"both, the crank's time missing", {0x03, 1, 2, 3, 4, 5, 6, 7, 8}, FrameFault::Short},
      {"flags alone promising a wheel", {0x01}, FrameFault::Short},
      {"a byte after the crank", {0x02, 1, 2, 3, 4, 5}, FrameFault::Trailing},
      {"a crank behind flags that announce none",
       {0x01, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10},
       FrameFault::Trailing},
      {"bytes behind no count", {0x00, 0x00}, FrameFault::Trailing},
  };
  expectRefused(parseCsc, cases);
}

TEST(HeartRateFrame, ReadsRateContactEnergyAndRrIntervals) {
  struct Case {
    std::string what;
    Bytes bytes;
    HeartRateMeasurement read;
  };
  // In 0x1F all five flags are set: 16-bit rate (0x96, 0x00 is 150), contact detected and
  // supported, energy (16), then RR intervals of two bytes each (0xB3, 0x01 is 435).
  const Case cases[] = {
      {"8-bit rate", {0x00, 72}, {72, Contact::NotSupported, {}, {}}},
      {"8-bit rate at its top", {0x00, 0xFF}, {255, Contact::NotSupported, {}, {}}},
      {"16-bit rate", {0x01, 0x2C, 0x01}, {300, Contact::NotSupported, {}, {}}},
      {"contact detected", {0x06, 80}, {80, Contact::Detected, {}, {}}},
      {"contact supported, not detected", {0x04, 80}, {80, Contact::NotDetected, {}, {}}},
      {"detected without support means nothing", {0x02, 80}, {80, Contact::NotSupported, {}, {}}},
      {"energy expended", {0x08, 90, 0x34, 0x12}, {90, Contact::NotSupported, 0x1234, {}}},
      {"16-bit rate with two RR intervals",
       {0x11, 0x80, 0x00, 0x00, 0x04, 0x10, 0x04},
       {128, Contact::NotSupported, {}, {1024, 1040}}},
      {"everything",
       {0x1F, 0x96, 0x00, 0x10, 0x00, 0xB3, 0x01, 0xB0, 0x01, 0xAD, 0x01},
       {150, Contact::Detected, 16, {435, 432, 429}}},
      {"RR announced, none this time", {0x10, 70}, {70, Contact::NotSupported, {}, {}}},
      {"reserved bits are ignored", {0xE0, 61}, {61, Contact::NotSupported, {}, {}}},
  };
  for (const Case& c : cases) {
    const Parsed<HeartRateMeasurement> p = parseHeartRate(c.bytes);
    ASSERT_TRUE(p) << c.what;
    EXPECT_EQ(*p.frame, c.read) << c.what;
  }
}

TEST(HeartRateFrame, RefusesShortAndInconsistentFrames) {
  // RR intervals have no count of their own, so an odd byte after them is Trailing, whereas a rate
  // or energy field cut off is Short.
  const Refusal cases[] = {
      {"empty", {}, FrameFault::Empty},
      {"flags alone", {0x00}, FrameFault::Short},
      {"16-bit rate, one byte", {0x01, 0x50}, FrameFault::Short},
      {"energy cut short", {0x08, 70, 0x01}, FrameFault::Short},
      {"16-bit rate and energy cut short", {0x09, 70, 0, 1}, FrameFault::Short},
      {"a byte after the rate", {0x00, 70, 0}, FrameFault::Trailing},
      {"half an RR interval", {0x10, 70, 1, 2, 3}, FrameFault::Trailing},
      {"RR intervals not announced", {0x00, 70, 0x00, 0x04}, FrameFault::Trailing},
  };
  expectRefused(parseHeartRate, cases);
}

// Each prefix of a good frame is a frame cut in transit: none may be read as
// a shorter frame of another shape.
TEST(Frames, EveryCutOfAFullFrameIsRefused) {
  const Bytes csc = {0x03, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
  const Bytes hr = {0x19, 0x50, 0x00, 0x10, 0x00, 0x00, 0x04};
  for (std::size_t n = 0; n < csc.size(); ++n)
    EXPECT_FALSE(parseCsc(std::span(csc).first(n))) << n << " bytes";
  // Five bytes hold the flags, the 16-bit rate and the energy, which is already a whole frame with
  // no intervals; the sixth is half an interval.
  for (std::size_t n = 0; n < 5; ++n) EXPECT_FALSE(parseHeartRate(std::span(hr).first(n))) << n << " bytes";
  EXPECT_FALSE(parseHeartRate(std::span(hr).first(6)));
  EXPECT_TRUE(parseHeartRate(std::span(hr).first(5)));  // the RR intervals are counted by the length
}

}  // namespace
}  // namespace zirbel::sensors
