// SPDX-FileCopyrightText: 2026 The Zirbel developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "desktop/RidePlaces.h"

#include <QDir>
#include <QStandardPaths>

#include "files/FileIo.h"

namespace zirbel::desktop {

namespace {
std::filesystem::path pathOf(const QString& path) {
  return files::pathFromUtf8(QDir::toNativeSeparators(path).toStdString());
}
}  // namespace

rides::RidePlaces ridePlaces() {
  const QString data = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
#ifdef Q_OS_WIN
  // Qt 6.4 knows no state folder; Windows keeps such files beside the data.
  const QString state = data + QStringLiteral("/zirbel/estado");
#else
  // The state folder of the XDG base directories, as the profile file's backups use it.
  QString stateHome = qEnvironmentVariable("XDG_STATE_HOME");
  if (!QDir::isAbsolutePath(stateHome)) stateHome = QDir::homePath() + QStringLiteral("/.local/state");
  const QString state = stateHome + QStringLiteral("/zirbel");
#endif
  return {pathOf(data + QStringLiteral("/zirbel/salidas")), pathOf(state)};
}

QString ridesFolder() {
  return QDir::fromNativeSeparators(QString::fromStdString(files::utf8FromPath(ridePlaces().rides)));
}

std::filesystem::path rideCachePath() {
  return pathOf(QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation) +
                QStringLiteral("/zirbel/salidas.cache"));
}

}  // namespace zirbel::desktop
