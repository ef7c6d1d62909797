// SPDX-FileCopyrightText: 2026 The Zirbel developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// Ride files as the program leaves them in its rides folder, for the history's
// tests, its benchmark and its picture.

#include <QDateTime>
#include <QString>

namespace zirbel::testsupport {

// How a ride was measured: by the plan alone, or with a speed and cadence
// sensor and a heart-rate strap (pulse 120 to 159, cadence 88, a recovery of
// 32 from 165).
enum class Sensors { None, WheelAndStrap };

// A ride of `seconds` riding seconds over `metres`, started at `start`, saved
// into `folder` under the name the program gives it. Returns its path.
QString writeRideFile(const QString& folder, const QDateTime& start, int seconds, double metres,
                      const QString& description, bool unfinished = false, Sensors sensors = Sensors::None);

}  // namespace zirbel::testsupport
