// SPDX-FileCopyrightText: 2026 The Zirbel developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// Reading the font configuration and listing the fonts are the largest part of
// a start: fontconfig parses every file of its configuration, and Qt then
// registers every font there is, before the first text is measured. Reading
// needs no display, so it runs on a thread of its own while Qt connects to the
// display; once the application is up, the same thread fills Qt's font
// database (whose functions Qt makes safe from any thread) while the main
// thread builds the main window. Without fontconfig (Windows) there is nothing
// to do ahead.

#include <condition_variable>
#include <mutex>
#include <thread>

namespace zirbel::app {

class FontWarmUp {
 public:
  FontWarmUp();
  ~FontWarmUp() { wait(); }
  FontWarmUp(const FontWarmUp&) = delete;
  FontWarmUp& operator=(const FontWarmUp&) = delete;

  // The application exists: the thread goes on to fill Qt's font database.
  // Returns once the configuration is read; call it before any text is measured.
  void applicationReady();

  // Returns once the thread is done. Call it while the application lives:
  // without applicationReady() the database is left to Qt.
  void wait();

 private:
  enum class Next { Wait, Fill, Leave };

  void run();

  std::mutex mutex_;
  std::condition_variable changed_;
  bool read_ = false;
  Next next_ = Next::Wait;
  std::thread thread_;
};

}  // namespace zirbel::app
