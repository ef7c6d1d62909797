// SPDX-FileCopyrightText: 2026 The Zirbel developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// Choosing the active profile and collecting the editor's fields into the table.

#include "profiles/Module1.h"
#include "profiles/VistaPerfil.h"

namespace zirbel::profiles {

// The first selected option of 0, 1, 2 wins; otherwise 3, selected or not.
void LeerPerfilActivo(Module1& m, const VistaPerfil& vista);

// Sets PerfilActivo, then stores the 42 fields into its row; a field that is
// exactly "" or "0" becomes "1", in the editor and in the table.
void RecogerCampos(Module1& m, VistaPerfil& vista);

}  // namespace zirbel::profiles
