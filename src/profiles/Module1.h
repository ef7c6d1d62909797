// SPDX-FileCopyrightText: 2026 The Zirbel developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// Program-wide state. The app holds exactly one; tests make their own.

#include <array>
#include <cstdint>
#include <string>

namespace zirbel::profiles {

inline constexpr int kPerfiles = 4;
inline constexpr int kCampos = 42;
inline constexpr int kFases = 8;
inline constexpr int kCampoDiametro = 40;
inline constexpr int kCampoDescripcion = 41;

// Field roles within a phase; the phases' fields come first, five a phase.
inline constexpr int kPlato = 0;
inline constexpr int kPinon = 1;
inline constexpr int kCadencia = 2;
inline constexpr int kMinutos = 3;
inline constexpr int kComentario = 4;
inline constexpr int kCamposFase = 5;

// The field of role `rol` in phase `fase0` (0 is phase 1).
constexpr int campoFase(int fase0, int rol) {
  return kCamposFase * fase0 + rol;
}

// The inverse of campoFase, for a phase field (0 to kCampoDiametro - 1).
struct FaseRol {
  int fase0;
  int rol;
};
constexpr FaseRol faseRol(int campo) {
  return {campo / kCamposFase, campo % kCamposFase};
}
static_assert(campoFase(kFases, 0) == kCampoDiametro);

struct Module1 {
  // Texts in UTF-8, exactly as typed or read. Every string starts empty; no
  // braced initializer here: clang 14 crashes evaluating one for an array of
  // arrays of strings.
  std::array<std::array<std::string, kCampos>, kPerfiles> TablaPerfiles;
  std::int16_t PerfilActivo = 0;
  std::int16_t Campo = 0;
  std::string RutaFichero;
  std::string NombreFichero;
  double DuracionSesion = 0;  // time span, in days

  // Phase results; index 0 is phase 1.
  std::array<std::int16_t, kFases> MinutosFase{};
  std::int32_t MinutosTotal = 0;
  double KmTotal = 0;
  float DiametroRueda = 0;
  float Pi = 0;
  // Phases 1 to 7 are doubles; phase 8 always holds a single-precision value
  // (exactly representable as float) and is formatted as one.
  std::array<double, kFases> VelocidadFase{};

  const std::string& campo(int i) const { return TablaPerfiles[PerfilActivo][i]; }
};

}  // namespace zirbel::profiles
