// SPDX-FileCopyrightText: 2026 The Zirbel developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// The window icon every window carries, from the one resource in zirbel_ui_common.

namespace zirbel::ui {

inline constexpr char kWindowIcon[] = ":/zirbel/zirbel.bmp";

}  // namespace zirbel::ui
