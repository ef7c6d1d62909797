// SPDX-FileCopyrightText: 2026 The Zirbel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A home of its own while it lives: the rides, their journals, the history's
// cache and the settings go into an empty temporary folder, so that a test, a
// benchmark or a tool neither writes into the rider's nor follows the sensors
// chosen there. Make it before the first settings are read.

#include <QByteArray>
#include <QFile>
#include <QSettings>
#include <QString>
#include <QTemporaryDir>

namespace zirbel::testsupport {

class OwnHome {
 public:
  OwnHome() {
    put("XDG_DATA_HOME", "datos");
    put("XDG_STATE_HOME", "estado");
    put("XDG_CACHE_HOME", "cache");
    put("XDG_CONFIG_HOME", "ajustes");
    // Where no XDG variable is read (Windows).
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, dir_.path() + QStringLiteral("/ajustes"));
  }
  bool valid() const { return dir_.isValid(); }

 private:
  void put(const char* variable, const char* folder) {
    qputenv(variable, QFile::encodeName(dir_.path() + QLatin1Char('/') + QLatin1String(folder)));
  }

  QTemporaryDir dir_;
};

}  // namespace zirbel::testsupport
