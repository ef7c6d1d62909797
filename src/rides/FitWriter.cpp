// SPDX-FileCopyrightText: 2026 The Zirbel developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "rides/FitWriter.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "rides/FitFormat.h"
#include "rides/RideTime.h"

namespace zirbel::rides {

namespace {

using namespace fit;

// One field of a message: its number, base type and value. A string's size is
// its text's and the NUL after it; every other base type has its own size.
struct Field {
  std::uint8_t number;
  std::uint8_t base;
  std::uint32_t value = 0;
  std::string text = {};

  std::uint8_t size() const {
    switch (base) {
      case base::kString:
        return static_cast<std::uint8_t>(text.size() + 1);
      case base::kUint16:
        return 2;
      case base::kUint32:
      case base::kUint32z:
        return 4;
      default:
        return 1;
    }
  }
};
using Fields = std::vector<Field>;

// Local message types, one per kind of message written.
enum Local : std::uint8_t {
  kLocalFileId,
  kLocalDevice,
  kLocalEvent,
  kLocalWorkout,
  kLocalRecord,
  kLocalLap,
  kLocalSession,
  kLocalActivity
};

// Writes messages from their fields: a local type's definition goes out before
// its first message, and again whenever the fields change, so a definition
// and its data are one table and never disagree.
class Encoder {
 public:
  void define(Local local, std::uint16_t global, const Fields& fields) {
    u8(0x40 | local);
    u8(0);  // reserved
    u8(0);  // little endian
    u16(global);
    u8(static_cast<std::uint8_t>(fields.size()));
    Layout& layout = layouts_[local];
    layout = {global, {}};
    for (const Field& f : fields) {
      u8(f.number);
      u8(f.size());
      u8(f.base);
      layout.fields.push_back({f.number, f.size(), f.base});
    }
  }

  void write(Local local, std::uint16_t global, const Fields& fields) {
    if (!(layouts_[local] == layoutOf(global, fields))) define(local, global, fields);
    u8(local);
    for (const Field& f : fields) {
      if (f.base == base::kString) {
        data_ += f.text;
        u8(0);
      } else {
        for (std::uint8_t i = 0; i < f.size(); ++i)
          u8(static_cast<std::uint8_t>((f.value >> (8 * i)) & 0xFF));
      }
    }
  }

  std::string file() const {
    std::string header;
    auto put = [&header](std::uint32_t v, int bytes) {
      for (int i = 0; i < bytes; ++i) header += static_cast<char>((v >> (8 * i)) & 0xFF);
    };
    put(kHeaderSize, 1);
    put(0x10, 1);  // protocol 1.0: no feature of 2.0 is used
    put(2100, 2);  // profile version 21.00
    put(static_cast<std::uint32_t>(data_.size()), 4);
    header += ".FIT";
    put(crc16(header), 2);
    std::string out = header + data_;
    const std::uint16_t crc = crc16(out);
    out += static_cast<char>(crc & 0xFF);
    out += static_cast<char>(crc >> 8);
    return out;
  }

 private:
  struct Layout {
    std::uint16_t global = 0;
    std::vector<std::array<std::uint8_t, 3>> fields;  // number, size, base
    bool operator==(const Layout&) const = default;
  };
  static Layout layoutOf(std::uint16_t global, const Fields& fields) {
    Layout l{global, {}};
    for (const Field& f : fields) l.fields.push_back({f.number, f.size(), f.base});
    return l;
  }
  void u8(unsigned v) { data_ += static_cast<char>(v & 0xFF); }
  void u16(std::uint16_t v) {
    u8(v & 0xFF);
    u8(v >> 8);
  }

  std::string data_;
  std::array<Layout, 8> layouts_{};
};

// A UTF-8 text cut at a character boundary to at most `max` bytes.
std::string cutUtf8(const std::string& text, std::size_t max) {
  if (text.size() <= max) return text;
  std::size_t n = max;
  while (n > 0 && (static_cast<unsigned char>(text[n]) & 0xC0) == 0x80) --n;
  return text.substr(0, n);
}

std::uint32_t timeField(std::int64_t utc) {
  return static_cast<std::uint32_t>(std::max<std::int64_t>(utc - kEpochOffset, 0));
}
std::uint16_t speedField(double kmh) {
  const double v = std::round(kmh / 3.6 * 1000);
  return static_cast<std::uint16_t>(std::clamp(std::isfinite(v) ? v : 0.0, 0.0, 65534.0));
}
std::uint8_t cadenceField(double rpm) {
  return static_cast<std::uint8_t>(std::clamp(std::round(rpm), 0.0, 254.0));
}
std::uint32_t metresField(double m) {
  const double cm = std::round(m * 100);
  return static_cast<std::uint32_t>(std::clamp(std::isfinite(cm) ? cm : 0.0, 0.0, 4294967294.0));
}
std::uint32_t msField(std::int64_t seconds) {
  return static_cast<std::uint32_t>(std::clamp<std::int64_t>(seconds * 1000, 0, 4294967294));
}

struct Totals {
  double distance = 0;
  double maxSpeed = 0;
  double cadenceSum = 0;
  int maxCadence = 0;
  std::int64_t seconds = 0;

  void add(const Sample& s) {
    maxSpeed = std::max(maxSpeed, s.speed);
    cadenceSum += s.cadence;
    maxCadence = std::max(maxCadence, s.cadence);
    ++seconds;
  }
  double averageSpeed() const { return seconds > 0 ? distance / static_cast<double>(seconds) * 3.6 : 0; }
  double averageCadence() const { return seconds > 0 ? cadenceSum / static_cast<double>(seconds) : 0; }
};

Totals totalsOf(const Ride& ride, std::size_t first, std::size_t last) {
  Totals t;
  for (std::size_t i = first; i <= last; ++i) t.add(ride.samples[i]);
  t.distance = ride.samples[last].distance - (first > 0 ? ride.samples[first - 1].distance : 0);
  return t;
}

const std::string kProduct = "Zirbel";

Fields fileIdFields(const Ride& ride) {
  return {{file_id::kType, base::kEnum, file_id::kActivityFile},
          {file_id::kManufacturer, base::kUint16, kManufacturerDevelopment},
          {file_id::kProduct, base::kUint16, 1},
          // Tells rides apart where a reader keys on the serial number.
          {file_id::kSerial, base::kUint32z,
           static_cast<std::uint32_t>(std::max<std::int64_t>(ride.start - kEpochOffset, 1))},
          {file_id::kTimeCreated, base::kUint32, timeField(ride.start)},
          {file_id::kProductName, base::kString, 0, kProduct}};
}

// The device that made the file.
Fields creatorFields(const Ride& ride) {
  return {{kTimestamp, base::kUint32, timeField(ride.start)},
          {device_info::kDeviceIndex, base::kUint8, 0},
          {device_info::kManufacturer, base::kUint16, kManufacturerDevelopment},
          {device_info::kProduct, base::kUint16, 1},
          {device_info::kProductName, base::kString, 0, kProduct}};
}

Fields eventFields(std::int64_t time, std::uint8_t kind, std::uint8_t type) {
  return {{kTimestamp, base::kUint32, timeField(time)},
          {event::kEvent, base::kEnum, kind},
          {event::kEventType, base::kEnum, type},
          {event::kData, base::kUint32, 0},  // started or stopped by hand
          {event::kEventGroup, base::kUint8, 0}};
}

Fields timerEventFields(std::int64_t time, std::uint8_t type) {
  return eventFields(time, event::kTimer, type);
}

// The workout's name is the one text field readers show for the plan.
Fields workoutFields(const Ride& ride) {
  return {{workout::kSport, base::kEnum, kSportCycling},
          {workout::kName, base::kString, 0, cutUtf8(ride.origin.description, 200)},
          {workout::kSubSport, base::kEnum, kSubSportIndoorCycling}};
}

Fields recordFields(const Sample& s) {
  return {{kTimestamp, base::kUint32, timeField(s.time)},
          {record::kDistance, base::kUint32, metresField(s.distance)},
          {record::kSpeed, base::kUint16, speedField(s.speed)},
          {record::kCadence, base::kUint8, cadenceField(s.cadence)}};
}

Fields lapFields(const Totals& t, std::int64_t start, std::int64_t end, std::uint16_t index, bool lastLap) {
  return {{kMessageIndex, base::kUint16, index},
          {kTimestamp, base::kUint32, timeField(end)},
          {lap::kEvent, base::kEnum, lap::kLapEvent},
          {lap::kEventType, base::kEnum, event::kStop},
          {lap::kStartTime, base::kUint32, timeField(start)},
          {lap::kElapsed, base::kUint32, msField(end - start)},
          {lap::kTimer, base::kUint32, msField(t.seconds)},
          {lap::kDistance, base::kUint32, metresField(t.distance)},
          {lap::kAvgSpeed, base::kUint16, speedField(t.averageSpeed())},
          {lap::kMaxSpeed, base::kUint16, speedField(t.maxSpeed)},
          {lap::kAvgCadence, base::kUint8, cadenceField(t.averageCadence())},
          {lap::kMaxCadence, base::kUint8, cadenceField(t.maxCadence)},
          {lap::kTrigger, base::kEnum, lastLap ? lap::kTriggerSessionEnd : lap::kTriggerTime},
          {lap::kSport, base::kEnum, kSportCycling},
          {lap::kSubSport, base::kEnum, kSubSportIndoorCycling}};
}

Fields sessionFields(const Ride& ride, const Totals& all, std::size_t laps) {
  return {{kMessageIndex, base::kUint16, 0},
          {kTimestamp, base::kUint32, timeField(ride.end())},
          {session::kEvent, base::kEnum, session::kSessionEvent},
          {session::kEventType, base::kEnum, event::kStop},
          {session::kStartTime, base::kUint32, timeField(ride.start)},
          {session::kSport, base::kEnum, kSportCycling},
          {session::kSubSport, base::kEnum, kSubSportIndoorCycling},
          {session::kElapsed, base::kUint32, msField(ride.end() - ride.start)},
          {session::kTimer, base::kUint32, msField(all.seconds)},
          {session::kDistance, base::kUint32, metresField(all.distance)},
          {session::kAvgSpeed, base::kUint16, speedField(all.averageSpeed())},
          {session::kMaxSpeed, base::kUint16, speedField(all.maxSpeed)},
          {session::kAvgCadence, base::kUint8, cadenceField(all.averageCadence())},
          {session::kMaxCadence, base::kUint8, cadenceField(all.maxCadence)},
          {session::kFirstLap, base::kUint16, 0},
          {session::kNumLaps, base::kUint16, static_cast<std::uint16_t>(laps)},
          {session::kTrigger, base::kEnum, 0}};  // the activity ended
}

Fields activityFields(const Ride& ride, const Totals& all) {
  return {{kTimestamp, base::kUint32, timeField(ride.end())},
          {activity::kTimer, base::kUint32, msField(all.seconds)},
          {activity::kNumSessions, base::kUint16, 1},
          {activity::kType, base::kEnum, 0},  // manual
          {activity::kEvent, base::kEnum, activity::kActivityEvent},
          {activity::kEventType, base::kEnum, event::kStop},
          {activity::kLocalTimestamp, base::kUint32, timeField(ride.end() + localOffset(ride.end()))}};
}

}  // namespace

std::string encodeFit(const Ride& ride) {
  Encoder e;
  e.write(kLocalFileId, mesg::kFileId, fileIdFields(ride));
  e.write(kLocalDevice, mesg::kDeviceInfo, creatorFields(ride));
  e.write(kLocalEvent, mesg::kEvent, timerEventFields(ride.start, event::kStart));
  e.write(kLocalWorkout, mesg::kWorkout, workoutFields(ride));

  // Records and laps interleave; both are defined before the first record.
  const std::vector<Lap> laps = lapsOf(ride);
  e.define(kLocalRecord, mesg::kRecord, recordFields(ride.samples.empty() ? Sample{} : ride.samples.front()));
  e.define(kLocalLap, mesg::kLap, lapFields({}, 0, 0, 0, false));
  std::size_t nextMark = 1;  // the first mark is the start, written above
  std::size_t nextLap = 0;
  auto marksUpTo = [&](std::int64_t time) {
    for (; nextMark < ride.marks.size() && ride.marks[nextMark].time <= time; ++nextMark)
      e.write(kLocalEvent, mesg::kEvent,
              timerEventFields(ride.marks[nextMark].time,
                               ride.marks[nextMark].running ? event::kStart : event::kStop));
  };
  for (std::size_t i = 0; i < ride.samples.size(); ++i) {
    const Sample& s = ride.samples[i];
    // A Continuar comes before the samples after it; a Stop after the one at its time.
    marksUpTo(s.time - 1);
    e.write(kLocalRecord, mesg::kRecord, recordFields(s));
    if (nextLap < laps.size() && laps[nextLap].last == i) {
      const Lap& l = laps[nextLap];
      e.write(kLocalLap, mesg::kLap,
              lapFields(totalsOf(ride, l.first, l.last), l.start, ride.samples[l.last].time,
                        static_cast<std::uint16_t>(nextLap), nextLap + 1 == laps.size()));
      ++nextLap;
    }
  }
  marksUpTo(ride.end());
  e.write(kLocalEvent, mesg::kEvent, timerEventFields(ride.end(), event::kStopAll));
  // How a device says that it went out in the middle of an activity.
  if (ride.unfinished)
    e.write(kLocalEvent, mesg::kEvent, eventFields(ride.end(), event::kPowerDown, event::kStopAll));

  Totals all;
  for (const Sample& s : ride.samples) all.add(s);
  all.distance = ride.distance();
  e.write(kLocalSession, mesg::kSession, sessionFields(ride, all, laps.size()));
  e.write(kLocalActivity, mesg::kActivity, activityFields(ride, all));
  return e.file();
}

}  // namespace zirbel::rides
