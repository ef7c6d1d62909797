// SPDX-FileCopyrightText: 2026 The Zirbel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "sound/SpeechWorker.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "sound/Resample.h"

namespace zirbel::sound {

namespace {

// The voice's peak, with the clicks beneath it ducked, stays clear of full scale.
constexpr double kVoicePeak = 0.5;

// Brings the loudest sample to kVoicePeak of full scale, whether that means raising or lowering: a
// peak of 8000 gives a gain of 16383.5 / 8000, about 2.05. Silent or empty PCM returns unchanged,
// which also avoids dividing by zero.
std::vector<std::int16_t> levelled(std::vector<std::int16_t> pcm) {
  int peak = 0;
  for (std::int16_t s : pcm) peak = std::max(peak, std::abs(static_cast<int>(s)));
  if (peak == 0) return pcm;
  const double gain = kVoicePeak * 32767 / peak;
  for (std::int16_t& s : pcm) s = static_cast<std::int16_t>(std::lround(s * gain));
  return pcm;
}

}  // namespace

// thread_ is declared last in the class, so the mutex, queue and flags exist before run() touches
// them.
SpeechWorker::SpeechWorker(Speech& speech, int streamRate, std::function<void()> onReady)
    : speech_(speech), rate_(streamRate), onReady_(std::move(onReady)), thread_([this] { run(); }) {}

SpeechWorker::~SpeechWorker() {
  {
    const std::lock_guard lock(mutex_);
    stopping_ = true;
    asked_.clear();
  }
  changed_.notify_all();
  // A sentence under way is finished and its onReady_ still runs before this returns, so what the
  // callback uses must outlive the worker.
  thread_.join();
}

void SpeechWorker::request(const std::string& words) {
  {
    const std::lock_guard lock(mutex_);
    if (made_.count(words) != 0) return;
    // The null entry marks the words as asked, so a repeat stops at the check above.
    made_.emplace(words, nullptr);
    asked_.push_back(words);
  }
  changed_.notify_all();
}

Pcm SpeechWorker::ready(const std::string& words) const {
  // Null means either never asked or not made yet. The shared pointer keeps the samples alive
  // after keepOnly() drops the entry.
  const std::lock_guard lock(mutex_);
  const auto it = made_.find(words);
  return it == made_.end() ? nullptr : it->second;
}

void SpeechWorker::keepOnly(const std::vector<std::string>& keep) {
  const std::lock_guard lock(mutex_);
  auto kept = [&](const std::string& w) { return std::find(keep.begin(), keep.end(), w) != keep.end(); };
  std::erase_if(made_, [&](const auto& entry) { return !kept(entry.first); });
  std::erase_if(asked_, [&](const std::string& w) { return !kept(w); });
  // Emptying the queue here can be what waitIdle() is waiting for.
  changed_.notify_all();
}

void SpeechWorker::waitIdle() const {
  std::unique_lock lock(mutex_);
  // run() takes words off the queue before making them, so an empty queue alone does not mean
  // idle.
  changed_.wait(lock, [&] { return asked_.empty() && !busy_; });
}

void SpeechWorker::run() {
  std::unique_lock lock(mutex_);
  for (;;) {
    changed_.wait(lock, [&] { return stopping_ || !asked_.empty(); });
    if (stopping_) return;
    const std::string words = asked_.front();
    asked_.pop_front();
    busy_ = true;
    // Speaking is slow: unlocked, request() and ready() need not wait for it.
    lock.unlock();
    auto pcm = std::make_shared<const std::vector<std::int16_t>>(
        levelled(resample(speech_.speak(words), speech_.sampleRate(), rate_)));
    lock.lock();
    busy_ = false;
    // Dropped meanwhile: not wanted any more.
    if (const auto it = made_.find(words); it != made_.end()) it->second = std::move(pcm);
    changed_.notify_all();
    if (onReady_) {
      // The callback may call request() or ready(), which take this same non-recursive mutex.
      lock.unlock();
      onReady_();
      lock.lock();
    }
  }
}

Pcm fitted(const Pcm& whole, const Pcm& brief, std::size_t maxSamples, int rate) {
  // The whole sentence is made first: until it is, there is no telling which fits.
  if (!whole) return nullptr;
  if (whole->size() <= maxSamples) return whole;
  if (!brief) return nullptr;
  if (brief->size() <= maxSamples) return brief;
  // Longer than any plan's words should be: cut, without a click at the cut.
  auto cut = std::make_shared<std::vector<std::int16_t>>(
      brief->begin(), brief->begin() + static_cast<std::ptrdiff_t>(maxSamples));
  // At most 20 ms: 882 samples at 44100 Hz. With no room at all the fade is 0 and the loop never
  // divides by it.
  const std::size_t fade = std::min(maxSamples, static_cast<std::size_t>(rate / 50));
  for (std::size_t i = 0; i < fade; ++i) {
    std::int16_t& s = (*cut)[maxSamples - 1 - i];
    // i counts back from the end, so the last sample becomes 0 and earlier ones rise towards full
    // level.
    s = static_cast<std::int16_t>(s * static_cast<double>(i) / static_cast<double>(fade));
  }
  return cut;
}

}  // namespace zirbel::sound
