// SPDX-FileCopyrightText: 2026 The Zirbel developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "app/FontWarmUp.h"

#include <QFontDatabase>
#include <QStringList>

#ifdef ZIRBEL_HAVE_FONTCONFIG
#include <fontconfig/fontconfig.h>
#endif

namespace zirbel::app {

FontWarmUp::FontWarmUp() {
#ifdef ZIRBEL_HAVE_FONTCONFIG
  thread_ = std::thread([this] { run(); });
#else
  read_ = true;
  next_ = Next::Leave;
#endif
}

void FontWarmUp::run() {
#ifdef ZIRBEL_HAVE_FONTCONFIG
  // Qt's own FcInit() later finds the configuration loaded and returns at once.
  FcInit();
#endif
  std::unique_lock lock(mutex_);
  read_ = true;
  changed_.notify_all();
  changed_.wait(lock, [this] { return next_ != Next::Wait; });
  if (next_ == Next::Leave) return;
  lock.unlock();
  // The main thread's first text waits on Qt's lock of the database until this is done.
  QFontDatabase::families();
}

void FontWarmUp::applicationReady() {
  std::unique_lock lock(mutex_);
  if (next_ == Next::Wait) next_ = Next::Fill;
  changed_.notify_all();
  changed_.wait(lock, [this] { return read_; });
}

void FontWarmUp::wait() {
  {
    const std::lock_guard lock(mutex_);
    if (next_ == Next::Wait) next_ = Next::Leave;
    changed_.notify_all();
  }
  if (thread_.joinable()) thread_.join();
}

}  // namespace zirbel::app
