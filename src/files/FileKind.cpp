// SPDX-FileCopyrightText: 2026 The Zirbel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "files/FileKind.h"

#include <sys/stat.h>
#include <sys/types.h>

#include "files/FileError.h"

namespace zirbel::files {

#ifdef _WIN32
// Windows knows no sockets or block devices among file names.
std::error_code fileKindFault(unsigned mode) {
  // The mask drops the permission bits and leaves the type: 0x8180 & 0xF000 gives 0x8000, a
  // regular file.
  switch (mode & _S_IFMT) {
    case _S_IFREG:
      return {};
    case _S_IFDIR:
      return std::make_error_code(std::errc::is_a_directory);
    case _S_IFIFO:
      return FileFault::Fifo;
    case _S_IFCHR:
      return FileFault::Device;
    default:
      return FileFault::NotRegular;
  }
}
#else
// A mode has exactly one type, so the order of the tests does not affect the answer. A symbolic
// link would end at NotRegular, but only with a mode from lstat, as stat follows links.
std::error_code fileKindFault(unsigned mode) {
  if (S_ISREG(mode)) return {};
  if (S_ISDIR(mode)) return std::make_error_code(std::errc::is_a_directory);
  if (S_ISFIFO(mode)) return FileFault::Fifo;
  if (S_ISCHR(mode) || S_ISBLK(mode)) return FileFault::Device;
  if (S_ISSOCK(mode)) return FileFault::Socket;
  return FileFault::NotRegular;
}
#endif

}  // namespace zirbel::files
