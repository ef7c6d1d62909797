// SPDX-FileCopyrightText: 2026 The Zirbel developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// Where rides are kept on this system: the FIT files in the user's data folder
// ($XDG_DATA_HOME/zirbel/salidas), the journals of rides being ridden in the
// state folder ($XDG_STATE_HOME/zirbel), the history's cache in the cache
// folder ($XDG_CACHE_HOME/zirbel), or their equivalents elsewhere.

#include <QString>
#include <filesystem>

#include "rides/RideFiles.h"

namespace zirbel::desktop {

rides::RidePlaces ridePlaces();

// The rides folder as Qt takes it, with forward slashes; it may not exist yet.
QString ridesFolder();

// What the history read the last time (rides/RideCache.h).
std::filesystem::path rideCachePath();

}  // namespace zirbel::desktop
