// SPDX-FileCopyrightText: 2026 The Zirbel developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "rides/TcxWriter.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "rides/RideTime.h"

namespace zirbel::rides {

namespace {

// Builds the TCX document as one string: the activity's start, a lap for each entry of lapsOf with
// totals worked out from its samples, its trackpoints, and the notes. Free text passes through the
// XML escaping, and numbers through helpers that keep them finite or in range. Speeds are turned
// from km/h into the metres per second that TCX uses. A ride without samples gives an activity
// without laps.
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

std::string decimal(double v, int places) {
  // Infinity and NaN would be printed as words, so they become 0.
  if (!std::isfinite(v)) v = 0;
  char text[64];
  // Unlike printf, to_chars ignores the locale, so the decimal mark is a point even on a Spanish
  // system.
  const auto r = std::to_chars(text, text + sizeof text, v, std::chars_format::fixed, places);
  return std::string(text, r.ptr);
}

std::string cadence(int rpm) {
  // TCX allows a cadence of at most 254, so 300 is written as 254 and a negative value as 0.
  return std::to_string(std::clamp(rpm, 0, 254));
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
    double maxSpeed = 0, cadenceSum = 0;
    for (std::size_t i = lap.first; i <= lap.last; ++i) {
      maxSpeed = std::max(maxSpeed, ride.samples[i].speed);
      cadenceSum += ride.samples[i].cadence;
    }
    // There is one sample per riding second, so the count is the lap's time without pauses:
    // samples 60 to 119 give 60. A lap holds at least one sample, so the mean below never divides
    // by zero.
    const double seconds = static_cast<double>(lap.last - lap.first + 1);
    // Sample distances run from the start of the ride. A lap ending at 500 m after one that ended
    // at 200 m is 300 m long.
    const double before = lap.first > 0 ? ride.samples[lap.first - 1].distance : 0;
    x += "   <Lap StartTime=\"" + isoUtc(lap.start) + "\">\n";
    // The schema fixes the order of a lap's elements, so new ones cannot simply be added at the
    // end.
    x += "    <TotalTimeSeconds>" + decimal(seconds, 0) + "</TotalTimeSeconds>\n";
    x +=
        "    <DistanceMeters>" + decimal(ride.samples[lap.last].distance - before, 2) + "</DistanceMeters>\n";
    x += "    <MaximumSpeed>" + decimal(std::max(maxSpeed, 0.0) / 3.6, 3) + "</MaximumSpeed>\n";
    // The schema requires this element, and a ride holds no calories.
    x += "    <Calories>0</Calories>\n";
    x += "    <Intensity>Active</Intensity>\n";
    // The mean is rounded to the nearest whole number, so 85.5 becomes 86.
    x += "    <Cadence>" + cadence(static_cast<int>(std::lround(cadenceSum / seconds))) + "</Cadence>\n";
    x += "    <TriggerMethod>Time</TriggerMethod>\n";
    x += "    <Track>\n";
    for (std::size_t i = lap.first; i <= lap.last; ++i) {
      const Sample& s = ride.samples[i];
      x += "     <Trackpoint>\n";
      x += "      <Time>" + isoUtc(s.time) + "</Time>\n";
      x += "      <DistanceMeters>" + decimal(s.distance, 2) + "</DistanceMeters>\n";
      x += "      <Cadence>" + cadence(s.cadence) + "</Cadence>\n";
      x += "      <Extensions><ns3:TPX><ns3:Speed>" + decimal(std::max(s.speed, 0.0) / 3.6, 3) +
           "</ns3:Speed></ns3:TPX></Extensions>\n";
      x += "     </Trackpoint>\n";
    }
    x += "    </Track>\n";
    x += "   </Lap>\n";
  }
  // A description "Subidas cortas" with file entrenos.dat and profile 2 gives two lines, the
  // second "entrenos.dat, perfil 2". Without a source file the profile is left out too.
  std::string notes = ride.origin.description;
  if (!ride.origin.sourceFile.empty())
    notes += (notes.empty() ? "" : "\n") + ride.origin.sourceFile + ", perfil " +
             std::to_string(ride.origin.profile);
  // Notes must follow the laps in the schema's order, and the element is omitted when there is
  // nothing to say.
  if (!notes.empty()) x += "   <Notes>" + escaped(notes) + "</Notes>\n";
  x += "  </Activity>\n </Activities>\n</TrainingCenterDatabase>\n";
  return x;
}

}  // namespace zirbel::rides
