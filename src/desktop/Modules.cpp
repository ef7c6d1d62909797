// SPDX-FileCopyrightText: 2026 The Zirbel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "desktop/Modules.h"

#include <QCoreApplication>

#include "BuildNames.h"

namespace zirbel::desktop {

namespace {

// Holds one list of module folders for the whole process, which replaces the default search while
// it is not empty.
QStringList& dirs() {
  static QStringList d;
  return d;
}

}  // namespace

QStringList moduleDirs() {
  if (!dirs().isEmpty()) return dirs();
  // applicationDirPath() needs the application object to exist already.
  const QDir program(QCoreApplication::applicationDirPath());
  return {program.path(), program.filePath(QString::fromLatin1(ZIRBEL_MODULE_INSTALL_DIR))};
}

void setModuleDirs(const QStringList& d) {
  dirs() = d;
}

}  // namespace zirbel::desktop
