// SPDX-FileCopyrightText: 2026 The Zirbel developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// The program keeps paths as UTF-8 text; the file system takes them as paths.

#include <filesystem>
#include <string>
#include <string_view>

namespace zirbel::files {

std::filesystem::path pathFromUtf8(std::string_view utf8);
std::string utf8FromPath(const std::filesystem::path& p);

#ifdef _WIN32
// _wopen of a file that should exist, with errno EBUSY for a file another
// program holds open without sharing and EISDIR for a directory.
int openExisting(const std::filesystem::path& p, int flags);
#endif

}  // namespace zirbel::files
