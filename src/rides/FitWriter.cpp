// SPDX-FileCopyrightText: 2026 The Zirbel developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "rides/FitWriter.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <optional>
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
  // The values 0 to 7 go straight into the header byte, whose low four bits hold the local type.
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

  // Puts the header in front and the CRC behind without changing the collected data.
  std::string file() const {
    std::string header;
    auto put = [&header](std::uint32_t v, int bytes) {
      // Low byte first, as FIT headers require: 2100 is 0x0834 and goes out as 34 08.
      for (int i = 0; i < bytes; ++i) header += static_cast<char>((v >> (8 * i)) & 0xFF);
    };
    put(kHeaderSize, 1);
    put(0x10, 1);  // protocol 1.0: no feature of 2.0 is used
    put(2100, 2);  // profile version 21.00
    put(static_cast<std::uint32_t>(data_.size()), 4);
    header += ".FIT";
    // Covers the 12 bytes so far; the argument is computed before put appends to the header.
    put(crc16(header), 2);
    std::string out = header + data_;
    // Runs over the header, its own CRC included, and the data.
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
  // text[n] is the first byte dropped. If it is a continuation byte, the cut would split a
  // character, so n moves back to that character's first byte. With max 200 and a two-byte
  // character at 199 and 200, n becomes 199.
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

// Sum, count and maximum of one figure over a stretch of the ride.
struct Figure {
  double sum = 0;
  double max = 0;
  std::int64_t count = 0;

  void add(std::optional<double> v) {
    if (!v) return;
    max = count == 0 ? *v : std::max(max, *v);
    sum += *v;
    ++count;
  }
  std::optional<double> average() const {
    if (count == 0) return std::nullopt;
    return sum / static_cast<double>(count);
  }
  std::optional<double> maximum() const {
    if (count == 0) return std::nullopt;
    return max;
  }
};

// A stretch's figures: the plan's, or where a sensor measured them, the sensor's.
struct Totals {
  double distance = 0;
  std::int64_t seconds = 0;
  Figure speed;  // km/h
  Figure cadence;
  Figure heartRate;
};

std::optional<double> kmh(std::optional<double> ms) {
  if (!ms) return std::nullopt;
  return *ms * 3.6;
}

// The wheel's distance at sample `i` or the last before it that has one.
double wheelUpTo(const Ride& ride, std::size_t i) {
  for (std::size_t k = i + 1; k-- > 0;)
    if (ride.samples[k].measured.distance) return *ride.samples[k].measured.distance;
  return 0;
}

Totals totalsOf(const Ride& ride, std::size_t first, std::size_t last) {
  Totals t;
  for (std::size_t i = first; i <= last; ++i) {
    const Sample& s = ride.samples[i];
    t.speed.add(ride.measuresSpeed() ? kmh(s.measured.speed) : s.speed);
    t.cadence.add(ride.measuresCadence() ? s.measured.cadence : s.cadence);
    if (s.measured.heartRate) t.heartRate.add(*s.measured.heartRate);
    ++t.seconds;
  }
  if (ride.measuresSpeed())
    t.distance = wheelUpTo(ride, last) - (first > 0 ? wheelUpTo(ride, first - 1) : 0);
  else
    t.distance = ride.samples[last].distance - (first > 0 ? ride.samples[first - 1].distance : 0);
  return t;
}

template <class F>
std::uint32_t orInvalid(std::optional<double> v, F field, std::uint32_t invalid) {
  return v ? field(*v) : invalid;
}

// The averages and maxima of a lap or the session: of what the sensors
// measured, "no value" when they never did; else the plan's.
struct Summary {
  std::uint16_t avgSpeed, maxSpeed;
  std::uint8_t avgCadence, maxCadence;
  std::uint32_t avgHeartRate, maxHeartRate;
};
Summary summaryOf(const Ride& ride, const Totals& t) {
  Summary s{};
  if (ride.measuresSpeed()) {
    s.avgSpeed = static_cast<std::uint16_t>(orInvalid(t.speed.average(), speedField, kInvalid16));
    s.maxSpeed = static_cast<std::uint16_t>(orInvalid(t.speed.maximum(), speedField, kInvalid16));
  } else {
    s.avgSpeed = speedField(t.seconds > 0 ? t.distance / static_cast<double>(t.seconds) * 3.6 : 0);
    s.maxSpeed = speedField(t.speed.maximum().value_or(0));
  }
  if (ride.measuresCadence()) {
    s.avgCadence = static_cast<std::uint8_t>(orInvalid(t.cadence.average(), cadenceField, kInvalid8));
    s.maxCadence = static_cast<std::uint8_t>(orInvalid(t.cadence.maximum(), cadenceField, kInvalid8));
  } else {
    s.avgCadence = cadenceField(t.cadence.average().value_or(0));
    s.maxCadence = cadenceField(t.cadence.maximum().value_or(0));
  }
  s.avgHeartRate = orInvalid(t.heartRate.average(), cadenceField, kInvalid8);
  s.maxHeartRate = orInvalid(t.heartRate.maximum(), cadenceField, kInvalid8);
  return s;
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

// A sensor the ride heard, by what it measured for it: a device type each for
// its pulse and for its wheel and crank, which one sensor may offer together.
// The source comes before the type, which it gives the meaning of.
std::vector<Fields> sensorFields(const Ride& ride, const SensorUsed& u, std::uint8_t& index) {
  std::vector<std::uint8_t> types;
  if (u.heartRate) types.push_back(device_info::kHeartRate);
  if (u.speed || u.cadence)
    types.push_back(u.speed && u.cadence ? device_info::kBikeSpeedCadence
                    : u.speed            ? device_info::kBikeSpeed
                                         : device_info::kBikeCadence);
  std::vector<Fields> messages;
  for (const std::uint8_t type : types)
    messages.push_back({{kTimestamp, base::kUint32, timeField(ride.start)},
                        {device_info::kDeviceIndex, base::kUint8,
                         index = static_cast<std::uint8_t>(std::min(index + 1, 254))},
                        {device_info::kSourceType, base::kEnum, device_info::kSourceBluetoothLowEnergy},
                        {device_info::kDeviceType, base::kUint8, type},
                        {device_info::kProductName, base::kString, 0, cutUtf8(u.name, 100)},
                        {device_info::kDescriptor, base::kString, 0, cutUtf8(u.address, 100)}});
  return messages;
}

Fields eventFields(std::int64_t time, std::uint8_t kind, std::uint8_t type, std::uint32_t data) {
  return {{kTimestamp, base::kUint32, timeField(time)},
          {event::kEvent, base::kEnum, kind},
          {event::kEventType, base::kEnum, type},
          {event::kData, base::kUint32, data},
          {event::kEventGroup, base::kUint8, 0}};
}

Fields timerEventFields(std::int64_t time, std::uint8_t type) {
  return eventFields(time, event::kTimer, type, 0);  // started or stopped by hand
}

// The workout's name is the one text field readers show for the plan.
Fields workoutFields(const Ride& ride) {
  return {{workout::kSport, base::kEnum, kSportCycling},
          {workout::kName, base::kString, 0, cutUtf8(ride.origin.description, 200)},
          {workout::kSubSport, base::kEnum, kSubSportIndoorCycling}};
}

// The plan's speed, cadence and distance, or what a sensor measured in their
// place, "no value" while it was silent; the heart rate when a strap was worn.
Fields recordFields(const Ride& ride, const Sample& s) {
  const Measured& m = s.measured;
  Fields f = {
      {kTimestamp, base::kUint32, timeField(s.time)},
      {record::kDistance, base::kUint32,
       ride.measuresSpeed() ? orInvalid(m.distance, metresField, kInvalid32) : metresField(s.distance)},
      {record::kSpeed, base::kUint16,
       ride.measuresSpeed() ? orInvalid(kmh(m.speed), speedField, kInvalid16) : speedField(s.speed)},
      {record::kCadence, base::kUint8,
       ride.measuresCadence() ? orInvalid(m.cadence, cadenceField, kInvalid8) : cadenceField(s.cadence)}};
  if (ride.measuresHeartRate()) {
    const std::optional<double> bpm = m.heartRate ? std::optional<double>(*m.heartRate) : std::nullopt;
    f.push_back({record::kHeartRate, base::kUint8, orInvalid(bpm, cadenceField, kInvalid8)});
  }
  return f;
}

Fields lapFields(const Ride& ride, const Totals& t, std::int64_t start, std::int64_t end, std::uint16_t index,
                 bool lastLap) {
  const Summary s = summaryOf(ride, t);
  Fields f = {{kMessageIndex, base::kUint16, index},
              {kTimestamp, base::kUint32, timeField(end)},
              {lap::kEvent, base::kEnum, lap::kLapEvent},
              {lap::kEventType, base::kEnum, event::kStop},
              {lap::kStartTime, base::kUint32, timeField(start)},
              {lap::kElapsed, base::kUint32, msField(end - start)},
              {lap::kTimer, base::kUint32, msField(t.seconds)},
              {lap::kDistance, base::kUint32, metresField(t.distance)},
              {lap::kAvgSpeed, base::kUint16, s.avgSpeed},
              {lap::kMaxSpeed, base::kUint16, s.maxSpeed},
              {lap::kAvgCadence, base::kUint8, s.avgCadence},
              {lap::kMaxCadence, base::kUint8, s.maxCadence},
              {lap::kTrigger, base::kEnum, lastLap ? lap::kTriggerSessionEnd : lap::kTriggerTime},
              {lap::kSport, base::kEnum, kSportCycling},
              {lap::kSubSport, base::kEnum, kSubSportIndoorCycling}};
  if (ride.measuresHeartRate()) {
    f.push_back({lap::kAvgHeartRate, base::kUint8, s.avgHeartRate});
    f.push_back({lap::kMaxHeartRate, base::kUint8, s.maxHeartRate});
  }
  return f;
}

Fields sessionFields(const Ride& ride, const Totals& all, std::size_t laps) {
  const Summary s = summaryOf(ride, all);
  Fields f = {{kMessageIndex, base::kUint16, 0},
              {kTimestamp, base::kUint32, timeField(ride.end())},
              {session::kEvent, base::kEnum, session::kSessionEvent},
              {session::kEventType, base::kEnum, event::kStop},
              {session::kStartTime, base::kUint32, timeField(ride.start)},
              {session::kSport, base::kEnum, kSportCycling},
              {session::kSubSport, base::kEnum, kSubSportIndoorCycling},
              {session::kElapsed, base::kUint32, msField(ride.end() - ride.start)},
              {session::kTimer, base::kUint32, msField(all.seconds)},
              {session::kDistance, base::kUint32, metresField(all.distance)},
              {session::kAvgSpeed, base::kUint16, s.avgSpeed},
              {session::kMaxSpeed, base::kUint16, s.maxSpeed},
              {session::kAvgCadence, base::kUint8, s.avgCadence},
              {session::kMaxCadence, base::kUint8, s.maxCadence},
              {session::kFirstLap, base::kUint16, 0},
              {session::kNumLaps, base::kUint16, static_cast<std::uint16_t>(laps)},
              {session::kTrigger, base::kEnum, 0}};  // the activity ended
  if (ride.measuresHeartRate()) {
    f.push_back({session::kAvgHeartRate, base::kUint8, s.avgHeartRate});
    f.push_back({session::kMaxHeartRate, base::kUint8, s.maxHeartRate});
  }
  return f;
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
  std::uint8_t index = 0;  // ours; the sensors count from 1
  for (const SensorUsed& u : ride.sensors)
    for (const Fields& f : sensorFields(ride, u, index)) e.write(kLocalDevice, mesg::kDeviceInfo, f);
  e.write(kLocalEvent, mesg::kEvent, timerEventFields(ride.start, event::kStart));
  e.write(kLocalWorkout, mesg::kWorkout, workoutFields(ride));

  // Records and laps interleave; both are defined before the first record.
  const std::vector<Lap> laps = lapsOf(ride);
  e.define(kLocalRecord, mesg::kRecord,
           recordFields(ride, ride.samples.empty() ? Sample{} : ride.samples.front()));
  e.define(kLocalLap, mesg::kLap, lapFields(ride, {}, 0, 0, 0, false));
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
    e.write(kLocalRecord, mesg::kRecord, recordFields(ride, s));
    if (nextLap < laps.size() && laps[nextLap].last == i) {
      const Lap& l = laps[nextLap];
      e.write(kLocalLap, mesg::kLap,
              lapFields(ride, totalsOf(ride, l.first, l.last), l.start, ride.samples[l.last].time,
                        static_cast<std::uint16_t>(nextLap), nextLap + 1 == laps.size()));
      ++nextLap;
    }
  }
  marksUpTo(ride.end());
  e.write(kLocalEvent, mesg::kEvent, timerEventFields(ride.end(), event::kStopAll));
  // How a device says that it went out in the middle of an activity.
  if (ride.unfinished)
    e.write(kLocalEvent, mesg::kEvent, eventFields(ride.end(), event::kPowerDown, event::kStopAll, 0));
  // The pulse's recovery is measured after the timer stopped: two markers of
  // the standard "recovery heart rate" event, at the end and a minute later,
  // each with the pulse then as its data.
  if (ride.recovery) {
    const auto bpm = [](int v) { return static_cast<std::uint32_t>(std::clamp(v, 0, 254)); };
    e.write(kLocalEvent, mesg::kEvent,
            eventFields(ride.end(), event::kRecoveryHr, event::kMarker, bpm(ride.recovery->atEnd)));
    e.write(kLocalEvent, mesg::kEvent,
            eventFields(ride.end() + 60, event::kRecoveryHr, event::kMarker,
                        bpm(ride.recovery->atEnd - ride.recovery->drop)));
  }

  const Totals all = ride.samples.empty() ? Totals{} : totalsOf(ride, 0, ride.samples.size() - 1);
  e.write(kLocalSession, mesg::kSession, sessionFields(ride, all, laps.size()));
  e.write(kLocalActivity, mesg::kActivity, activityFields(ride, all));
  return e.file();
}

}  // namespace zirbel::rides
