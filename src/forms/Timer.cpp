// SPDX-FileCopyrightText: 2026 The Zirbel developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "forms/Timer.h"

#include <QDateTime>
#include <QPointer>
#include <algorithm>
#include <stdexcept>

#include "forms/FormBase.h"

namespace zirbel::forms {

namespace {

// Runs Timers on absolute deadlines over an exchangeable clock. Arming passes a deadline to the
// current TimeSource, which calls back into fireDue when it is due; fireDue arms the following
// tick and then emits this one. The list of live timers lets installTimeSource move them to
// another clock. Neither that list nor the installed pointer is locked, so timers belong on one
// thread.
std::vector<Timer*>& timers() {
  static std::vector<Timer*> all;
  return all;
}

}  // namespace

// The real clock: one precise single-shot QTimer per Timer, re-armed to each deadline.
class RealTime : public TimeSource {
 public:
  std::int64_t nowMs() const override {
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - epoch_)
        .count();
  }
  std::chrono::steady_clock::time_point epoch() const { return epoch_; }
  QTime timeOfDay() const override { return QTime::currentTime(); }
  std::int64_t utcMs() const override { return QDateTime::currentMSecsSinceEpoch(); }

 protected:
  void arm(Timer& timer, std::int64_t deadlineMs) override {
    // A deadline already past becomes a wait of 0, since QTimer takes no negative interval.
    timer.qtTimer_.start(static_cast<int>(std::max<std::int64_t>(0, deadlineMs - nowMs())));
  }
  void disarm(Timer& timer) override { timer.qtTimer_.stop(); }

 private:
  const std::chrono::steady_clock::time_point epoch_ = std::chrono::steady_clock::now();
};

namespace {

RealTime& realTime() {
  static RealTime real;
  return real;
}

TimeSource* installed = nullptr;

}  // namespace

std::chrono::steady_clock::time_point realClockEpoch() {
  return realTime().epoch();
}

TimeSource& timeSource() {
  return installed != nullptr ? *installed : realTime();
}

TimeSource* installTimeSource(TimeSource* source) {
  TimeSource* previous = installed;
  // arm() overwrites armedOn_ without telling the former source, so without this pass the old
  // clock would keep its armings. The old source must therefore still be alive here.
  for (Timer* t : timers()) t->disarm();
  installed = source;
  for (Timer* t : timers()) {
    if (t->enabled()) t->restartFromNow();
  }
  return previous;
}

void TimeSource::fire(Timer& timer, std::int64_t deadlineMs) {
  timer.fireDue(deadlineMs);
}

const std::vector<Timer*>& allTimers() {
  return timers();
}

// ---- Timer ----

Timer::Timer(QObject* owner, const QString& name) : QObject(owner), qtTimer_(this) {
  setObjectName(name);
  qtTimer_.setSingleShot(true);
  qtTimer_.setTimerType(Qt::PreciseTimer);
  connect(&qtTimer_, &QTimer::timeout, this, [this] { fireDue(deadline_); });
  timers().push_back(this);
}

Timer::~Timer() {
  disarm();
  auto& all = timers();
  all.erase(std::remove(all.begin(), all.end(), this), all.end());
}

void Timer::arm(std::int64_t deadline) {
  deadline_ = deadline;
  // Remembered so that disarm() reaches the source holding the arming, whichever is installed by
  // then.
  armedOn_ = &timeSource();
  armedOn_->arm(*this, deadline);
}

void Timer::disarm() {
  if (armedOn_ == nullptr) return;
  armedOn_->disarm(*this);
  armedOn_ = nullptr;
}

void Timer::restartFromNow() {
  if (interval_ == 0) {
    disarm();
    return;
  }
  arm(timeSource().nowMs() + interval_);
}

std::optional<std::int64_t> Timer::nextTickMs() const {
  if (!enabled_ || armedOn_ == nullptr) return std::nullopt;
  return deadline_;
}

void Timer::setEnabled(bool on) {
  if (on == enabled_) return;
  enabled_ = on;
  if (on) {
    restartFromNow();
  } else {
    disarm();
  }
}

void Timer::setInterval(int ms) {
  if (ms < 0 || ms > 65535) throw std::out_of_range("timer interval out of range 0..65535 ms");
  interval_ = ms;
  if (!enabled_) return;
  if (ms == 0) {
    disarm();
  } else if (inTick_) {
    // With a tick scheduled at 1000 and handled at 1012, setInterval(200) gives 1200, not 1212.
    arm(tickTime_ + ms);  // keeps the rhythm of a timer re-armed in its own handler
  } else {
    restartFromNow();
  }
}

void Timer::fireDue(std::int64_t deadline) {
  // This arming is spent; if the checks below return, nextTickMs() reports no tick.
  armedOn_ = nullptr;
  if (!enabled_ || interval_ == 0 || programEnded()) return;
  const std::int64_t now = timeSource().nowMs();
  if (now < deadline) {  // never tick early
    arm(deadline);
    return;
  }
  // Later than a whole interval: the machine slept; carry on from now, no burst.
  const std::int64_t scheduled = now - deadline > interval_ ? now : deadline;

  // A handler may delete this timer, for instance by unloading its owner.
  QPointer<Timer> self(this);
  FormFrame frame(this);
  // A handler that runs an event loop can be entered again by the next tick, so the outer tick's
  // values are kept and put back.
  const bool outerInTick = inTick_;
  const std::int64_t outerTickTime = tickTime_;
  inTick_ = true;
  tickTime_ = scheduled;
  // Armed before the handler runs, so that its setEnabled(false) or setInterval() has the last
  // word. With interval 100 and deadline 1000, firing at 1080 arms 1100, but firing at 1250 arms
  // 1350.
  arm(scheduled + interval_);
  emit tick();
  if (self.isNull()) return;
  inTick_ = outerInTick;
  tickTime_ = outerTickTime;
}

}  // namespace zirbel::forms
