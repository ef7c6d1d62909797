// SPDX-FileCopyrightText: 2026 The Zirbel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A sound output that plays the workout's sounds at given times of
// timeSource()'s clock. The real one runs a QAudioSink on a thread of its own,
// so neither opening the device nor feeding it ever waits on the user-interface
// thread; tests put a stand-in in its place with setSoundOutputFactory().

#include <QObject>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "workout/Cue.h"

namespace zirbel::forms {

class SoundOutput : public QObject {
  Q_OBJECT
 public:
  enum class Status {
    Opening,  // not yet known whether a device plays
    Ready,
    Unavailable,  // no device, or it refused the stream
    Failed,       // it stopped playing; nothing sounds any more
  };

  Status status() const { return status_; }
  // Every cue at or after fromMs not yet in the stream is replaced by `cues`;
  // times are on timeSource()'s clock.
  virtual void schedule(std::int64_t fromMs, std::vector<Cue> cues) = 0;
  // Drops every cue and, at once, what the stream already holds ahead; cues
  // scheduled after it play as usual. For a pause, or the sound switched off.
  virtual void cut() = 0;
  // Stops for good, at once: drops every cue and what the stream holds.
  virtual void silence() = 0;
  // How long the stream is written ahead of what is heard, in ms (0 when unknown).
  virtual double latencyMs() const { return 0; }

 signals:
  void statusChanged();

 protected:
  void setStatus(Status status);

 private:
  Status status_ = Status::Opening;
};

using SoundOutputFactory = std::function<std::unique_ptr<SoundOutput>()>;

// The default audio output through the installed factory (the real device unless replaced).
std::unique_ptr<SoundOutput> openSoundOutput();
// Returns the previous factory; an empty one restores the real device.
SoundOutputFactory setSoundOutputFactory(SoundOutputFactory factory);

}  // namespace zirbel::forms
