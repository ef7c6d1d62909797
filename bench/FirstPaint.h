// SPDX-FileCopyrightText: 2026 The Zirbel developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// Shared by the two start-up probes: on the first paint of a top-level window,
// print the monotonic clock in nanoseconds and leave at once. What is measured is
// the way from exec() to the first frame, the same for both programs.

#include <QCoreApplication>
#include <QEvent>
#include <QObject>
#include <QWidget>
#include <cstdio>
#include <cstdlib>
#include <ctime>

namespace zirbel::bench {

class FirstPaint : public QObject {
 public:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Paint) {
      auto* widget = qobject_cast<QWidget*>(watched);
      if (widget != nullptr && widget->isWindow()) {
        timespec now{};
        clock_gettime(CLOCK_MONOTONIC, &now);
        std::printf("%lld\n", static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec);
        std::fflush(stdout);
        std::_Exit(0);
      }
    }
    return false;
  }
};

inline void reportFirstPaint() {
  QCoreApplication::instance()->installEventFilter(new FirstPaint);
}

}  // namespace zirbel::bench
