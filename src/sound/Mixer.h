// SPDX-FileCopyrightText: 2026 The Zirbel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Places timed sounds in an audio stream by sample position. Times are
// steady-clock nanoseconds. The device's count of played time gives the moment
// the stream's first sample was heard (its origin); a sound due at t then starts
// at sample (t - origin) x rate, however early or late the buffer holding it is
// written. Knows no device: the player feeds it and writes what it renders.
//
// The count a device reports wanders (a sound server averages its latency,
// holds the count still, answers late under load), so sounds are placed by an
// origin of their own: the count's until the first sound is in the stream,
// then one that follows the count by at most kSlewPpm of the time rendered.
// Nothing the device reports moves the beat by a step: two sounds an interval
// apart move against each other by at most the interval x kSlewPpm.

#include <algorithm>
#include <array>
#include <cstdint>
#include <deque>
#include <limits>
#include <memory>
#include <optional>
#include <vector>

#include "sound/Timed.h"
#include "workout/Cue.h"

namespace zirbel::sound {

// Under the voice every other sound plays at this gain, so the words are clear
// and the rhythm goes on; it falls and rises over kDuckRampMs around the voice.
inline constexpr double kDuckGain = 0.35;
inline constexpr int kDuckRampMs = 15;

// Under 10 ms over the longest beat the light keeps (65.535 s), and faster than
// a sound card's clock drifts from the steady clock.
inline constexpr std::int64_t kSlewPpm = 150;

class Mixer {
 public:
  explicit Mixer(int sampleRate);

  // The device has played `playedUs` of the stream at `nowNs`. A count that
  // stands still for a while (the device stalled) starts its origin afresh.
  void observe(std::int64_t nowNs, std::int64_t playedUs);
  // Sounds due at or after fromNs that are not yet in the stream are replaced
  // by `sounds`. One due before what is already rendered is dropped: late is
  // worse than missing for a beat.
  void schedule(std::int64_t fromNs, std::vector<TimedSound> sounds);
  // The same for speech, apart from the sounds: each replaces its own kind.
  // Words due while the chime rings wait for its last sample, so the end's
  // sentence is heard whole.
  void scheduleSpeech(std::int64_t fromNs, std::vector<TimedSpeech> speech);
  // Drops every sound waiting or under way.
  void clear();
  // The same for one kind alone; the other plays on, sample for sample as it would.
  void clearCues();
  void clearSpeech();
  // Whether a sound rendered already is still to be heard: the stream holds it ahead.
  bool soundAhead() const;
  // The device starts a new stream: the count of samples and the origin start
  // afresh. Sounds waiting stay, to be placed in the new stream.
  void restartStream();
  // The next `count` samples of the stream.
  void render(std::int16_t* out, std::size_t count);

  int sampleRate() const { return rate_; }
  std::int64_t written() const { return written_; }
  // The origin the device's count gives, and the one sounds are placed by.
  std::optional<std::int64_t> originNs() const;
  std::optional<std::int64_t> placedOriginNs() const { return placed_; }
  // Written but not yet played, in ns: how far ahead of hearing the stream is written.
  std::int64_t latencyNs() const;

 private:
  struct Playing {
    workout::Sound sound;
    std::int64_t startSample;
  };
  struct Speaking {
    std::shared_ptr<const std::vector<std::int16_t>> pcm;
    std::int64_t startSample;
    std::int64_t cutAt = std::numeric_limits<std::int64_t>::max();  // a sentence cut short ends here
    std::int64_t endSample() const {
      return std::min(cutAt, startSample + static_cast<std::int64_t>(pcm->size()));
    }
  };
  // Moves the placing origin towards the count's before `count` samples are
  // rendered; returns by how many samples that moved the sounds earlier.
  std::int64_t follow(std::size_t count);
  std::int64_t sampleOf(std::int64_t atNs) const;
  // Where words due at sample `at` start: there, or after a chime ringing then.
  std::int64_t voiceStart(std::int64_t at) const;
  // The gain of the other sounds over [begin, begin + gain.size()).
  void duckGains(std::int64_t begin, std::vector<double>& gain) const;

  int rate_;
  std::array<std::vector<std::int16_t>, workout::kSounds> pcm_;
  std::vector<TimedSound> waiting_;  // by time
  std::vector<Playing> playing_;
  std::vector<TimedSpeech> speechWaiting_;  // by time
  std::vector<Speaking> speaking_;
  std::int64_t written_ = 0;
  std::int64_t soundEnd_ = 0;  // the sample after the last one rendered with a sound in it
  std::optional<std::int64_t> placed_;
  bool anchored_ = false;  // a sound is placed in this stream: placed_ only slews from now on

  struct Observation {
    std::int64_t nowNs;
    std::int64_t originNs;
  };
  std::deque<Observation> recent_;
  std::int64_t lastPlayedUs_ = -1;
  std::int64_t lastMoveNs_ = 0;
  std::int64_t playedUs_ = 0;
};

}  // namespace zirbel::sound
