// SPDX-FileCopyrightText: 2026 The Zirbel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The coach's voice of one workout window: which sentences are due in a stretch
// of the window's clock, spoken ahead of time at the stream's rate, each cut to
// the time it has before the count-in; and, with the rider's sensors, the
// prompts to a rider off the plan's cadence or gear, between them.

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "sound/Speech.h"
#include "sound/SpeechWorker.h"
#include "workout/Announcements.h"
#include "workout/Entreno.h"
#include "workout/Prompts.h"

namespace zirbel::sound {

class Coach {
 public:
  // onReady runs on the speaking thread whenever words are ready: the window
  // then schedules again, so words made late for a schedule are not missed.
  Coach(const profiles::Module1& m, Speech& speech, int streamRate, std::function<void()> onReady = {});

  // As the announcer: Iniciar, and each workout tick before it runs.
  void restart();
  void ticked(std::int32_t secondsLeft) { announcer_.ticked(secondsLeft); }

  // The rider is measured: the prompts' words are kept ready from now on.
  void measuresRider();
  // The rider at a workout tick, r.atMs being when a prompt would be said (the
  // next tick): a prompt due then is said from then, kept off the sentences and
  // count-ins that due() has seen coming.
  std::optional<workout::Prompt> rider(const workout::Riding& r);

  // The sentences due in [fromMs, toMs) whose words are ready; asks for the
  // next ones to come, so they are ready by their tick.
  std::vector<Spoken> due(const workout::Entreno& entreno, std::optional<std::int64_t> nextTickMs,
                          std::int64_t fromMs, std::int64_t toMs);

  // Waits until the words asked for are made: for tests and benchmarks.
  void waitIdle() const { worker_.waitIdle(); }

 private:
  workout::Announcer announcer_;
  int rate_;
  SpeechWorker worker_;
  workout::Prompter prompter_;
  std::vector<std::string> gearWords_;    // the plan's gear of each phase that lasts
  std::vector<std::string> promptWords_;  // empty while the rider is not measured
  struct Said {
    std::int64_t atMs;
    std::string words;
  };
  std::vector<Said> prompts_;
};

}  // namespace zirbel::sound
