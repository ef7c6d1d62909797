// SPDX-FileCopyrightText: 2026 The Zirbel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A workout as the window runs it, on plain data and a fake wall clock: the
// countdown ticks and the recorder follows, with the folders in a temporary one.

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "OtherReaders.h"
#include "PlainView.h"
#include "Plan.h"
#include "TempDir.h"
#include "profiles/Calculo.h"
#include "rides/PlanRide.h"
#include "rides/Recorder.h"
#include "workout/Entreno.h"

namespace zirbel::rides {

// Eight phases of these minutes, gears and cadences differing by phase,
// computed as the editor does.
inline profiles::Module1 planOf(const testsupport::Minutes& minutes) {
  using testsupport::Plan;
  profiles::Module1 m = Plan()
                            .each(profiles::kPlato, [](int k) { return k % 2 == 0 ? "52" : "39"; })
                            .each(profiles::kPinon, [](int k) { return std::to_string(13 + k); })
                            .each(profiles::kCadencia, [](int k) { return std::to_string(80 + 3 * k); })
                            .minutes(minutes)
                            .description("Llano & <subidas>, ñandú")
                            .module(1);
  m.NombreFichero = "entrenos.dat";
  testsupport::PlainView v;
  v.fields = m.TablaPerfiles[1];
  v.options = {false, true, false, false};
  profiles::CalcularPerfil(m, v, profiles::kSpanish);
  return m;
}

// Eight one-minute phases: 480 s.
inline profiles::Module1 shortPlan() {
  return planOf({1, 1, 1, 1, 1, 1, 1, 1});
}

// 2026-12-22 17:30:05 UTC, in milliseconds.
inline constexpr std::int64_t kRideStartMs = 1797960605000;

class RideDriver {
 public:
  explicit RideDriver(profiles::Module1 plan)
      : m(std::move(plan)), entreno(m, profiles::kSpanish), recorder(places()) {
    entreno.Preparar();
  }
#ifndef ZIRBEL_NO_OTHER_READERS
  // Every ride a test makes is read by a reader we did not write.
  ~RideDriver() {
    expectOtherReadersAgree(fitFiles());
  }
#endif

  RidePlaces places() const {
    return {dir.path() / "salidas", dir.path() / "estado"};
  }

  // The window's buttons, as it hands them to the recorder.
  void iniciar() {
    recorder.end();
    entreno.Iniciar();
    recorder.run(nowMs, originOf(m));
  }
  void stop() {
    entreno.Stop();
    recorder.pause();
  }
  void continuar() {
    const bool wasRunning = entreno.running();
    entreno.Continuar();
    if (!wasRunning) recorder.run(nowMs, originOf(m));
  }
  // One second of the wall clock and, while the workout runs, its tick.
  bool tick() {
    nowMs += 1000;
    if (!entreno.running()) return false;
    const workout::Tick t = entreno.Avanzar(false);
    if (t.ended) {
      recorder.end();
      return false;
    }
    recorder.tick(phaseNow(m, entreno.Fase(), profiles::kSpanish),
                  sensors ? sensors(++ridden) : SensorsNow{});
    return true;
  }
  void ticks(int n) {
    for (int i = 0; i < n; ++i) tick();
  }
  void rideToTheEnd() {
    while (tick()) {
    }
  }
  void wait(int seconds) {
    nowMs += 1000LL * seconds;
  }

  std::vector<std::filesystem::path> fitFiles() const {
    std::vector<std::filesystem::path> files;
    std::error_code ec;
    for (const auto& e : std::filesystem::directory_iterator(places().rides, ec)) files.push_back(e.path());
    std::sort(files.begin(), files.end());
    return files;
  }
  std::vector<std::filesystem::path> journals() const {
    std::vector<std::filesystem::path> files;
    std::error_code ec;
    for (const auto& e : std::filesystem::directory_iterator(places().state, ec)) files.push_back(e.path());
    return files;
  }

  testsupport::TempDir dir;
  profiles::Module1 m;
  workout::Entreno entreno;
  std::int64_t nowMs = kRideStartMs + 250;
  Recorder recorder;
  // What the sensors say at each riding second, counted from 1; none when empty.
  std::function<SensorsNow(int)> sensors;
  int ridden = 0;
};

}  // namespace zirbel::rides
