// SPDX-FileCopyrightText: 2026 The Zirbel developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "desktop/HelpFile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QStringDecoder>
#include <string_view>

#include "profiles/Cp1252.h"

namespace zirbel::desktop {

namespace {

const QString kHelpName = QStringLiteral("Ayuda.txt");

QString decode(const QByteArray& bytes) {
  // Stateless: a sequence cut off at the end is an error, not pending input.
  QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
  QString text = utf8.decode(bytes);
  if (!utf8.hasError()) return text;
  // Our own table: Qt has Windows-1252 only through ICU, which its Windows build lacks.
  return QString::fromStdString(
      profiles::cp1252ToUtf8(std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size()))));
}

bool readWhole(const QString& path, QByteArray& bytes) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return false;
  bytes = file.readAll();
  // readAll() gives no error of its own; a short read shows in the device's error.
  return file.error() == QFileDevice::NoError;
}

}  // namespace

QStringList helpLines(const QByteArray& bytes) {
  const QString text = decode(bytes);
  QStringList lines;
  qsizetype start = 0;
  const qsizetype n = text.size();
  for (qsizetype i = 0; i < n; ++i) {
    const QChar c = text.at(i);
    if (c != u'\r' && c != u'\n') continue;
    lines.append(text.mid(start, i - start));
    if (c == u'\r' && i + 1 < n && text.at(i + 1) == u'\n') ++i;
    start = i + 1;
  }
  if (start < n) lines.append(text.mid(start));
  return lines;
}

QStringList helpFileCandidates() {
  QStringList paths;
  auto add = [&paths](const QString& path) {
    const QString clean = QDir::cleanPath(path);
    if (!paths.contains(clean)) paths.append(clean);
  };
  add(QDir::current().absoluteFilePath(kHelpName));
  if (QCoreApplication::instance() != nullptr) {
    const QString bin = QCoreApplication::applicationDirPath();
    add(bin + QStringLiteral("/../share/zirbel/") + kHelpName);
    add(bin + u'/' + kHelpName);
  }
  return paths;
}

HelpFile::HelpFile(const QStringList& candidates) : candidates_(candidates) {
  for (const QString& path : candidates_) {
    QByteArray bytes;
    if (!readWhole(path, bytes)) continue;
    path_ = path;
    lines_ = helpLines(bytes);
    return;
  }
}

QString HelpFile::lineInput() {
  if (atEnd()) return QString();
  return lines_.at(next_++);
}

QString HelpFile::missingNote() const {
  QString note =
      QString::fromUtf8("No se ha podido leer el fichero de ayuda %1. Se ha buscado en:\r\n").arg(kHelpName);
  for (const QString& path : candidates_) note += QDir::toNativeSeparators(path) + QStringLiteral("\r\n");
  return note;
}

}  // namespace zirbel::desktop
