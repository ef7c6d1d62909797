// SPDX-FileCopyrightText: 2026 The Zirbel developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "forms/lists/ListError.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <filesystem>
#include <system_error>

namespace zirbel::forms {

namespace {

// Tests whether a directory can be opened and carries the system's reason when it cannot. Callers
// make a path absolute with absoluteDirPath(), then pass it to requireOpenableDirectory(), which
// throws ListError.
std::filesystem::path fsPath(const QString& path) {
#ifdef Q_OS_WIN
  return std::filesystem::path(path.toStdWString());
#else
  return std::filesystem::path(QFile::encodeName(path).toStdString());
#endif
}

}  // namespace

ListError::ListError(const QString& path, std::error_code code)
    : std::runtime_error("cannot open the directory " + path.toStdString() + ": " + code.message()),
      path_(path),
      code_(code) {}

void requireOpenableDirectory(const QString& path) {
  std::error_code code;
  // Opening the directory is the test itself; the error_code overload reports failure in `code`
  // instead of throwing its own exception.
  std::filesystem::directory_iterator it(fsPath(path), code);
  if (code) throw ListError(path, code);
}

// Works on the text alone: "/srv/a/../b/" becomes "/srv/b", whether or not it exists, and symbolic
// links are not resolved.
QString absoluteDirPath(const QString& path) {
  return QDir::cleanPath(QFileInfo(path).absoluteFilePath());
}

}  // namespace zirbel::forms
