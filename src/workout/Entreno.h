// SPDX-FileCopyrightText: 2026 The Zirbel developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// The workout countdown: one instance per loaded workout window. It reads the
// active profile and the phase results afresh on every tick and writes only
// DuracionSesion. It shows nothing itself: every operation returns what the
// window must apply to its timers and boxes.

#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "profiles/Module1.h"
#include "profiles/Numbers.h"

namespace zirbel::workout {

inline constexpr const char* kTomarElPulso = "Tomar el pulso";

// What a button asks of the window.
struct Switches {
  bool running = false;    // Timer1
  bool light = false;      // Timer3
  bool clearBold = false;  // the phase comments lose their bold
};

// What one workout tick asks of the window. When `ended`, only `comment` is
// meant ("Tomar el pulso"; every other text keeps its last value) and no bold changes.
struct Tick {
  bool running = false;  // Timer1
  bool light = false;    // Timer3
  bool ended = false;
  std::string gear;       // "plato x piño" of the current phase
  std::string speed;      // km/h of the current phase
  std::string cadence;    // rpm of the current phase, as typed
  std::string phaseLeft;  // time left in the phase, mm:ss
  std::string comment;    // comment of the current phase
  std::string totalLeft;  // time left in the workout, mm:ss
  // Phase comments by phase index (0 to 7), applied in this order: first the
  // one that loses its bold, then the one that gains it.
  std::optional<int> unbold;
  std::optional<int> bold;
};

class Entreno {
 public:
  Entreno(profiles::Module1& m, const profiles::Separators& seps);

  // Both throw the core's type-mismatch ConversionError for minutes outside
  // 0..59 (a phase's error is located at its minutes field) and then change nothing.
  void Preparar();
  Switches Iniciar();

  Switches Stop();
  Switches Continuar();

  // One second of the workout; check1 is the light's check box.
  Tick Avanzar(bool check1);

  double CronoTotal() const { return cronoTotal_; }
  double TiempoTotal() const { return tiempoTotal_; }
  std::int16_t Fase() const { return fase_; }
  double DuracionFase(int k) const { return duracionFase_[k]; }
  double RestanteFase(int k) const { return restanteFase_[k]; }
  bool running() const { return running_; }
  bool light() const { return light_; }

  // The cadence field of phase Fase, as the light reads it at every flash.
  const std::string& currentCadenceText() const;
  const std::string& cadenceText(int k) const;

  // Whole seconds left in the workout, as the next tick finds them.
  std::int32_t secondsLeft() const { return remainingSeconds_; }
  // The phase that a tick finding `secondsLeft` makes current, and the whole
  // seconds that tick leaves in it; nullopt when no phase holds there.
  struct PhaseAt {
    int fase;
    std::int32_t leftAfter;
  };
  std::optional<PhaseAt> phaseAt(std::int32_t secondsLeft) const;

 private:
  struct Lengths {
    double total = 0;
    std::array<double, profiles::kFases> phases{};
  };
  Lengths lengths() const;
  // The session and phase lengths, and the clock set back to the whole session.
  void setLengths(const Lengths& l);

  profiles::Module1& m_;
  profiles::Separators seps_;

  double cronoTotal_ = 0;
  double tiempoTotal_ = 0;
  std::int16_t fase_ = 0;
  std::array<double, profiles::kFases> duracionFase_{};
  std::array<double, profiles::kFases> restanteFase_{};
  bool running_ = false;
  bool light_ = false;

  // Whole seconds beside the spans: 1/86400 has no exact double, so the phase
  // bounds and the end test are taken from these, and the spans only give the texts.
  std::int32_t totalSeconds_ = 0;
  std::int32_t remainingSeconds_ = 0;
  std::array<std::int32_t, profiles::kFases> phaseSeconds_{};
};

}  // namespace zirbel::workout
