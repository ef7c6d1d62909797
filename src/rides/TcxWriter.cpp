// SPDX-FileCopyrightText: 2026 The Zirbel developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "rides/TcxWriter.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <optional>

#include "rides/RideTime.h"

namespace zirbel::rides {

namespace {

// Makes text fit for element content. Quotes pass unchanged, so the result does not suit an
// attribute value. Carriage returns are dropped with the other control characters: "a\r\nb" comes
// out as "a\nb". Bytes of 0x80 and up are kept, which leaves multi-byte UTF-8 whole.
std::string escaped(const std::string& text) {
  std::string out;
  for (const char c : text) {
    switch (c) {
      case '&':
        out += "&amp;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      default:
        // Control characters are not allowed in XML 1.0 at all.
        if (static_cast<unsigned char>(c) >= 0x20 || c == '\t' || c == '\n') out += c;
    }
  }
  return out;
}

// Fixed notation with a point whatever the locale: 8.33333 with 3 places gives "8.333".
std::string decimal(double v, int places) {
  // NaN and infinity would come out as words, not digits.
  if (!std::isfinite(v)) v = 0;
  char text[64];
  const auto r = std::to_chars(text, text + sizeof text, v, std::chars_format::fixed, places);
  return std::string(text, r.ptr);
}

std::string cadence(int rpm) {
  return std::to_string(std::clamp(rpm, 0, 254));
}
// Clamped before rounding, so that lround and the cast to int stay in range.
std::string cadence(double rpm) {
  return cadence(static_cast<int>(std::lround(std::clamp(rpm, 0.0, 254.0))));
}

// Raised to at least 1, because the format has no heart rate of zero. The Value element is
// included here, as both laps and trackpoints need it.
std::string bpm(double v) {
  return "<Value>" + std::to_string(std::lround(std::clamp(v, 1.0, 254.0))) + "</Value>";
}

// The figures of one sample: the plan's, or what a sensor measured instead
// (none while it was silent).
struct Point {
  std::optional<double> distance, speed;  // metres, m/s
  std::optional<double> cadence;
  std::optional<int> heartRate;
};
// Lap totals and trackpoints both take their figures from here, so they cannot disagree on plan or
// sensor.
Point pointOf(const Ride& ride, const Sample& s) {
  Point p;
  if (ride.measuresSpeed()) {
    p.distance = s.measured.distance;
    p.speed = s.measured.speed;
  } else {
    p.distance = s.distance;
    // The plan's speed is in km/h: 36 becomes 10 m/s.
    p.speed = s.speed / 3.6;
  }
  p.cadence = ride.measuresCadence() ? s.measured.cadence : std::optional<double>(s.cadence);
  // Heart rate has no planned figure to fall back on.
  p.heartRate = s.measured.heartRate;
  return p;
}

// The distance at sample i, or the last before it that has one.
double distanceUpTo(const Ride& ride, std::size_t i) {
  // The test comes before the decrement, so an unsigned k never wraps: for i = 2 the body sees 2,
  // 1 and 0.
  for (std::size_t k = i + 1; k-- > 0;)
    if (const auto d = pointOf(ride, ride.samples[k]).distance) return *d;
  return 0;
}

}  // namespace

std::string encodeTcx(const Ride& ride) {
  std::string x;
  x += "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
  x += "<TrainingCenterDatabase xmlns=\"http://www.garmin.com/xmlschemas/TrainingCenterDatabase/v2\" "
       "xmlns:ns3=\"http://www.garmin.com/xmlschemas/ActivityExtension/v2\">\n";
  x += " <Activities>\n  <Activity Sport=\"Biking\">\n";
  x += "   <Id>" + isoUtc(ride.start) + "</Id>\n";
  for (const Lap& lap : lapsOf(ride)) {
    double maxSpeed = 0, cadenceSum = 0, heartSum = 0, maxHeart = 0;
    int cadences = 0, hearts = 0;
    // Both ends of a lap are inclusive.
    for (std::size_t i = lap.first; i <= lap.last; ++i) {
      const Point p = pointOf(ride, ride.samples[i]);
      // A sample without a speed counts as 0 and cannot raise the maximum.
      maxSpeed = std::max(maxSpeed, p.speed.value_or(0));
      // Silent samples are left out of the average instead of pulling it down: 80, none, 90
      // averages 85.
      if (p.cadence) {
        cadenceSum += *p.cadence;
        ++cadences;
      }
      if (p.heartRate) {
        heartSum += *p.heartRate;
        maxHeart = std::max(maxHeart, static_cast<double>(*p.heartRate));
        ++hearts;
      }
    }
    // One sample stands for one second: samples 0 to 59 make 60 seconds.
    const double seconds = static_cast<double>(lap.last - lap.first + 1);
    // Measured from the sample before the lap, so that the metres between two laps go to the later
    // one: 1000 m before and 1500 m at the last sample give 500 m. The test keeps lap.first - 1
    // from wrapping at sample 0.
    const double before = lap.first > 0 ? distanceUpTo(ride, lap.first - 1) : 0;
    x += "   <Lap StartTime=\"" + isoUtc(lap.start) + "\">\n";
    x += "    <TotalTimeSeconds>" + decimal(seconds, 0) + "</TotalTimeSeconds>\n";
    x += "    <DistanceMeters>" + decimal(distanceUpTo(ride, lap.last) - before, 2) + "</DistanceMeters>\n";
    x += "    <MaximumSpeed>" + decimal(maxSpeed, 3) + "</MaximumSpeed>\n";
    x += "    <Calories>0</Calories>\n";
    // Without a pulse both elements are left out, and the average never divides by zero.
    if (hearts > 0) {
      x += "    <AverageHeartRateBpm>" + bpm(heartSum / hearts) + "</AverageHeartRateBpm>\n";
      x += "    <MaximumHeartRateBpm>" + bpm(maxHeart) + "</MaximumHeartRateBpm>\n";
    }
    x += "    <Intensity>Active</Intensity>\n";
    if (cadences > 0) x += "    <Cadence>" + cadence(cadenceSum / cadences) + "</Cadence>\n";
    x += "    <TriggerMethod>Time</TriggerMethod>\n";
    x += "    <Track>\n";
    // A second pass, because the lap's totals are written ahead of its track.
    for (std::size_t i = lap.first; i <= lap.last; ++i) {
      const Sample& s = ride.samples[i];
      const Point p = pointOf(ride, s);
      x += "     <Trackpoint>\n";
      x += "      <Time>" + isoUtc(s.time) + "</Time>\n";
      // Counted from the start of the ride, unlike the lap's own distance.
      if (p.distance) x += "      <DistanceMeters>" + decimal(*p.distance, 2) + "</DistanceMeters>\n";
      if (p.heartRate) x += "      <HeartRateBpm>" + bpm(*p.heartRate) + "</HeartRateBpm>\n";
      if (p.cadence) x += "      <Cadence>" + cadence(*p.cadence) + "</Cadence>\n";
      if (p.speed)
        x += "      <Extensions><ns3:TPX><ns3:Speed>" + decimal(std::max(*p.speed, 0.0), 3) +
             "</ns3:Speed></ns3:TPX></Extensions>\n";
      x += "     </Trackpoint>\n";
    }
    x += "    </Track>\n";
    x += "   </Lap>\n";
  }
  // Joined raw and escaped once at the end, so that no ampersand is escaped twice. The line break
  // goes in only when there is a description above the source.
  std::string notes = ride.origin.description;
  if (!ride.origin.sourceFile.empty())
    notes += (notes.empty() ? "" : "\n") + ride.origin.sourceFile + ", perfil " +
             std::to_string(ride.origin.profile);
  if (!notes.empty()) x += "   <Notes>" + escaped(notes) + "</Notes>\n";
  x += "  </Activity>\n </Activities>\n</TrainingCenterDatabase>\n";
  return x;
}

}  // namespace zirbel::rides
