// SPDX-FileCopyrightText: 2026 The Zirbel developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "rides/FitReader.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>
#include <vector>

#include "rides/FitFormat.h"

namespace zirbel::rides {

namespace {

using namespace fit;

// Decodes FIT bytes in one pass: walk checks size, header and CRCs, keeps the current definition
// of each local message type and hands every data message to a callback as a Message. Both entry
// points feed those messages to note, which gathers the file's kind, the first session and some
// fallback values in a Scan. readFitSummary turns the Scan into totals, while readFitRide also
// collects samples, timer marks and lap ends. Whether the file is an activity with a ride is
// judged after the walk, so framing errors are reported first.
const char* describe(FitProblem p) {
  switch (p) {
    case FitProblem::NotFit:
      return "not a FIT file";
    case FitProblem::Damaged:
      return "FIT file with a wrong CRC";
    case FitProblem::Cut:
      return "FIT file cut short";
    case FitProblem::Malformed:
      return "malformed FIT file";
    case FitProblem::NotActivity:
      return "FIT file that holds no activity";
    case FitProblem::NoRide:
      return "FIT activity without a ride";
    case FitProblem::TooLarge:
      return "FIT file too large";
  }
  return "unreadable FIT file";
}

struct FieldDef {
  std::uint8_t number = 0;
  std::uint8_t size = 0;
};

struct Definition {
  bool defined = false;
  bool bigEndian = false;
  std::uint16_t global = 0;
  // Kept in file order, because a field's offset is the sum of the sizes before it.
  std::vector<FieldDef> fields;
  std::size_t size = 0;  // bytes of a data message after its header
};

// A value of `size` bytes that is all ones is FIT's "no value".
std::optional<std::uint32_t> valid(std::uint32_t v, std::size_t size) {
  const std::uint32_t invalid = size == 4 ? 0xFFFFFFFFU : (1U << (8 * size)) - 1;
  if (v == invalid) return std::nullopt;
  return v;
}

class Message {
 public:
  Message(const Definition& def, std::string_view data, std::optional<std::uint32_t> compressedTime)
      : def_(def), data_(data), compressedTime_(compressedTime) {}

  std::uint16_t global() const { return def_.global; }

  // An unsigned field of 1, 2 or 4 bytes; nullopt when absent or invalid (all
  // ones). A compressed header's time is the timestamp, and "no value" there too.
  std::optional<std::uint32_t> value(std::uint8_t number) const {
    if (number == kTimestamp && compressedTime_) return valid(*compressedTime_, 4);
    std::size_t at = 0;
    for (const FieldDef& f : def_.fields) {
      if (f.number == number && (f.size == 1 || f.size == 2 || f.size == 4)) {
        std::uint32_t v = 0;
        for (std::size_t i = 0; i < f.size; ++i) {
          const std::size_t k = def_.bigEndian ? i : f.size - 1 - i;
          v = (v << 8) | static_cast<std::uint8_t>(data_[at + k]);
        }
        return valid(v, f.size);
      }
      at += f.size;
    }
    return std::nullopt;
  }

  std::string text(std::uint8_t number) const {
    std::size_t at = 0;
    for (const FieldDef& f : def_.fields) {
      if (f.number == number) {
        const std::string_view s = data_.substr(at, f.size);
        // Without a NUL, find returns npos and the whole field is the text.
        return std::string(s.substr(0, s.find('\0')));
      }
      at += f.size;
    }
    return {};
  }

 private:
  const Definition& def_;
  std::string_view data_;
  std::optional<std::uint32_t> compressedTime_;
};

// Reads n little-endian bytes, at most 4 to fit the result. The caller must have checked that they
// lie inside b.
std::uint32_t le(std::string_view b, std::size_t at, std::size_t n) {
  std::uint32_t v = 0;
  for (std::size_t i = n; i-- > 0;) v = (v << 8) | static_cast<std::uint8_t>(b[at + i]);
  return v;
}

// Checks the header and both CRCs; returns where the messages end.
std::size_t checkedEnd(std::string_view bytes, std::size_t headerSize) {
  if (headerSize >= 14) {
    const std::uint32_t crc = le(bytes, 12, 2);
    if (crc != 0 && crc != crc16(bytes.substr(0, 12))) throw FitError(FitProblem::Damaged);
  }
  const std::size_t dataSize = le(bytes, 4, 4);
  if (dataSize > bytes.size() - headerSize || bytes.size() - headerSize - dataSize < 2)
    throw FitError(FitProblem::Cut);
  const std::size_t end = headerSize + dataSize;
  if (crc16(bytes.substr(0, end)) != le(bytes, end, 2)) throw FitError(FitProblem::Damaged);
  return end;
}

std::size_t headerSizeOf(std::string_view bytes) {
  if (bytes.size() > kMaxFitBytes) throw FitError(FitProblem::TooLarge);
  if (bytes.size() < 12) throw FitError(FitProblem::NotFit);
  const std::size_t headerSize = static_cast<std::uint8_t>(bytes[0]);
  if (headerSize < 12 || bytes.size() < headerSize || bytes.substr(8, 4) != ".FIT")
    throw FitError(FitProblem::NotFit);
  return headerSize;
}

// The messages' bytes, taken in order; taking past their end is a cut file.
class Cursor {
 public:
  Cursor(std::string_view bytes, std::size_t at, std::size_t end) : bytes_(bytes), at_(at), end_(end) {}
  bool done() const { return at_ >= end_; }
  std::uint8_t byte() { return static_cast<std::uint8_t>(take(1)[0]); }
  std::string_view take(std::size_t n) {
    if (end_ - at_ < n) throw FitError(FitProblem::Cut);
    const std::string_view s = bytes_.substr(at_, n);
    at_ += n;
    return s;
  }

 private:
  std::string_view bytes_;
  std::size_t at_;
  std::size_t end_;
};

bool isDefinition(std::uint8_t header) {
  return (header & 0x80) == 0 && (header & 0x40) != 0;
}
bool isCompressed(std::uint8_t header) {
  return (header & 0x80) != 0;
}
std::size_t localType(std::uint8_t header) {
  return isCompressed(header) ? (header >> 5) & 0x03 : header & 0x0F;
}

// A definition after its header: fields kept, developer fields skipped by size.
Definition readDefinition(Cursor& c, std::uint8_t header) {
  Definition d;
  const std::string_view fixed = c.take(5);
  d.bigEndian = fixed[1] != 0;
  d.global =
      static_cast<std::uint16_t>(d.bigEndian ? le(fixed, 3, 1) | (le(fixed, 2, 1) << 8) : le(fixed, 2, 2));
  const std::string_view fields = c.take(3 * static_cast<std::uint8_t>(fixed[4]));
  for (std::size_t i = 0; i < fields.size(); i += 3) {
    d.fields.push_back({static_cast<std::uint8_t>(fields[i]), static_cast<std::uint8_t>(fields[i + 1])});
    d.size += static_cast<std::uint8_t>(fields[i + 1]);
  }
  if ((header & 0x20) != 0) {
    const std::string_view developer = c.take(3 * std::size_t{c.byte()});
    for (std::size_t i = 0; i < developer.size(); i += 3)
      d.size += static_cast<std::uint8_t>(developer[i + 1]);
  }
  d.defined = true;
  return d;
}

// A compressed header's time: the last full time's upper bits with its offset,
// rolled over when the offset is below the last time's own.
std::uint32_t compressedTime(std::uint32_t lastTime, std::uint8_t header) {
  const std::uint32_t offset = header & 0x1FU;
  std::uint32_t t = (lastTime & ~0x1FU) + offset;
  if (offset < (lastTime & 0x1FU)) t += 0x20;
  return t;
}

// Checks the header and both CRCs, then calls onMessage for every data message.
template <class F>
void walk(std::string_view bytes, F&& onMessage) {
  const std::size_t headerSize = headerSizeOf(bytes);
  Cursor c(bytes, headerSize, checkedEnd(bytes, headerSize));
  std::array<Definition, 16> defs{};
  std::uint32_t lastTime = 0;
  while (!c.done()) {
    const std::uint8_t h = c.byte();
    if (isDefinition(h)) {
      defs[h & 0x0F] = readDefinition(c, h);
      continue;
    }
    std::optional<std::uint32_t> compressed;
    if (isCompressed(h)) compressed = lastTime = compressedTime(lastTime, h);
    const Definition& d = defs[localType(h)];
    if (!d.defined) throw FitError(FitProblem::Malformed);
    const Message m(d, c.take(d.size), compressed);
    if (!compressed)
      if (const auto t = m.value(kTimestamp)) lastTime = *t;
    onMessage(m);
  }
}

// A figure within what its field may hold by the format's own type: a foreign
// file may give a wider field, and no ride of ours could carry more.
std::optional<std::uint32_t> upTo(std::optional<std::uint32_t> v, std::uint32_t max) {
  if (v && *v > max) return std::nullopt;
  return v;
}

// Widens before adding, so late FIT times do not overflow 32 bits.
std::int64_t unixTime(std::uint32_t fitTime) {
  return static_cast<std::int64_t>(fitTime) + kEpochOffset;
}

struct Scan {
  bool activity = false;
  bool fileId = false;
  std::string description;
  std::optional<std::uint32_t> sessionStart, sessionElapsed, sessionTimer, sessionDistance, sessionSpeed,
      sessionLaps;
  std::optional<std::uint32_t> firstTimerStart;
  bool powerDown = false;
  std::optional<std::uint32_t> sessionHeartRate, sessionMaxHeartRate, sessionCadence;
  int laps = 0;
  std::size_t records = 0;
  std::optional<std::uint32_t> firstRecord, lastRecord, lastDistance;
  std::vector<SensorUsed> sensors;
  std::vector<std::uint32_t> recoveryPulses;  // the recovery events' pulses, in order
};

// A Bluetooth LE sensor's device info: what it measured, by its type.
std::optional<SensorUsed> sensorOf(const Message& m) {
  if (m.value(device_info::kSourceType) != device_info::kSourceBluetoothLowEnergy) return std::nullopt;
  SensorUsed u;
  switch (m.value(device_info::kDeviceType).value_or(0xFF)) {
    case device_info::kHeartRate:
      u.heartRate = true;
      break;
    case device_info::kBikeSpeedCadence:
      u.speed = u.cadence = true;
      break;
    case device_info::kBikeSpeed:
      u.speed = true;
      break;
    case device_info::kBikeCadence:
      u.cadence = true;
      break;
    default:
      return std::nullopt;
  }
  u.name = m.text(device_info::kProductName);
  u.address = m.text(device_info::kDescriptor);
  return u;
}

void addTo(std::vector<SensorUsed>& sensors, const SensorUsed& u) {
  Ride r;
  r.sensors = std::move(sensors);
  addSensor(r, u);
  sensors = std::move(r.sensors);
}

void note(Scan& s, const Message& m) {
  switch (m.global()) {
    case mesg::kFileId:
      if (!s.fileId) s.activity = m.value(file_id::kType) == file_id::kActivityFile;
      s.fileId = true;
      break;
    case mesg::kWorkout:
      if (s.description.empty()) s.description = m.text(workout::kName);
      break;
    case mesg::kSession:
      if (!s.sessionStart) {
        s.sessionStart = m.value(session::kStartTime);
        s.sessionElapsed = m.value(session::kElapsed);
        s.sessionTimer = m.value(session::kTimer);
        s.sessionDistance = m.value(session::kDistance);
        s.sessionSpeed = m.value(session::kAvgSpeed);
        s.sessionLaps = m.value(session::kNumLaps);
        s.sessionHeartRate = upTo(m.value(session::kAvgHeartRate), 0xFE);
        s.sessionMaxHeartRate = upTo(m.value(session::kMaxHeartRate), 0xFE);
        s.sessionCadence = upTo(m.value(session::kAvgCadence), 0xFE);
      }
      break;
    case mesg::kDeviceInfo:
      if (const auto u = sensorOf(m)) addTo(s.sensors, *u);
      break;
    case mesg::kLap:
      ++s.laps;
      break;
    case mesg::kEvent:
      if (m.value(event::kEvent) == event::kPowerDown) s.powerDown = true;
      if (!s.firstTimerStart && m.value(event::kEvent) == event::kTimer &&
          m.value(event::kEventType) == event::kStart)
        s.firstTimerStart = m.value(kTimestamp);
      if (m.value(event::kEvent) == event::kRecoveryHr)
        if (const auto bpm = upTo(m.value(event::kData), 0xFE)) s.recoveryPulses.push_back(*bpm);
      break;
    case mesg::kRecord:
      // One without a time, or no later than the one before, is no sample.
      if (const auto t = m.value(kTimestamp); t && (!s.lastRecord || *t > *s.lastRecord)) {
        ++s.records;
        if (!s.firstRecord) s.firstRecord = t;
        s.lastRecord = t;
        if (const auto d = m.value(record::kDistance)) s.lastDistance = d;
      }
      break;
    default:
      break;
  }
}

// The first two recovery events: the pulse at the end and a minute later.
std::optional<PulseRecovery> recoveryOf(const Scan& s) {
  if (s.recoveryPulses.size() < 2) return std::nullopt;
  const int atEnd = static_cast<int>(s.recoveryPulses[0]);
  return PulseRecovery{atEnd, atEnd - static_cast<int>(s.recoveryPulses[1])};
}

// A record's figures as the file gives them; which are measured is known
// only once every sensor's device info is read.
struct Record {
  std::int64_t time = 0;
  std::optional<std::uint32_t> distance, speed, cadence, heartRate;
};

Sample sampleOf(const Record& x, const Ride& ride) {
  Sample s;
  s.time = x.time;
  const double before = ride.samples.empty() ? 0 : ride.samples.back().distance;
  if (x.heartRate) s.measured.heartRate = static_cast<int>(*x.heartRate);
  if (ride.measuresSpeed()) {
    if (x.speed) s.measured.speed = *x.speed / 1000.0;
    if (x.distance) s.measured.distance = *x.distance / 100.0;
    s.speed = s.measured.speed.value_or(0) * 3.6;
    s.distance = s.measured.distance.value_or(before);
  } else {
    s.speed = x.speed.value_or(0) / 1000.0 * 3.6;
    s.distance = x.distance ? *x.distance / 100.0 : before;
  }
  if (ride.measuresCadence() && x.cadence) s.measured.cadence = static_cast<double>(*x.cadence);
  s.cadence = static_cast<int>(x.cadence.value_or(0));
  return s;
}

}  // namespace

FitError::FitError(FitProblem problem) : std::runtime_error(describe(problem)), problem_(problem) {}

RideSummary readFitSummary(std::string_view bytes) {
  Scan s;
  walk(bytes, [&s](const Message& m) { note(s, m); });
  if (!s.fileId || !s.activity) throw FitError(FitProblem::NotActivity);
  if (!s.sessionStart && s.records == 0) throw FitError(FitProblem::NoRide);

  RideSummary r;
  r.description = s.description;
  r.laps = s.laps;
  r.unfinished = s.powerDown;
  const std::optional<std::uint32_t> start = s.sessionStart      ? s.sessionStart
                                             : s.firstTimerStart ? s.firstTimerStart
                                                                 : s.firstRecord;
  r.start = start ? unixTime(*start) : 0;
  if (s.sessionTimer) {
    r.ridingSeconds = *s.sessionTimer / 1000.0;
  } else {
    r.ridingSeconds = static_cast<double>(s.records);
  }
  if (s.sessionElapsed) {
    r.elapsedSeconds = *s.sessionElapsed / 1000.0;
  } else if (s.lastRecord && start) {
    r.elapsedSeconds = static_cast<double>(*s.lastRecord) - static_cast<double>(*start);
  }
  if (s.sessionDistance) {
    r.distance = *s.sessionDistance / 100.0;
  } else if (s.lastDistance) {
    r.distance = *s.lastDistance / 100.0;
  }
  if (s.sessionSpeed) {
    r.averageSpeed = *s.sessionSpeed / 1000.0 * 3.6;
  } else if (r.ridingSeconds > 0) {
    r.averageSpeed = r.distance / r.ridingSeconds * 3.6;
  }
  if (r.laps == 0 && s.sessionLaps) r.laps = static_cast<int>(*s.sessionLaps);
  r.sensors = s.sensors;
  const auto bpm = [](std::optional<std::uint32_t> v) {
    return v ? std::optional<int>(static_cast<int>(*v)) : std::nullopt;
  };
  for (const SensorUsed& u : s.sensors) {
    if (u.heartRate) {
      r.averageHeartRate = bpm(s.sessionHeartRate);
      r.maxHeartRate = bpm(s.sessionMaxHeartRate);
    }
    if (u.cadence) r.averageCadence = bpm(s.sessionCadence);
  }
  r.recovery = recoveryOf(s);
  return r;
}

Ride readFitRide(std::string_view bytes) {
  Scan s;
  Ride ride;
  std::vector<Record> records;
  std::vector<std::int64_t> lapEnds;
  walk(bytes, [&](const Message& m) {
    note(s, m);
    if (m.global() == mesg::kRecord) {
      const auto t = m.value(kTimestamp);
      if (!t || (!records.empty() && unixTime(*t) <= records.back().time)) return;
      records.push_back({unixTime(*t), m.value(record::kDistance), upTo(m.value(record::kSpeed), 0xFFFE),
                         upTo(m.value(record::kCadence), 0xFE), upTo(m.value(record::kHeartRate), 0xFE)});
    } else if (m.global() == mesg::kLap) {
      if (const auto t = m.value(kTimestamp)) lapEnds.push_back(unixTime(*t));
    } else if (m.global() == mesg::kEvent && m.value(event::kEvent) == event::kTimer) {
      const auto t = m.value(kTimestamp);
      const auto type = m.value(event::kEventType);
      if (t && type) ride.marks.push_back({unixTime(*t), *type == event::kStart});
    }
  });
  ride.sensors = s.sensors;
  // A pulse without the strap's device info (another program's file) is measured all the same.
  const bool pulse = std::any_of(records.begin(), records.end(), [](const Record& x) { return x.heartRate; });
  if (pulse && !ride.measuresHeartRate()) addSensor(ride, {{}, {}, false, false, true});
  for (const Record& x : records) ride.samples.push_back(sampleOf(x, ride));
  ride.recovery = recoveryOf(s);
  if (!s.fileId || !s.activity) throw FitError(FitProblem::NotActivity);
  if (ride.samples.empty()) throw FitError(FitProblem::NoRide);
  ride.origin.description = s.description;
  ride.unfinished = s.powerDown;
  ride.start = s.sessionStart      ? unixTime(*s.sessionStart)
               : s.firstTimerStart ? unixTime(*s.firstTimerStart)
                                   : ride.samples.front().time;
  // Each record belongs to the first lap that ends at or after it.
  std::sort(lapEnds.begin(), lapEnds.end());
  std::size_t lap = 0;
  for (Sample& x : ride.samples) {
    while (lap + 1 < lapEnds.size() && lapEnds[lap] < x.time) ++lap;
    x.phase = static_cast<int>(lap);
  }
  return ride;
}

}  // namespace zirbel::rides
