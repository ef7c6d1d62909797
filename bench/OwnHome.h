// SPDX-FileCopyrightText: 2026 The Zirbel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A home of the benchmark's own while it lives: the rides, their journals and
// the settings go into an empty temporary folder, so that a run neither writes
// into the rider's nor follows the sensors chosen there.

#include <QFile>
#include <QSettings>
#include <QString>
#include <QTemporaryDir>

namespace zirbel::bench {

class OwnHome {
 public:
  OwnHome() {
    qputenv("XDG_DATA_HOME", QFile::encodeName(dir_.path() + QStringLiteral("/datos")));
    qputenv("XDG_STATE_HOME", QFile::encodeName(dir_.path() + QStringLiteral("/estado")));
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, dir_.path() + QStringLiteral("/ajustes"));
  }
  bool valid() const { return dir_.isValid(); }

 private:
  QTemporaryDir dir_;
};

}  // namespace zirbel::bench
