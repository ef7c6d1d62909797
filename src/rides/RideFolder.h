// SPDX-FileCopyrightText: 2026 The Zirbel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The rides folder as the history lists it: one entry per FIT file, read on a
// few threads or taken from the cache of the last reading.

#include <filesystem>
#include <vector>

#include "rides/ListedRide.h"

namespace zirbel::rides {

// Every FIT file of `folder`: the rides newest first, then the files that do not
// read, by name. A missing folder has no rides. Of the files of one ride, the
// one named by the ride's start as the workout names it (else the shortest
// name, then the first by name) is the ride, the others its copies. The cache
// at `cachePath` (RideCache.h) is read first and left as the folder is now.
std::vector<ListedRide> readRideFolder(const std::filesystem::path& folder,
                                       const std::filesystem::path& cachePath);

}  // namespace zirbel::rides
