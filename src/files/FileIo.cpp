// SPDX-FileCopyrightText: 2026 The Zirbel developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "files/FileIo.h"

#include <string>

#ifdef _WIN32
#define WIN32_LEAN_AND_MEAN
#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <cerrno>
#include <system_error>
#endif

namespace zirbel::files {

// Converts between UTF-8 text and paths by way of char8_t strings, which std::filesystem takes as
// UTF-8 on every system, while plain char would mean the native encoding. On Windows it also opens
// existing files with a more exact errno.
std::filesystem::path pathFromUtf8(std::string_view utf8) {
  return std::filesystem::path(std::u8string(reinterpret_cast<const char8_t*>(utf8.data()), utf8.size()));
}

std::string utf8FromPath(const std::filesystem::path& p) {
  const std::u8string u8 = p.u8string();
  return std::string(reinterpret_cast<const char*>(u8.data()), u8.size());
}

#ifdef _WIN32
int openExisting(const std::filesystem::path& p, int flags) {
  // Cleared so that a code left by an earlier call is not taken for this one's reason.
  _doserrno = 0;
  const int fd = ::_wopen(p.c_str(), flags);
  // The runtime says EACCES for both.
  if (fd < 0 && (_doserrno == ERROR_SHARING_VIOLATION || _doserrno == ERROR_LOCK_VIOLATION))
    errno = EBUSY;
  else if (std::error_code ec; fd < 0 && errno == EACCES && std::filesystem::is_directory(p, ec))
    errno = EISDIR;
  return fd;
}
#endif

}  // namespace zirbel::files
