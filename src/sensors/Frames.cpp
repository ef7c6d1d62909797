// SPDX-FileCopyrightText: 2026 The Zirbel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "sensors/Frames.h"

namespace zirbel::sensors {

namespace {

// Bits of the first byte, which tell which fields follow it.
constexpr std::uint8_t kCscWheel = 0x01;
constexpr std::uint8_t kCscCrank = 0x02;

constexpr std::uint8_t kHr16Bit = 0x01;
constexpr std::uint8_t kHrContactDetected = 0x02;
constexpr std::uint8_t kHrContactSupported = 0x04;
constexpr std::uint8_t kHrEnergy = 0x08;
constexpr std::uint8_t kHrRr = 0x10;

// Reads forward through a frame; every read is checked against its end first.
class Reader {
 public:
  explicit Reader(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}
  std::size_t left() const { return bytes_.size() - at_; }
  // The reads do not check bounds themselves: the parsers compare left() with the size their flags
  // call for before reading on.
  std::uint8_t u8() { return bytes_[at_++]; }
  // Low byte first: 0x34, 0x12 reads as 0x1234.
  std::uint16_t u16() {
    const auto lo = bytes_[at_], hi = bytes_[at_ + 1];
    at_ += 2;
    return static_cast<std::uint16_t>(lo | hi << 8);
  }
  std::uint32_t u32() {
    // Read in its own statement, because the two calls in one expression could run in either order
    // and swap the halves.
    const std::uint32_t lo = u16();
    return lo | static_cast<std::uint32_t>(u16()) << 16;
  }

 private:
  std::span<const std::uint8_t> bytes_;
  std::size_t at_ = 0;
};

template <class T>
Parsed<T> refused(FrameFault f) {
  return {std::nullopt, f};
}

}  // namespace

Parsed<CscMeasurement> parseCsc(std::span<const std::uint8_t> bytes) {
  if (bytes.empty()) return refused<CscMeasurement>(FrameFault::Empty);
  Reader r(bytes);
  const std::uint8_t flags = r.u8();
  // Six bytes for the wheel (4 + 2) and four for the crank (2 + 2): flags 0x03 call for 10 more
  // bytes. With neither bit set, a lone flags byte is a valid frame with no counts.
  const std::size_t wanted = (flags & kCscWheel ? 6u : 0u) + (flags & kCscCrank ? 4u : 0u);
  if (r.left() < wanted) return refused<CscMeasurement>(FrameFault::Short);
  if (r.left() > wanted) return refused<CscMeasurement>(FrameFault::Trailing);
  CscMeasurement m;
  // The wheel's fields come before the crank's, so these two blocks must keep their order.
  if (flags & kCscWheel) {
    WheelData w;
    w.revolutions = r.u32();
    w.eventTime = r.u16();
    m.wheel = w;
  }
  if (flags & kCscCrank) {
    CrankData c;
    c.revolutions = r.u16();
    c.eventTime = r.u16();
    m.crank = c;
  }
  return {m, FrameFault::None};
}

Parsed<HeartRateMeasurement> parseHeartRate(std::span<const std::uint8_t> bytes) {
  if (bytes.empty()) return refused<HeartRateMeasurement>(FrameFault::Empty);
  Reader r(bytes);
  const std::uint8_t flags = r.u8();
  // What must be there before any RR interval: the rate in one or two bytes, and the energy if
  // flagged.
  const std::size_t fixed = (flags & kHr16Bit ? 2u : 1u) + (flags & kHrEnergy ? 2u : 0u);
  if (r.left() < fixed) return refused<HeartRateMeasurement>(FrameFault::Short);
  const std::size_t rest = r.left() - fixed;
  // RR intervals have no count of their own; they fill the rest in pairs. Four bytes left are two
  // intervals, three are refused, and none at all is accepted.
  if (flags & kHrRr ? rest % 2 != 0 : rest != 0) return refused<HeartRateMeasurement>(FrameFault::Trailing);

  HeartRateMeasurement m;
  m.bpm = flags & kHr16Bit ? r.u16() : r.u8();
  // The detected bit counts only when the strap says it supports contact.
  if (flags & kHrContactSupported)
    m.contact = flags & kHrContactDetected ? Contact::Detected : Contact::NotDetected;
  if (flags & kHrEnergy) m.energyKj = r.u16();
  while (r.left() >= 2) m.rrIntervals.push_back(r.u16());
  return {m, FrameFault::None};
}

}  // namespace zirbel::sensors
