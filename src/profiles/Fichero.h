// SPDX-FileCopyrightText: 2026 The Zirbel developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// Reading and writing the profile file named by RutaFichero.

#include "profiles/Module1.h"
#include "profiles/Numbers.h"
#include "profiles/VistaPerfil.h"

namespace zirbel::profiles {

// Reads the file's first 168 records into the table (a short file fills it
// from the start, later elements keep their texts), shows the selected
// profile and computes it. A file that cannot be read, is no regular file or
// holds a field too long for one throws FileError and changes nothing; a
// conversion failure throws ConversionError after table and editor are filled.
void CargarFichero(Module1& m, VistaPerfil& vista, const Separators& seps);

// Computes the profile and, unless it is refused at over 59 minutes, collects
// the fields once more and saves the file with all four profiles, keeping
// the file's identity (FileSave.h). Throws ConversionError or
// UnstorableTextError before the disk is touched, and FileError when the file
// cannot be saved; the old contents then stay whole, in the file or, where
// the error names a backup, there.
void GuardarFichero(Module1& m, VistaPerfil& vista, const Separators& seps);

}  // namespace zirbel::profiles
