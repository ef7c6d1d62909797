// SPDX-FileCopyrightText: 2026 The Zirbel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "sensors/Reading.h"

namespace zirbel::sensors {

std::optional<double> shown(const Reading& r, std::int64_t nowMs) {
  if (!r.value || nowMs - r.atMs > kFreshForMs) return std::nullopt;
  return r.value;
}

}  // namespace zirbel::sensors
