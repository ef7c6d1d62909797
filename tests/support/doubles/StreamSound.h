// SPDX-FileCopyrightText: 2026 The Zirbel developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// The sound device's stand-in for the workout window's tests, on the clock of
// forms::timeSource(): it keeps the cues and the coach's words as a stream
// would, what is already due fixed and what lies ahead replaced by each
// schedule, and records when each cut was asked for.

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

#include "player/SoundOutput.h"

namespace zirbel::testsupport {

class StreamSound : public player::SoundOutput {
 public:
  // `silences`, when given, counts the calls of silence() of every stand-in.
  explicit StreamSound(Status status = Status::Ready, int* silences = nullptr);

  void schedule(std::int64_t fromMs, std::vector<workout::Cue> cues) override;
  void scheduleSpeech(std::int64_t fromMs, std::vector<sound::Spoken> speech) override;
  void cut() override;
  // Each keeps the stream: what it holds ahead (aheadMs) still sounds.
  void cutCues() override;
  void cutSpeech() override;
  // For good: nothing scheduled afterwards sounds.
  void silence() override;
  void fail() { setStatus(Status::Failed); }

  // What has sounded up to now, in time order; of one sound, when.
  std::vector<workout::Cue> heard() const;
  std::vector<std::int64_t> heard(workout::Sound sound) const;
  // The words begun by now: when, and how many samples long.
  std::vector<std::pair<std::int64_t, std::size_t>> wordsHeard() const;

  std::int64_t aheadMs = 0;  // how far ahead of hearing the stream is written
  bool silenced = false;
  std::vector<std::int64_t> cuts, cueCuts, speechCuts;  // when each was asked for
  std::size_t cuesSeen = 0;                             // every cue scheduled

 private:
  int* silences_;
  std::vector<workout::Cue> cues_;
  std::vector<sound::Spoken> spoken_;
};

}  // namespace zirbel::testsupport
