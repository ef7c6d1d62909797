// SPDX-FileCopyrightText: 2026 The Zirbel developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Timer semantics on the fake time source, and the time-of-day text.
#include <gtest/gtest.h>

#include <QLocale>
#include <QTimer>
#include <stdexcept>
#include <vector>

#include "FakeTime.h"
#include "GuiTest.h"
#include "forms/TimeOfDay.h"
#include "forms/Timer.h"

namespace zirbel::forms {
namespace {

using testsupport::FakeTime;

// Records the fake clock at every tick.
struct Recorder {
  Recorder(Timer& timer, FakeTime& clock) {
    // The lambda keeps this and a reference to the clock, so a Recorder must stay where it is and
    // outlive the last tick of its timer.
    QObject::connect(&timer, &Timer::tick, [this, &clock] { at.push_back(clock.nowMs()); });
  }
  std::vector<std::int64_t> at;
};

using Ticks = std::vector<std::int64_t>;

TEST(TimerTest, TicksEveryIntervalFromTheEnableWithoutDrift) {
  FakeTime clock;
  clock.advance(250);
  Timer t;
  Recorder rec(t, clock);
  t.setInterval(1000);
  t.setEnabled(true);
  clock.advance(999);
  EXPECT_TRUE(rec.at.empty());
  // From 1249 to 5250. The first deadline is 250 + 1000 = 1250, and a deadline that falls exactly
  // on the end of the advance still fires.
  clock.advance(4001);
  EXPECT_EQ(rec.at, (Ticks{1250, 2250, 3250, 4250, 5250}));
}

TEST(TimerTest, EnablingAnEnabledTimerKeepsItsRhythm) {
  FakeTime clock;
  Timer t;
  Recorder rec(t, clock);
  t.setInterval(1000);
  t.setEnabled(true);
  clock.advance(600);
  // Enabled again at 600, which must change nothing; a restart would put the first tick at 1600.
  t.setEnabled(true);
  clock.advance(1500);
  EXPECT_EQ(rec.at, (Ticks{1000, 2000}));
}

TEST(TimerTest, DisableStopsAndReEnableCountsFromThen) {
  FakeTime clock;
  Timer t;
  Recorder rec(t, clock);
  t.setInterval(1000);
  t.setEnabled(true);
  clock.advance(1500);
  t.setEnabled(false);
  clock.advance(800);  // 2300
  EXPECT_EQ(rec.at, (Ticks{1000}));
  // Re-enabled at 2300, so the next tick is at 3300. The 500 ms that were left when it was
  // disabled at 1500 are forgotten.
  t.setEnabled(true);
  clock.advance(2000);
  EXPECT_EQ(rec.at, (Ticks{1000, 3300, 4300}));
}

TEST(TimerTest, IntervalZeroGivesNoTicksUntilAnIntervalIsSet) {
  FakeTime clock;
  Timer t;
  Recorder rec(t, clock);
  t.setEnabled(true);
  clock.advance(10000);
  EXPECT_TRUE(rec.at.empty());
  // The timer was enabled all along but had no deadline. Setting an interval at 10000 starts the
  // count there, giving 10300 and 10600.
  t.setInterval(300);
  clock.advance(700);
  EXPECT_EQ(rec.at, (Ticks{10300, 10600}));
  // Zero stops the ticks without clearing the enabled flag, so a later interval would be enough to
  // start them again.
  t.setInterval(0);
  clock.advance(5000);
  EXPECT_EQ(rec.at.size(), 2u);
  EXPECT_TRUE(t.enabled());
}

TEST(TimerTest, SettingTheIntervalOutsideItsHandlerRestartsFromNow) {
  FakeTime clock;
  Timer t;
  Recorder rec(t, clock);
  t.setInterval(1000);
  t.setEnabled(true);
  clock.advance(700);
  // Even the same value restarts the count: 700 + 1000 = 1700 instead of 1000.
  t.setInterval(1000);
  clock.advance(2000);
  EXPECT_EQ(rec.at, (Ticks{1700, 2700}));
}

TEST(TimerTest, SettingTheIntervalInItsOwnHandlerKeepsTheRhythm) {
  // The blink re-arms itself at every flash, and its handler takes time.
  FakeTime clock;
  Timer blink;
  // Connected before the handler below, and Qt calls slots in connection order, so the time is
  // noted before that handler moves the clock.
  Recorder rec(blink, clock);
  QObject::connect(&blink, &Timer::tick, [&] {
    clock.jump(30);
    // Inside the handler the new interval counts from the tick's deadline, not from the clock,
    // which is 30 ms further on: 1000 + 667 = 1667, not 1697.
    blink.setInterval(667);
  });
  blink.setInterval(1000);
  blink.setEnabled(true);
  clock.advance(3100);
  EXPECT_EQ(rec.at, (Ticks{1000, 1667, 2334, 3001}));
}

TEST(TimerTest, ADisableAndEnableInsideItsHandlerCountsFromNow) {
  FakeTime clock;
  Timer t;
  Recorder rec(t, clock);
  QObject::connect(&t, &Timer::tick, [&] {
    clock.jump(30);
    // Unlike a new interval, switching off and on drops the rhythm even inside the handler. The
    // clock stands at 1030 by then, so the next tick is at 2030.
    t.setEnabled(false);
    t.setEnabled(true);
  });
  t.setInterval(1000);
  t.setEnabled(true);
  clock.advance(2100);
  EXPECT_EQ(rec.at, (Ticks{1000, 2030}));
}

TEST(TimerTest, ALateTickReAnchorsOnlyWhenLateByMoreThanAnInterval) {
  FakeTime clock;
  Timer t;
  Recorder rec(t, clock);
  t.setInterval(1000);
  t.setEnabled(true);
  clock.jump(1400);  // late by 400: the schedule holds
  // A jump moves the clock without firing anything; advancing by 0 then delivers what is due. The
  // tick due at 1000 comes at 1400, and the next one stays at 2000.
  clock.advance(0);
  clock.advance(600);
  EXPECT_EQ(rec.at, (Ticks{1400, 2000}));
  clock.jump(5500);  // 7500, suspended over five ticks: one tick, then from now
  // The tick due at 3000 is 4500 late, more than an interval, so the missed ones are dropped and
  // the next deadline is 7500 + 1000 = 8500.
  clock.advance(0);
  clock.advance(1000);
  EXPECT_EQ(rec.at, (Ticks{1400, 2000, 7500, 8500}));
}

TEST(TimerTest, AdvanceFiresDueTimersInDeadlineOrderIncludingOnesArmedByHandlers) {
  FakeTime clock;
  Timer blink, flash, clockTick;
  std::vector<std::pair<char, std::int64_t>> seen;
  blink.setInterval(300);
  flash.setInterval(200);
  clockTick.setInterval(500);
  QObject::connect(&blink, &Timer::tick, [&] {
    seen.emplace_back('b', clock.nowMs());
    flash.setEnabled(true);
  });
  QObject::connect(&flash, &Timer::tick, [&] {
    seen.emplace_back('f', clock.nowMs());
    flash.setEnabled(false);
  });
  QObject::connect(&clockTick, &Timer::tick, [&] { seen.emplace_back('c', clock.nowMs()); });
  blink.setEnabled(true);
  clockTick.setEnabled(true);
  clock.advance(1000);
  // The flash lasts one tick, 200 after each blink: 300 gives 500 and 600 gives 800, while 900
  // would give 1100, past the end. At 500 two timers are due together, and the clock tick, armed
  // at 0, goes before the flash, armed at 300.
  const std::vector<std::pair<char, std::int64_t>> expected{{'b', 300}, {'c', 500}, {'f', 500}, {'b', 600},
                                                            {'f', 800}, {'b', 900}, {'c', 1000}};
  EXPECT_EQ(seen, expected);
}

TEST(TimerTest, IntervalOutsideTheTimerRangeIsRefused) {
  Timer t;
  t.setInterval(65535);
  EXPECT_EQ(t.interval(), 65535);
  EXPECT_THROW(t.setInterval(65536), std::out_of_range);
  EXPECT_THROW(t.setInterval(-1), std::out_of_range);
  // A refused value leaves the previous interval in force.
  EXPECT_EQ(t.interval(), 65535);
}

TEST(TimerTest, WithTheFakeClockNoQTimerRuns) {
  FakeTime clock;
  Timer t;
  t.setInterval(10);
  t.setEnabled(true);
  // Under the fake clock ticks may come only from advance; a running QTimer would add some in real
  // time and make the other tests unpredictable.
  for (QTimer* q : t.findChildren<QTimer*>()) EXPECT_FALSE(q->isActive());
}

TEST(TimerTest, EnabledTimersMoveToANewlyInstalledClock) {
  Timer t;
  t.setInterval(1000);
  t.setEnabled(true);
  FakeTime clock;
  // The timer was enabled before this clock existed. It counts from the clock's installation at 0,
  // so the tick is due at 1000 and not at 1300.
  clock.advance(300);
  Recorder rec(t, clock);
  clock.advance(1000);
  EXPECT_EQ(rec.at, (Ticks{1000}));
  // The timer outlives the recorder and the clock, so it is switched off before they go.
  t.setEnabled(false);
}

TEST(TimerTest, RunsOnTheRealClock) {
  Timer t;
  int ticks = 0;
  QObject::connect(&t, &Timer::tick, [&ticks] { ++ticks; });
  t.setInterval(5);
  t.setEnabled(true);
  // Real time gives no exact moments, so only a minimum number of ticks is expected.
  EXPECT_TRUE(testsupport::waitUntil([&ticks] { return ticks >= 3; }));
}

TEST(TimerTest, DestroyedInItsOwnHandler) {
  FakeTime clock;
  auto* t = new Timer;
  int ticks = 0;
  QObject::connect(t, &Timer::tick, [&] {
    ++ticks;
    // Deleting the sender while it emits: neither the timer nor the clock may touch it afterwards.
    // Ten deadlines fit into the 1000 ms, but only the first may fire.
    delete t;
  });
  t->setInterval(100);
  t->setEnabled(true);
  clock.advance(1000);
  EXPECT_EQ(ticks, 1);
}

struct TimeTextCase {
  QLocale::Language language;
  QLocale::Territory territory;
  const char* format;
  const char* text;  // of 09:05:03
};

class TimeOfDayText : public ::testing::TestWithParam<TimeTextCase> {};

TEST_P(TimeOfDayText, LongFormatWithoutTheZone) {
  const QLocale locale(GetParam().language, GetParam().territory);
  EXPECT_EQ(longTimeFormat(locale), GetParam().format);
  // Hour, minute and second all have one digit, so the text shows which fields the locale pads:
  // "9:05:03" for H, "09:05:03" for HH.
  EXPECT_EQ(timeOfDayText(QTime(9, 5, 3), locale), GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(
    Locales, TimeOfDayText,
    ::testing::Values(TimeTextCase{QLocale::Spanish, QLocale::Spain, "H:mm:ss", "9:05:03"},
                      TimeTextCase{QLocale::English, QLocale::UnitedStates, "h:mm:ss AP", "9:05:03 AM"},
                      TimeTextCase{QLocale::C, QLocale::AnyTerritory, "HH:mm:ss", "09:05:03"},
                      TimeTextCase{QLocale::German, QLocale::Germany, "HH:mm:ss", "09:05:03"},
                      // zone after a comma, in front, in brackets, beside quoted text
                      TimeTextCase{QLocale::Belarusian, QLocale::Belarus, "HH:mm:ss", "09:05:03"},
                      TimeTextCase{QLocale::Chinese, QLocale::China, "HH:mm:ss", "09:05:03"},
                      TimeTextCase{QLocale::Cantonese, QLocale::HongKong, "APh:mm:ss", "上午9:05:03"},
                      TimeTextCase{QLocale::French, QLocale::Canada, "HH 'h' mm 'min' ss 's'",
                                   "09 h 05 min 03 s"}));

TEST(TimeOfDayTextTest, FollowsTheFakeClockInTheDefaultLocale) {
  FakeTime clock;
  clock.setTimeOfDay(QTime(23, 59, 59));
  EXPECT_EQ(timeOfDayText(), "23:59:59");  // the tests pin es_ES
  // Two seconds past 23:59:59 wraps over midnight to the first second of the next day, and the
  // hour 0 is written without padding.
  clock.advance(2000);
  EXPECT_EQ(timeOfDayText(), "0:00:01");
}

}  // namespace
}  // namespace zirbel::forms
