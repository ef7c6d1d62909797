// SPDX-FileCopyrightText: 2026 The Zirbel developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// The rides folder as the history window sees it: one entry per FIT file, read
// or not, and the export of one ride to TCX.

#include <QString>
#include <QtGlobal>
#include <vector>

namespace zirbel::ui {

// One FIT file of the rides folder.
struct ListedRide {
  QString fileName;         // bare name, "2026-12-22_18-30-05.fit"
  QString error;            // why the file does not read, a Spanish sentence; empty when it reads
  qint64 start = 0;         // UTC seconds since 1970
  qint64 seconds = 0;       // riding time, pauses left out
  double metres = 0;        // distance
  QString description;      // the profile's
  QString measured;         // what sensors measured, as the history says it; empty without sensors
  bool unfinished = false;  // cut short by a crash, recovered at a start
  // The file this one copies: the same ride, its start and its records (riding
  // time, distance, description) the same. Empty for the original and the rest.
  QString copyOf;
  bool readable() const { return error.isEmpty(); }
  // What the totals and the chart count: each ride once.
  bool counted() const { return readable() && copyOf.isEmpty(); }
};

// Where the workout leaves the rides (ridePlaces); it may not exist yet.
QString ridesFolder();

// Every FIT file of `folder`: the rides newest first, then the files that do not
// read, by name. A missing folder has no rides. Of the files of one ride, the
// one named by the ride's start as the workout names it (else the shortest
// name, then the first by name) is the ride, the others its copies.
std::vector<ListedRide> readRideFolder(const QString& folder);

// Writes the ride of `fitPath` as TCX to `tcxPath`, durably; throws FileError
// when either file cannot be read or written, rides::FitError for a FIT file
// that does not read.
void exportRideTcx(const QString& fitPath, const QString& tcxPath);

}  // namespace zirbel::ui
