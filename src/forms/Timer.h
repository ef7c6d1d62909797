// SPDX-FileCopyrightText: 2026 The Zirbel developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// Timers and the time source they run on.
//
// A Timer ticks every interval() ms while enabled. Enabling a disabled timer
// starts counting from now; enabling an enabled one changes nothing. Ticks are
// scheduled to absolute deadlines on a monotonic clock, so tick k comes
// k x interval after the (re-)enable, without drift. setInterval() from inside
// the timer's own tick handler schedules the next tick at (this tick's scheduled
// time + new interval); at any other time it restarts counting from now. A tick
// that comes later than one whole interval (a suspended machine) re-anchors at
// now instead of bursting. Interval 0 gives no ticks.
//
// All timers get their time from timeSource(): the real clock, or one that a
// test installs and moves by hand, with which no QTimer runs at all.

#include <QObject>
#include <QString>
#include <QTime>
#include <QTimer>
#include <chrono>
#include <cstdint>
#include <optional>
#include <vector>

namespace zirbel::forms {

class Timer;

class TimeSource {
 public:
  virtual ~TimeSource() = default;
  // Monotonic milliseconds.
  virtual std::int64_t nowMs() const = 0;
  virtual QTime timeOfDay() const = 0;
  // The wall clock: UTC milliseconds since 1970.
  virtual std::int64_t utcMs() const = 0;

 protected:
  friend class Timer;
  // Calls timer.fireDue(deadline) once nowMs() >= deadlineMs; replaces an earlier arming.
  virtual void arm(Timer& timer, std::int64_t deadlineMs) = 0;
  virtual void disarm(Timer& timer) = 0;
  static void fire(Timer& timer, std::int64_t deadlineMs);
};

TimeSource& timeSource();
// The steady clock's time at the real clock's 0 ms, so that code off the
// user-interface thread can tell when one of its times comes.
std::chrono::steady_clock::time_point realClockEpoch();
// Not owned; nullptr restores the real clock. Enabled timers restart counting
// from the new source's now. Returns the source installed before (nullptr: real).
TimeSource* installTimeSource(TimeSource* source);

class Timer : public QObject {
  Q_OBJECT
 public:
  // Off, interval 0. `owner` is usually the window: unloading it stops the timer.
  explicit Timer(QObject* owner = nullptr, const QString& name = QString());
  ~Timer() override;

  void setEnabled(bool on);
  bool enabled() const { return enabled_; }
  // 0..65535 ms; other values throw std::out_of_range, as the platform's timer refuses them.
  void setInterval(int ms);
  int interval() const { return interval_; }
  // When the next tick is due on timeSource()'s clock; nullopt when none is.
  std::optional<std::int64_t> nextTickMs() const;

 signals:
  void tick();

 private:
  friend class TimeSource;
  friend class RealTime;
  friend TimeSource* installTimeSource(TimeSource* source);
  void restartFromNow();
  void arm(std::int64_t deadline);
  void disarm();
  void fireDue(std::int64_t deadline);

  bool enabled_ = false;
  int interval_ = 0;
  bool inTick_ = false;
  std::int64_t tickTime_ = 0;  // scheduled time of the tick being handled
  std::int64_t deadline_ = 0;
  TimeSource* armedOn_ = nullptr;
  QTimer qtTimer_;  // used by the real clock only
};

// Every live Timer, in creation order.
const std::vector<Timer*>& allTimers();

}  // namespace zirbel::forms
