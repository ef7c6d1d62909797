// SPDX-FileCopyrightText: 2026 The Zirbel developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "profiles/Fichero.h"

#include <string>

#include "profiles/Calculo.h"
#include "profiles/FileIo.h"
#include "profiles/FileSave.h"
#include "profiles/ProfileRecords.h"
#include "profiles/Tabla.h"

namespace zirbel {

void CargarFichero(Module1& m, VistaPerfil& vista, const Separators& seps) {
  recoverInterruptedSave(m.RutaFichero);  // a save cut short gets the old contents back first
  // Read first, so that a file that cannot be read leaves the table alone.
  const std::string bytes = readWholeFile(m.RutaFichero);
  decodeProfileFile(bytes, m.TablaPerfiles);

  LeerPerfilActivo(m, vista);
  for (m.Campo = 0; m.Campo < kCampos; ++m.Campo) vista.writeField(m.Campo, m.campo(m.Campo));
  CalcularPerfil(m, vista, seps);
}

void GuardarFichero(Module1& m, VistaPerfil& vista, const Separators& seps) {
  CalcularPerfil(m, vista, seps);
  if (m.MinutosTotal > 59) return;  // the calculation has warned already

  RecogerCampos(m, vista);  // sets PerfilActivo again, then collects
  saveFile(m.RutaFichero, encodeProfileFile(m.TablaPerfiles));
  LeerPerfilActivo(m, vista);
}

}  // namespace zirbel
