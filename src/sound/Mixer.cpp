// SPDX-FileCopyrightText: 2026 The Zirbel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "sound/Mixer.h"

#include <algorithm>
#include <cmath>

#include "sound/Synth.h"

namespace zirbel::sound {

namespace {
// The played count moves in steps, so each observation puts the origin a little
// late: the earliest over a short window is the best guess, and a short window
// follows a device clock that drifts.
constexpr std::int64_t kWindowNs = 10'000'000'000;
// Longer than the device's usual step between two counts: a stall.
constexpr std::int64_t kStallNs = 80'000'000;
}  // namespace

Mixer::Mixer(int sampleRate) : rate_(sampleRate) {
  for (int s = 0; s < kSounds; ++s) pcm_[s] = synthesise(static_cast<Sound>(s), rate_);
}

void Mixer::observe(std::int64_t nowNs, std::int64_t playedUs) {
  if (playedUs != lastPlayedUs_) {
    lastPlayedUs_ = playedUs;
    lastMoveNs_ = nowNs;
  }
  const bool stalled = nowNs - lastMoveNs_ > kStallNs;
  if (stalled) recent_.clear();
  if (!stalled && playedUs > 0) {
    playedUs_ = playedUs;
    recent_.push_back({nowNs, nowNs - playedUs * 1000});
    while (nowNs - recent_.front().nowNs > kWindowNs) recent_.pop_front();
  }
  // Nowhere to place them: what is already due is lost.
  if (recent_.empty()) std::erase_if(waiting_, [&](const TimedSound& v) { return v.atNs < nowNs; });
}

std::optional<std::int64_t> Mixer::originNs() const {
  if (recent_.empty()) return std::nullopt;
  return std::min_element(recent_.begin(), recent_.end(),
                          [](const Observation& a, const Observation& b) { return a.originNs < b.originNs; })
      ->originNs;
}

std::int64_t Mixer::latencyNs() const {
  const std::int64_t aheadSamples = written_ - playedUs_ * rate_ / 1'000'000;
  return aheadSamples * 1'000'000'000 / rate_;
}

std::int64_t Mixer::sampleOf(std::int64_t atNs) const {
  return static_cast<std::int64_t>(std::llround(static_cast<double>(atNs - *originNs()) * rate_ / 1e9));
}

void Mixer::schedule(std::int64_t fromNs, std::vector<TimedSound> sounds) {
  std::erase_if(waiting_, [&](const TimedSound& v) { return v.atNs >= fromNs; });
  for (const TimedSound& v : sounds) {
    if (v.atNs >= fromNs) waiting_.push_back(v);
  }
  std::stable_sort(waiting_.begin(), waiting_.end(),
                   [](const TimedSound& a, const TimedSound& b) { return a.atNs < b.atNs; });
}

void Mixer::clear() {
  waiting_.clear();
  playing_.clear();
}

bool Mixer::soundAhead() const {
  return soundEnd_ > playedUs_ * rate_ / 1'000'000;
}

void Mixer::restartStream() {
  playing_.clear();
  recent_.clear();
  written_ = 0;
  soundEnd_ = 0;
  lastPlayedUs_ = -1;
  lastMoveNs_ = 0;
  playedUs_ = 0;
}

void Mixer::render(std::int16_t* out, std::size_t count) {
  const std::int64_t begin = written_;
  const std::int64_t end = begin + static_cast<std::int64_t>(count);
  // Start what falls due in this stretch; drop what is due before it.
  if (originNs()) {
    std::size_t taken = 0;
    for (; taken < waiting_.size(); ++taken) {
      const std::int64_t at = sampleOf(waiting_[taken].atNs);
      if (at >= end) break;
      if (at >= begin) playing_.push_back({waiting_[taken].sound, at});
    }
    waiting_.erase(waiting_.begin(), waiting_.begin() + static_cast<std::ptrdiff_t>(taken));
  }

  std::vector<std::int32_t> mix(count, 0);
  for (const Playing& p : playing_) {
    const std::vector<std::int16_t>& pcm = pcm_[static_cast<int>(p.sound)];
    const std::int64_t from = std::max(begin, p.startSample);
    const std::int64_t to = std::min(end, p.startSample + static_cast<std::int64_t>(pcm.size()));
    for (std::int64_t s = from; s < to; ++s) mix[s - begin] += pcm[s - p.startSample];
    if (from < to) soundEnd_ = std::max(soundEnd_, to);
  }
  for (std::size_t i = 0; i < count; ++i)
    out[i] = static_cast<std::int16_t>(std::clamp(mix[i], -32767, 32767));
  std::erase_if(playing_, [&](const Playing& p) {
    return p.startSample + static_cast<std::int64_t>(pcm_[static_cast<int>(p.sound)].size()) <= end;
  });
  written_ = end;
}

}  // namespace zirbel::sound
