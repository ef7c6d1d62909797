// SPDX-FileCopyrightText: 2026 The Zirbel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Which kinds of file we read and save: a regular file only.

#include <system_error>

namespace zirbel::files {

// None for a regular file; for a directory, std::errc::is_a_directory as the
// system says it; for any other kind its FileFault. `mode` is a stat's st_mode.
std::error_code fileKindFault(unsigned mode);

}  // namespace zirbel::files
