// SPDX-FileCopyrightText: 2026 The Zirbel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Saving a whole file without tearing it and without changing which file it
// is. Paths are UTF-8; failures throw FileError with the path as given and
// the system's reason.
//
// A symbolic link is followed to the file it names, which is created there if
// it is missing; the link stays a link. Only a regular file that we may write
// is saved, and each save takes one of two routes:
//
// - Renamed: the bytes go to a temporary file beside the old one (the file's
//   name and ".zirbel.tmp", see SaveTemporary.h), which takes its owner, group
//   and permission bits, is synced and renamed over it. Taken when that keeps
//   everything but the inode number: a new file, or an old one with no other
//   hard link, whose owner and group the temporary file can take, in a folder
//   where we may create and rename, with room for the longer name and no other
//   save's temporary file (or a file not ours) under it.
// - InPlace: otherwise (a read-only or sticky folder, another owner, a second
//   hard link, a name near the length limit). The old contents are first
//   copied, whole and synced, to a backup in our own state folder
//   (~/.local/state/zirbel/copias, see SaveBackup.h); then the file itself is
//   written over, cut to size and synced, and only then is the backup removed.
//   If the writing fails, the old contents are put straight back; should that
//   fail too, the FileError names the backup (FileError::backup), which then
//   alone holds them and stays for the next load or save.
//
// A renamed save cut short leaves the old file whole and its temporary file
// beside it, which the next load or save of the file removes.
//
// A save cut short in place (a crash, a power cut) leaves the backup behind.
// The next load or save of that file writes it back first, so the file holds
// its old contents, whole. Until then a person can copy it back by hand; its
// name ends in the file's own name.
//
// On Windows every save is the renamed route, replacing the old file.

#include <string>
#include <string_view>

namespace zirbel::files {

enum class SaveRoute { Renamed, InPlace };

SaveRoute saveFile(const std::string& utf8Path, std::string_view bytes);

// Puts back the old contents of a save that was cut short, if there is one.
// A backup that cannot be written back stays for the next attempt.
void recoverInterruptedSave(const std::string& utf8Path);

// Where an interrupted save of this file keeps its old contents, in UTF-8;
// empty on Windows or when no state folder is known.
std::string backupPathOf(const std::string& utf8Path);

}  // namespace zirbel::files
