// SPDX-FileCopyrightText: 2026 The Zirbel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A speech engine as the workout's voice needs it: Spanish words in, PCM out,
// nothing played. The engine is a library loaded at run time on first use, so
// a run without the voice loads nothing of it.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace zirbel::sound {

class Speech {
 public:
  virtual ~Speech() = default;
  virtual int sampleRate() const = 0;
  // Mono 16-bit PCM of UTF-8 words; what the engine cannot say is left out.
  // Empty when the engine fails. Safe from any thread, one call at a time.
  virtual std::vector<std::int16_t> speak(const std::string& words) = 0;
};

struct SpeechLoad {
  Speech* speech = nullptr;  // lives as long as the process; null when none could be loaded
  std::string why;           // for the developer, when there is none
};

// The system's engine and its Spanish voice, loaded on the first call, for
// the whole process: the engine keeps global state and cannot be loaded twice.
const SpeechLoad& systemSpeech();

// Whether this build was made with the speech engine's header.
bool speechBuiltIn();

// The engine the program speaks with, found on the first call: the system's,
// unless a test put another source in its place.
const SpeechLoad& speech();
// Whether speech() was called and found none, so that a window knows before asking.
bool speechMissing();
using SpeechSource = std::function<SpeechLoad()>;
// Returns the previous source; an empty one restores the system's. What was
// found is forgotten.
SpeechSource setSpeechSource(SpeechSource source);

// What the engine is given: control characters and broken UTF-8 become
// blanks, and markup is never read as such.
std::string speakable(const std::string& utf8);

}  // namespace zirbel::sound
