// SPDX-FileCopyrightText: 2026 The Zirbel developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// What the history read of each ride file the last time, so that it reads only
// the files that are new or changed since: reading thousands of long rides
// takes longer than a rider waits for a window.
//
// The cache can cost time, never a ride: it keeps only rides that read, each
// under its file's name, size and time; a file whose size or time differ is
// read again; a cache that does not read whole, whose checksum does not match
// or that was made for another folder is ignored as a whole.

#include <QHash>
#include <QString>
#include <QtGlobal>

#include "history/RideFolder.h"

namespace zirbel::ui {

struct FileStamp {
  qint64 size = -1;
  qint64 modifiedMs = 0;
  bool operator==(const FileStamp&) const = default;
};

struct CachedRide {
  FileStamp stamp;
  ListedRide ride;
};

// By file name. Empty when the cache is missing or does not check out.
QHash<QString, CachedRide> readRideCache(const QString& cachePath, const QString& folder);
// Replaces the cache whole; false when it could not (the next opening reads more).
bool writeRideCache(const QString& cachePath, const QString& folder, const QHash<QString, CachedRide>& rides);

// $XDG_CACHE_HOME/zirbel/salidas.cache, or the platform's equivalent.
QString rideCachePath();

}  // namespace zirbel::ui
