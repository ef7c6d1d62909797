// SPDX-FileCopyrightText: 2026 The Zirbel developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/RideFolder.h"

#include <QFileInfo>
#include <QStandardPaths>
#include <cmath>

#include "rides/History.h"

namespace zirbel::ui {

// Turns the rides stored in a folder into rows of Qt values for a list, and passes a TCX export on
// to the rides code. Each entry gives one row, in the order the reader returned them, so an
// unreadable ride still shows up.
QString ridesFolder() {
  return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
         QStringLiteral("/zirbel/salidas");
}

std::vector<ListedRide> readRideFolder(const QString& folder) {
  const std::vector<rides::RideEntry> entries = rides::readRidesFolder(folder.toStdString());
  std::vector<ListedRide> listed;
  listed.reserve(entries.size());
  for (const rides::RideEntry& e : entries) {
    ListedRide ride;
    ride.fileName = QFileInfo(QString::fromStdString(e.path)).fileName();
    // Without a summary the row carries only its file name and the reason.
    if (e.summary) {
      ride.start = e.summary->start;
      // Rounds to the nearest second: 89.5 gives 90.
      ride.seconds = std::llround(e.summary->ridingSeconds);
      ride.metres = e.summary->distance;
      ride.description = QString::fromStdString(e.summary->description);
    } else {
      ride.error = QString::fromStdString(e.reason);
    }
    listed.push_back(std::move(ride));
  }
  return listed;
}

void exportRideTcx(const QString& fitPath, const QString& tcxPath) {
  rides::exportTcx(fitPath.toStdString(), tcxPath.toStdString());
}

}  // namespace zirbel::ui
