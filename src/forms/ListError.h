// SPDX-FileCopyrightText: 2026 The Zirbel developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// What the drive, directory and file lists throw when a directory cannot be
// opened. what() is the description for the rider, in Spanish (UTF-8).

#include <QString>
#include <stdexcept>

namespace zirbel::forms {

class ListError : public std::runtime_error {
 public:
  explicit ListError(const QString& description);
  QString description() const { return QString::fromUtf8(what()); }
};

// Throws ListError unless `path` names a directory whose entries can be read.
void requireOpenableDirectory(const QString& path);

// `path` made absolute (a relative one against the working directory) and
// cleaned, with "/" separators.
QString absoluteDirPath(const QString& path);

}  // namespace zirbel::forms
