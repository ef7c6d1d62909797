// SPDX-FileCopyrightText: 2026 The Zirbel developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// The full-screen workout window: the countdown of the active profile, the
// phase list, the clock and the cadence light; the sounds, the coach's voice
// and the ride record follow the countdown. With sensors chosen in Sensores it
// shows what they measure beside the design, and the coach prompts a rider
// off the plan's cadence or gear.
//
// Opened by the profile editor once it has computed and saved the profiles:
//   forms::form<ui::Rodillo>().ShowModal();
// Form_Load fails with the core's type-mismatch ConversionError for a phase of
// minutes outside 0..59, which leaves the window unloaded; the editor refuses
// such plans before it opens this.

#include <QString>
#include <array>
#include <cstdint>
#include <memory>
#include <optional>

#include "desktop/ScreenSaver.h"
#include "forms/Controls.h"
#include "forms/Form.h"
#include "forms/Timer.h"
#include "forms/WindowKey.h"
#include "player/SoundOutput.h"
#include "rides/Recorder.h"
#include "sensors/Recovery.h"
#include "sound/Coach.h"
#include "workout/CadenceLight.h"
#include "workout/Entreno.h"

class QCloseEvent;

namespace zirbel::ui {

class RiderSensors;
inline constexpr int kMeasuredKinds = 3;  // cadence, speed, pulse: SensorKind's order

class Rodillo : public forms::Form {
  Q_OBJECT
 public:
  Rodillo();
  ~Rodillo() override;

  void Form_Load() override;

  void Iniciar_Click();
  void Stop_Click();
  void Continuar_Click();
  void Timer1_Timer();
  void Timer2_Timer();
  void Timer3_Timer();
  void Timer4_Timer();
  void Fin_Click();
  void Check2_Click();
  void Check3_Click();

  // Controls, as designed. Timers are children of the window, so unloading stops them.
  QFrame* Frame1 = nullptr;
  forms::TextBox* Text1 = nullptr;
  forms::TextBox* Text21 = nullptr;
  forms::TextBox* Text22 = nullptr;
  forms::TextBox* Text23 = nullptr;
  forms::TextBox* Text24 = nullptr;
  forms::TextBox* Text25 = nullptr;
  forms::TextBox* Text26 = nullptr;
  forms::TextBox* Text27 = nullptr;
  forms::TextBox* Text28 = nullptr;
  std::array<forms::Label*, profiles::kFases> Label1{};
  forms::Timer* Timer2 = nullptr;
  forms::CheckBox* Check1 = nullptr;
  forms::CheckBox* Check2 = nullptr;  // sound
  forms::CheckBox* Check3 = nullptr;  // the coach's voice
  forms::Timer* Timer4 = nullptr;
  forms::Timer* Timer3 = nullptr;
  QFrame* Testigo = nullptr;
  QPushButton* Stop = nullptr;
  QPushButton* Continuar = nullptr;
  QPushButton* Iniciar = nullptr;
  QPushButton* Fin = nullptr;
  forms::TextBox* Text15 = nullptr;
  forms::TextBox* Text14 = nullptr;
  forms::TextBox* Text13 = nullptr;
  forms::TextBox* Text12 = nullptr;
  forms::TextBox* Text11 = nullptr;
  forms::Timer* Timer1 = nullptr;
  forms::TextBox* Text2 = nullptr;
  forms::Label* Hora = nullptr;
  forms::Label* Label6 = nullptr;
  forms::Label* Label5 = nullptr;
  forms::Label* Label4 = nullptr;
  forms::Label* Label3 = nullptr;
  forms::Label* Label2 = nullptr;
  // Not in the design: "En pausa" while Stop holds the workout, where no control lies.
  forms::Label* EnPausa = nullptr;
  forms::Label* AvisoSonido = nullptr;  // why there is no sound, when there is none
  // Beside the design, made only for the kinds of sensor chosen (SensorKind):
  // the measured cadence, speed and pulse under their captions, and after the
  // end the pulse's recovery (with a pulse sensor).
  std::array<forms::Label*, kMeasuredKinds> TituloMedida{};
  std::array<forms::Label*, kMeasuredKinds> Medida{};
  forms::Label* Recuperacion = nullptr;

  // Text21 + k: the comment box of phase index k (0..7).
  forms::TextBox* comentario(int k) const { return comentarios_[k]; }

  const workout::Entreno& entreno() const { return entreno_; }
  player::SoundOutput& sound() const { return *sound_; }
  // Made the first time Check3 is ticked; null until then.
  sound::Coach* coach() const { return coach_.get(); }
  const rides::Recorder& recorder() const { return *recorder_; }
  // Null without a sensor chosen.
  const RiderSensors* riderSensors() const { return rider_.get(); }

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  void buildControls();
  void buildTimers();
  void buildFrame();
  void buildChecks();
  void buildSoundNotice();
  void buildLight();
  void buildButtons();
  void buildLargeBoxes();
  void buildCaptions();
  void buildPauseNote();
  void buildMeasured();
  void connectHandlers();
  void apply(const workout::Switches& s);
  // The screen stays awake exactly while the workout tick runs.
  void followTimer1();
  // Timer3 is the one beat of the light and of the clicks: it runs while the
  // light is on, and while the workout runs with the sound on.
  void setBeat(bool light);
  bool soundOn() const;
  // Hands the sound output the cues ahead, from where the tick and the beat stand now.
  void scheduleSound();
  void followSoundStatus();
  bool voiceOn() const;
  void disableVoice(const QString& why);
  // Space: Stop while the workout runs, Continuar otherwise.
  void spaceKey();
  // The ride follows the tick: it counts from when Timer1 starts.
  void rideFromNow();
  // Saves the ride so far; a rides folder that cannot take it is reported.
  void endRide();
  // One riding second into the ride, with what the sensors measured in it.
  void recordTick();
  // The measured values as they stand now: "sin señal" for any older than a
  // value may be shown; after the end, the pulse's recovery.
  void showMeasured();
  // What the sensors say to the coach at a workout tick.
  void coachRider();
  // The recovery, once its minute is over, into the ride just saved; a rides
  // folder that cannot take it is reported.
  void keepRecovery(const sensors::Recovery& recovery);

  std::array<forms::TextBox*, profiles::kFases> comentarios_{};
  workout::Entreno entreno_;
  workout::CadenceLight light_;
  desktop::ScreenSaverInhibitor screenSaver_;
  std::unique_ptr<player::SoundOutput> sound_;
  std::unique_ptr<sound::Coach> coach_;
  forms::WindowKey* space_ = nullptr;
  std::unique_ptr<rides::Recorder> recorder_;
  std::unique_ptr<RiderSensors> rider_;
  std::optional<std::int64_t> endedAtMs_;  // the tick that ended the workout
  bool recoveryKept_ = false;
};

}  // namespace zirbel::ui
