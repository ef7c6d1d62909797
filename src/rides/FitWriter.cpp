// SPDX-FileCopyrightText: 2026 The Zirbel developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "rides/FitWriter.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <initializer_list>

#include "rides/FitFormat.h"
#include "rides/RideTime.h"

namespace zirbel::rides {

namespace {

using namespace fit;

struct FieldDef {
  std::uint8_t number;
  std::uint8_t size;
  std::uint8_t base;
};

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

class Encoder {
 public:
  void define(Local local, std::uint16_t global, std::initializer_list<FieldDef> fields) {
    data_ += static_cast<char>(0x40 | local);
    u8(0);  // reserved
    u8(0);  // little endian
    u16(global);
    u8(static_cast<std::uint8_t>(fields.size()));
    for (const FieldDef& f : fields) {
      u8(f.number);
      u8(f.size);
      u8(f.base);
    }
  }
  void begin(Local local) { data_ += static_cast<char>(local); }
  void u8(std::uint8_t v) { data_ += static_cast<char>(v); }
  void u16(std::uint16_t v) {
    u8(static_cast<std::uint8_t>(v & 0xFF));
    u8(static_cast<std::uint8_t>(v >> 8));
  }
  void u32(std::uint32_t v) {
    u16(static_cast<std::uint16_t>(v & 0xFFFF));
    u16(static_cast<std::uint16_t>(v >> 16));
  }
  void time(std::int64_t utc) {
    u32(static_cast<std::uint32_t>(std::max<std::int64_t>(utc - kEpochOffset, 0)));
  }
  // A string field of `size` bytes: the text cut there, NUL-padded.
  void str(const std::string& text, std::uint8_t size) {
    const std::string s = text.substr(0, size - 1U);
    data_ += s;
    data_.append(size - s.size(), '\0');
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
  std::string data_;
};

// A UTF-8 text cut at a character boundary to at most `max` bytes.
std::string cutUtf8(const std::string& text, std::size_t max) {
  if (text.size() <= max) return text;
  std::size_t n = max;
  while (n > 0 && (static_cast<unsigned char>(text[n]) & 0xC0) == 0x80) --n;
  return text.substr(0, n);
}

std::uint8_t stringSize(const std::string& text) {
  return static_cast<std::uint8_t>(text.size() + 1);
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

void eventMessage(Encoder& e, std::int64_t time, std::uint8_t kind, std::uint8_t type) {
  e.begin(kLocalEvent);
  e.time(time);
  e.u8(kind);
  e.u8(type);
  e.u32(0);  // started or stopped by hand
  e.u8(0);
}

void timerEvent(Encoder& e, std::int64_t time, std::uint8_t type) {
  eventMessage(e, time, event::kTimer, type);
}

void lapMessage(Encoder& e, const Ride& ride, const Lap& l, std::uint16_t index, bool lastLap) {
  const Totals t = totalsOf(ride, l.first, l.last);
  const std::int64_t end = ride.samples[l.last].time;
  e.begin(kLocalLap);
  e.u16(index);
  e.time(end);
  e.u8(lap::kLapEvent);
  e.u8(event::kStop);
  e.time(l.start);
  e.u32(msField(end - l.start));
  e.u32(msField(t.seconds));
  e.u32(metresField(t.distance));
  e.u16(speedField(t.averageSpeed()));
  e.u16(speedField(t.maxSpeed));
  e.u8(cadenceField(t.averageCadence()));
  e.u8(cadenceField(t.maxCadence));
  e.u8(lastLap ? lap::kTriggerSessionEnd : lap::kTriggerTime);
  e.u8(kSportCycling);
  e.u8(kSubSportIndoorCycling);
}

}  // namespace

std::string encodeFit(const Ride& ride) {
  Encoder e;
  const std::string product = "Zirbel";
  e.define(kLocalFileId, mesg::kFileId,
           {{file_id::kType, 1, base::kEnum},
            {file_id::kManufacturer, 2, base::kUint16},
            {file_id::kProduct, 2, base::kUint16},
            {file_id::kSerial, 4, base::kUint32z},
            {file_id::kTimeCreated, 4, base::kUint32},
            {file_id::kProductName, stringSize(product), base::kString}});
  e.begin(kLocalFileId);
  e.u8(file_id::kActivityFile);
  e.u16(kManufacturerDevelopment);
  e.u16(1);
  // Tells rides apart where a reader keys on the serial number.
  e.u32(static_cast<std::uint32_t>(std::max<std::int64_t>(ride.start - kEpochOffset, 1)));
  e.time(ride.start);
  e.str(product, stringSize(product));

  e.define(kLocalDevice, mesg::kDeviceInfo,
           {{kTimestamp, 4, base::kUint32},
            {device_info::kDeviceIndex, 1, base::kUint8},
            {device_info::kManufacturer, 2, base::kUint16},
            {device_info::kProduct, 2, base::kUint16},
            {device_info::kProductName, stringSize(product), base::kString}});
  e.begin(kLocalDevice);
  e.time(ride.start);
  e.u8(0);  // the device that made the file
  e.u16(kManufacturerDevelopment);
  e.u16(1);
  e.str(product, stringSize(product));

  e.define(kLocalEvent, mesg::kEvent,
           {{kTimestamp, 4, base::kUint32},
            {event::kEvent, 1, base::kEnum},
            {event::kEventType, 1, base::kEnum},
            {event::kData, 4, base::kUint32},
            {event::kEventGroup, 1, base::kUint8}});
  timerEvent(e, ride.start, event::kStart);

  // The workout's name is the one text field readers show for the plan.
  const std::string name = cutUtf8(ride.origin.description, 200);
  e.define(kLocalWorkout, mesg::kWorkout,
           {{workout::kSport, 1, base::kEnum},
            {workout::kName, stringSize(name), base::kString},
            {workout::kSubSport, 1, base::kEnum}});
  e.begin(kLocalWorkout);
  e.u8(kSportCycling);
  e.str(name, stringSize(name));
  e.u8(kSubSportIndoorCycling);

  e.define(kLocalRecord, mesg::kRecord,
           {{kTimestamp, 4, base::kUint32},
            {record::kDistance, 4, base::kUint32},
            {record::kSpeed, 2, base::kUint16},
            {record::kCadence, 1, base::kUint8}});
  e.define(kLocalLap, mesg::kLap,
           {{kMessageIndex, 2, base::kUint16},
            {kTimestamp, 4, base::kUint32},
            {lap::kEvent, 1, base::kEnum},
            {lap::kEventType, 1, base::kEnum},
            {lap::kStartTime, 4, base::kUint32},
            {lap::kElapsed, 4, base::kUint32},
            {lap::kTimer, 4, base::kUint32},
            {lap::kDistance, 4, base::kUint32},
            {lap::kAvgSpeed, 2, base::kUint16},
            {lap::kMaxSpeed, 2, base::kUint16},
            {lap::kAvgCadence, 1, base::kUint8},
            {lap::kMaxCadence, 1, base::kUint8},
            {lap::kTrigger, 1, base::kEnum},
            {lap::kSport, 1, base::kEnum},
            {lap::kSubSport, 1, base::kEnum}});

  const std::vector<Lap> laps = lapsOf(ride);
  std::size_t nextMark = 1;  // the first mark is the start, written above
  std::size_t nextLap = 0;
  auto marksUpTo = [&](std::int64_t time) {
    for (; nextMark < ride.marks.size() && ride.marks[nextMark].time <= time; ++nextMark)
      timerEvent(e, ride.marks[nextMark].time, ride.marks[nextMark].running ? event::kStart : event::kStop);
  };
  for (std::size_t i = 0; i < ride.samples.size(); ++i) {
    const Sample& s = ride.samples[i];
    // A Continuar comes before the samples after it; a Stop after the one at its time.
    marksUpTo(s.time - 1);
    e.begin(kLocalRecord);
    e.time(s.time);
    e.u32(metresField(s.distance));
    e.u16(speedField(s.speed));
    e.u8(cadenceField(s.cadence));
    if (nextLap < laps.size() && laps[nextLap].last == i) {
      lapMessage(e, ride, laps[nextLap], static_cast<std::uint16_t>(nextLap), nextLap + 1 == laps.size());
      ++nextLap;
    }
  }
  marksUpTo(ride.end());
  timerEvent(e, ride.end(), event::kStopAll);
  // How a device says that it went out in the middle of an activity.
  if (ride.unfinished) eventMessage(e, ride.end(), event::kPowerDown, event::kStopAll);

  Totals all;
  for (const Sample& s : ride.samples) all.add(s);
  all.distance = ride.distance();
  e.define(kLocalSession, mesg::kSession,
           {{kMessageIndex, 2, base::kUint16},
            {kTimestamp, 4, base::kUint32},
            {session::kEvent, 1, base::kEnum},
            {session::kEventType, 1, base::kEnum},
            {session::kStartTime, 4, base::kUint32},
            {session::kSport, 1, base::kEnum},
            {session::kSubSport, 1, base::kEnum},
            {session::kElapsed, 4, base::kUint32},
            {session::kTimer, 4, base::kUint32},
            {session::kDistance, 4, base::kUint32},
            {session::kAvgSpeed, 2, base::kUint16},
            {session::kMaxSpeed, 2, base::kUint16},
            {session::kAvgCadence, 1, base::kUint8},
            {session::kMaxCadence, 1, base::kUint8},
            {session::kFirstLap, 2, base::kUint16},
            {session::kNumLaps, 2, base::kUint16},
            {session::kTrigger, 1, base::kEnum}});
  e.begin(kLocalSession);
  e.u16(0);
  e.time(ride.end());
  e.u8(session::kSessionEvent);
  e.u8(event::kStop);
  e.time(ride.start);
  e.u8(kSportCycling);
  e.u8(kSubSportIndoorCycling);
  e.u32(msField(ride.end() - ride.start));
  e.u32(msField(all.seconds));
  e.u32(metresField(all.distance));
  e.u16(speedField(all.averageSpeed()));
  e.u16(speedField(all.maxSpeed));
  e.u8(cadenceField(all.averageCadence()));
  e.u8(cadenceField(all.maxCadence));
  e.u16(0);
  e.u16(static_cast<std::uint16_t>(laps.size()));
  e.u8(0);  // the activity ended

  e.define(kLocalActivity, mesg::kActivity,
           {{kTimestamp, 4, base::kUint32},
            {activity::kTimer, 4, base::kUint32},
            {activity::kNumSessions, 2, base::kUint16},
            {activity::kType, 1, base::kEnum},
            {activity::kEvent, 1, base::kEnum},
            {activity::kEventType, 1, base::kEnum},
            {activity::kLocalTimestamp, 4, base::kUint32}});
  e.begin(kLocalActivity);
  e.time(ride.end());
  e.u32(msField(all.seconds));
  e.u16(1);
  e.u8(0);  // manual
  e.u8(activity::kActivityEvent);
  e.u8(event::kStop);
  e.time(ride.end() + localOffset(ride.end()));
  return e.file();
}

}  // namespace zirbel::rides
