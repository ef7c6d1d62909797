// SPDX-FileCopyrightText: 2026 The Zirbel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Speaks ahead of time on a thread of its own, so that the words are ready at
// the stream's rate before their tick and the window never waits on the engine.

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "sound/Speech.h"
#include "sound/Timed.h"

namespace zirbel::sound {

class SpeechWorker {
 public:
  // onReady runs on the worker's thread each time words are made.
  SpeechWorker(Speech& speech, int streamRate, std::function<void()> onReady = {});
  ~SpeechWorker();  // waits for the sentence under way, drops the rest
  SpeechWorker(const SpeechWorker&) = delete;
  SpeechWorker& operator=(const SpeechWorker&) = delete;

  // Asks for the words once; asking again for words asked or made does nothing.
  void request(const std::string& words);
  // The words at the stream's rate, or null while they are not made yet.
  Pcm ready(const std::string& words) const;
  // Drops what is made or asked for, except `keep`.
  void keepOnly(const std::vector<std::string>& keep);
  // Waits until nothing asked is left to make: for tests and benchmarks.
  void waitIdle() const;

 private:
  void run();

  Speech& speech_;
  int rate_;
  std::function<void()> onReady_;
  mutable std::mutex mutex_;
  mutable std::condition_variable changed_;
  std::deque<std::string> asked_;
  std::map<std::string, Pcm> made_;  // null while asked
  bool busy_ = false;
  bool stopping_ = false;
  std::thread thread_;
};

// The sentence that fits `maxSamples`: the whole one, or else the brief one,
// or else the brief one cut with a short fade. Null until the whole one is
// made, and while the brief one it needs is not.
Pcm fitted(const Pcm& whole, const Pcm& brief, std::size_t maxSamples, int rate);

}  // namespace zirbel::sound
