// SPDX-FileCopyrightText: 2026 The Zirbel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the program and the sound module, loaded at run time, say to each other.
// The module holds everything that links Qt Multimedia, so a start that plays
// nothing loads none of it. Both sides are built together from this header.

#include <QtPlugin>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "sound/Timed.h"

namespace zirbel::player {

enum class Status {
  Opening,      // not yet known whether a device plays
  Ready,        //
  Unavailable,  // no device, or it refused the stream
  Failed,       // it stopped playing; nothing sounds any more
  Missing,      // the program found no sound module to load
};

// One stream to the default audio device, fed on a thread of its own. Times are
// steady-clock nanoseconds.
class Player {
 public:
  virtual ~Player() = default;
  virtual void schedule(std::int64_t fromNs, std::vector<sound::TimedSound> sounds) = 0;
  // The same for speech, at sampleRate(); each replaces its own kind.
  virtual void scheduleSpeech(std::int64_t fromNs, std::vector<sound::TimedSpeech> speech) = 0;
  virtual int sampleRate() const = 0;
  // Every sound of both kinds goes, and with it what the stream holds ahead.
  virtual void cut() = 0;
  // One kind's sounds go, waiting or under way; the stream and the other kind play on.
  virtual void cutCues() = 0;
  virtual void cutSpeech() = 0;
  virtual void silence() = 0;
  virtual double latencyMs() const = 0;
};

class PlayerModule {
 public:
  virtual ~PlayerModule() = default;
  // `status` is called on the opening thread, from its event loop, at every change.
  virtual std::unique_ptr<Player> open(std::function<void(Status)> status) = 0;
};

}  // namespace zirbel::player

#define ZIRBEL_PLAYER_MODULE_IID "org.example.zirbel.PlayerModule/3"
Q_DECLARE_INTERFACE(zirbel::player::PlayerModule, ZIRBEL_PLAYER_MODULE_IID)
