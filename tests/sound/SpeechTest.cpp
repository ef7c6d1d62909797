// SPDX-FileCopyrightText: 2026 The Zirbel developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The real engine: these run wherever the program can speak.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "Plan.h"
#include "sound/Speech.h"
#include "sound/SpeechWorker.h"
#include "workout/Announcements.h"

namespace zirbel::sound {
namespace {

using profiles::kCadencia;
using profiles::kComentario;
using profiles::kPinon;
using profiles::kPlato;
using profiles::Module1;
using workout::Announcement;
using workout::announcements;

// Built with the engine, its absence is a broken set-up; elsewhere (Windows) these are skipped.
#if defined(ZIRBEL_HAVE_ESPEAK)
#define REQUIRE_ENGINE() ASSERT_NE(systemSpeech().speech, nullptr) << systemSpeech().why
#else
#define REQUIRE_ENGINE() GTEST_SKIP() << "built without the speech engine"
#endif

Speech& engine() {
  return *systemSpeech().speech;
}

double seconds(const std::vector<std::int16_t>& pcm, int rate) {
  return static_cast<double>(pcm.size()) / rate;
}

double rms(const std::vector<std::int16_t>& pcm) {
  double sum = 0;
  for (std::int16_t s : pcm) sum += static_cast<double>(s) * s;
  return pcm.empty() ? 0 : std::sqrt(sum / static_cast<double>(pcm.size())) / 32767.0;
}

int words(const std::string& s) {
  int n = 0;
  bool in = false;
  for (char c : s) {
    const bool letter = c != ' ' && c != ',' && c != '.' && c != ':';
    n += letter && !in;
    in = letter;
  }
  return n;
}

Module1 plan(const std::string& comment) {
  return testsupport::Plan()
      .each(kPlato, [](int k) { return std::to_string(34 + 3 * k); })
      .each(kPinon, [](int k) { return std::to_string(12 + k); })
      .each(kCadencia, [](int k) { return std::to_string(60 + 30 * k); })
      .all(kComentario, comment)
      .minutes(1)
      .module(0);
}

// Every sentence the coach says: sound, at a speaking pace, and within the
// time it is given when it leaves the comment out.
TEST(Speech, EverySentenceIsSpokenAtAPlausibleLength) {
  REQUIRE_ENGINE();
  Speech& s = engine();
  for (const std::string comment : {"", "Cadencia alta, piñón pequeño", "Ñandú, pingüino y acción"}) {
    for (const Announcement& a : announcements(plan(comment))) {
      for (const std::string& text : {a.words, a.brief}) {
        SCOPED_TRACE(text);
        const std::vector<std::int16_t> pcm = s.speak(text);
        const double secs = seconds(pcm, s.sampleRate());
        // Between about 1.5 and 4 words a second, pauses included.
        EXPECT_GE(secs, words(text) / 4.0);
        EXPECT_LE(secs, words(text) / 1.5);
        EXPECT_GE(rms(pcm), 0.02);
        if (a.overBySecondsLeft) {
          EXPECT_LT(seconds(s.speak(a.brief), s.sampleRate()), a.atSecondsLeft - *a.overBySecondsLeft);
        }
      }
    }
  }
}

TEST(Speech, WhatCannotBeSaidIsLeftOutNeverACrash) {
  REQUIRE_ENGINE();
  Speech& s = engine();
  const std::string odd[] = {
      std::string("plato \x01\x02\x1b[31m cincuenta\x7f"),
      std::string("plato \xff\xfe\xc3 cincuenta \xe2\x82"),  // broken UTF-8
      "plato <speak>cincuenta</speak> [[a]] &amp;",          // markup and phonemes, read as text
      "plato 😀🚴 € ™ 中文 cincuenta",
      "plato γεια привет שלום مرحبا नमस्ते cincuenta",  // scripts whose dictionaries may not be there
      std::string(3000, '!'),
      "",
      "     ",
  };
  for (const std::string& text : odd) {
    SCOPED_TRACE(text.substr(0, 40));
    const std::vector<std::int16_t> pcm = s.speak(text);
    EXPECT_LE(seconds(pcm, s.sampleRate()), 120);
  }
  // The words around the odd characters are still said.
  for (int i = 0; i < 5; ++i) EXPECT_GE(seconds(s.speak(odd[i]), s.sampleRate()), 0.8) << i;
}

// The engine read on past a buffer on its stack for words ending in "s",
// which every sentence has ("pedaladas"): on the worker's thread, whose stack
// ends a few frames above, it faulted at the stack's end now and then (in about
// one run of this test in six on a loaded machine, never on the main thread).
TEST(Speech, WorkerThreadsSpeakEverySentenceWithoutACrash) {
  REQUIRE_ENGINE();
  const std::vector<Announcement> all = announcements(plan("Sube el ritmo"));
  for (int i = 0; i < 10; ++i) {
    SpeechWorker worker(engine(), 48000);
    for (const Announcement& a : all) worker.request(a.words);
    worker.waitIdle();
    for (const Announcement& a : all) {
      const Pcm pcm = worker.ready(a.words);
      ASSERT_NE(pcm, nullptr);
      EXPECT_FALSE(pcm->empty());
    }
  }
}

TEST(Speech, SpeakableKeepsTextAndBlanksTheRest) {
  struct Case {
    std::string in, out;
  };
  const Case cases[] = {
      {"Piñón, acción: ¡sí!", "Piñón, acción: ¡sí!"},
      {"a\tb\nc\x7f", "a b c "},
      {"\xff"
       "a\xc3",
       " a "},
      {"\xc0\xaf", "  "},  // an overlong '/'
      {"€ 😀", "€ 😀"},
  };
  for (const Case& c : cases) EXPECT_EQ(speakable(c.in), c.out) << c.in;
}

TEST(Speech, TheWorkerSpeaksAheadAtTheStreamsRate) {
  REQUIRE_ENGINE();
  Speech& s = engine();
  SpeechWorker worker(s, 48000);
  const std::string a = "En quince segundos: plato cincuenta y dos.",
                    b = "Fin de la sesión. Tómate el pulso.";
  EXPECT_EQ(worker.ready(a), nullptr);
  worker.request(a);
  worker.request(b);
  worker.request(a);
  worker.waitIdle();
  const Pcm pa = worker.ready(a);
  ASSERT_NE(pa, nullptr);
  const double expected = seconds(s.speak(a), s.sampleRate());
  // The engine ends a sentence a little differently after another one.
  EXPECT_NEAR(static_cast<double>(pa->size()) / 48000, expected, 0.05);
  ASSERT_NE(worker.ready(b), nullptr);
  worker.keepOnly({b});
  EXPECT_EQ(worker.ready(a), nullptr);
  EXPECT_NE(worker.ready(b), nullptr);
}

TEST(Speech, AWorkerGoneWithWordsStillAskedEndsCleanly) {
  REQUIRE_ENGINE();
  SpeechWorker worker(engine(), 44100);
  for (int i = 0; i < 20; ++i) worker.request("Fase " + std::to_string(i));
}

TEST(Speech, TheSentenceThatFitsIsChosen) {
  auto pcm = [](std::size_t n) {
    return std::make_shared<const std::vector<std::int16_t>>(n, std::int16_t{1000});
  };
  const Pcm whole = pcm(1000), brief = pcm(600);
  EXPECT_EQ(fitted(whole, brief, 1000, 48000), whole);
  EXPECT_EQ(fitted(whole, brief, 999, 48000), brief);
  EXPECT_EQ(fitted(nullptr, brief, 2000, 48000), nullptr);
  EXPECT_EQ(fitted(whole, nullptr, 500, 48000), nullptr);
  EXPECT_EQ(fitted(whole, nullptr, 1000, 48000), whole);
  // Cut to the limit, fading to silence without a step.
  const Pcm cut = fitted(whole, brief, 480, 48000);
  ASSERT_NE(cut, nullptr);
  ASSERT_EQ(cut->size(), 480u);
  EXPECT_GT(cut->front(), 990);
  EXPECT_EQ(cut->back(), 0);
  EXPECT_LT((*cut)[470], 30);
}

}  // namespace
}  // namespace zirbel::sound
