// SPDX-FileCopyrightText: 2026 The Zirbel developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "FakeTime.h"

#include <algorithm>

namespace zirbel::testsupport {

// Installing a source disarms every timer on the one before, so once this
// clock is no longer installed nothing stays armed on it.
FakeTime::FakeTime() {
  previous_ = forms::installTimeSource(this);
}

FakeTime::~FakeTime() {
  if (&forms::timeSource() == this) forms::installTimeSource(previous_);
}

QTime FakeTime::timeOfDay() const {
  return dayAt_.addMSecs(static_cast<int>((now_ - dayMark_) % 86400000));
}

void FakeTime::setTimeOfDay(const QTime& time) {
  dayAt_ = time;
  dayMark_ = now_;
}

void FakeTime::arm(forms::Timer& timer, std::int64_t deadlineMs) {
  disarm(timer);
  armed_.push_back(Entry{deadlineMs, nextOrder_++, &timer});
}

void FakeTime::disarm(forms::Timer& timer) {
  armed_.erase(
      std::remove_if(armed_.begin(), armed_.end(), [&](const Entry& e) { return e.timer == &timer; }),
      armed_.end());
}

void FakeTime::advance(std::int64_t ms) {
  const std::int64_t target = now_ + std::max<std::int64_t>(0, ms);
  for (;;) {
    auto next = std::min_element(armed_.begin(), armed_.end(), [](const Entry& a, const Entry& b) {
      return a.deadline != b.deadline ? a.deadline < b.deadline : a.order < b.order;
    });
    if (next == armed_.end() || next->deadline > target) break;
    const Entry due = *next;
    armed_.erase(next);
    now_ = std::max(now_, due.deadline);
    fire(*due.timer, due.deadline);
  }
  now_ = std::max(now_, target);
}

void FakeTime::jump(std::int64_t ms) {
  now_ += std::max<std::int64_t>(0, ms);
}

}  // namespace zirbel::testsupport
