// SPDX-FileCopyrightText: 2026 The Zirbel developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The prompts to a rider off the plan, on a fake time line of workout ticks.

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "Plan.h"
#include "workout/Announcements.h"
#include "workout/Prompts.h"

namespace zirbel::workout {
using profiles::campoFase;
using profiles::kCadencia;
using profiles::kPinon;
using profiles::kPlato;
using profiles::kSpanish;
using profiles::Module1;

// Has to stand outside the unnamed namespace: gtest finds it by argument-dependent lookup, in the
// namespace of PromptKind itself.
void PrintTo(PromptKind k, std::ostream* os) {
  *os << (k == PromptKind::CadenceUp ? "up" : k == PromptKind::CadenceDown ? "down" : "gear");
}

namespace {

using Ms = std::int64_t;

// What the rider does and what else the voice says, second by second.
struct Line {
  // The defaults describe a rider who keeps to the plan, so a case sets just what departs from it.
  // The last tick is included, so a prompt at 130'000 still counts.
  Ms toMs = 130'000;
  std::function<std::optional<double>(Ms)> cadence = [](Ms) { return 90.0; };
  std::function<std::optional<bool>(Ms)> plansGear = [](Ms) { return true; };
  std::function<int(Ms)> fase = [](Ms) { return 0; };
  std::optional<double> target = 90;
  std::vector<Ms> announcements = {};
  std::vector<Ms> countIns = {};
  std::function<bool(Ms)> ticking = [](Ms) { return true; };  // false while paused
  std::optional<Ms> restartAt = std::nullopt;
};

struct Said {
  Ms atMs;
  PromptKind kind;
  bool operator==(const Said&) const = default;
};

void PrintTo(const Said& s, std::ostream* os) {
  *os << s.atMs << ' ';
  PrintTo(s.kind, os);
}

// Phase 0 has a gear of its own, so the spoken words show which phase was read.
const Module1 kPlan = testsupport::Plan()
                          .each(kPlato, [](int k) { return k == 0 ? "52" : "39"; })
                          .each(kPinon, [](int k) { return k == 0 ? "16" : "21"; })
                          .module(0);

// A new Prompter for each ride keeps counts from carrying over. The words are appended, so a
// caller that reuses the vector clears it first.
std::vector<Said> ride(const Line& line, std::vector<std::string>* words = nullptr) {
  Prompter p(kPlan);
  std::vector<Said> out;
  for (Ms t = 0; t <= line.toMs; t += 1000) {
    // Comes before the update, so the tick at restartAt already counts afresh. An empty restartAt
    // equals no time.
    if (line.restartAt == t) p.restart();
    // During a pause the Prompter gets no update, so a gap in atMs is what it has to tell the
    // pause by.
    if (!line.ticking(t)) continue;
    // The window tells what it schedules, again at every tick.
    for (Ms a : line.announcements) p.announcement(a);
    for (Ms c : line.countIns) p.countIn(c);
    Riding r;
    r.atMs = t;
    r.fase = line.fase(t);
    r.cadenceRpm = line.cadence(t);
    r.targetRpm = line.target;
    r.plansGear = line.plansGear(t);
    if (std::optional<Prompt> said = p.update(r)) {
      out.push_back({t, said->kind});
      if (words) words->push_back(said->words);
    }
  }
  return out;
}

std::function<std::optional<double>(Ms)> steady(double rpm) {
  return [rpm](Ms) { return rpm; };
}
std::function<std::optional<double>(Ms)> changing(Ms at, double before, double after) {
  return [=](Ms t) { return t < at ? before : after; };
}
const std::function<std::optional<bool>(Ms)> kWrongGear = [](Ms) { return false; };

constexpr PromptKind kUp = PromptKind::CadenceUp;
constexpr PromptKind kDown = PromptKind::CadenceDown;
constexpr PromptKind kGear = PromptKind::PlanGear;

TEST(Prompts, ComeAfterAWhileOffThePlanAndNoOftenerThanTheirPace) {
  struct Case {
    std::string what;
    Line line;
    std::vector<Said> said;
  };
  // Counts run from the first tick off the plan: back on target at 15'000, the rider is slow again
  // from 16'000 and hears it at 36'000. The limit is more than 5 rpm, so 95 is quiet and 96 is
  // not. With the gear wrong from 10'000, both prompts fall due at 20'000; the gear is said then
  // and the cadence 4 s later. Iniciar at 30'000 brings the next prompt at 50'000, where the
  // minute's pace would have held it until 80'000.
  const Case cases[] = {
      {"on the target", {}, {}},
      {"too slow: after 20 s, then once a minute", {.cadence = steady(80)}, {{20'000, kUp}, {80'000, kUp}}},
      {"too fast", {.cadence = steady(96)}, {{20'000, kDown}, {80'000, kDown}}},
      {"5 rpm off is near enough", {.cadence = steady(85)}, {}},
      {"5 rpm over is near enough too", {.cadence = steady(95)}, {}},
      {"back on the target starts the count over",
       {.cadence = [](Ms t) { return t == 15'000 ? 90.0 : 80.0; }},
       {{36'000, kUp}, {96'000, kUp}}},
      {"from too slow to too fast starts it over",
       {.cadence = changing(15'000, 80, 100)},
       {{35'000, kDown}, {95'000, kDown}}},
      {"coasting is not pedalling", {.cadence = steady(0)}, {}},
      {"without a signal nothing is known", {.cadence = [](Ms) { return std::nullopt; }}, {}},
      {"a signal lost for a tick starts it over",
       {.cadence = [](Ms t) { return t == 10'000 ? std::nullopt : std::optional<double>(80); }},
       {{31'000, kUp}, {91'000, kUp}}},
      {"a cadence that is no number asks for nothing", {.cadence = steady(60), .target = std::nullopt}, {}},
      {"the wrong gear: after 10 s, then every 30 s",
       {.plansGear = kWrongGear},
       {{10'000, kGear}, {40'000, kGear}, {70'000, kGear}, {100'000, kGear}, {130'000, kGear}}},
      {"a gear not known is not a wrong one", {.plansGear = [](Ms) { return std::nullopt; }}, {}},
      {"the plan's gear again starts the count over",
       {.toMs = 60'000, .plansGear = [](Ms t) { return t == 8'000; }},
       {{19'000, kGear}, {49'000, kGear}}},
      {"both due at once: the gear first, the cadence after it",
       {.toMs = 30'000, .cadence = steady(80), .plansGear = [](Ms t) { return t < 10'000; }},
       {{20'000, kGear}, {24'000, kUp}}},
      {"a new phase starts the count over",
       {.cadence = steady(80), .fase = [](Ms t) { return t < 15'000 ? 0 : 1; }},
       {{35'000, kUp}, {95'000, kUp}}},
      {"a pause starts the count over",
       {.cadence = steady(80), .ticking = [](Ms t) { return t < 10'000 || t >= 40'000; }},
       {{60'000, kUp}, {120'000, kUp}}},
      {"Iniciar forgets the last prompt",
       {.cadence = steady(80), .restartAt = 30'000},
       {{20'000, kUp}, {50'000, kUp}, {110'000, kUp}}},
  };
  for (const Case& c : cases) EXPECT_EQ(ride(c.line), c.said) << c.what;
}

TEST(Prompts, KeepQuietAroundThePhaseSentencesAndOverTheCountIn) {
  struct Case {
    std::string what;
    Line line;
    std::vector<Said> said;
  };
  const Line slow{.toMs = 60'000, .cadence = steady(80)};
  auto with = [&](std::vector<Ms> announcements, std::vector<Ms> countIns) {
    Line l = slow;
    l.announcements = std::move(announcements);
    l.countIns = std::move(countIns);
    return l;
  };
  // Alone, the slow rider's prompt is due at 20'000. A sentence blocks less than 15 s on both
  // sides, so one at 10'000 frees 25'000 and one at 35'000 blocks nothing yet. A count-in at
  // 22'000 holds the prompt until 3 s after it began. The count off the plan goes on meanwhile, so
  // the prompt comes on the first free tick. Sentences at 20'000 and 45'000 block overlapping
  // spans, up to 60'000, the last tick of the ride.
  const Case cases[] = {
      {"a sentence said 10 s before", with({10'000}, {}), {{25'000, kUp}}},
      {"a sentence said 5 s before", with({15'000}, {}), {{30'000, kUp}}},
      {"a sentence to come in 10 s", with({30'000}, {}), {{45'000, kUp}}},
      {"one 15 s away is far enough", with({35'000}, {}), {{20'000, kUp}}},
      {"one 15 s before is far enough too", with({5'000}, {}), {{20'000, kUp}}},
      {"a count-in about to begin", with({}, {22'000}), {{25'000, kUp}}},
      {"a count-in under way", with({}, {18'000}), {{21'000, kUp}}},
      {"a count-in 4 s ahead leaves room", with({}, {24'000}), {{20'000, kUp}}},
      {"sentences all along", with({20'000, 45'000}, {}), {{60'000, kUp}}},
  };
  for (const Case& c : cases) EXPECT_EQ(ride(c.line), c.said) << c.what;
}

TEST(Prompts, SayTheCadenceOrThePlansGearOfThePhase) {
  std::vector<std::string> words;
  // The new phase's gear once 30 s have passed since the last prompt.
  const Line line{.toMs = 45'000, .plansGear = kWrongGear, .fase = [](Ms t) { return t < 20'000 ? 0 : 1; }};
  // The wrong gear counts afresh from 20'000 and would be due at 30'000, but the pace of 30 s
  // since the prompt at 10'000 holds it until 40'000.
  EXPECT_EQ(ride(line, &words), (std::vector<Said>{{10'000, kGear}, {40'000, kGear}}));
  EXPECT_EQ(words, (std::vector<std::string>{"Plato cincuenta y dos, piñón dieciséis",
                                             "Plato treinta y nueve, piñón veintiuno"}));
  words.clear();
  // Both rides stop on the tick of their first prompt, so they add one text each.
  ride({.toMs = 20'000, .cadence = steady(80)}, &words);
  ride({.toMs = 20'000, .cadence = steady(100)}, &words);
  EXPECT_EQ(words, (std::vector<std::string>{"Sube la cadencia", "Baja la cadencia"}));
}

TEST(Prompts, ThePlansNumbersAreReadAsTheEditorReadsThem) {
  Module1 m = testsupport::Plan().module(0);
  auto& row = m.TablaPerfiles[0];
  row[campoFase(0, kCadencia)] = " 92 ";
  row[campoFase(1, kCadencia)] = "87,5";
  row[campoFase(2, kCadencia)] = "rápido";
  EXPECT_EQ(planNumber(m, 0, kCadencia, kSpanish), 92);
  EXPECT_EQ(planNumber(m, 1, kCadencia, kSpanish), 87.5);
  EXPECT_EQ(planNumber(m, 2, kCadencia, kSpanish), std::nullopt);
  // No sprocket is set in this test, so 14 is what Plan fills in by itself.
  EXPECT_EQ(planNumber(m, 0, kPinon, kSpanish), 14);
}

}  // namespace
}  // namespace zirbel::workout
