// SPDX-FileCopyrightText: 2026 The Zirbel developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The voice in the stream of clicks: placed by sample, the rest ducked under it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <numbers>
#include <vector>

#include "MixerClock.h"
#include "sound/Mixer.h"
#include "sound/Speech.h"
#include "sound/SpeechWorker.h"
#include "sound/Synth.h"

namespace zirbel::sound {
namespace {

using namespace testclock;
using workout::Sound;

std::vector<std::int16_t> renderMs(Mixer& m, int ms) {
  std::vector<std::int16_t> out(static_cast<std::size_t>(kRate / 1000 * ms));
  // In pieces, as the player writes it.
  for (std::size_t at = 0; at < out.size(); at += 4800)
    m.render(out.data() + at, std::min<std::size_t>(4800, out.size() - at));
  return out;
}

// A stand-in voice: a steady low hum at the voice's level.
std::shared_ptr<const std::vector<std::int16_t>> hum(double seconds) {
  auto v = std::make_shared<std::vector<std::int16_t>>(static_cast<std::size_t>(seconds * kRate));
  for (std::size_t i = 0; i < v->size(); ++i)
    (*v)[i] = static_cast<std::int16_t>(
        std::lround(0.5 * 32767 * std::sin(2 * std::numbers::pi * 150 * static_cast<double>(i) / kRate)));
  return v;
}

int peakIn(const std::vector<std::int16_t>& pcm, std::size_t from, std::size_t to) {
  int p = 0;
  for (std::size_t i = from; i < std::min(to, pcm.size()); ++i)
    p = std::max(p, std::abs(static_cast<int>(pcm[i])));
  return p;
}

std::ptrdiff_t onset(const std::vector<std::int16_t>& pcm, std::size_t from) {
  for (std::size_t i = from; i < pcm.size(); ++i)
    if (pcm[i] != 0) return static_cast<std::ptrdiff_t>(i);
  return -1;
}

TEST(MixerVoice, SpeechStartsOnItsSampleAndClicksUnderItAreSofterOnTheirs) {
  const auto voice = hum(1.0);
  // The stream is heard from 1 s on: the voice from 0.5 to 1.5 s into it, clicks at 0.2, 1.0 and 2.0 s.
  const std::vector<TimedSound> clicks = {
      {1200 * kMs, Sound::Click}, {2000 * kMs, Sound::Click}, {3000 * kMs, Sound::Click}};
  Mixer plain = heardFrom1s();
  plain.schedule(0, clicks);
  const std::vector<std::int16_t> alone = renderMs(plain, 3000);

  Mixer both = heardFrom1s();
  both.schedule(0, clicks);
  both.scheduleSpeech(0, {{1500 * kMs, voice}});
  std::vector<std::int16_t> mixed = renderMs(both, 3000);

  // The voice begins exactly at its sample.
  const auto start = static_cast<std::size_t>(0.5 * kRate);
  EXPECT_EQ(mixed[start - kRate / 10], alone[start - kRate / 10]);
  EXPECT_EQ(mixed[start], alone[start] + (*voice)[0]);
  EXPECT_EQ(mixed[start + 1], alone[start + 1] + (*voice)[1]);
  // Take the voice out again: what stays is the clicks.
  for (std::size_t i = 0; i < voice->size(); ++i)
    mixed[start + i] = static_cast<std::int16_t>(mixed[start + i] - (*voice)[i]);

  struct Click {
    const char* where;
    double at;    // s into the stream
    double gain;  // against the click alone
  };
  const Click cases[] = {{"before", 0.2, 1.0}, {"under", 1.0, kDuckGain}, {"after", 2.0, 1.0}};
  for (const Click& c : cases) {
    SCOPED_TRACE(c.where);
    const auto at = static_cast<std::size_t>(c.at * kRate);
    EXPECT_EQ(onset(mixed, at - 100), onset(alone, at - 100));
    EXPECT_NEAR(peakIn(mixed, at, at + 1000), c.gain * peakIn(alone, at, at + 1000), 2);
  }
}

// A tone across the voice's first word and another across its last: the
// gain falls and rises over the ramp, step by small step, never at once.
TEST(MixerVoice, TheDuckFallsAndRisesOverItsRamp) {
  Mixer m = heardFrom1s();
  m.schedule(0, {{1300 * kMs, Sound::Tone}, {1800 * kMs, Sound::Tone}});
  const auto silentVoice =
      std::make_shared<const std::vector<std::int16_t>>(static_cast<std::size_t>(kRate / 2), std::int16_t{0});
  m.scheduleSpeech(0, {{1500 * kMs, silentVoice}});  // 0.5 to 1.0 s into the stream
  const std::vector<std::int16_t> pcm = renderMs(m, 1300);
  // The tone's level over each millisecond (it is 1320 Hz: more than a period).
  auto level = [&](double ms) {
    const auto at = static_cast<std::size_t>(ms * kRate / 1000);
    return peakIn(pcm, at, at + kRate / 1000);
  };
  const int full = level(450);
  EXPECT_NEAR(level(505), kDuckGain * full, 0.02 * full);
  EXPECT_NEAR(level(850), kDuckGain * full, 0.02 * full);
  EXPECT_NEAR(level(1020), full, 0.02 * full);
  for (double ms = 470; ms < 1030; ms += 1) {
    SCOPED_TRACE(ms);
    EXPECT_LE(std::abs(level(ms) - level(ms - 1)), 0.1 * full);
  }
  EXPECT_LT(level(495), 0.8 * full);   // falling before the first word
  EXPECT_LT(level(1005), 0.8 * full);  // and rising after the last
}

TEST(MixerVoice, ClearAndANewScheduleTakeTheVoiceAtOnce) {
  Mixer m = heardFrom1s();
  m.scheduleSpeech(0, {{1200 * kMs, hum(2.0)}});
  std::vector<std::int16_t> pcm = renderMs(m, 300);
  EXPECT_GT(peakIn(pcm, 0, pcm.size()), 10000);
  EXPECT_TRUE(m.soundAhead());
  m.clear();
  pcm = renderMs(m, 300);
  EXPECT_EQ(peakIn(pcm, 0, pcm.size()), 0);

  // A sentence not yet begun is replaced by what the next schedule says.
  m.scheduleSpeech(0, {{1800 * kMs, hum(0.5)}});
  m.scheduleSpeech(1700 * kMs, {});
  pcm = renderMs(m, 1000);
  EXPECT_EQ(peakIn(pcm, 0, pcm.size()), 0);
}

// The end: the chime and the last words fall on the same tick. The words wait
// for the chime's last sample and are then heard whole, the chime untouched.
TEST(MixerVoice, WordsDueWithTheChimeStartAfterItsLastSample) {
  const auto voice = std::make_shared<const std::vector<std::int16_t>>(kRate, std::int16_t{8000});
  const std::vector<std::int16_t> chime = synthesise(Sound::Chime, kRate);
  Mixer m = heardFrom1s();
  m.schedule(0, {{1500 * kMs, Sound::Chime}});
  m.scheduleSpeech(0, {{1500 * kMs, voice}});
  const std::vector<std::int16_t> pcm = renderMs(m, 4000);

  const auto start = static_cast<std::size_t>(0.5 * kRate);
  EXPECT_TRUE(std::equal(chime.begin(), chime.end(), pcm.begin() + static_cast<std::ptrdiff_t>(start)));
  const std::ptrdiff_t words = onset(pcm, start + chime.size());
  ASSERT_GE(words, 0);
  EXPECT_LT(words, static_cast<std::ptrdiff_t>(start + chime.size()) + kRate / 20);
  ASSERT_GE(pcm.size(), static_cast<std::size_t>(words) + voice->size());
  EXPECT_TRUE(std::equal(voice->begin(), voice->end(), pcm.begin() + words));
}

// Either box cleared mid-sentence, mid-beep: its own kind stops where the
// stream is written up to, and the other goes on exactly as if alone.
TEST(MixerVoice, ClearingOneKindLeavesTheOtherInPlace) {
  const auto voice = hum(1.5);    // 0.3 to 1.8 s into the stream
  std::vector<TimedSound> beeps;  // every 0.25 s from 0.2 s on: one under way at 0.5 s
  for (int ms = 1200; ms < 3000; ms += 250) beeps.push_back({ms * kMs, Sound::Beep});
  auto mixer = [&](bool withBeeps, bool withVoice) {
    Mixer m = heardFrom1s();
    if (withBeeps) m.schedule(0, beeps);
    if (withVoice) m.scheduleSpeech(0, {{1300 * kMs, voice}});
    return m;
  };
  struct Case {
    const char* cleared;
    void (Mixer::*clear)();
    bool beepsLeft, voiceLeft;
  };
  const Case cases[] = {{"cues", &Mixer::clearCues, false, true},
                        {"speech", &Mixer::clearSpeech, true, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.cleared);
    Mixer both = mixer(true, true);
    renderMs(both, 500);
    (both.*c.clear)();
    const std::vector<std::int16_t> after = renderMs(both, 1500);
    Mixer alone = mixer(c.beepsLeft, c.voiceLeft);
    renderMs(alone, 500);
    const std::vector<std::int16_t> expected = renderMs(alone, 1500);
    // The beeps come back to full over the ramp once the voice is gone.
    const std::size_t from = c.beepsLeft ? kRate / 1000 * kDuckRampMs + 1 : 0;
    EXPECT_GT(peakIn(expected, from, expected.size()), 5000);
    EXPECT_TRUE(std::equal(after.begin() + static_cast<std::ptrdiff_t>(from), after.end(),
                           expected.begin() + static_cast<std::ptrdiff_t>(from)));
  }
}

// Built with the engine: the real voice over every other sound at once.
#if defined(ZIRBEL_HAVE_ESPEAK)
TEST(MixerVoice, NothingClipsUnderTheRealVoice) {
  const SpeechLoad& l = systemSpeech();
  ASSERT_NE(l.speech, nullptr) << l.why;
  SpeechWorker worker(*l.speech, kRate);
  const std::string words =
      "Fase uno de ocho. Plato cincuenta y dos, piñón catorce, trescientas pedaladas. ¡Ánimo!";
  worker.request(words);
  worker.waitIdle();
  const Pcm voice = worker.ready(words);
  ASSERT_NE(voice, nullptr);
  EXPECT_LE(peakIn(*voice, 0, voice->size()), 32767 / 2 + 1);

  Mixer m = heardFrom1s();
  std::vector<TimedSound> sounds;
  for (int ms = 1100; ms < 8000; ms += 200) sounds.push_back({ms * kMs, Sound::Click});  // 300 rpm
  for (int s = 2; s < 8; ++s) sounds.push_back({s * 1000 * kMs, static_cast<Sound>(1 + s % 3)});
  std::stable_sort(sounds.begin(), sounds.end(), [](auto& a, auto& b) { return a.atNs < b.atNs; });
  m.schedule(0, sounds);
  m.scheduleSpeech(0, {{1500 * kMs, voice}});
  const std::vector<std::int16_t> pcm = renderMs(m, 8000);
  EXPECT_LT(peakIn(pcm, 0, pcm.size()), 32767 * 9 / 10);
}
#endif

}  // namespace
}  // namespace zirbel::sound
