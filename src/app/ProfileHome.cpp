// SPDX-FileCopyrightText: 2026 The Zirbel developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "app/ProfileHome.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

namespace zirbel::app {

namespace {

QString canonical(const QString& folder) {
  const QString c = QFileInfo(folder).canonicalFilePath();
  return c.isEmpty() ? QDir::cleanPath(QDir(folder).absolutePath()) : c;
}

bool holdsOwnProfileFile(const ProfilePlaces& places) {
  const QString here = canonical(places.workDir);
  for (const QString& folder : places.installed) {
    if (canonical(folder) == here) return false;
  }
  // By the name's end, as the chooser's "*.dat" takes it: a name filter would
  // bring in Qt's regular expressions at every start (0.5 MiB).
  const QFileInfoList files = QDir(places.workDir).entryInfoList(QDir::Files);
  for (const QFileInfo& f : files) {
    if (f.fileName().endsWith(QLatin1String(".dat"), Qt::CaseInsensitive) && f.isWritable()) return true;
  }
  return false;
}

QString installedSample(const QStringList& folders) {
  for (const QString& folder : folders) {
    const QString sample = QDir(folder).filePath(QLatin1String(kSampleName));
    if (QFileInfo(sample).isFile()) return sample;
  }
  return {};
}

}  // namespace

QString riderProfileFolder(const ProfilePlaces& places) {
  if (places.documents.isEmpty() || holdsOwnProfileFile(places)) return {};
  const QString folder = QDir(places.documents).filePath(QStringLiteral("Zirbel"));
  const QString copy = QDir(folder).filePath(QLatin1String(kSampleName));
  const QString sample = installedSample(places.installed);
  if (!QFileInfo::exists(copy) && !sample.isEmpty() && QDir().mkpath(folder)) {
    // Through a temporary file renamed into place, which never replaces a file.
    if (QFile::copy(sample, copy)) {
      // The installed sample may be read-only; the rider's copy is for editing.
      QFile::setPermissions(copy, QFile::permissions(copy) | QFileDevice::WriteOwner);
    }
  }
  return QFileInfo(folder).isDir() ? folder : QString();
}

ProfilePlaces profilePlaces() {
  const QString bin = QCoreApplication::applicationDirPath();
  return {QDir::currentPath(),
          {QDir::cleanPath(bin + QStringLiteral("/../share/zirbel")), bin},
          QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation)};
}

}  // namespace zirbel::app
