// SPDX-FileCopyrightText: 2026 The Zirbel developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "rides/Ride.h"

namespace zirbel::rides {

// Splits a ride into laps wherever the phase changes between neighbouring samples: phases 0, 0, 1,
// 0 give three laps, and no samples give none.
std::vector<Lap> lapsOf(const Ride& ride) {
  std::vector<Lap> laps;
  for (std::size_t i = 0; i < ride.samples.size(); ++i) {
    if (laps.empty() || ride.samples[i].phase != ride.samples[laps.back().last].phase) {
      // Starting at the previous lap's last sample puts a pause between the two into the new lap.
      const std::int64_t start = laps.empty() ? ride.start : ride.samples[laps.back().last].time;
      laps.push_back({i, i, start});
    } else {
      laps.back().last = i;
    }
  }
  return laps;
}

}  // namespace zirbel::rides
