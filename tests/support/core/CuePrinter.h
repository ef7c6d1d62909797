// SPDX-FileCopyrightText: 2026 The Zirbel developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// Cues in failures as "beep@57000"; GoogleTest finds this by argument-dependent lookup.

#include <ostream>

#include "workout/Cue.h"

namespace zirbel::workout {

inline void PrintTo(const Cue& c, std::ostream* os) {
  static const char* const names[kSounds] = {"click", "beep", "tone", "chime"};
  *os << names[static_cast<int>(c.sound)] << '@' << c.atMs;
}

}  // namespace zirbel::workout
