// SPDX-FileCopyrightText: 2026 The Zirbel developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// Whole-file reading. Paths are UTF-8; failures throw FileError with the path
// as given and the system's reason.

#include <filesystem>
#include <string>
#include <string_view>

namespace zirbel {

std::filesystem::path pathFromUtf8(std::string_view utf8);

// All of the file's bytes. A read that fails midway fails the whole read.
std::string readWholeFile(const std::string& utf8Path);

}  // namespace zirbel
