// SPDX-FileCopyrightText: 2026 The Zirbel developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// What the drive, directory and file lists throw when a directory cannot be
// opened: the directory and the system's reason. The program words it for the
// rider.

#include <QString>
#include <stdexcept>
#include <system_error>

namespace zirbel::forms {

class ListError : public std::runtime_error {
 public:
  ListError(const QString& path, std::error_code code);
  // The directory as the list was given it, absolute, "/" separators.
  QString path() const { return path_; }
  std::error_code code() const { return code_; }

 private:
  QString path_;
  std::error_code code_;
};

// Throws ListError unless `path` names a directory whose entries can be read.
void requireOpenableDirectory(const QString& path);

// `path` made absolute (a relative one against the working directory) and
// cleaned, with "/" separators.
QString absoluteDirPath(const QString& path);

}  // namespace zirbel::forms
