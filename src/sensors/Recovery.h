// SPDX-FileCopyrightText: 2026 The Zirbel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Heart-rate recovery: the pulse as the workout ends, and how far it has
// fallen a minute later.

#include <cstdint>
#include <optional>
#include <span>

namespace zirbel::sensors {

struct PulseSample {
  std::int64_t atMs = 0;
  int bpm = 0;
};

inline constexpr std::int64_t kRecoveryOverMs = 60'000;

struct Recovery {
  std::optional<int> atEnd;  // none without a fresh pulse at the end
  std::optional<int> drop;   // beats per minute fallen by endMs + 60 s; none before then
  bool operator==(const Recovery&) const = default;
};

// From the pulse samples in time order, as they stand at nowMs. Each figure is
// the last sample at its moment, if no older than a value is shown.
Recovery recovery(std::span<const PulseSample> samples, std::int64_t endMs, std::int64_t nowMs);

}  // namespace zirbel::sensors
