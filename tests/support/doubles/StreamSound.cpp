// SPDX-FileCopyrightText: 2026 The Zirbel developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "StreamSound.h"

#include <algorithm>

#include "forms/Timer.h"

namespace zirbel::testsupport {
using workout::Cue;
using workout::Sound;

namespace {

// Keeps cues and spoken words in two lists of timed items and answers what would have sounded by
// the present reading of forms::timeSource(). Scheduling replaces only what lies beyond the part
// already written, and the cuts trim the lists and note when they were asked for. The queries
// compare each item with the clock at the moment of asking, so a test moves the time on first and
// reads afterwards.
std::int64_t now() {
  return forms::timeSource().nowMs();
}

// Drops what `items` holds after `ms` and, from `fromMs` on, puts `ahead` in its place.
template <class T>
void replaceFrom(std::vector<T>& items, std::int64_t fromMs, std::vector<T> ahead) {
  std::erase_if(items, [&](const T& item) { return item.atMs >= fromMs; });
  for (T& item : ahead) {
    if (item.atMs >= fromMs) items.push_back(std::move(item));
  }
}

template <class T>
void dropAfter(std::vector<T>& items, std::int64_t ms) {
  std::erase_if(items, [&](const T& item) { return item.atMs > ms; });
}

}  // namespace

StreamSound::StreamSound(Status status, int* silences) : silences_(silences) {
  setStatus(status);
}

void StreamSound::schedule(std::int64_t fromMs, std::vector<Cue> cues) {
  if (silenced) return;
  // Counted before replaceFrom discards the cues that come too early, so those count as well.
  cuesSeen += cues.size();
  // What the stream holds ahead stays as it was written.
  replaceFrom(cues_, std::max(fromMs, now() + 1 + aheadMs), std::move(cues));
}

void StreamSound::scheduleSpeech(std::int64_t fromMs, std::vector<sound::Spoken> speech) {
  if (silenced) return;
  // At 1000 ms with 200 ms ahead, nothing before 1201 can change: a word held for 1200 stays, and
  // a new one for 1200 is dropped.
  replaceFrom(spoken_, std::max(fromMs, now() + 1 + aheadMs), std::move(speech));
}

void StreamSound::cut() {
  cuts.push_back(now());
  dropAfter(cues_, now());
  dropAfter(spoken_, now());
}

void StreamSound::cutCues() {
  cueCuts.push_back(now());
  dropAfter(cues_, now() + aheadMs);
}

void StreamSound::cutSpeech() {
  speechCuts.push_back(now());
  dropAfter(spoken_, now() + aheadMs);
}

void StreamSound::silence() {
  silenced = true;
  if (silences_ != nullptr) ++*silences_;
  dropAfter(cues_, now());
  dropAfter(spoken_, now());
}

std::vector<Cue> StreamSound::heard() const {
  std::vector<Cue> h;
  for (const Cue& c : cues_) {
    if (c.atMs <= now()) h.push_back(c);
  }
  // The list is in order of scheduling, not of time; the stable sort keeps cues of the same
  // millisecond in that order.
  std::stable_sort(h.begin(), h.end(), [](const Cue& a, const Cue& b) { return a.atMs < b.atMs; });
  return h;
}

std::vector<std::int64_t> StreamSound::heard(Sound sound) const {
  std::vector<std::int64_t> times;
  for (const Cue& c : heard()) {
    if (c.sound == sound) times.push_back(c.atMs);
  }
  return times;
}

std::vector<std::pair<std::int64_t, std::size_t>> StreamSound::wordsHeard() const {
  std::vector<std::pair<std::int64_t, std::size_t>> h;
  for (const sound::Spoken& s : spoken_) {
    if (s.atMs <= now()) h.push_back({s.atMs, s.pcm->size()});
  }
  std::sort(h.begin(), h.end());
  return h;
}

}  // namespace zirbel::testsupport
