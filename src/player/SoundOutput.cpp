// SPDX-FileCopyrightText: 2026 The Zirbel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "player/SoundOutput.h"

#include <chrono>

#include "BuildNames.h"
#include "desktop/Modules.h"
#include "forms/Timer.h"

namespace zirbel::player {

// Gives the program a sound output whether or not the module loads. openSoundOutput() takes the
// installed factory first, then the module, then an output that plays nothing. With the module,
// calls go straight to its player, with times turned from milliseconds into steady-clock
// nanoseconds on the way. Status reports come back through setStatus(), which signals only a real
// change.
void SoundOutput::setStatus(Status status) {
  if (status == status_) return;
  status_ = status;
  emit statusChanged();
}

namespace {

// The module's player on the program's clock: cue times are ms of the real
// time source, the player's are steady-clock ns.
class ModuleOutput : public SoundOutput {
 public:
  explicit ModuleOutput(PlayerModule& module)
      : epochNs_(
            std::chrono::duration_cast<std::chrono::nanoseconds>(forms::realClockEpoch().time_since_epoch())
                .count()) {
    // The callback uses this object, which owns the player and so destroys it before its own base
    // goes.
    player_ = module.open([this](Status s) { setStatus(s); });
  }

  void schedule(std::int64_t fromMs, std::vector<workout::Cue> cues) override {
    std::vector<sound::TimedSound> timed;
    timed.reserve(cues.size());
    for (const workout::Cue& c : cues) timed.push_back({toSteady(c.atMs), c.sound});
    player_->schedule(toSteady(fromMs), std::move(timed));
  }
  void scheduleSpeech(std::int64_t fromMs, std::vector<sound::Spoken> speech) override {
    std::vector<sound::TimedSpeech> timed;
    timed.reserve(speech.size());
    // The samples are moved, not copied, as `speech` is ours by value.
    for (sound::Spoken& s : speech) timed.push_back({toSteady(s.atMs), std::move(s.pcm)});
    player_->scheduleSpeech(toSteady(fromMs), std::move(timed));
  }
  int sampleRate() const override { return player_->sampleRate(); }
  void cut() override { player_->cut(); }
  void cutCues() override { player_->cutCues(); }
  void cutSpeech() override { player_->cutSpeech(); }
  void silence() override { player_->silence(); }
  double latencyMs() const override { return player_->latencyMs(); }

 private:
  // With the epoch at 5,000,000,000 ns, 250 ms becomes 5,250,000,000 ns.
  std::int64_t toSteady(std::int64_t ms) const { return epochNs_ + ms * 1'000'000; }

  const std::int64_t epochNs_;  // the real clock's 0 ms on the steady clock
  std::unique_ptr<Player> player_;
};

// Speech calls, sample rate and latency fall to the base class defaults.
class MissingOutput : public SoundOutput {
 public:
  // Nobody can be connected yet to hear this signal, so whoever opens the output has to read
  // status().
  MissingOutput() { setStatus(Status::Missing); }
  void schedule(std::int64_t, std::vector<workout::Cue>) override {}
  void cut() override {}
  void cutCues() override {}
  void silence() override {}
};

// Empty until setSoundOutputFactory() fills it, and an empty function tests false in
// openSoundOutput().
SoundOutputFactory& factory() {
  static SoundOutputFactory f;
  return f;
}

}  // namespace

// Never unloaded: a player's thread may outlive its output by a moment.
PlayerModule* loadPlayerModule(const QStringList& dirs) {
  return desktop::loadModule<PlayerModule>(QString::fromLatin1(ZIRBEL_PLAYER_FILE), dirs);
}

std::unique_ptr<SoundOutput> openSoundOutput() {
  if (factory()) return factory()();
  if (PlayerModule* m = loadPlayerModule(desktop::moduleDirs())) return std::make_unique<ModuleOutput>(*m);
  return std::make_unique<MissingOutput>();
}

// Affects only outputs opened afterwards. Passing the returned factory back in restores the
// earlier state.
SoundOutputFactory setSoundOutputFactory(SoundOutputFactory f) {
  SoundOutputFactory previous = std::move(factory());
  factory() = std::move(f);
  return previous;
}

}  // namespace zirbel::player
