// SPDX-FileCopyrightText: 2026 The Zirbel developers
// SPDX-License-Identifier: GPL-3.0-or-later

// What the history writes of its rides, on plain data: figures with given
// separators, each ride's row, the note on what was measured.
#include <gtest/gtest.h>

#include "LocalTime.h"
#include "rides/RideTexts.h"

namespace zirbel::rides {
namespace {

using profiles::kEnglish;
using profiles::kSpanish;

// The separators are the other windows' own: the system's, Spanish by default.
TEST(RideTexts, DecimalTextTakesTheSeparatorsWithGroupsOfThree) {
  // Halves go away from zero: 12.5 gives 13 and -3.25 gives -3.3, where printf, rounding exact
  // halves to even, would give 12 and -3.2. Grouping comes after rounding, as 999.95 only gains
  // its fourth digit by the carry. A value that rounds to zero loses its minus sign.
  const struct {
    double value;
    int decimals;
    const char* spanish;
    const char* english;
  } cases[] = {
      {0, 1, "0,0", "0.0"},
      {0.05, 1, "0,1", "0.1"},
      {0.04999, 1, "0,0", "0.0"},
      {999.95, 1, "1.000,0", "1,000.0"},
      {1234.56, 1, "1.234,6", "1,234.6"},
      {1234567.89, 1, "1.234.567,9", "1,234,567.9"},
      {100000, 0, "100.000", "100,000"},
      {12.5, 0, "13", "13"},
      {-3.25, 1, "-3,3", "-3.3"},
      {-0.01, 1, "0,0", "0.0"},
      {7.125, 2, "7,13", "7.13"},
      {7.0625, 3, "7,063", "7.063"},
      {-1234.5, 0, "-1.235", "-1,235"},
  };
  const profiles::Separators apostrophes{"\xc2\xb7", "'"};  // "·" and "'": more than one byte, other marks
  for (const auto& c : cases) {
    EXPECT_EQ(decimalText(c.value, c.decimals, kSpanish), c.spanish) << c.value;
    EXPECT_EQ(decimalText(c.value, c.decimals, kEnglish), c.english) << c.value;
  }
  // The expected text is split because a hexadecimal escape takes every hex digit after it: "\xb7"
  // and "6" in one literal would read as a single escape.
  EXPECT_EQ(decimalText(1234.56, 1, apostrophes),
            "1'234\xc2\xb7"
            "6");
}

// Hours are not folded into days: 26 h and 61 s give 26:01:01. A negative duration shows as zero.
TEST(RideTexts, DurationTextCountsHoursPastADay) {
  EXPECT_EQ(durationText(0), "0:00:00");
  EXPECT_EQ(durationText(59 * 60 + 59), "0:59:59");
  EXPECT_EQ(durationText(3600 * 26 + 61), "26:01:01");
  EXPECT_EQ(durationText(-5), "0:00:00");
}

TEST(RideTexts, RideRowAveragesOverTheRidingTime) {
  ListedRide ride;
  ride.start = localTime(2026, 12, 22, 18, 30, 59);
  // 20250 m in 2700 s is 7.5 m/s, that is 27.0 km/h; the 20.25 km round up to 20,3.
  ride.seconds = 2700;
  ride.metres = 20250;
  ride.description = "Puerto";
  const RideRow row = rideRow(ride, kSpanish);
  // The 59 seconds of the start are dropped, not rounded to 18:31.
  EXPECT_EQ(row.date, "22/12/2026 18:30");
  EXPECT_EQ(row.description, "Puerto");
  EXPECT_EQ(row.time, "0:45:00");
  EXPECT_EQ(row.distance, "20,3");
  EXPECT_EQ(row.speed, "27,0");
  EXPECT_EQ(rideRow(ride, kEnglish).speed, "27.0");
  ride.seconds = 0;  // a foreign file with no timer time
  // No time means no average: a dash stands in place of a division by zero.
  EXPECT_EQ(rideRow(ride, kSpanish).speed, "-");
}

// A recovered ride and a copy say so after the description, or alone without one.
TEST(RideTexts, RideRowMarksRecoveredRidesAndCopies) {
  const struct {
    const char* description;
    bool unfinished;
    const char* copyOf;
    const char* shown;
  } cases[] = {
      {"Llano", true, "", "Llano (recuperada)"},
      {"Llano", false, "a.fit", "Llano (copia de a.fit)"},
      {"Llano", true, "a.fit", "Llano (recuperada) (copia de a.fit)"},
      {"", true, "", "(recuperada)"},
      {"", false, "a.fit", "(copia de a.fit)"},
      {" Llano ", false, "", " Llano "},
  };
  // With both marks, the recovery comes before the copy. A description with nothing added keeps
  // its outer spaces.
  for (const auto& c : cases) {
    ListedRide ride;
    ride.description = c.description;
    ride.unfinished = c.unfinished;
    ride.copyOf = c.copyOf;
    EXPECT_EQ(rideRow(ride, kSpanish).description, c.shown);
  }
}

// Only what was measured is named; without the wheel the distance stays the plan's.
TEST(RideTexts, MeasuredTextNamesWhatTheSensorsMeasured) {
  // The strap has only the last flag and gets only the pulse text, the crank only the first and
  // gets the cadence. The second sets the wheel apart and makes the distance a measured one.
  const SensorUsed wheel{"V", "A", true, true, false}, strap{"C", "B", false, false, true},
      crank{"K", "C", true, false, false};
  struct Case {
    const char* what;
    RideSummary summary;
    const char* text;
  };
  Case cases[] = {
      {"no sensor", {}, ""},
      {"a strap", {}, "Medido: pulso medio 142 (máx. 171). Distancia y velocidad según el plan."},
      {"a cadence sensor", {}, "Medido: cadencia media 88. Distancia y velocidad según el plan."},
      {"the wheel and a strap, with the recovery",
       {},
       "Medido: distancia de la rueda; pulso medio 142 (máx. 171); recuperación 31 en 1 min (de 162)."},
  };
  // The averages are set apart from the sensors: the wheel's first flag is also on, but its case
  // sets no average cadence and the text names none.
  cases[1].summary.sensors = {strap};
  cases[1].summary.averageHeartRate = 142;
  cases[1].summary.maxHeartRate = 171;
  cases[2].summary.sensors = {crank};
  cases[2].summary.averageCadence = 88;
  // Copies the pulse figures of the strap's case, so it must follow the lines that fill them; the
  // sensors are then replaced.
  cases[3].summary = cases[1].summary;
  cases[3].summary.sensors = {wheel, strap};
  // The pulse at the start of the recovery, then the beats it fell by: "31 en 1 min (de 162)".
  cases[3].summary.recovery = PulseRecovery{162, 31};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(measuredText(c.summary), c.text);
  }
}

TEST(RideTexts, TheNoteIsWhatWasMeasuredOrThatThePlanEstimated) {
  ListedRide measured;
  measured.measured = "Medido: cadencia media 88. Distancia y velocidad según el plan.";
  ListedRide broken = measured;
  // An error outweighs the measured text that the copy still carries.
  broken.error = "No es un fichero FIT.";
  EXPECT_EQ(rideNote(&measured), measured.measured);
  EXPECT_EQ(rideNote(&broken), kEstimatedNote);
  // A null pointer, no ride at all, is accepted and gives the plan's note.
  EXPECT_EQ(rideNote(nullptr), kEstimatedNote);
  // A ride with nothing measured has an empty text, which must turn into the plan's note and not
  // show as a blank.
  const ListedRide planned;
  EXPECT_EQ(rideNote(&planned), kEstimatedNote);
}

}  // namespace
}  // namespace zirbel::rides
