// SPDX-FileCopyrightText: 2026 The Zirbel developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "RideMaker.h"

#include "files/FileIo.h"

namespace zirbel::testsupport {

// Converts the Qt arguments and passes them to the overload taking a std::filesystem::path; the
// start becomes whole seconds since the epoch, dropping milliseconds and time zone.
QString writeRideFile(const QString& folder, const QDateTime& start, int seconds, double metres,
                      const QString& description, bool unfinished, Sensors sensors) {
  // toStdString() yields UTF-8, which a path built directly from it would misread on Windows.
  const std::filesystem::path path =
      writeRideFile(files::pathFromUtf8(folder.toStdString()), start.toSecsSinceEpoch(), seconds, metres,
                    description.toStdString(), unfinished, sensors);
  // The null QString satisfies isEmpty().
  return path.empty() ? QString() : QString::fromStdString(files::utf8FromPath(path));
}

}  // namespace zirbel::testsupport
