// SPDX-FileCopyrightText: 2026 The Zirbel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A ride as a FIT activity file: file id, device info (ours and one per sensor
// heard), the timer's events, a record per riding second, a lap per phase
// ridden, the pulse's recovery, the session (cycling, indoor) and the
// activity, with both CRCs. The profile's description goes into the
// workout's name. A ride without sensors is written as it always was.

#include <string>

#include "rides/Ride.h"

namespace zirbel::rides {

std::string encodeFit(const Ride& ride);

}  // namespace zirbel::rides
