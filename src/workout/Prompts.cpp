// SPDX-FileCopyrightText: 2026 The Zirbel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "workout/Prompts.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "profiles/Errors.h"
#include "workout/Announcements.h"

namespace zirbel::workout {

// The times of the last prompts go too, so the spacing between prompts does not carry over from
// the run before.
void Prompter::restart() {
  s_ = {};
}

void Prompter::announcement(std::int64_t atMs) {
  if (std::find(s_.announcements.begin(), s_.announcements.end(), atMs) == s_.announcements.end())
    s_.announcements.push_back(atMs);
}

void Prompter::countIn(std::int64_t fromMs) {
  if (std::find(s_.countIns.begin(), s_.countIns.end(), fromMs) == s_.countIns.end())
    s_.countIns.push_back(fromMs);
}

// The window around a phase sentence reaches both ways, so sentences still to come count as well.
// For a count-in at 60000, prompts are held back from just after 56000 until it ends.
bool Prompter::quiet(std::int64_t atMs) const {
  for (std::int64_t a : s_.announcements)
    if (std::abs(atMs - a) < kQuietAroundAnnouncementMs) return true;
  for (std::int64_t c : s_.countIns)
    if (atMs > c - kPromptLastsMs && atMs < c + 1000 * kCountInSeconds) return true;
  return s_.lastPrompt && atMs - *s_.lastPrompt < kPromptLastsMs;
}

// True once the rider has been off for forMs and the same kind of prompt is at least everyMs old.
// One never said before needs only the first condition.
bool Prompter::due(std::optional<std::int64_t> since, std::int64_t forMs,
                   std::optional<std::int64_t> lastSaid, std::int64_t everyMs, std::int64_t atMs) {
  return since && atMs - *since >= forMs && (!lastSaid || atMs - *lastSaid >= everyMs);
}

std::optional<Prompt> Prompter::update(const Riding& r) {
  // Times long past can no longer keep a prompt quiet.
  std::erase_if(s_.announcements, [&](std::int64_t a) { return r.atMs - a >= kQuietAroundAnnouncementMs; });
  // Both removals use the same bounds as quiet(), so no time it still needs is dropped; times in
  // the future give a negative difference and stay.
  std::erase_if(s_.countIns, [&](std::int64_t c) { return r.atMs - c >= 1000 * kCountInSeconds; });

  // Only the off-plan timing starts over; the times of the last prompts stay, so their spacing
  // holds across phases and pauses.
  if (r.fase != s_.fase || (s_.lastUpdate && r.atMs - *s_.lastUpdate > kLongestUpdateGapMs)) {
    s_.cadenceOffSince.reset();
    s_.gearOffSince.reset();
  }
  s_.fase = r.fase;
  s_.lastUpdate = r.atMs;

  // For a target of 90, 85 to 95 inclusive is on plan. No signal, a cadence of 0 or a missing
  // target also counts as on plan, so a coasting rider is not told to pedal faster.
  int side = 0;
  if (r.cadenceRpm && *r.cadenceRpm > 0 && r.targetRpm) {
    if (*r.cadenceRpm < *r.targetRpm - kCadenceSlackRpm) side = -1;
    if (*r.cadenceRpm > *r.targetRpm + kCadenceSlackRpm) side = 1;
  }
  // Going straight from too slow to too fast starts a new count, as the time spent on one side
  // says nothing about the other.
  if (side == 0 || side != s_.cadenceOffSide) s_.cadenceOffSince.reset();
  if (side != 0 && !s_.cadenceOffSince) s_.cadenceOffSince = r.atMs;
  s_.cadenceOffSide = side;

  // True only for a known gear that is not the plan's; an unknown gear clears the timing just as
  // the right one does.
  if (r.plansGear == false) {
    if (!s_.gearOffSince) s_.gearOffSince = r.atMs;
  } else {
    s_.gearOffSince.reset();
  }

  // Tested after the timing above is brought up to date, so time off the plan still counts while
  // the coach is quiet.
  if (quiet(r.atMs)) return std::nullopt;
  // The gear first: the cadence often follows from it.
  if (due(s_.gearOffSince, kGearOffForMs, s_.lastGearPrompt, kGearPromptEveryMs, r.atMs)) {
    // gearOffSince is left alone, so a rider who stays in the wrong gear is told again once
    // kGearPromptEveryMs has passed.
    s_.lastGearPrompt = s_.lastPrompt = r.atMs;
    return Prompt{PromptKind::PlanGear, planGearSentence(m_, r.fase)};
  }
  if (due(s_.cadenceOffSince, kCadenceOffForMs, s_.lastCadencePrompt, kCadencePromptEveryMs, r.atMs)) {
    s_.lastCadencePrompt = s_.lastPrompt = r.atMs;
    if (s_.cadenceOffSide < 0) return Prompt{PromptKind::CadenceUp, kSubeLaCadencia};
    return Prompt{PromptKind::CadenceDown, kBajaLaCadencia};
  }
  return std::nullopt;
}

std::optional<double> planNumber(const profiles::Module1& m, int fase, int rol,
                                 const profiles::Separators& seps) {
  try {
    return profiles::textToNumber(m.campo(profiles::campoFase(fase, rol)), seps);
  } catch (const profiles::ConversionError&) {
    return std::nullopt;
  }
}

}  // namespace zirbel::workout
