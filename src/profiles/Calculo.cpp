// SPDX-FileCopyrightText: 2026 The Zirbel developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "profiles/Calculo.h"

#include <cmath>

#include "profiles/Patterns.h"
#include "profiles/Tabla.h"

namespace zirbel::profiles {

namespace {

// Runs one conversion of field i of the active row, locating its failure.
template <class F>
auto atField(const Module1& m, int i, F&& convert) {
  try {
    return convert(m.campo(i));
  } catch (const ConversionError& e) {
    throw e.at(m.PerfilActivo, i);
  }
}

void requireFinite(double x, const Module1& m, int field) {
  if (!std::isfinite(x)) throw ConversionError(ConversionKind::Overflow, m.PerfilActivo, field);
}

}  // namespace

std::string textoVelocidad(const Module1& m, int phase, std::string_view pattern, const Separators& seps) {
  double v = m.VelocidadFase[phase - 1];
  if (phase == kFases) return formatNumber(static_cast<float>(v), pattern, seps);
  return formatNumber(v, pattern, seps);
}

void CalcularPerfil(Module1& m, VistaPerfil& vista, const Separators& seps) {
  // Not the closest pi: every speed a rider has seen and planned by was
  // computed with this single-precision 3.1416.
  m.Pi = 3.1416f;
  RecogerCampos(m, vista);

  std::int16_t mm = atField(m, kCampoDiametro, [&](const std::string& t) { return textToWhole(t, seps); });
  m.DiametroRueda = static_cast<float>(mm) / 1000.0f;
  const float circumference = m.DiametroRueda * m.Pi;

  m.KmTotal = 0;
  for (int k = 1; k <= kFases; ++k) {
    const int b = campoFase(k - 1, 0);
    double plato = atField(m, b + kPlato, [&](const std::string& t) { return textToNumber(t, seps); });
    double pinon = atField(m, b + kPinon, [&](const std::string& t) { return textToNumber(t, seps); });
    // A C++ division would quietly give infinity or NaN.
    if (pinon == 0) throw ConversionError(ConversionKind::DivisionByZero, m.PerfilActivo, b + kPinon);
    double ratio = plato / pinon;
    requireFinite(ratio, m, b + kPinon);

    double perMinute = (static_cast<double>(circumference) * ratio) * 60;
    double v =
        atField(m, b + kCadencia, [&](const std::string& t) { return textTimesNumber(t, perMinute, seps); }) /
        1000;
    requireFinite(v, m, b + kCadencia);

    if (k < kFases) {
      m.VelocidadFase[k - 1] = v;
    } else {
      m.VelocidadFase[k - 1] = atField(m, b + kCadencia, [&](const std::string&) { return toSingle(v); });
    }
    vista.showSpeed(k, textoVelocidad(m, k, "##.##", seps));

    m.MinutosFase[k - 1] =
        atField(m, b + kMinutos, [&](const std::string& t) { return textToWhole(t, seps); });

    if (k < kFases) {
      m.KmTotal += (m.VelocidadFase[k - 1] * m.MinutosFase[k - 1]) / 60;
    } else {
      float product = static_cast<float>(m.VelocidadFase[k - 1]) * static_cast<float>(m.MinutosFase[k - 1]);
      float part = product / 60.0f;
      // The minutes are in range by now: only the speed can make the distance overflow.
      if (std::isinf(part)) throw ConversionError(ConversionKind::Overflow, m.PerfilActivo, b + kCadencia);
      m.KmTotal += part;
    }
    requireFinite(m.KmTotal, m, b + kCadencia);
  }

  m.MinutosTotal = 0;
  for (std::int16_t minutes : m.MinutosFase) m.MinutosTotal += minutes;
  vista.showTotalMinutes(wholeToText(m.MinutosTotal), m.MinutosTotal > kMaxMinutes ? kRed : kBlack);
  if (m.MinutosTotal > kMaxMinutes) vista.warn(kAvisoMinutos);
  vista.showTotalDistance(formatNumber(m.KmTotal, "##.##", seps));
}

}  // namespace zirbel::profiles
