// SPDX-FileCopyrightText: 2026 The Zirbel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "Plan.h"
#include "workout/Announcements.h"
#include "workout/SoundCues.h"

namespace zirbel::workout {
using profiles::campoFase;
using profiles::kCadencia;
using profiles::kComentario;
using profiles::kPinon;
using profiles::kPlato;
using profiles::kSpanish;
using profiles::Module1;

// GoogleTest finds this by the namespace of its argument, so it stands beside Announcement and
// outside the unnamed namespace. A sentence without a limit prints -1.
void PrintTo(const Announcement& a, std::ostream* os) {
  *os << '@' << a.atSecondsLeft << " over by " << (a.overBySecondsLeft ? *a.overBySecondsLeft : -1) << " \""
      << a.words << "\" / \"" << a.brief << '"';
}

namespace {

using testsupport::Minutes;

// The fields are text, as the plan's cells are, so a case can hold what is not a number, such as
// "90,5" or "grande".
struct PhaseTexts {
  std::string plato = "52", pinon = "14", cadencia = "90", comentario;
};

// Gives all eight phases the same texts; a test that needs them to differ calls setPhase
// afterwards.
Module1 plan(const Minutes& minutes, const PhaseTexts& texts = {}) {
  return testsupport::Plan()
      .all(kPlato, texts.plato)
      .all(kPinon, texts.pinon)
      .all(kCadencia, texts.cadencia)
      .minutes(minutes)
      .all(kComentario, texts.comentario)
      .module(3);
}

// Writes into the active profile's row. `k` counts from 0 and includes phases of zero minutes,
// unlike the number spoken: k = 0 is "Fase uno" if it has any minutes.
void setPhase(Module1& m, int k, const PhaseTexts& t) {
  auto& row = m.TablaPerfiles[m.PerfilActivo];
  row[campoFase(k, kPlato)] = t.plato;
  row[campoFase(k, kPinon)] = t.pinon;
  row[campoFase(k, kCadencia)] = t.cadencia;
  row[campoFase(k, kComentario)] = t.comentario;
}

const Minutes kOneMinuteEach = {1, 1, 1, 1, 1, 1, 1, 1};
const std::string kEnd = "Fin de la sesión. Tómate el pulso.";

TEST(Announcements, TheFirstPhaseIsSaidWithItsGearCadenceAndComment) {
  struct Case {
    PhaseTexts texts;
    std::string words;
    std::string brief;
  };
  // The cases also cover the grammar. Pedaladas are feminine and may be singular: 121 is "ciento
  // veintiuna pedaladas" and 1 is "una pedalada", while a sprocket of 21 is "veintiuno". Spaces
  // around a comment go, and a full stop is added unless it ends in ! or ?. The text " 014 " is
  // read as the number 14.
  const Case cases[] = {
      {{"52", "14", "90", "Calentar suave"},
       "Fase uno de ocho. Plato cincuenta y dos, piñón catorce, noventa pedaladas. Calentar suave.",
       "Fase uno de ocho. Plato cincuenta y dos, piñón catorce, noventa pedaladas."},
      {{"39", "21", "60", ""},
       "Fase uno de ocho. Plato treinta y nueve, piñón veintiuno, sesenta pedaladas.",
       "Fase uno de ocho. Plato treinta y nueve, piñón veintiuno, sesenta pedaladas."},
      {{"53", "11", "121", "  ¡Sprint!  "},
       "Fase uno de ocho. Plato cincuenta y tres, piñón once, ciento veintiuna pedaladas. ¡Sprint!",
       "Fase uno de ocho. Plato cincuenta y tres, piñón once, ciento veintiuna pedaladas."},
      {{"50", "16", "300", "Cadencia máxima, piñón pequeño"},
       "Fase uno de ocho. Plato cincuenta, piñón dieciséis, trescientas pedaladas. Cadencia máxima, piñón "
       "pequeño.",
       "Fase uno de ocho. Plato cincuenta, piñón dieciséis, trescientas pedaladas."},
      {{"34", "28", "1", "Año"},
       "Fase uno de ocho. Plato treinta y cuatro, piñón veintiocho, una pedalada. Año.",
       "Fase uno de ocho. Plato treinta y cuatro, piñón veintiocho, una pedalada."},
      // What is not a whole number goes to the engine as typed.
      {{"52", "14", "90,5", "Subida"},
       "Fase uno de ocho. Plato cincuenta y dos, piñón catorce, 90,5 pedaladas. Subida.",
       "Fase uno de ocho. Plato cincuenta y dos, piñón catorce, 90,5 pedaladas."},
      {{"grande", " 014 ", "85", "¿Qué tal?"},
       "Fase uno de ocho. Plato grande, piñón catorce, ochenta y cinco pedaladas. ¿Qué tal?",
       "Fase uno de ocho. Plato grande, piñón catorce, ochenta y cinco pedaladas."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.words);
    const std::vector<Announcement> all = announcements(plan(kOneMinuteEach, c.texts));
    ASSERT_FALSE(all.empty());
    // The first sentence is due with the whole session left: eight phases of 60 s, 480 s.
    EXPECT_EQ(all.front().atSecondsLeft, 8 * 60);
    EXPECT_EQ(all.front().words, c.words);
    EXPECT_EQ(all.front().brief, c.brief);
  }
}

TEST(Announcements, AVeryLongCommentIsKeptWholeAndTheBriefLeavesItOut) {
  const std::string comment(400, 'a');
  const std::vector<Announcement> all = announcements(plan(kOneMinuteEach, {"52", "14", "90", comment}));
  // Entry 0 is the start of the session, so entry 1 is the change to the second phase.
  EXPECT_EQ(all[1].words,
            "En quince segundos: plato cincuenta y dos, piñón catorce, noventa pedaladas. " + comment + ".");
  EXPECT_EQ(all[1].brief, "En quince segundos: plato cincuenta y dos, piñón catorce, noventa pedaladas.");
}

// Keys are the seconds left that the saying tick finds; a change is the tick
// that finds the new phase's first second.
TEST(Announcements, EachChangeIsSaidFifteenSecondsAheadAndTheLastPhaseAndTheEndAreNamed) {
  // Both times are seconds left, so they fall as the session goes on: a limit is a smaller number
  // than the time its sentence is said at.
  struct Expected {
    std::int32_t at;
    std::optional<std::int32_t> overBy;
    std::string words;
  };
  struct Case {
    const char* name;
    Minutes minutes;
    std::vector<Expected> expected;
  };
  // Written as it goes in mid-sentence. Where it opens a sentence, "P" + gear.substr(1) swaps the
  // first letter for a capital.
  const std::string gear = "plato cincuenta y dos, piñón catorce, noventa pedaladas.";
  // Traced for two phases of 1 and 2 minutes: 180 s in all, and the second begins with 120 left.
  // It is announced 15 s before, at 135, and must be over by 123, when the count-in starts 3 s
  // before the change. The opening sentence has to be over by 135, because the next sentence comes
  // before that count-in. The closing sentence has no limit.
  const Case cases[] = {
      {"two phases",
       {1, 2, 0, 0, 0, 0, 0, 0},
       {{180, 135, "Fase uno de dos. P" + gear.substr(1)},
        {135, 123, "Última fase: " + gear},
        {0, {}, kEnd}}},
      {"three phases, zero-minute ones skipped and not counted",
       {0, 2, 0, 1, 0, 0, 3, 0},
       {{360, 255, "Fase uno de tres. P" + gear.substr(1)},
        {255, 243, "En quince segundos: " + gear},
        {195, 183, "Última fase: " + gear},
        {0, {}, kEnd}}},
      // With one phase the start is over by the end's count-in.
      {"one phase",
       {0, 0, 0, 5, 0, 0, 0, 0},
       {{300, 3, "Fase uno de uno. P" + gear.substr(1)}, {0, {}, kEnd}}},
      {"no phase at all", {0, 0, 0, 0, 0, 0, 0, 0}, {{0, {}, kEnd}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::vector<Announcement> all = announcements(plan(c.minutes));
    // An ASSERT, because the loop reads both lists with the same index.
    ASSERT_EQ(all.size(), c.expected.size());
    for (std::size_t i = 0; i < all.size(); ++i) {
      SCOPED_TRACE(i);
      EXPECT_EQ(all[i].atSecondsLeft, c.expected[i].at);
      EXPECT_EQ(all[i].overBySecondsLeft, c.expected[i].overBy);
      EXPECT_EQ(all[i].words, c.expected[i].words);
    }
  }
}

TEST(Announcements, EachPhaseIsSaidWithItsOwnTexts) {
  Module1 m = plan({2, 0, 1, 1, 0, 0, 0, 0});
  setPhase(m, 0, {"39", "19", "85", "Rodar"});
  // This phase lasts zero minutes, so its texts must never be heard. It is not counted either: the
  // first sentence says "de tres".
  setPhase(m, 1, {"99", "99", "99", "Nunca"});
  setPhase(m, 2, {"53", "12", "100", "Tirón"});
  setPhase(m, 3, {"34", "25", "70", "Vuelta a la calma"});
  const std::vector<Announcement> all = announcements(m);
  // Three phases with minutes, and the end.
  ASSERT_EQ(all.size(), 4u);
  EXPECT_EQ(all[0].words,
            "Fase uno de tres. Plato treinta y nueve, piñón diecinueve, ochenta y cinco pedaladas. Rodar.");
  EXPECT_EQ(all[1].words, "En quince segundos: plato cincuenta y tres, piñón doce, cien pedaladas. Tirón.");
  EXPECT_EQ(all[2].words,
            "Última fase: plato treinta y cuatro, piñón veinticinco, setenta pedaladas. Vuelta a la calma.");
  EXPECT_EQ(all[3].words, kEnd);
}

TEST(Announcements, ThePlansGearIsSaidAsTheFirstPhaseNamesIt) {
  struct Case {
    PhaseTexts texts;
    std::string words;
  };
  const Case cases[] = {
      {{"52", "16", "90", ""}, "Plato cincuenta y dos, piñón dieciséis"},
      {{"39", "21", "90", ""}, "Plato treinta y nueve, piñón veintiuno"},
      {{"grande", " 014 ", "90", ""}, "Plato grande, piñón catorce"},
      {{"50,5", "11", "90", ""}, "Plato 50,5, piñón once"},
  };
  for (const Case& c : cases) {
    Module1 m = plan(kOneMinuteEach);
    setPhase(m, 4, c.texts);
    EXPECT_EQ(planGearSentence(m, 4), c.words);
    // Phase 3 keeps the plan's own texts, which shows that the sentence follows the phase asked
    // for and not the one just changed.
    EXPECT_EQ(planGearSentence(m, 3), "Plato cincuenta y dos, piñón catorce");
  }
}

// The voice must be over as the count-in begins: each sentence's limit is the
// first beep after it in the cue schedule, and it is said well before that.
TEST(Announcements, EverySentenceIsOverBeforeTheCountInItWouldRunInto) {
  // Phases back to back, phases with empty ones between them, and a single long one. The longest
  // lasts 59 minutes, 3'540'000 ms, so the 3'700'000 ms asked for below takes in every schedule to
  // its end.
  const Minutes cases[] = {kOneMinuteEach, {1, 0, 2, 0, 0, 5, 1, 0}, {0, 0, 0, 0, 0, 0, 0, 59}};
  for (const Minutes& minutes : cases) {
    Module1 m = plan(minutes);
    Entreno e(m, kSpanish);
    e.Preparar();
    e.Iniciar();
    Announcer announcer(m);
    // The cues and the announcements are both laid out from a first tick at 1000 ms; with
    // different starts their times could not be compared.
    const Rhythms started{1000, std::nullopt, 0};
    const std::vector<Cue> cues = cuesBetween(e, started, 0, 3'700'000, kSpanish);
    const std::vector<TimedAnnouncement> timed = announcer.between(e, 1000, 0, 3'700'000);
    ASSERT_EQ(timed.size(), announcer.all().size());
    // Leaves out the last entry, the end of the session, which has no limit to check.
    for (std::size_t i = 0; i + 1 < timed.size(); ++i) {
      const TimedAnnouncement& t = timed[i];
      SCOPED_TRACE(t.said->words);
      ASSERT_TRUE(t.overByMs);
      std::int64_t firstBeepAfter = 0;
      for (const Cue& c : cues) {
        if (c.sound == Sound::Beep && c.atMs > t.atMs) {
          firstBeepAfter = c.atMs;
          break;
        }
      }
      // With one-minute phases the opening sentence is said at 1000 and the second at 46'000,
      // before the first beep at 58'000, so 46'000 is the limit of the first. The second has until
      // 58'000, as the third comes later, at 106'000.
      EXPECT_EQ(*t.overByMs, std::min(firstBeepAfter, timed[i + 1].atMs));
      // The 15 s of warning less the 3 s of count-in: in the example above, 58'000 - 46'000 is
      // exactly 12'000.
      EXPECT_GE(*t.overByMs - t.atMs, 12'000);
    }
    // The change sentences come 15 s before the tone of their phase.
    std::vector<std::int64_t> tones, changes;
    for (const Cue& c : cues)
      if (c.sound == Sound::Tone) tones.push_back(c.atMs - 15'000);
    // Skips the opening sentence, which announces no change, and the end, which goes with the
    // chime. A plan of one phase leaves both lists empty.
    for (std::size_t i = 1; i + 1 < timed.size(); ++i) changes.push_back(timed[i].atMs);
    EXPECT_EQ(changes, tones);
    // And the end with the chime.
    EXPECT_EQ(timed.back().atMs, cues.back().atMs);
    EXPECT_EQ(cues.back().sound, Sound::Chime);
  }
}

// Count-ins of the plans above, against the beeps that make them.
TEST(Announcements, EachCountInBeginsWithItsFirstBeep) {
  for (const Minutes& minutes :
       {kOneMinuteEach, Minutes{1, 0, 2, 0, 0, 5, 1, 0}, Minutes{0, 0, 0, 0, 0, 0, 0, 59}}) {
    Module1 m = plan(minutes);
    Entreno e(m, kSpanish);
    e.Preparar();
    e.Iniciar();
    std::vector<std::int64_t> firstBeeps;
    // Far enough back for the first beep to count as the start of a count-in, however early it
    // falls.
    std::int64_t lastBeep = -10'000;
    for (const Cue& c : cuesBetween(e, {1000, std::nullopt, 0}, 0, 3'700'000, kSpanish)) {
      if (c.sound != Sound::Beep) continue;
      // Beeps up to a second apart belong to one count-in; a longer gap begins another. With
      // one-minute phases the first two begin at 58'000 and 118'000.
      if (c.atMs - lastBeep > 1000) firstBeeps.push_back(c.atMs);
      lastBeep = c.atMs;
    }
    const Announcer announcer(m);
    EXPECT_EQ(announcer.countInsFrom(e, 1000, 0), firstBeeps);
    // From a time on, only those still to begin; none while paused.
    const std::vector<std::int64_t> later(firstBeeps.begin() + 1, firstBeeps.end());
    // One millisecond past the first beep, that count-in has already begun and must drop out of
    // the list.
    EXPECT_EQ(announcer.countInsFrom(e, 1000, firstBeeps[0] + 1), later);
    EXPECT_TRUE(announcer.countInsFrom(e, std::nullopt, 0).empty());
  }
}

// The window's run, second by second: asks for what is due at each tick, then ticks.
struct Ride {
  // Declared first because the two members below are built from it. The plan lasts 120 s, with
  // sentences due at 120, 75 and 0 s left, which a run without pauses reaches at 1000, 46'000 and
  // 121'000 ms.
  Module1 m = plan({1, 1, 0, 0, 0, 0, 0, 0});
  Entreno e{m, kSpanish};
  Announcer announcer{m};
  std::int64_t now = 0;
  // Empty while paused, before the start and after the end; runTo ticks only while it holds a
  // time.
  std::optional<std::int64_t> nextTick;
  std::vector<std::pair<std::int64_t, std::string>> said;

  Ride() { e.Preparar(); }
  // Restarting the announcer makes it forget what it has said. Continuar leaves that out, so that
  // a sentence already said is not repeated.
  void iniciar() {
    e.Iniciar();
    announcer.restart();
    nextTick = now + 1000;
  }
  void continuar() {
    e.Continuar();
    // A full second from now: the part of a second that had passed before the pause is not carried
    // over.
    nextTick = now + 1000;
  }
  void stop() {
    e.Stop();
    nextTick.reset();
  }
  // Time passes to `until`, ticking while running.
  void runTo(std::int64_t until) {
    while (nextTick && *nextTick <= until) {
      now = *nextTick;
      // A span of one millisecond, so this asks for what is due at this very tick and nothing
      // later.
      for (const TimedAnnouncement& t : announcer.between(e, nextTick, now, now + 1))
        said.push_back({now, t.said->words});
      // Has to come before Avanzar, which moves the countdown on: the announcer must be told the
      // second whose sentence was just asked for, not the next one.
      announcer.ticked(e.secondsLeft());
      if (e.Avanzar(false).ended)
        nextTick.reset();
      else
        nextTick = now + 1000;
    }
    // Time passes while paused too, so a later continuar() counts from the right moment.
    now = until;
  }
  std::vector<std::int64_t> saidAt() const {
    std::vector<std::int64_t> v;
    for (const auto& s : said) v.push_back(s.first);
    return v;
  }
};

TEST(Announcements, StopAndContinuarNeitherLoseNorRepeatASentenceAndIniciarStartsOver) {
  struct Case {
    const char* name;
    std::function<void(Ride&)> ride;
    std::vector<std::int64_t> saidAt;
  };
  // The times follow from the ticks. After a stop at 2500 and a Continuar at 10'000, the third
  // tick falls at 11'000 instead of 3000, so the later sentences move 8000 ms, to 54'000 and
  // 129'000.
  const Case cases[] = {
      {"straight through",
       [](Ride& r) {
         r.iniciar();
         r.runTo(200'000);
       },
       {1000, 46'000, 121'000}},
      {"paused in the middle of the first sentence",
       [](Ride& r) {
         r.iniciar();
         r.runTo(2500);
         r.stop();
         r.runTo(10'000);
         r.continuar();
         r.runTo(200'000);
       },
       {1000, 54'000, 129'000}},
      {"paused just before a sentence's tick",
       [](Ride& r) {
         // The last tick before the stop is at 45'000, so the sentence due at 46'000 is still
         // unsaid. It has to come with the first tick after Continuar, at 51'000, and the end
         // moves by the same 5000 ms.
         r.iniciar();
         r.runTo(45'900);
         r.stop();
         r.runTo(50'000);
         r.continuar();
         r.runTo(200'000);
       },
       {1000, 51'000, 126'000}},
      {"Continuar after the end says nothing again",
       [](Ride& r) {
         r.iniciar();
         r.runTo(200'000);
         r.continuar();
         r.runTo(210'000);
       },
       {1000, 46'000, 121'000}},
      {"Continuar before Iniciar runs the plan from its start",
       [](Ride& r) {
         r.continuar();
         r.runTo(200'000);
       },
       {1000, 46'000, 121'000}},
      {"Iniciar again says it all again",
       [](Ride& r) {
         // The second start, at 50'000, gives the same three sentences counted from there: 51'000,
         // 96'000 and 171'000. The end of the first run, due at 121'000, is never reached.
         r.iniciar();
         r.runTo(50'000);
         r.iniciar();
         r.runTo(250'000);
       },
       {1000, 46'000, 51'000, 96'000, 171'000}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Ride r;
    c.ride(r);
    EXPECT_EQ(r.saidAt(), c.saidAt);
  }
}

TEST(Announcements, NothingIsDueWhilePaused) {
  Ride r;
  r.iniciar();
  r.runTo(10'000);
  r.stop();
  // The span asked for reaches far past the end of the plan, and two sentences are still unsaid at
  // this point, so the list is empty because there is no next tick and not for want of sentences.
  EXPECT_TRUE(r.announcer.between(r.e, std::nullopt, 0, 10'000'000).empty());
}

}  // namespace
}  // namespace zirbel::workout
