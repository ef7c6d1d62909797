// SPDX-FileCopyrightText: 2026 The Zirbel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Where rides live and how one becomes its FIT file: the journal in the state
// folder while it is ridden, the FIT file in the rides folder once it ended.
// Paths are UTF-8 strings at this boundary, as elsewhere in the core.

#include <cstdint>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <system_error>
#include <vector>

#include "rides/Ride.h"

namespace zirbel::rides {

struct RidePlaces {
  std::filesystem::path rides;  // the FIT files
  std::filesystem::path state;  // the journals
};

// The rides folder could not take a ride's FIT file; its journal stays.
class RideSaveError : public std::runtime_error {
 public:
  RideSaveError(std::string folder, std::error_code code);
  const std::string& folder() const { return folder_; }  // UTF-8
  std::error_code code() const { return code_; }

 private:
  std::string folder_;
  std::error_code code_;
};

// Saves the ride durably as name.fit in the rides folder (made if missing),
// replacing an earlier attempt of the same ride; throws RideSaveError.
std::filesystem::path saveRide(const Ride& ride, const std::string& name,
                               const std::filesystem::path& folder);

struct Recovery {
  std::vector<std::filesystem::path> saved;  // FIT files made from journals
  std::vector<std::int64_t> unfinished;      // the starts of those a crash cut short
  std::vector<RideSaveError> failed;         // their journals stay for the next start
};

// Finishes every journal a crash left: its ride ends with its last sample, and
// is unfinished unless the rider had ended it. A ride too short to keep, or a journal with no ride,
// is removed; a journal being written is left alone.
Recovery recoverJournals(const RidePlaces& places);

}  // namespace zirbel::rides
