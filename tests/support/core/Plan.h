// SPDX-FileCopyrightText: 2026 The Zirbel developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// A profile for tests, set field by field for all eight phases at once:
//   Plan().each(kPinon, [](int k) { return std::to_string(12 + k); }).minutes(7).fields()
// It starts as eight phases of 52/14 at 90 rpm, 5 minutes each, commented
// "fase 1" to "fase 8", on a 700 mm wheel, described "plan".

#include <array>
#include <cstdint>
#include <functional>
#include <numeric>
#include <string>
#include <utility>

#include "profiles/Module1.h"

namespace zirbel::testsupport {

using Fields = std::array<std::string, profiles::kCampos>;
using Minutes = std::array<std::int16_t, profiles::kFases>;

class Plan {
 public:
  Plan() {
    all(profiles::kPlato, "52").all(profiles::kPinon, "14").all(profiles::kCadencia, "90").minutes(5);
    each(profiles::kComentario, [](int k) { return "fase " + std::to_string(k + 1); });
    fields_[profiles::kCampoDiametro] = "700";
    fields_[profiles::kCampoDescripcion] = "plan";
  }

  // One phase field (kPlato ... kComentario), the same text in every phase.
  Plan& all(int rol, const std::string& text) {
    return each(rol, [&](int) { return text; });
  }
  // One phase field, phase k (0 to 7) given text(k).
  Plan& each(int rol, const std::function<std::string(int)>& text) {
    for (int k = 0; k < profiles::kFases; ++k) fields_[profiles::campoFase(k, rol)] = text(k);
    return *this;
  }
  // The minutes' texts, and the computed minutes that go with them.
  Plan& minutes(int each) {
    Minutes m;
    m.fill(static_cast<std::int16_t>(each));
    return minutes(m);
  }
  Plan& minutes(const Minutes& m) {
    minutes_ = m;
    return each(profiles::kMinutos, [&](int k) { return std::to_string(m[k]); });
  }
  // The computed speeds that into() stores; none by default.
  Plan& speeds(const std::function<double(int)>& speed) {
    for (int k = 0; k < profiles::kFases; ++k) speeds_[k] = speed(k);
    return *this;
  }
  Plan& diameter(std::string text) {
    fields_[profiles::kCampoDiametro] = std::move(text);
    return *this;
  }
  Plan& description(std::string text) {
    fields_[profiles::kCampoDescripcion] = std::move(text);
    return *this;
  }

  const Fields& fields() const { return fields_; }

  // The plan as profile `perfil` of `m`, selected, with its results as computing
  // it would leave them (the minutes and the speeds given).
  void into(profiles::Module1& m, int perfil) const {
    m.PerfilActivo = static_cast<std::int16_t>(perfil);
    m.TablaPerfiles[static_cast<std::size_t>(perfil)] = fields_;
    m.MinutosFase = minutes_;
    m.MinutosTotal = std::accumulate(minutes_.begin(), minutes_.end(), 0);
    m.VelocidadFase = speeds_;
  }
  profiles::Module1 module(int perfil) const {
    profiles::Module1 m;
    into(m, perfil);
    return m;
  }

 private:
  Fields fields_{};
  Minutes minutes_{};
  std::array<double, profiles::kFases> speeds_{};
};

}  // namespace zirbel::testsupport
