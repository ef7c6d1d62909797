// SPDX-FileCopyrightText: 2026 The Zirbel developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// Where the profile file chooser opens at start. Installed from a package or
// an installer and started from the desktop's menu, the program has no profile
// file the rider may write: the sample lies in the installed data folder, and
// saving it fails. The rider's own folder, "Zirbel" in the documents folder,
// then gets a copy of the sample and the chooser opens there.
//
// The working directory holds a profile file of the rider's own when it holds
// a ".dat" file the rider may write and is no folder of the installed data:
// started there (as from a folder of one's own, or by scripts/run) nothing
// changes.

#include <QString>
#include <QStringList>

namespace zirbel::app {

inline constexpr const char* kSampleName = "entrenos.dat";

struct ProfilePlaces {
  QString workDir;
  QStringList installed;  // the folders the installed data may lie in, first found first
  QString documents;      // the rider's documents folder; empty where there is none
};

// The folder the chooser should open in instead of the working directory, or
// empty to leave it. Copies the sample into documents/Zirbel when neither the
// copy nor a file of that name is there; never over an existing file, and the
// sample stays as it is.
QString riderProfileFolder(const ProfilePlaces& places);

// This installation's: the working directory, the data beside the program or
// in ../share/zirbel, the system's documents folder.
ProfilePlaces profilePlaces();

}  // namespace zirbel::app
