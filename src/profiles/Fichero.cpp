// SPDX-FileCopyrightText: 2026 The Zirbel developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "profiles/Fichero.h"

#include <string>

#include "files/FileIo.h"
#include "files/FileSave.h"
#include "files/InputFile.h"
#include "profiles/Calculo.h"
#include "profiles/Errors.h"
#include "profiles/Patterns.h"
#include "profiles/ProfileRecords.h"
#include "profiles/Tabla.h"

namespace zirbel::profiles {

void CargarFichero(Module1& m, VistaPerfil& vista, const Separators& seps) {
  files::recoverInterruptedSave(m.RutaFichero);  // a save cut short gets the old contents back first
  {
    // The table changes only once the records are read whole: a file that
    // cannot be read leaves it alone.
    files::InputFile file(m.RutaFichero);
    try {
      decodeProfileFile([&file](char* buffer, std::size_t n) { return file.read(buffer, n); },
                        m.TablaPerfiles);
    } catch (const RecordTooLongError& e) {
      throw files::FileError(files::FileOperation::Read, m.RutaFichero, files::FileFault::FieldTooLong,
                             e.record());
    }
  }  // closed before the editor is filled

  LeerPerfilActivo(m, vista);
  for (m.Campo = 0; m.Campo < kCampos; ++m.Campo) vista.writeField(m.Campo, m.campo(m.Campo));
  CalcularPerfil(m, vista, seps);
}

void GuardarFichero(Module1& m, VistaPerfil& vista, const Separators& seps) {
  CalcularPerfil(m, vista, seps);
  if (m.MinutosTotal > kMaxMinutes) return;  // the calculation has warned already

  // Collected again though the calculation just did: a second collection
  // changes nothing, and the save then stores what the boxes hold instead of
  // relying on how the calculation reads them. It also sets PerfilActivo again.
  RecogerCampos(m, vista);
  files::saveFile(m.RutaFichero, encodeProfileFile(m.TablaPerfiles));
  LeerPerfilActivo(m, vista);
}

}  // namespace zirbel::profiles
