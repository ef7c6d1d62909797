// SPDX-FileCopyrightText: 2026 The Zirbel developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "RideMaker.h"

#include <QDir>
#include <QFile>

#include "rides/FitWriter.h"
#include "rides/Ride.h"

namespace zirbel::testsupport {

QString writeRideFile(const QString& folder, const QDateTime& start, int seconds, double metres,
                      const QString& description, bool unfinished, Sensors sensors) {
  rides::Ride ride;
  ride.origin.description = description.toStdString();
  ride.origin.sourceFile = "entrenos.dat";
  ride.origin.profile = 1;
  ride.start = start.toSecsSinceEpoch();
  ride.marks.push_back({ride.start, true});
  ride.samples.reserve(static_cast<std::size_t>(seconds));
  const double speed = seconds > 0 ? metres / seconds * 3.6 : 0;
  for (int k = 1; k <= seconds; ++k) {
    rides::Sample s;
    s.time = ride.start + k;
    s.phase = k * 8 / (seconds + 1);
    s.chainring = 52;
    s.sprocket = 16;
    s.cadence = 90;
    s.speed = speed;
    s.distance = metres * k / seconds;
    if (sensors == Sensors::WheelAndStrap) {
      s.measured = {120 + k % 40, 88.0, speed / 3.6, s.distance};
    }
    ride.samples.push_back(s);
  }
  ride.marks.push_back({ride.end(), false});
  ride.unfinished = unfinished;
  if (sensors == Sensors::WheelAndStrap) {
    ride.sensors = {{"Velocidad", "C4:7F:51:10:22:AB", true, true, false},
                    {"Cinta", "E1:02:03:04:05:06", false, false, true}};
    ride.recovery = rides::PulseRecovery{165, 32};
  }
  const std::string bytes = rides::encodeFit(ride);
  const QString path =
      QDir(folder).filePath(start.toString(QStringLiteral("yyyy-MM-dd_HH-mm-ss")) + QStringLiteral(".fit"));
  QFile file(path);
  if (!file.open(QIODevice::WriteOnly) ||
      file.write(bytes.data(), static_cast<qint64>(bytes.size())) != static_cast<qint64>(bytes.size()))
    return QString();
  return path;
}

}  // namespace zirbel::testsupport
