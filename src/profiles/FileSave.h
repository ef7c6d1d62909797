// SPDX-FileCopyrightText: 2026 The Zirbel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Saving a whole file. Paths are UTF-8; failures throw FileError with the
// path as given and the system's reason.

#include <string>
#include <string_view>

namespace zirbel {

// Replaces the file with exactly these bytes, or leaves it as it was: the
// bytes go to a temporary file in the same directory, which is flushed to
// disk and renamed over the old one. The old file's permission bits carry
// over; a new file gets the default ones. A symbolic link is followed, so the
// link stays and its target is replaced.
void replaceFileAtomically(const std::string& utf8Path, std::string_view bytes);

}  // namespace zirbel
