// SPDX-FileCopyrightText: 2026 The Zirbel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "workout/Announcements.h"

#include <algorithm>
#include <utility>

#include "profiles/Blanks.h"
#include "workout/NumberWords.h"

namespace zirbel::workout {

namespace {

std::string trimmed(const std::string& s) {
  std::size_t b = 0, e = s.size();
  while (b < e && profiles::isBlank(s[b])) ++b;
  while (e > b && profiles::isBlank(s[e - 1])) --e;
  return s.substr(b, e - b);
}

std::string capitalised(std::string s) {
  if (!s.empty() && s[0] >= 'a' && s[0] <= 'z') s[0] = static_cast<char>(s[0] - 'a' + 'A');
  return s;
}

// A number field as words when it is a whole number; any other text as typed,
// for the engine to read as best it can.
std::string spoken(const std::string& field, Gender g) {
  if (std::optional<std::string> w = fieldNumberWords(field, g)) return *w;
  return trimmed(field);
}

std::string gearNames(const profiles::Module1& m, int k) {
  return "plato " + spoken(m.campo(profiles::campoFase(k, profiles::kPlato)), Gender::Masculine) +
         ", piñón " + spoken(m.campo(profiles::campoFase(k, profiles::kPinon)), Gender::Masculine);
}

std::string gearWords(const profiles::Module1& m, int k) {
  const std::string cadence = spoken(m.campo(profiles::campoFase(k, profiles::kCadencia)), Gender::Feminine);
  return gearNames(m, k) + ", " + cadence + (cadence == "una" ? " pedalada." : " pedaladas.");
}

// The comment as a sentence of its own: a full stop when it has no ending, so
// that the voice falls at its end.
std::string withComment(const std::string& sentence, const profiles::Module1& m, int k) {
  std::string c = trimmed(m.campo(profiles::campoFase(k, profiles::kComentario)));
  if (c.empty()) return sentence;
  if (std::string(".!?").find(c.back()) == std::string::npos) c += '.';
  return sentence + ' ' + c;
}

Announcement phaseAnnouncement(const profiles::Module1& m, int k, std::int32_t at, const std::string& opening,
                               std::int32_t overBy) {
  std::string brief = opening + gearWords(m, k);
  return {at, overBy, withComment(brief, m, k), brief};
}

// Each lasting phase with the seconds left that its first tick finds.
std::vector<std::pair<int, std::int32_t>> lastingPhases(const profiles::Module1& m) {
  std::vector<std::pair<int, std::int32_t>> phases;
  std::int32_t upper = m.MinutosTotal * 60;
  for (int k = 0; k < profiles::kFases; ++k) {
    if (m.MinutosFase[k] > 0) phases.push_back({k, upper});
    upper -= m.MinutosFase[k] * 60;
  }
  return phases;
}

}  // namespace

std::vector<Announcement> announcements(const profiles::Module1& m) {
  const std::vector<std::pair<int, std::int32_t>> phases = lastingPhases(m);
  const std::size_t count = phases.size();
  // A sentence said in the phase before phases[n] is over as its count-in begins.
  auto countIn = [&](std::size_t n) { return (n < count ? phases[n].second : 0) + kCountInSeconds; };

  std::vector<Announcement> out;
  if (count > 0) {
    const std::string opening =
        "Fase uno de " + *numberWords(static_cast<std::int32_t>(count), Gender::Masculine) + ". ";
    Announcement a = phaseAnnouncement(m, phases[0].first, phases[0].second, "", countIn(1));
    a.words = opening + capitalised(a.words);
    a.brief = opening + capitalised(a.brief);
    out.push_back(a);
  }
  for (std::size_t n = 1; n < count; ++n) {
    // Said in the phase before, 15 s before the tick that shows this one.
    out.push_back(phaseAnnouncement(m, phases[n].first, phases[n].second + kAnnounceAheadSeconds,
                                    n == count - 1 ? "Última fase: " : "En quince segundos: ", countIn(n)));
  }
  const std::string end = "Fin de la sesión. Tómate el pulso.";
  out.push_back({0, std::nullopt, end, end});
  // The start of a short plan is also over before the next sentence.
  for (std::size_t i = 0; i + 1 < out.size(); ++i)
    out[i].overBySecondsLeft = std::max(*out[i].overBySecondsLeft, out[i + 1].atSecondsLeft);
  return out;
}

std::vector<std::int32_t> countIns(const profiles::Module1& m) {
  std::vector<std::int32_t> out;
  const std::vector<std::pair<int, std::int32_t>> phases = lastingPhases(m);
  for (std::size_t n = 1; n < phases.size(); ++n) out.push_back(phases[n].second + kCountInSeconds);
  if (!phases.empty()) out.push_back(kCountInSeconds);
  return out;
}

std::string planGearSentence(const profiles::Module1& m, int fase) {
  return capitalised(gearNames(m, fase));
}

void Announcer::ticked(std::int32_t secondsLeft) {
  for (const Announcement& a : all_) {
    if (a.atSecondsLeft == secondsLeft) madeDownTo_ = secondsLeft;
  }
}

std::vector<std::int64_t> Announcer::countInsFrom(const Entreno& entreno,
                                                  std::optional<std::int64_t> nextTickMs,
                                                  std::int64_t fromMs) const {
  std::vector<std::int64_t> out;
  if (!nextTickMs) return out;
  const std::int32_t found = entreno.secondsLeft();
  for (std::int32_t c : countIns_) {
    const std::int64_t at = *nextTickMs + 1000 * static_cast<std::int64_t>(found - c);
    if (c <= found && at >= fromMs) out.push_back(at);
  }
  return out;
}

std::vector<TimedAnnouncement> Announcer::between(const Entreno& entreno,
                                                  std::optional<std::int64_t> nextTickMs, std::int64_t fromMs,
                                                  std::int64_t toMs) const {
  std::vector<TimedAnnouncement> out;
  if (!nextTickMs) return out;
  const std::int32_t found = entreno.secondsLeft();
  auto tickMs = [&](std::int32_t secondsLeft) {
    return *nextTickMs + 1000 * static_cast<std::int64_t>(found - secondsLeft);
  };
  for (const Announcement& a : all_) {
    if (a.atSecondsLeft > found) continue;
    if (madeDownTo_ && a.atSecondsLeft >= *madeDownTo_) continue;
    const std::int64_t at = tickMs(a.atSecondsLeft);
    if (at < fromMs || at >= toMs) continue;
    std::optional<std::int64_t> overBy;
    if (a.overBySecondsLeft) overBy = tickMs(*a.overBySecondsLeft);
    out.push_back({at, overBy, &a});
  }
  return out;
}

}  // namespace zirbel::workout
