// SPDX-FileCopyrightText: 2026 The Zirbel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The numbers of the FIT format that the writer and the reader share: the
// public description's message and field numbers, base types and values.

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace zirbel::rides::fit {

// FIT counts seconds from 1989-12-31 00:00:00 UTC.
inline constexpr std::int64_t kEpochOffset = 631065600;

inline constexpr std::size_t kHeaderSize = 14;

// CRC-16 with polynomial 0x8005, reflected, starting at 0, as FIT uses for the
// header and for the whole file.
std::uint16_t crc16(std::string_view bytes, std::uint16_t crc = 0);

namespace base {
inline constexpr std::uint8_t kEnum = 0x00;
inline constexpr std::uint8_t kUint8 = 0x02;
inline constexpr std::uint8_t kString = 0x07;
inline constexpr std::uint8_t kUint16 = 0x84;
inline constexpr std::uint8_t kUint32 = 0x86;
inline constexpr std::uint8_t kUint32z = 0x8C;
}  // namespace base

namespace mesg {
inline constexpr std::uint16_t kFileId = 0;
inline constexpr std::uint16_t kSession = 18;
inline constexpr std::uint16_t kLap = 19;
inline constexpr std::uint16_t kRecord = 20;
inline constexpr std::uint16_t kEvent = 21;
inline constexpr std::uint16_t kDeviceInfo = 23;
inline constexpr std::uint16_t kWorkout = 26;
inline constexpr std::uint16_t kActivity = 34;
}  // namespace mesg

inline constexpr std::uint8_t kTimestamp = 253;
// "No value" of each size.
inline constexpr std::uint32_t kInvalid8 = 0xFF, kInvalid16 = 0xFFFF, kInvalid32 = 0xFFFFFFFF;
inline constexpr std::uint8_t kMessageIndex = 254;

namespace file_id {
inline constexpr std::uint8_t kType = 0, kManufacturer = 1, kProduct = 2, kSerial = 3, kTimeCreated = 4,
                              kProductName = 8;
inline constexpr std::uint8_t kActivityFile = 4;
}  // namespace file_id
namespace device_info {
inline constexpr std::uint8_t kDeviceIndex = 0, kDeviceType = 1, kManufacturer = 2, kProduct = 4,
                              kDescriptor = 19, kSourceType = 25, kProductName = 27;
inline constexpr std::uint8_t kSourceBluetoothLowEnergy = 3;
// Device types of a Bluetooth LE source.
inline constexpr std::uint8_t kHeartRate = 1, kBikeSpeedCadence = 3, kBikeSpeed = 4, kBikeCadence = 5;
}  // namespace device_info
namespace event {
inline constexpr std::uint8_t kEvent = 0, kEventType = 1, kData = 3, kEventGroup = 4;
inline constexpr std::uint8_t kTimer = 0, kPowerDown = 5, kRecoveryHr = 21;
inline constexpr std::uint8_t kStart = 0, kStop = 1, kMarker = 3, kStopAll = 4;
}  // namespace event
namespace record {
inline constexpr std::uint8_t kHeartRate = 3, kCadence = 4, kDistance = 5, kSpeed = 6;
}
namespace lap {
inline constexpr std::uint8_t kEvent = 0, kEventType = 1, kStartTime = 2, kElapsed = 7, kTimer = 8,
                              kDistance = 9, kAvgSpeed = 13, kMaxSpeed = 14, kAvgHeartRate = 15,
                              kMaxHeartRate = 16, kAvgCadence = 17, kMaxCadence = 18, kTrigger = 24,
                              kSport = 25, kSubSport = 39;
inline constexpr std::uint8_t kLapEvent = 9;
inline constexpr std::uint8_t kTriggerTime = 1, kTriggerSessionEnd = 7;
}  // namespace lap
namespace session {
inline constexpr std::uint8_t kEvent = 0, kEventType = 1, kStartTime = 2, kSport = 5, kSubSport = 6,
                              kElapsed = 7, kTimer = 8, kDistance = 9, kAvgSpeed = 14, kMaxSpeed = 15,
                              kAvgHeartRate = 16, kMaxHeartRate = 17, kAvgCadence = 18, kMaxCadence = 19,
                              kFirstLap = 25, kNumLaps = 26, kTrigger = 28;
inline constexpr std::uint8_t kSessionEvent = 8;
}  // namespace session
namespace workout {
inline constexpr std::uint8_t kSport = 4, kName = 8, kSubSport = 11;
}
namespace activity {
inline constexpr std::uint8_t kTimer = 0, kNumSessions = 1, kType = 2, kEvent = 3, kEventType = 4,
                              kLocalTimestamp = 5;
inline constexpr std::uint8_t kActivityEvent = 26;
}  // namespace activity

inline constexpr std::uint8_t kSportCycling = 2;
inline constexpr std::uint8_t kSubSportIndoorCycling = 6;
inline constexpr std::uint16_t kManufacturerDevelopment = 255;

}  // namespace zirbel::rides::fit
