// SPDX-FileCopyrightText: 2026 The Zirbel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "sensors/Recovery.h"

#include <algorithm>

#include "sensors/Reading.h"

namespace zirbel::sensors {

namespace {

// The last sample at or before atMs: upper_bound finds the first one later, and the one before it
// is taken. This needs samples in time order. One exactly kFreshForMs old still counts.
std::optional<int> pulseAt(std::span<const PulseSample> samples, std::int64_t atMs) {
  const auto after = std::upper_bound(samples.begin(), samples.end(), atMs,
                                      [](std::int64_t t, const PulseSample& s) { return t < s.atMs; });
  if (after == samples.begin()) return std::nullopt;
  const PulseSample& last = *(after - 1);
  if (atMs - last.atMs > kFreshForMs) return std::nullopt;
  return last.bpm;
}

}  // namespace

Recovery recovery(std::span<const PulseSample> samples, std::int64_t endMs, std::int64_t nowMs) {
  Recovery r;
  r.atEnd = pulseAt(samples, endMs);
  const std::int64_t later = endMs + kRecoveryOverMs;
  if (!r.atEnd || nowMs < later) return r;
  // Positive when the pulse fell: 150 then 120 gives 30. A pulse that rose gives a negative drop.
  if (std::optional<int> then = pulseAt(samples, later)) r.drop = *r.atEnd - *then;
  return r;
}

}  // namespace zirbel::sensors
