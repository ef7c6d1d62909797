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
  for (int s = 0; s < workout::kSounds; ++s) pcm_[s] = synthesise(static_cast<workout::Sound>(s), rate_);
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
  if (!placed_ && recent_.empty())
    std::erase_if(waiting_, [&](const TimedSound& v) { return v.atNs < nowNs; });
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

std::int64_t Mixer::follow(std::size_t count) {
  const std::optional<std::int64_t> target = originNs();
  if (!target) return 0;
  if (!anchored_) {
    placed_ = target;
    return 0;
  }
  const std::int64_t most = static_cast<std::int64_t>(count) * 1'000'000'000 / rate_ * kSlewPpm / 1'000'000;
  const std::int64_t step = std::clamp(*target - *placed_, -most, most);
  *placed_ += step;
  return step > 0 ? step * rate_ / 1'000'000'000 + 1 : 0;
}

std::int64_t Mixer::sampleOf(std::int64_t atNs) const {
  return static_cast<std::int64_t>(std::llround(static_cast<double>(atNs - *placed_) * rate_ / 1e9));
}

// The fall of the other sounds under the words begins after the chime too.
std::int64_t Mixer::voiceStart(std::int64_t at) const {
  const auto chime = static_cast<std::int64_t>(pcm_[static_cast<int>(workout::Sound::Chime)].size());
  const std::int64_t ramp = std::int64_t{rate_} * kDuckRampMs / 1000;
  auto after = [&](std::int64_t start) {
    if (start <= at && at < start + chime + ramp) at = start + chime + ramp;
  };
  for (const Playing& p : playing_) {
    if (p.sound == workout::Sound::Chime) after(p.startSample);
  }
  for (const TimedSound& v : waiting_) {
    if (v.sound == workout::Sound::Chime) after(sampleOf(v.atNs));
  }
  return at;
}

void Mixer::schedule(std::int64_t fromNs, std::vector<TimedSound> sounds) {
  std::erase_if(waiting_, [&](const TimedSound& v) { return v.atNs >= fromNs; });
  for (const TimedSound& v : sounds) {
    if (v.atNs >= fromNs) waiting_.push_back(v);
  }
  std::stable_sort(waiting_.begin(), waiting_.end(),
                   [](const TimedSound& a, const TimedSound& b) { return a.atNs < b.atNs; });
}

void Mixer::scheduleSpeech(std::int64_t fromNs, std::vector<TimedSpeech> speech) {
  std::erase_if(speechWaiting_, [&](const TimedSpeech& v) { return v.atNs >= fromNs; });
  for (TimedSpeech& v : speech) {
    if (v.atNs >= fromNs && v.pcm && !v.pcm->empty()) speechWaiting_.push_back(std::move(v));
  }
  std::stable_sort(speechWaiting_.begin(), speechWaiting_.end(),
                   [](const TimedSpeech& a, const TimedSpeech& b) { return a.atNs < b.atNs; });
}

void Mixer::clear() {
  clearCues();
  clearSpeech();
}

void Mixer::clearCues() {
  waiting_.clear();
  playing_.clear();
}

// A sentence under way ends where the stream is written up to, and the other
// sounds rise back over the ramp from there rather than jump.
void Mixer::clearSpeech() {
  speechWaiting_.clear();
  for (Speaking& v : speaking_) v.cutAt = std::min(v.cutAt, written_);
}

bool Mixer::soundAhead() const {
  return soundEnd_ > playedUs_ * rate_ / 1'000'000;
}

void Mixer::restartStream() {
  playing_.clear();
  speaking_.clear();
  recent_.clear();
  written_ = 0;
  soundEnd_ = 0;
  placed_.reset();
  anchored_ = false;
  lastPlayedUs_ = -1;
  lastMoveNs_ = 0;
  playedUs_ = 0;
}

void Mixer::duckGains(std::int64_t begin, std::vector<double>& gain) const {
  const std::int64_t ramp = std::int64_t{rate_} * kDuckRampMs / 1000;
  const auto end = begin + static_cast<std::int64_t>(gain.size());
  auto duck = [&](std::int64_t from, std::int64_t to) {
    // Full depth over [from, to), a linear ramp of `ramp` samples on either side.
    for (std::int64_t s = std::max(begin, from - ramp); s < std::min(end, to + ramp); ++s) {
      const std::int64_t outside = s < from ? from - s : s >= to ? s - to + 1 : 0;
      const double depth = 1.0 - static_cast<double>(outside) / static_cast<double>(ramp + 1);
      double& g = gain[s - begin];
      g = std::min(g, 1.0 - (1.0 - kDuckGain) * depth);
    }
  };
  for (const Speaking& v : speaking_) duck(v.startSample, v.endSample());
  // Speech about to begin: its ramp starts before its first sample.
  if (placed_) {
    for (const TimedSpeech& v : speechWaiting_) {
      const std::int64_t at = voiceStart(sampleOf(v.atNs));
      if (at - ramp >= end) break;
      duck(at, at + static_cast<std::int64_t>(v.pcm->size()));
    }
  }
}

void Mixer::render(std::int16_t* out, std::size_t count) {
  const std::int64_t begin = written_;
  const std::int64_t end = begin + static_cast<std::int64_t>(count);
  // Start what falls due in this stretch; drop what is due before it.
  // What the slew just moved to before this stretch is not late: it starts with it.
  const std::int64_t due = begin - follow(count);
  if (placed_) {
    std::size_t taken = 0;
    for (; taken < waiting_.size(); ++taken) {
      const std::int64_t at = sampleOf(waiting_[taken].atNs);
      if (at >= end) break;
      if (at >= due) playing_.push_back({waiting_[taken].sound, std::max(at, begin)});
      anchored_ = anchored_ || at >= due;
    }
    waiting_.erase(waiting_.begin(), waiting_.begin() + static_cast<std::ptrdiff_t>(taken));
    taken = 0;
    for (; taken < speechWaiting_.size(); ++taken) {
      const std::int64_t at = sampleOf(speechWaiting_[taken].atNs);
      if (at >= end) break;
      if (at >= due) speaking_.push_back({speechWaiting_[taken].pcm, voiceStart(std::max(at, begin))});
      anchored_ = anchored_ || at >= due;
    }
    speechWaiting_.erase(speechWaiting_.begin(), speechWaiting_.begin() + static_cast<std::ptrdiff_t>(taken));
  }

  std::vector<std::int32_t> mix(count, 0);
  for (const Playing& p : playing_) {
    const std::vector<std::int16_t>& pcm = pcm_[static_cast<int>(p.sound)];
    const std::int64_t from = std::max(begin, p.startSample);
    const std::int64_t to = std::min(end, p.startSample + static_cast<std::int64_t>(pcm.size()));
    for (std::int64_t s = from; s < to; ++s) mix[s - begin] += pcm[s - p.startSample];
    if (from < to) soundEnd_ = std::max(soundEnd_, to);
  }
  std::vector<double> gain(count, 1.0);
  duckGains(begin, gain);
  std::vector<std::int32_t> voice(count, 0);
  for (const Speaking& v : speaking_) {
    const std::int64_t from = std::max(begin, v.startSample);
    const std::int64_t to = std::min(end, v.endSample());
    for (std::int64_t s = from; s < to; ++s) voice[s - begin] += (*v.pcm)[s - v.startSample];
    if (from < to) soundEnd_ = std::max(soundEnd_, to);
  }
  for (std::size_t i = 0; i < count; ++i) {
    const auto x = static_cast<std::int32_t>(std::lround(mix[i] * gain[i])) + voice[i];
    out[i] = static_cast<std::int16_t>(std::clamp(x, -32767, 32767));
  }
  std::erase_if(playing_, [&](const Playing& p) {
    return p.startSample + static_cast<std::int64_t>(pcm_[static_cast<int>(p.sound)].size()) <= end;
  });
  // Kept past its last word until the other sounds are back to full.
  const std::int64_t ramp = std::int64_t{rate_} * kDuckRampMs / 1000;
  std::erase_if(speaking_, [&](const Speaking& v) { return v.endSample() + ramp <= end; });
  written_ = end;
}

}  // namespace zirbel::sound
