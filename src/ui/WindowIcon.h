#pragma once
// The window icon every window carries, from the one resource in zirbel_ui_common.

namespace zirbel::ui {

inline constexpr char kWindowIcon[] = ":/zirbel/zirbel.png";

}  // namespace zirbel::ui
