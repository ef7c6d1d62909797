// SPDX-FileCopyrightText: 2026 The Zirbel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <memory>
#include <vector>

#include "MixerClock.h"
#include "sound/Mixer.h"
#include "sound/Synth.h"

namespace zirbel::sound {
namespace {

using namespace testclock;
using workout::Sound;

std::vector<std::int16_t> renderMs(Mixer& m, int ms) {
  std::vector<std::int16_t> out(static_cast<std::size_t>(kRate / 1000 * ms));
  m.render(out.data(), out.size());
  return out;
}

// Sample index of the first non-silent sample at or after `from`.
std::ptrdiff_t onset(const std::vector<std::int16_t>& pcm, std::size_t from = 0) {
  for (std::size_t i = from; i < pcm.size(); ++i) {
    if (pcm[i] != 0) return static_cast<std::ptrdiff_t>(i);
  }
  return -1;
}

TEST(Mixer, PlacesEachSoundAtTheSampleOfItsTime) {
  Mixer m = heardFrom1s();
  ASSERT_EQ(m.originNs(), 1000 * kMs);
  // Due 1.5 s and 1.7 s into the stream, however far ahead they are rendered.
  m.schedule(0, {{2500 * kMs, Sound::Click}, {2700 * kMs, Sound::Beep}});
  const std::vector<std::int16_t> pcm = renderMs(m, 2000);
  const std::ptrdiff_t click = onset(pcm);
  EXPECT_NEAR(static_cast<double>(click), 1.5 * kRate, 2);
  EXPECT_NEAR(static_cast<double>(onset(pcm, static_cast<std::size_t>(click) + kRate / 50)), 1.7 * kRate,
              8);  // the beep rises slowly from 0
  EXPECT_EQ(m.written(), 2 * kRate);
}

TEST(Mixer, ScheduleReplacesWhatIsAheadAndDropsWhatIsLate) {
  Mixer m = heardFrom1s();
  m.schedule(0, {{1200 * kMs, Sound::Click}, {1600 * kMs, Sound::Click}});
  std::vector<std::int16_t> pcm = renderMs(m, 100);  // up to 1.1 s heard
  // From 1.5 s on the plan changed: the click at 1.6 s goes, one at 1.8 s comes;
  // one due at 1.05 s, already rendered, is dropped rather than played late.
  m.schedule(1500 * kMs, {{1050 * kMs, Sound::Beep}, {1800 * kMs, Sound::Click}});
  pcm = renderMs(m, 1000);  // 1.1 s to 2.1 s
  const std::ptrdiff_t first = onset(pcm);
  EXPECT_NEAR(static_cast<double>(first), 0.1 * kRate, 2);  // 1.2 s
  const std::ptrdiff_t second = onset(pcm, static_cast<std::size_t>(first) + kRate / 50);
  EXPECT_NEAR(static_cast<double>(second), 0.7 * kRate, 2);  // 1.8 s, not 1.6 s
  EXPECT_EQ(onset(pcm, static_cast<std::size_t>(second) + kRate / 50), -1);

  m.schedule(0, {{2200 * kMs, Sound::Tone}});
  m.clear();
  EXPECT_EQ(onset(renderMs(m, 500)), -1);
}

TEST(Mixer, ANewStreamPlacesWhatWaitsFromItsOwnStart) {
  Mixer m = heardFrom1s();  // 100 ms played
  m.schedule(0, {{1250 * kMs, Sound::Click}, {3000 * kMs, Sound::Beep}});
  EXPECT_FALSE(m.soundAhead());
  renderMs(m, 300);  // the click is in the stream, not yet heard
  EXPECT_TRUE(m.soundAhead());
  m.observe(1400 * kMs, 400'000);
  EXPECT_FALSE(m.soundAhead());  // heard now

  // The device starts a new stream, first heard at 2 s: the beep is due 1 s into it.
  m.restartStream();
  EXPECT_EQ(m.written(), 0);
  EXPECT_EQ(m.originNs(), std::nullopt);
  for (int i = 1; i <= 20; ++i) m.observe(2000 * kMs + i * 5 * kMs, i * 5000);
  ASSERT_EQ(m.originNs(), 2000 * kMs);
  const std::vector<std::int16_t> pcm = renderMs(m, 1500);
  EXPECT_NEAR(static_cast<double>(onset(pcm)), 1.0 * kRate, 8);
}

TEST(Mixer, AStallStartsTheOriginAfresh) {
  Mixer m = heardFrom1s();
  // The device stops playing for half a second, then goes on.
  m.observe(1500 * kMs, 100'000);
  m.observe(1600 * kMs, 100'000);
  EXPECT_EQ(m.originNs(), std::nullopt);
  m.observe(1700 * kMs, 105'000);
  EXPECT_EQ(m.originNs(), 1595 * kMs);
}

// A device heard from 1 s on, fed every 100 ms up to 300 ms ahead as the player
// does, whose count of played time strays from what it really plays by
// `stray(nowMs, playedUs)`. Returns the stream rendered.
std::vector<std::int16_t> fedBy(Mixer& m, int seconds,
                                const std::function<std::int64_t(int, std::int64_t)>& stray) {
  std::vector<std::int16_t> stream;
  for (int now = 1100; now <= 1000 + 1000 * seconds; now += 100) {
    const std::int64_t played = (now - 1000) * 1000;
    m.observe(now * kMs, stray(now, played));
    const std::int64_t ahead = (played + 300'000) * kRate / 1'000'000 - m.written();
    std::vector<std::int16_t> out(static_cast<std::size_t>(std::max<std::int64_t>(0, ahead)));
    m.render(out.data(), out.size());
    stream.insert(stream.end(), out.begin(), out.end());
  }
  return stream;
}

// What a sound server reports while the first words play on a loaded machine:
// the clicks in the stream keep their grid through all of it.
TEST(Mixer, NothingTheDeviceReportsStepsTheBeat) {
  struct Case {
    const char* name;
    std::function<std::int64_t(int, std::int64_t)> stray;
  };
  const Case cases[] = {
      // Held still a while (a stall to the mixer), then 63 ms behind: its averaged latency grew.
      {"held, then behind",
       [](int now, std::int64_t played) {
         if (now < 5000) return played;
         return now < 5300 ? std::int64_t{4'000'000} : played - 63'000;
       }},
      {"ahead", [](int now, std::int64_t played) { return now < 8000 ? played : played + 25'000; }},
      // Every answer 40 ms old, for longer than the mixer's window.
      {"late answers", [](int now, std::int64_t played) { return now < 4000 ? played : played - 40'000; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Mixer m(kRate);
    std::vector<TimedSound> beat;  // 120 rpm from 0.5 s into the stream
    for (int ms = 1500; ms < 25'000; ms += 500) beat.push_back({ms * kMs, Sound::Click});
    m.schedule(0, beat);
    // The first words, over the beat.
    m.scheduleSpeech(0, {{2000 * kMs, std::make_shared<const std::vector<std::int16_t>>(4 * kRate, 0)}});
    const std::vector<std::int16_t> stream = fedBy(m, 25, c.stray);
    std::vector<std::ptrdiff_t> clicks;
    for (std::ptrdiff_t at = onset(stream); at >= 0;
         at = onset(stream, static_cast<std::size_t>(at) + kRate / 20))
      clicks.push_back(at);
    ASSERT_GE(clicks.size(), 45u);
    for (std::size_t i = 1; i < clicks.size(); ++i) {
      SCOPED_TRACE(i);
      EXPECT_NEAR(static_cast<double>(clicks[i] - clicks[i - 1]), kRate / 2, kRate / 1000) << clicks[i];
    }
  }
}

// A sound card's clock 100 ppm slow against the steady clock: 6 ms a minute,
// which the placing follows rather than let the beat slide from the light.
TEST(Mixer, ThePlacingFollowsADeviceClockThatDrifts) {
  Mixer m(kRate);
  m.schedule(0, {{1500 * kMs, Sound::Click}});
  fedBy(m, 120, [](int now, std::int64_t) { return static_cast<std::int64_t>((now - 1000) * 999.9); });
  ASSERT_TRUE(m.originNs() && m.placedOriginNs());
  EXPECT_GT(*m.originNs() - 1000 * kMs, 10 * kMs);
  EXPECT_NEAR(static_cast<double>(*m.placedOriginNs() - *m.originNs()), 0, 0.1 * kMs);
}

TEST(Mixer, OverlappingSoundsAddUpWithoutWrapping) {
  Mixer m = heardFrom1s();
  std::vector<TimedSound> many;
  for (int i = 0; i < 8; ++i) many.push_back({1100 * kMs, Sound::Chime});
  m.schedule(0, many);
  const std::vector<std::int16_t> pcm = renderMs(m, 400);
  const std::vector<std::int16_t> one = synthesise(Sound::Chime, kRate);
  const std::size_t at = kRate / 10;
  for (std::size_t i = 0; i < 2000; ++i) {
    const int sum = 8 * one[i];
    ASSERT_EQ(pcm[at + i], std::clamp(sum, -32767, 32767)) << i;
  }
}

}  // namespace
}  // namespace zirbel::sound
