// SPDX-FileCopyrightText: 2026 The Zirbel developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "forms/ListError.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <filesystem>
#include <system_error>

namespace zirbel::forms {

namespace {

// Turns a failure to open a directory into a ListError carrying a Spanish sentence.
// requireOpenableDirectory opens the directory with fsPath's native path and hands a failing error
// code to describe, which picks the sentence. absoluteDirPath stands apart and only normalizes a
// path.
std::filesystem::path fsPath(const QString& path) {
#ifdef Q_OS_WIN
  return std::filesystem::path(path.toStdWString());
#else
  return std::filesystem::path(QFile::encodeName(path).toStdString());
#endif
}

QString describe(const QString& path, std::error_code code) {
  const QString shown = QDir::toNativeSeparators(path);
  // Comparing with std::errc matches by meaning, so the system's own code numbers, which differ
  // between platforms, reach the same branch.
  if (code == std::errc::no_such_file_or_directory) {
    return QStringLiteral("No se encontró la ruta de acceso «%1».").arg(shown);
  }
  if (code == std::errc::not_a_directory) return QStringLiteral("«%1» no es un directorio.").arg(shown);
  if (code == std::errc::permission_denied || code == std::errc::operation_not_permitted) {
    return QStringLiteral("No tiene permiso para abrir el directorio «%1».").arg(shown);
  }
  if (code == std::errc::no_such_device || code == std::errc::io_error) {
    return QStringLiteral("El dispositivo de «%1» no está disponible.").arg(shown);
  }
  return QStringLiteral("No se puede abrir el directorio «%1» (error del sistema %2).").arg(shown).arg(code.value());
}

}  // namespace

// toStdString() encodes as UTF-8, which description() relies on when it decodes what().
ListError::ListError(const QString& description) : std::runtime_error(description.toStdString()) {}

void requireOpenableDirectory(const QString& path) {
  std::error_code code;
  // Constructing the iterator already opens the directory; no entry has to be visited.
  std::filesystem::directory_iterator it(fsPath(path), code);
  if (code) throw ListError(describe(path, code));
}

QString absoluteDirPath(const QString& path) { return QDir::cleanPath(QFileInfo(path).absoluteFilePath()); }

}  // namespace zirbel::forms
