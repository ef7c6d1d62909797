// SPDX-FileCopyrightText: 2026 The Zirbel developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// The blanks of the profile core: what the file's reader skips around a field
// and what a number may have around it. An int, so that the reader's end mark
// (and a byte above 127 held in a char) is no blank.

namespace zirbel::profiles {

constexpr bool isBlank(int c) {
  return c == ' ' || c == '\t';
}

}  // namespace zirbel::profiles
