// SPDX-FileCopyrightText: 2026 The Zirbel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The copy of a file's old contents that a save in place keeps until the new
// contents are on disk (FileSave.h tells the whole route), and how it comes back.

#ifndef _WIN32

#include <filesystem>
#include <system_error>

namespace zirbel::files {

// The one backup name of a file, given by its real path (no link left):
// $XDG_STATE_HOME/zirbel/copias, or ~/.local/state/zirbel/copias, then a hash
// of the file's folder and name, a dash and the name itself (cut to 100 bytes),
// so that a person can tell whose copy it is. Fails with NoStateHome when
// no home folder is known, or when the file's folder does not exist.
std::filesystem::path backupPathFor(const std::filesystem::path& target, std::error_code& ec);

// Copies the open file's contents to the backup and makes them durable. They
// are written under a temporary name and renamed, so that a backup under its
// own name is always whole.
std::error_code writeBackup(int fd, const std::filesystem::path& backup);

// Writes a backup back into its file (creating the file if it went missing),
// then removes it. Without a backup there is nothing to do; a temporary one
// left by a cut-short copy is only removed, since the file was not touched yet.
std::error_code restoreBackup(const std::filesystem::path& backup, const std::filesystem::path& target);

void removeBackup(const std::filesystem::path& backup);

}  // namespace zirbel::files

#endif
