// SPDX-FileCopyrightText: 2026 The Zirbel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A ride as a Training Center XML file: one activity of sport "Biking", a lap
// per phase, a trackpoint per riding second with its time, distance, cadence
// and speed (in the TPX extension), no position. The profile's description and
// where it came from go into the activity's notes.

#include <string>

#include "rides/Ride.h"

namespace zirbel::rides {

std::string encodeTcx(const Ride& ride);

}  // namespace zirbel::rides
