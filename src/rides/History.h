// SPDX-FileCopyrightText: 2026 The Zirbel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the history of rides reads: a FIT file as its summary or, when it
// cannot be read, a reason in Spanish; and a ride turned into a TCX file.
// Paths are UTF-8.

#include <optional>
#include <string>

#include "rides/FitReader.h"

namespace zirbel::rides {

struct RideEntry {
  std::string path;  // the FIT file
  std::optional<RideSummary> summary;
  // Without a summary: why, for the rider ("El fichero está dañado.").
  std::string reason;
};

// One FIT file; never throws.
RideEntry readRideFile(const std::string& path);

// The reason shown for an unreadable ride.
std::string razonFit(FitProblem problem);

// Writes the FIT file's ride as TCX, durably. Throws FitError for a FIT file
// that does not read, FileError when either file cannot be read or written.
void exportTcx(const std::string& fitPath, const std::string& tcxPath);

}  // namespace zirbel::rides
