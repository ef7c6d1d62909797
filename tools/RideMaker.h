// SPDX-FileCopyrightText: 2026 The Zirbel developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// Ride files as the program leaves them in its rides folder (GeneratedRide.h),
// for the windows' tests, the benchmark and the picture: folders and times as
// Qt gives them.

#include <QDateTime>
#include <QString>

#include "GeneratedRide.h"

namespace zirbel::testsupport {

// Returns the file's path, empty when it could not be written.
QString writeRideFile(const QString& folder, const QDateTime& start, int seconds, double metres,
                      const QString& description, bool unfinished = false, Sensors sensors = Sensors::None);

}  // namespace zirbel::testsupport
