// SPDX-FileCopyrightText: 2026 The Zirbel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The coach's word to a rider who is off the plan: after a while pedalling
// off the phase's cadence, or in a gear that is not the plan's. Fed at every
// workout tick with what the sensors measure; it keeps quiet around the phase
// sentences and over the count-in, which matter more.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "profiles/Module1.h"
#include "profiles/Numbers.h"

namespace zirbel::workout {

inline constexpr double kCadenceSlackRpm = 5;
inline constexpr std::int64_t kCadenceOffForMs = 20'000;
inline constexpr std::int64_t kCadencePromptEveryMs = 60'000;
inline constexpr std::int64_t kGearOffForMs = 10'000;
inline constexpr std::int64_t kGearPromptEveryMs = 30'000;
inline constexpr std::int64_t kQuietAroundAnnouncementMs = 15'000;
// About the time a prompt takes to say: one starts no later than this before
// a count-in, and the next waits as long.
inline constexpr std::int64_t kPromptLastsMs = 4000;
// A longer gap between two updates is a pause: what was being timed starts over.
inline constexpr std::int64_t kLongestUpdateGapMs = 2000;

// The rider at one moment, on the window's clock.
struct Riding {
  std::int64_t atMs = 0;
  int fase = 0;                      // the current phase, 0 to 7
  std::optional<double> cadenceRpm;  // as shown: none for "sin señal"
  std::optional<double> targetRpm;   // the phase's cadence; none when it is no number
  std::optional<bool> plansGear;     // whether the gear ridden is the plan's; none when not known
};

enum class PromptKind { CadenceUp, CadenceDown, PlanGear };

struct Prompt {
  PromptKind kind = PromptKind::CadenceUp;
  std::string words;
  bool operator==(const Prompt&) const = default;
};

class Prompter {
 public:
  explicit Prompter(const profiles::Module1& m) : m_(m) {}

  // Iniciar: everything before is forgotten.
  void restart();
  // A phase sentence said, or due, at atMs; telling one twice changes nothing.
  void announcement(std::int64_t atMs);
  // A count-in of kCountInSeconds beginning at fromMs.
  void countIn(std::int64_t fromMs);

  // What to say now, if anything; a prompt returned counts as said.
  std::optional<Prompt> update(const Riding& r);

 private:
  bool quiet(std::int64_t atMs) const;
  static bool due(std::optional<std::int64_t> since, std::int64_t forMs, std::optional<std::int64_t> lastSaid,
                  std::int64_t everyMs, std::int64_t atMs);

  const profiles::Module1& m_;
  struct State {
    std::vector<std::int64_t> announcements;
    std::vector<std::int64_t> countIns;
    std::optional<std::int64_t> lastUpdate;
    int fase = -1;
    std::optional<std::int64_t> cadenceOffSince;
    int cadenceOffSide = 0;  // -1 below the target, +1 above
    std::optional<std::int64_t> gearOffSince;
    std::optional<std::int64_t> lastCadencePrompt;
    std::optional<std::int64_t> lastGearPrompt;
    std::optional<std::int64_t> lastPrompt;
  };
  State s_;
};

// A phase's field (kPlato, kPinon, kCadencia) as a number, none when it is
// not one.
std::optional<double> planNumber(const profiles::Module1& m, int fase, int rol,
                                 const profiles::Separators& seps);

}  // namespace zirbel::workout
