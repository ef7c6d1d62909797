// SPDX-FileCopyrightText: 2026 The Zirbel developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// A clock for tests: no QTimer runs; time moves only when the test moves it.

#include <QTime>
#include <cstdint>
#include <vector>

#include "forms/Timer.h"

namespace zirbel::testsupport {

// Installs itself while it lives and restores the previous source after.
// Starts at 0 ms and 12:00:00; the time of day moves with advance() and jump().
class FakeTime : public forms::TimeSource {
 public:
  FakeTime();
  ~FakeTime() override;
  FakeTime(const FakeTime&) = delete;
  FakeTime& operator=(const FakeTime&) = delete;

  std::int64_t nowMs() const override { return now_; }
  QTime timeOfDay() const override;
  void setTimeOfDay(const QTime& time);
  // The wall clock starts at 2026-12-22 17:30:05 UTC and moves with advance() and jump().
  std::int64_t utcMs() const override { return utcAtZero_ + now_; }
  void setUtcMs(std::int64_t ms) { utcAtZero_ = ms - now_; }

  // Moves the clock on by `ms`, firing every timer that falls due on the way in
  // deadline order (the clock stands at each deadline while its handler runs),
  // including ticks armed by the handlers themselves.
  void advance(std::int64_t ms);
  // Moves the clock on without firing anything, like a suspended machine; the
  // overdue timers fire at the next advance(), advance(0) included.
  void jump(std::int64_t ms);

 protected:
  void arm(forms::Timer& timer, std::int64_t deadlineMs) override;
  void disarm(forms::Timer& timer) override;

 private:
  struct Entry {
    std::int64_t deadline;
    std::uint64_t order;
    forms::Timer* timer;
  };
  std::vector<Entry> armed_;
  std::uint64_t nextOrder_ = 0;
  std::int64_t now_ = 0;
  QTime dayAt_ = QTime(12, 0, 0);
  std::int64_t dayMark_ = 0;
  std::int64_t utcAtZero_ = 1797960605000;
  forms::TimeSource* previous_ = nullptr;
};

}  // namespace zirbel::testsupport
