// SPDX-FileCopyrightText: 2026 The Zirbel developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// Speeds, distance and minutes of the active profile.

#include "profiles/Module1.h"
#include "profiles/Numbers.h"
#include "profiles/VistaPerfil.h"

namespace zirbel::profiles {

inline constexpr const char* kAvisoMinutos =
    "Atención, el número total de minutos debe de ser menor de 60min";

// Collects the editor's fields, computes every phase and shows the results in
// the order speeds, total minutes (red and a warning over 59), total distance.
// A text that cannot be converted throws ConversionError located at its field;
// what was computed and shown before it stays.
void CalcularPerfil(Module1& m, VistaPerfil& vista, const Separators& seps);

// The display text of a phase speed (phase 1..8); phase 8 is a single.
std::string textoVelocidad(const Module1& m, int phase, std::string_view pattern, const Separators& seps);

}  // namespace zirbel::profiles
