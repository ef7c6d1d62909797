// SPDX-FileCopyrightText: 2026 The Zirbel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The two measurements a Bluetooth LE sensor notifies, read from their raw
// bytes (little-endian). A frame shorter than its flags promise, or with bytes
// its flags do not account for, is refused whole: nothing is read past its
// end, and nothing of it is believed. Reserved flag bits are ignored.

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace zirbel::sensors {

// Event times and RR intervals count in 1/1024 s.
inline constexpr int kTicksPerSecond = 1024;

struct WheelData {
  std::uint32_t revolutions = 0;  // cumulative, wraps at 2^32
  std::uint16_t eventTime = 0;    // of the last revolution counted
  bool operator==(const WheelData&) const = default;
};

struct CrankData {
  std::uint16_t revolutions = 0;  // cumulative, wraps at 2^16
  std::uint16_t eventTime = 0;
  bool operator==(const CrankData&) const = default;
};

// Cycling speed and cadence: a wheel-only sensor sends no crank, and a
// crank-only one no wheel.
struct CscMeasurement {
  std::optional<WheelData> wheel;
  std::optional<CrankData> crank;
  bool operator==(const CscMeasurement&) const = default;
};

enum class Contact {
  NotSupported,  // the strap cannot tell
  NotDetected,   // the strap is not on the skin: its rate means nothing
  Detected,
};

struct HeartRateMeasurement {
  std::uint16_t bpm = 0;
  Contact contact = Contact::NotSupported;
  std::optional<std::uint16_t> energyKj;   // expended since the strap's reset
  std::vector<std::uint16_t> rrIntervals;  // oldest first
  bool operator==(const HeartRateMeasurement&) const = default;
};

enum class FrameFault {
  None,
  Empty,     // not even the flags
  Short,     // fewer bytes than the flags promise
  Trailing,  // bytes the flags do not account for (or half an RR interval)
};

// A frame read, or why it was refused.
template <class T>
struct Parsed {
  std::optional<T> frame;
  FrameFault fault = FrameFault::None;
  explicit operator bool() const { return frame.has_value(); }
};

Parsed<CscMeasurement> parseCsc(std::span<const std::uint8_t> bytes);
Parsed<HeartRateMeasurement> parseHeartRate(std::span<const std::uint8_t> bytes);

}  // namespace zirbel::sensors
