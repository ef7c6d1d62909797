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
  // Qt's own FcInit() later finds the configuration loaded and returns at once.
  thread_ = std::thread([] { FcInit(); });
#endif
}

void FontWarmUp::wait() {
  if (thread_.joinable()) thread_.join();
}

// QFontDatabase is safe from any thread.
FontListing::FontListing() : thread_([] { QFontDatabase::families(); }) {}

FontListing::~FontListing() {
  thread_.join();
}

}  // namespace zirbel::app
