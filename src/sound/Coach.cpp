// SPDX-FileCopyrightText: 2026 The Zirbel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "sound/Coach.h"

#include <limits>
#include <string>

namespace zirbel::sound {

namespace {
// Sentences made ahead: the one to come and the one after, so that a short
// phase never waits on the engine.
constexpr std::size_t kMadeAhead = 2;
}  // namespace

Coach::Coach(const Module1& m, Speech& speech, int streamRate, std::function<void()> onReady)
    : announcer_(m), rate_(streamRate), worker_(speech, streamRate, std::move(onReady)) {}

std::vector<Spoken> Coach::due(const Entreno& entreno, std::optional<std::int64_t> nextTickMs,
                               std::int64_t fromMs, std::int64_t toMs) {
  std::vector<Spoken> out;
  const std::vector<TimedAnnouncement> coming =
      announcer_.between(entreno, nextTickMs, fromMs, std::numeric_limits<std::int64_t>::max());
  std::vector<std::string> wanted;
  for (std::size_t i = 0; i < coming.size() && i < kMadeAhead; ++i) {
    wanted.push_back(coming[i].said->words);
    wanted.push_back(coming[i].said->brief);
  }
  // Paused, or past the last sentence: nothing is kept waiting.
  worker_.keepOnly(wanted);
  for (const std::string& w : wanted) worker_.request(w);

  for (const TimedAnnouncement& t : coming) {
    if (t.atMs >= toMs) break;
    std::size_t room = std::numeric_limits<std::size_t>::max();
    if (t.overByMs) room = static_cast<std::size_t>((*t.overByMs - t.atMs) * rate_ / 1000);
    if (Pcm pcm = fitted(worker_.ready(t.said->words), worker_.ready(t.said->brief), room, rate_))
      out.push_back({t.atMs, std::move(pcm)});
  }
  return out;
}

}  // namespace zirbel::sound
