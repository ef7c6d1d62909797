// SPDX-FileCopyrightText: 2026 The Zirbel developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "rides/PlanRide.h"

#include <cmath>

#include "profiles/Errors.h"

namespace zirbel::rides {

namespace {
// Rounds to the nearest whole, so 89.6 gives 90. The range is checked before the cast because
// converting a double that does not fit an int is undefined; infinities, NaN and anything from a
// million up give 0.
int wholeOf(const std::string& text, const profiles::Separators& seps) {
  try {
    const double v = std::round(profiles::textToNumber(text, seps));
    return std::isfinite(v) && std::fabs(v) < 1e6 ? static_cast<int>(v) : 0;
  } catch (const profiles::ConversionError&) {
    return 0;
  }
}
}  // namespace

PhaseNow phaseNow(const profiles::Module1& m, int fase, const profiles::Separators& seps) {
  PhaseNow p;
  p.phase = fase;
  p.chainring = wholeOf(m.campo(profiles::campoFase(fase, profiles::kPlato)), seps);
  p.sprocket = wholeOf(m.campo(profiles::campoFase(fase, profiles::kPinon)), seps);
  p.cadence = wholeOf(m.campo(profiles::campoFase(fase, profiles::kCadencia)), seps);
  // Already a number, so it is neither parsed nor rounded; fase must be a valid index here.
  p.speed = m.VelocidadFase[static_cast<std::size_t>(fase)];
  return p;
}

RideOrigin originOf(const profiles::Module1& m) {
  // The active profile is stored one lower than RideOrigin counts it: 0 becomes profile 1.
  return {m.campo(profiles::kCampoDescripcion), m.NombreFichero, m.PerfilActivo + 1};
}

}  // namespace zirbel::rides
