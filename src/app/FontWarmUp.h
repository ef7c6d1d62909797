// SPDX-FileCopyrightText: 2026 The Zirbel developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// Reading the font configuration is the largest part of a start: fontconfig
// parses every file of its configuration before the first text is measured.
// Nothing of it needs the display, so it runs on a thread of its own while Qt
// connects to the display, and the main window is built once it is done.
// Without fontconfig (Windows) there is nothing to read ahead.
//
// Qt then lists the fonts the first time a text is measured. That needs the
// application, so a second thread does it once the application is up, while the
// main window is built; the first text waits on Qt's own lock of the list.

#include <thread>

namespace zirbel::app {

class FontWarmUp {
 public:
  FontWarmUp();
  ~FontWarmUp() { wait(); }
  FontWarmUp(const FontWarmUp&) = delete;
  FontWarmUp& operator=(const FontWarmUp&) = delete;

  // Returns once the configuration is read; call it before any text is measured.
  void wait();

 private:
  std::thread thread_;
};

// Make it after the application and before the first window; it is joined
// before the application goes.
class FontListing {
 public:
  FontListing();
  ~FontListing();
  FontListing(const FontListing&) = delete;
  FontListing& operator=(const FontListing&) = delete;

 private:
  std::thread thread_;
};

}  // namespace zirbel::app
