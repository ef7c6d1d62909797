// SPDX-FileCopyrightText: 2026 The Zirbel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The temporary file that a renamed save writes beside the old one
// (FileSave.h tells the whole route), and how one left by a killed save goes.
//
// Each file has one temporary name, its own name and ".zirbel.tmp", so the
// next save or load of the file knows where to look. The save holding it
// keeps a lock on it until it is renamed over the file; the kernel drops the
// lock when the process dies. One that nobody holds is a dead save's, whose
// old file was never touched: it is removed, but only when it is a regular
// file of ours with no other name.

#ifndef _WIN32

#include <sys/types.h>

#include <filesystem>

#include "files/Descriptors.h"

namespace zirbel::files {

std::filesystem::path temporaryPathFor(const std::filesystem::path& target);

// Creates the temporary file with these permission bits and locks it. Invalid
// when the name is taken (by a live save or by a file not ours) or cannot be
// made; nothing is left behind then.
posix::Fd createTemporary(const std::filesystem::path& target, mode_t mode);

// Removes the temporary file of a save that died, if one is there.
void removeStaleTemporary(const std::filesystem::path& target);

}  // namespace zirbel::files

#endif
