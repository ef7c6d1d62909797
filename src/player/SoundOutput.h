// SPDX-FileCopyrightText: 2026 The Zirbel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A sound output that plays the workout's sounds at given times of
// forms::timeSource()'s clock. The real one comes from the sound module, loaded
// the first time one is opened, and plays on a thread of its own, so neither
// opening the device nor feeding it ever waits on the user-interface thread.
// Without the module, the output is Missing and plays nothing. Tests put a
// stand-in in its place with setSoundOutputFactory().

#include <QObject>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "player/PlayerModule.h"
#include "sound/Timed.h"
#include "workout/Cue.h"

namespace zirbel::player {

class SoundOutput : public QObject {
  Q_OBJECT
 public:
  using Status = player::Status;

  Status status() const { return status_; }
  // Every cue at or after fromMs not yet in the stream is replaced by `cues`.
  virtual void schedule(std::int64_t fromMs, std::vector<workout::Cue> cues) = 0;
  // The same for the coach's words, at sampleRate(); cut() and silence() take
  // them too.
  virtual void scheduleSpeech(std::int64_t /*fromMs*/, std::vector<sound::Spoken> /*speech*/) {}
  virtual int sampleRate() const { return 48000; }
  // Drops every cue and word and, at once, what the stream already holds ahead;
  // what is scheduled after it plays as usual. For a pause.
  virtual void cut() = 0;
  // Drops the cues alone, or the words alone, for a box switched off: the other
  // kind plays on untouched in the same stream. What the stream holds ahead
  // (under latencyMs()) still sounds.
  virtual void cutCues() = 0;
  virtual void cutSpeech() {}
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

// The default audio output through the installed factory (the module's unless replaced).
std::unique_ptr<SoundOutput> openSoundOutput();
// Returns the previous factory; an empty one restores the module's.
SoundOutputFactory setSoundOutputFactory(SoundOutputFactory factory);

// The module from the first of `dirs` (desktop::moduleDirs(), set before the
// first output is opened) that holds one; nullptr if none does.
PlayerModule* loadPlayerModule(const QStringList& dirs);

}  // namespace zirbel::player
