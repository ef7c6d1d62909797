// SPDX-FileCopyrightText: 2026 The Zirbel developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "rides/RideFiles.h"

#include <algorithm>
#include <cstdint>
#include <utility>

#include "files/FileError.h"
#include "files/FileIo.h"
#include "files/FileSave.h"
#include "files/InputFile.h"
#include "rides/FitWriter.h"
#include "rides/Journal.h"

namespace zirbel::rides {

namespace fs = std::filesystem;

// The base class is initialized before the members, so the message is built from `folder` before
// it is moved into folder_.
RideSaveError::RideSaveError(std::string folder, std::error_code code)
    : std::runtime_error("cannot save the ride in " + folder + ": " + code.message()),
      folder_(std::move(folder)),
      code_(code) {}

// A folder that cannot be made and a file that cannot be written both reach the caller as
// RideSaveError with the system's code, so recoverJournals has one type to catch.
fs::path saveRide(const Ride& ride, const std::string& name, const fs::path& folder) {
  std::error_code ec;
  fs::create_directories(folder, ec);
  if (ec) throw RideSaveError(files::utf8FromPath(folder), ec);
  const fs::path file = folder / files::pathFromUtf8(name + ".fit");
  try {
    files::saveFile(files::utf8FromPath(file), encodeFit(ride));
  } catch (const files::FileError& e) {
    throw RideSaveError(files::utf8FromPath(folder), e.code());
  }
  return file;
}

Recovery recoverJournals(const RidePlaces& places) {
  Recovery result;
  std::error_code ec;
  std::vector<fs::path> journals;
  for (fs::directory_iterator it(places.state, ec), end; !ec && it != end; it.increment(ec))
    if (it->path().extension() == kJournalExtension && it->is_regular_file(ec))
      journals.push_back(it->path());
  // Directory order is unspecified; sorting makes the order of saving, and so of the results,
  // repeatable.
  std::sort(journals.begin(), journals.end());
  for (const fs::path& journal : journals) {
    if (journalInUse(journal)) continue;
    JournalContents j;
    try {
      j = parseJournal(*files::readWhole(files::utf8FromPath(journal), SIZE_MAX));
    } catch (const files::FileError&) {
      continue;  // unreadable now; perhaps at the next start
    }
    // A journal without a name in it lends its own file name, less the extension, to the FIT file.
    if (j.name.empty()) j.name = files::utf8FromPath(journal.stem());
    j.ride.unfinished = !j.ended;
    if (j.ride.ridingSeconds() >= kMinRidingSeconds) {
      try {
        result.saved.push_back(saveRide(j.ride, j.name, places.rides));
        // Reached only when saveRide returned, so each start listed here belongs to a ride that is
        // also in `saved`.
        if (j.ride.unfinished) result.unfinished.push_back(j.ride.start);
      } catch (const RideSaveError& e) {
        result.failed.push_back(e);
        continue;
      }
    }
    // Comes after the save, so a ride is never without a file. Rides that are too short skip the
    // save and end here too. A failed removal is ignored: the next run finds the journal again.
    fs::remove(journal, ec);
  }
  return result;
}

}  // namespace zirbel::rides
