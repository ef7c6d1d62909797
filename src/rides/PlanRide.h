// SPDX-FileCopyrightText: 2026 The Zirbel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the ride takes from the plan: the current phase's gear, cadence and
// speed, and where the plan came from.

#include "profiles/Module1.h"
#include "profiles/Numbers.h"
#include "rides/Recorder.h"

namespace zirbel::rides {

// Phase fase (0..7) of the active profile; a text that is no number rides as 0.
PhaseNow phaseNow(const profiles::Module1& m, int fase, const profiles::Separators& seps);

RideOrigin originOf(const profiles::Module1& m);

}  // namespace zirbel::rides
