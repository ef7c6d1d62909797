// SPDX-FileCopyrightText: 2026 The Zirbel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "sound/Coach.h"

#include <algorithm>
#include <limits>
#include <string>

namespace zirbel::sound {

namespace {
// Sentences made ahead: the one to come and the one after, so that a short
// phase never waits on the engine.
constexpr std::size_t kMadeAhead = 2;
}  // namespace

Coach::Coach(const profiles::Module1& m, Speech& speech, int streamRate, std::function<void()> onReady)
    : announcer_(m), rate_(streamRate), worker_(speech, streamRate, std::move(onReady)), prompter_(m) {
  // Every gear a prompt may name, so that a prompt never waits on the engine.
  for (int k = 0; k < profiles::kFases; ++k) {
    if (m.MinutosFase[k] > 0) gearWords_.push_back(workout::planGearSentence(m, k));
  }
}

void Coach::restart() {
  announcer_.restart();
  prompter_.restart();
  prompts_.clear();
}

void Coach::measuresRider() {
  if (!promptWords_.empty()) return;
  promptWords_ = {workout::kSubeLaCadencia, workout::kBajaLaCadencia};
  promptWords_.insert(promptWords_.end(), gearWords_.begin(), gearWords_.end());
  for (const std::string& w : promptWords_) worker_.request(w);
}

std::optional<workout::Prompt> Coach::rider(const workout::Riding& r) {
  std::optional<workout::Prompt> p = prompter_.update(r);
  if (p) prompts_.push_back({r.atMs, p->words});
  return p;
}

std::vector<Spoken> Coach::due(const workout::Entreno& entreno, std::optional<std::int64_t> nextTickMs,
                               std::int64_t fromMs, std::int64_t toMs) {
  std::vector<Spoken> out;
  const std::vector<workout::TimedAnnouncement> coming =
      announcer_.between(entreno, nextTickMs, fromMs, std::numeric_limits<std::int64_t>::max());
  std::vector<std::string> wanted;
  for (std::size_t i = 0; i < coming.size() && i < kMadeAhead; ++i) {
    wanted.push_back(coming[i].said->words);
    wanted.push_back(coming[i].said->brief);
  }
  if (!promptWords_.empty()) {
    // Every sentence and count-in to come keeps the prompts quiet around it.
    for (const workout::TimedAnnouncement& t : coming) prompter_.announcement(t.atMs);
    for (std::int64_t c : announcer_.countInsFrom(entreno, nextTickMs, fromMs)) prompter_.countIn(c);
    wanted.insert(wanted.end(), promptWords_.begin(), promptWords_.end());
  }
  // Paused, or past the last sentence: nothing is kept waiting.
  worker_.keepOnly(wanted);
  for (const std::string& w : wanted) worker_.request(w);

  for (const workout::TimedAnnouncement& t : coming) {
    if (t.atMs >= toMs) break;
    std::size_t room = std::numeric_limits<std::size_t>::max();
    if (t.overByMs) room = static_cast<std::size_t>((*t.overByMs - t.atMs) * rate_ / 1000);
    if (Pcm pcm = fitted(worker_.ready(t.said->words), worker_.ready(t.said->brief), room, rate_))
      out.push_back({t.atMs, std::move(pcm)});
  }

  // A prompt begun is the stream's; one not said by then, or by a pause, is not said late.
  std::erase_if(prompts_, [&](const Said& p) { return p.atMs < fromMs || !nextTickMs; });
  for (const Said& p : prompts_) {
    if (p.atMs >= toMs) continue;
    if (Pcm pcm = worker_.ready(p.words)) out.push_back({p.atMs, std::move(pcm)});
  }
  std::sort(out.begin(), out.end(), [](const Spoken& a, const Spoken& b) { return a.atMs < b.atMs; });
  return out;
}

}  // namespace zirbel::sound
