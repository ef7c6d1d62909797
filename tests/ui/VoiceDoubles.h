// SPDX-FileCopyrightText: 2026 The Zirbel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A stand-in engine for the coach's voice in the workout window, and which
// words the sound device's stand-in (StreamSound) heard, and when.

#include <QCoreApplication>
#include <algorithm>
#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "StreamSound.h"
#include "sound/Speech.h"
#include "ui/Rodillo.h"

namespace zirbel::testsupport {

constexpr int kRate = 48000;

// Speaks at the stream's own rate, so the words reach the stream unchanged in
// length; each text gets a length of its own, which tells it apart there.
class FakeSpeech : public sound::Speech {
 public:
  int sampleRate() const override { return kRate; }
  std::vector<std::int16_t> speak(const std::string& words) override {
    const std::lock_guard lock(mutex_);
    auto it =
        std::find_if(byLength_.begin(), byLength_.end(), [&](const auto& e) { return e.second == words; });
    std::size_t length = it != byLength_.end() ? it->first : kRate / 10 * (byLength_.size() + 1);
    byLength_[length] = words;
    return std::vector<std::int16_t>(length, 1000);
  }
  std::string textOf(std::size_t length) const {
    const std::lock_guard lock(mutex_);
    const auto it = byLength_.find(length);
    return it == byLength_.end() ? "?" : it->second;
  }

 private:
  mutable std::mutex mutex_;
  std::map<std::size_t, std::string> byLength_;
};

using Said = std::vector<std::pair<std::int64_t, std::string>>;

// The words begun by now, and when.
inline Said heardWords(const StreamSound& sound, const FakeSpeech& speech) {
  Said h;
  for (const auto& [at, length] : sound.wordsHeard()) h.push_back({at, speech.textOf(length)});
  return h;
}

// The words asked for are made on the coach's thread, in real time: the
// window hands them over when they are ready, before the clock moves on.
inline void settleVoice(ui::Rodillo* r) {
  for (int i = 0; i < 3 && r->coach() != nullptr; ++i) {
    r->coach()->waitIdle();
    QCoreApplication::sendPostedEvents();
  }
}

}  // namespace zirbel::testsupport
