// SPDX-FileCopyrightText: 2026 The Zirbel developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "profiles/Tabla.h"

namespace zirbel::profiles {

// Copies the editor's state into the module: the selected option picks the row, which has to be
// known before the loop stores any field.
void LeerPerfilActivo(Module1& m, const VistaPerfil& vista) {
  if (vista.optionSelected(0))
    m.PerfilActivo = 0;
  else if (vista.optionSelected(1))
    m.PerfilActivo = 1;
  else if (vista.optionSelected(2))
    m.PerfilActivo = 2;
  else
    m.PerfilActivo = 3;
}

void RecogerCampos(Module1& m, VistaPerfil& vista) {
  LeerPerfilActivo(m, vista);
  // The counter is the module's own Campo, so it stays at kCampos afterwards.
  for (m.Campo = 0; m.Campo < kCampos; ++m.Campo) {
    std::string text = vista.readField(m.Campo);
    if (text.empty() || text == "0") {
      text.assign(1, '1');
      vista.writeField(m.Campo, text);
    }
    m.TablaPerfiles[m.PerfilActivo][m.Campo] = text;
  }
}

}  // namespace zirbel::profiles
