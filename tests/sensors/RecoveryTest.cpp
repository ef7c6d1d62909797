// SPDX-FileCopyrightText: 2026 The Zirbel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "sensors/Recovery.h"

namespace zirbel::sensors {

// Checks how recovery() takes two figures from a list of pulse samples: the pulse at the end, and
// how far it has fallen one minute later. strap() lays out one sample a second around kEnd from a
// pulse function, and the table varies the samples and the current time. PrintTo spells out an
// empty figure as "none" when a comparison fails.
void PrintTo(const Recovery& r, std::ostream* os) {
  *os << "at end " << (r.atEnd ? std::to_string(*r.atEnd) : "none") << ", drop "
      << (r.drop ? std::to_string(*r.drop) : "none");
}

namespace {

constexpr std::int64_t kEnd = 600'000;

// One sample a second over [fromS, toS] about the end, bpm(s) at second s.
std::vector<PulseSample> strap(int fromS, int toS, const std::function<int(int)>& bpm) {
  std::vector<PulseSample> out;
  for (int s = fromS; s <= toS; ++s) out.push_back({kEnd + 1000 * s, bpm(s)});
  return out;
}

// Holds 160 up to the end, then loses a beat every two seconds: 160 - 60 / 2 = 130 at the minute,
// a drop of 30.
int falling(int s) {
  return s <= 0 ? 160 : 160 - s / 2;
}

TEST(Recovery, IsThePulseAtTheEndAndItsFallOverTheMinuteAfter) {
  struct Case {
    std::string what;
    std::vector<PulseSample> samples;
    std::int64_t nowMs;
    Recovery r;
  };
  std::vector<PulseSample> offForTheMinute = strap(-10, 40, falling);
  // At 70 s the pulse is 125, so a drop of 30 shows that the minute mark counts, not the newest
  // sample. A rise gives a negative drop: 140 - 146 = -6.
  const Case cases[] = {
      {"a minute after", strap(-10, 70, falling), kEnd + 60'000, {160, 30}},
      {"long after", strap(-10, 70, falling), kEnd + 600'000, {160, 30}},
      {"before the minute is over", strap(-10, 59, falling), kEnd + 59'999, {160, {}}},
      {"at the end", strap(-10, 0, falling), kEnd, {160, {}}},
      {"a sample after the end is not the end's",
       strap(-10, 70, [](int s) { return s <= 0 ? 150 : 170; }),
       kEnd + 60'000,
       {150, -20}},
      {"a sample 5 s old is still the pulse", strap(-20, -5, falling), kEnd, {160, {}}},
      {"an older one is not", strap(-20, -6, falling), kEnd, {{}, {}}},
      {"no strap", {}, kEnd + 60'000, {{}, {}}},
      {"the strap lost after the end", offForTheMinute, kEnd + 60'000, {160, {}}},
      {"a pulse that rises",
       strap(-10, 70, [](int s) { return 140 + (s > 0 ? s / 10 : 0); }),
       kEnd + 60'000,
       {140, -6}},
  };
  for (const Case& c : cases) EXPECT_EQ(recovery(c.samples, kEnd, c.nowMs), c.r) << c.what;
}

}  // namespace
}  // namespace zirbel::sensors
