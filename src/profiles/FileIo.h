// SPDX-FileCopyrightText: 2026 The Zirbel developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// The program keeps paths as UTF-8 text; the file system takes them as paths.

#include <filesystem>
#include <string_view>

namespace zirbel {

std::filesystem::path pathFromUtf8(std::string_view utf8);

}  // namespace zirbel
