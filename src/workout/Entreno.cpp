// SPDX-FileCopyrightText: 2026 The Zirbel developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "workout/Entreno.h"

#include "profiles/Calculo.h"
#include "profiles/Errors.h"
#include "profiles/Patterns.h"

namespace zirbel::workout {

Entreno::Entreno(profiles::Module1& m, const profiles::Separators& seps) : m_(m), seps_(seps) {}

// All spans first, so that a refused minutes value leaves the state as it was.
Entreno::Lengths Entreno::lengths() const {
  Lengths l;
  l.total = profiles::spanFromMinutes(m_.MinutosTotal);
  for (int k = 0; k < profiles::kFases; ++k) {
    try {
      l.phases[k] = profiles::spanFromMinutes(m_.MinutosFase[k]);
    } catch (const profiles::ConversionError& e) {
      throw e.at(m_.PerfilActivo, profiles::campoFase(k, profiles::kMinutos));
    }
  }
  return l;
}

void Entreno::setLengths(const Lengths& l) {
  m_.DuracionSesion = l.total;
  cronoTotal_ = m_.DuracionSesion;
  tiempoTotal_ = cronoTotal_;
  duracionFase_ = l.phases;

  totalSeconds_ = m_.MinutosTotal * 60;
  remainingSeconds_ = totalSeconds_;
  for (int k = 0; k < profiles::kFases; ++k) phaseSeconds_[k] = m_.MinutosFase[k] * 60;
}

void Entreno::Preparar() {
  setLengths(lengths());
}

Switches Entreno::Iniciar() {
  // The phase lengths are taken again: Module1 cannot change while the window
  // is open, so they are Preparar's, and a bad phase is refused here as well.
  setLengths(lengths());
  running_ = true;
  light_ = true;
  fase_ = 0;
  restanteFase_ = duracionFase_;
  return {running_, light_, true};
}

Switches Entreno::Stop() {
  running_ = false;
  light_ = false;
  return {running_, light_, false};
}

Switches Entreno::Continuar() {
  running_ = true;
  light_ = true;
  return {running_, light_, false};
}

Tick Entreno::Avanzar(bool check1) {
  Tick t;
  // First on every tick, the last one included, so the box acts within a second.
  light_ = check1;

  if (remainingSeconds_ <= 0) {
    running_ = false;
    light_ = false;
    t.ended = true;
    t.comment = kTomarElPulso;
    return t;
  }

  if (std::optional<PhaseAt> at = phaseAt(remainingSeconds_)) fase_ = static_cast<std::int16_t>(at->fase);
  const int k = fase_;

  t.gear = profiles::join(profiles::join(m_.campo(profiles::campoFase(k, profiles::kPlato)), " x "),
                          m_.campo(profiles::campoFase(k, profiles::kPinon)));
  t.cadence = m_.campo(profiles::campoFase(k, profiles::kCadencia));
  t.comment = m_.campo(profiles::campoFase(k, profiles::kComentario));
  t.speed = profiles::textoVelocidad(m_, k + 1, "##.#", seps_);
  if (k > 0) t.unbold = k - 1;
  t.bold = k;

  restanteFase_[k] = profiles::oneSecondLess(restanteFase_[k]);
  t.phaseLeft = profiles::formatTime(restanteFase_[k], "nn:ss");

  cronoTotal_ = profiles::oneSecondLess(cronoTotal_);
  --remainingSeconds_;
  t.totalLeft = profiles::formatTime(cronoTotal_, "nn:ss");

  t.running = running_;
  t.light = light_;
  return t;
}

const std::string& Entreno::currentCadenceText() const {
  return cadenceText(fase_);
}

const std::string& Entreno::cadenceText(int k) const {
  return m_.campo(profiles::campoFase(k, profiles::kCadencia));
}

std::optional<Entreno::PhaseAt> Entreno::phaseAt(std::int32_t secondsLeft) const {
  // Phase k holds while T - S(k+1) < remaining <= T - S(k); a zero-length
  // phase has an empty interval and is never current.
  std::optional<PhaseAt> at;
  std::int32_t upper = totalSeconds_;
  for (int k = 0; k < profiles::kFases; ++k) {
    const std::int32_t lower = upper - phaseSeconds_[k];
    if (lower < secondsLeft && secondsLeft <= upper) at = PhaseAt{k, secondsLeft - 1 - lower};
    upper = lower;
  }
  return at;
}

}  // namespace zirbel::workout
