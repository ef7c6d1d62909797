// SPDX-FileCopyrightText: 2026 The Zirbel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// One FIT file of the rides folder as the history lists it, read or not.
// Texts are UTF-8.

#include <cstdint>
#include <string>

namespace zirbel::rides {

struct ListedRide {
  std::string fileName;      // bare name, "2026-12-22_18-30-05.fit"
  std::string error;         // why the file does not read, a Spanish sentence; empty when it reads
  std::int64_t start = 0;    // UTC seconds since 1970
  std::int64_t seconds = 0;  // riding time, pauses left out
  double metres = 0;         // distance
  std::string description;   // the profile's
  std::string measured;      // what sensors measured, as the history says it; empty without sensors
  bool unfinished = false;   // cut short by a crash, recovered at a start
  // The file this one copies: the same ride, its start and its records (riding
  // time, distance, description) the same. Empty for the original and the rest.
  std::string copyOf;
  bool readable() const { return error.empty(); }
  // What the totals and the chart count: each ride once.
  bool counted() const { return readable() && copyOf.empty(); }
  bool operator==(const ListedRide&) const = default;
};

}  // namespace zirbel::rides
