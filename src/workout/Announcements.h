// SPDX-FileCopyrightText: 2026 The Zirbel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the coach's voice says in a run, and when: the first phase as the ride
// starts, the next one 15 s before each change, the end. Each sentence is keyed
// to the workout tick that starts it, by the seconds that tick finds left in
// the workout, so it is placed like every other cue and a paused run neither
// loses nor repeats one.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "profiles/Module1.h"
#include "workout/Entreno.h"

namespace zirbel::workout {

// Ahead of a change, as the rider has time to shift.
inline constexpr std::int32_t kAnnounceAheadSeconds = 15;
// The count-in beeps of a phase begin this many seconds before its end: the
// voice has to be over by then.
inline constexpr std::int32_t kCountInSeconds = 3;

struct Announcement {
  std::int32_t atSecondsLeft = 0;  // said from the tick that finds this many seconds left
  // Over before the tick that finds this many: the count-in or the next
  // sentence. None for the last sentence.
  std::optional<std::int32_t> overBySecondsLeft;
  std::string words;  // the whole sentence, the phase's comment included
  std::string brief;  // the same without the comment, for when the whole runs too long
  bool operator==(const Announcement&) const = default;
};

// What the coach says when the rider's cadence or gear is not the plan's.
inline constexpr const char* kSubeLaCadencia = "Sube la cadencia";
inline constexpr const char* kBajaLaCadencia = "Baja la cadencia";
// The gear of phase `fase` (0 to 7): "Plato cincuenta y dos, piñón dieciséis".
std::string planGearSentence(const profiles::Module1& m, int fase);

// Every sentence of a run of the active profile, in the order said. Phases of
// zero minutes are skipped as the countdown skips them.
std::vector<Announcement> announcements(const profiles::Module1& m);

// Where each count-in of a run begins, before every change of phase and before
// the end: the seconds left that its first tick finds, in the order heard.
std::vector<std::int32_t> countIns(const profiles::Module1& m);

struct TimedAnnouncement {
  std::int64_t atMs = 0;
  std::optional<std::int64_t> overByMs;
  const Announcement* said = nullptr;
};

// The sentences of a run as it stands: which have been made, and when the rest
// are due on the window's clock.
class Announcer {
 public:
  explicit Announcer(const profiles::Module1& m) : all_(announcements(m)), countIns_(countIns(m)) {}

  // Iniciar: the run starts over, every sentence to come again.
  void restart() { madeDownTo_.reset(); }
  // A workout tick ran that found `secondsLeft`: a sentence keyed to it is made,
  // even if it was cut short, and is not said again until restart().
  void ticked(std::int32_t secondsLeft);

  // The sentences still to make whose ticks fall in [fromMs, toMs), tick k of
  // the countdown due at nextTickMs + (k - 1) s; none while paused.
  std::vector<TimedAnnouncement> between(const Entreno& entreno, std::optional<std::int64_t> nextTickMs,
                                         std::int64_t fromMs, std::int64_t toMs) const;

  // When the count-ins still to come begin, from fromMs on; none while paused.
  std::vector<std::int64_t> countInsFrom(const Entreno& entreno, std::optional<std::int64_t> nextTickMs,
                                         std::int64_t fromMs) const;

  const std::vector<Announcement>& all() const { return all_; }

 private:
  std::vector<Announcement> all_;
  std::vector<std::int32_t> countIns_;
  std::optional<std::int32_t> madeDownTo_;  // the key of the last sentence made
};

}  // namespace zirbel::workout
