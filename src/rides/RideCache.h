// SPDX-FileCopyrightText: 2026 The Zirbel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the history read of each ride file the last time, so that it reads only
// the files that are new or changed since: reading thousands of long rides
// takes longer than a rider waits for a window.
//
// The cache can cost time, never a ride: it keeps only rides that read, each
// under its file's name and stamp; a file whose stamp differs is read again; a
// cache that does not read whole, whose CRC-32 does not match or that was made
// for another folder is ignored as a whole.

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>

#include "rides/ListedRide.h"

namespace zirbel::rides {

// What tells a file from the one it was, as one look at it gives: its size and
// the time its contents changed, to the file system's resolution; on POSIX
// also the time the file itself changed, which no program can set back, and
// the file's number on its disk, which a file put in its place by renaming has
// new. The times and the number are as the system counts them, for comparison
// only; on Windows the last two are 0.
struct FileStamp {
  std::int64_t size = -1;
  std::int64_t modified = 0;
  std::int64_t changed = 0;
  std::uint64_t file = 0;
  bool operator==(const FileStamp&) const = default;
};

struct CachedRide {
  FileStamp stamp;
  ListedRide ride;
};
using RideCache = std::map<std::string, CachedRide>;  // by file name

// Empty when the cache is missing or does not check out.
RideCache readRideCache(const std::filesystem::path& cachePath, const std::filesystem::path& folder);
// Replaces the cache whole, durably, making its folder if missing; false when
// it could not (the next opening reads more).
bool writeRideCache(const std::filesystem::path& cachePath, const std::filesystem::path& folder,
                    const RideCache& rides);

}  // namespace zirbel::rides
