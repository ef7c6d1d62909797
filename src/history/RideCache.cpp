// SPDX-FileCopyrightText: 2026 The Zirbel developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "history/RideCache.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QStringList>
#include <algorithm>
#include <string_view>

#include "files/FileError.h"
#include "files/FileSave.h"

namespace zirbel::ui {

namespace {

// Keeps ride summaries for one folder in a text file. The file holds this format line, the escaped
// folder, one line of nine tab-separated fields for each ride, and a SHA-256 checksum of all
// before it. writeRideCache() builds that text; readRideCache() checks size, checksum, format and
// folder before parseLine() takes the fields apart. A failed check gives an empty result, never
// part of the rides. The writer and parseLine() must agree on the number and order of fields.
constexpr char kMagic[] = "zirbel-salidas 3";
// 64 * 1024 * 1024 = 67108864 bytes, tested before the file is read into memory.
constexpr qint64 kMaxCacheBytes = 64 << 20;

// Tabs and line ends would split a field.
QString escaped(const QString& text) {
  QString out;
  out.reserve(text.size());
  for (const QChar c : text) {
    if (c == u'\\')
      out += QStringLiteral("\\\\");
    else if (c == u'\t')
      out += QStringLiteral("\\t");
    else if (c == u'\n')
      out += QStringLiteral("\\n");
    else if (c == u'\r')
      out += QStringLiteral("\\r");
    else
      out += c;
  }
  return out;
}

// Reverses escaped(). Returns false for a backslash at the end or before an unknown letter; `out`
// then holds only the part read so far.
bool unescaped(const QString& text, QString& out) {
  out.clear();
  for (qsizetype i = 0; i < text.size(); ++i) {
    if (text[i] != u'\\') {
      out += text[i];
      continue;
    }
    // Steps onto the letter after the backslash, so an escaped backslash is consumed as a pair and
    // cannot start another escape.
    if (++i == text.size()) return false;
    switch (text[i].unicode()) {
      case u'\\':
        out += u'\\';
        break;
      case u't':
        out += u'\t';
        break;
      case u'n':
        out += u'\n';
        break;
      case u'r':
        out += u'\r';
        break;
      default:
        return false;
    }
  }
  return true;
}

QByteArray digest(const QByteArray& body) {
  return QCryptographicHash::hash(body, QCryptographicHash::Sha256).toHex();
}

// May leave `name` and `cached` partly filled when it returns false, so the caller must drop them.
bool parseLine(const QString& line, QString& name, CachedRide& cached) {
  const QStringList f = line.split(u'\t');
  // split() keeps empty fields, so an empty description or last field still counts towards the
  // nine.
  if (f.size() != 9 || (f[7] != u'0' && f[7] != u'1')) return false;
  bool ok[5] = {};
  cached.stamp.size = f[1].toLongLong(&ok[0]);
  cached.stamp.modifiedMs = f[2].toLongLong(&ok[1]);
  cached.ride.start = f[3].toLongLong(&ok[2]);
  cached.ride.seconds = f[4].toLongLong(&ok[3]);
  cached.ride.metres = f[5].toDouble(&ok[4]);
  if (!std::all_of(std::begin(ok), std::end(ok), [](bool b) { return b; })) return false;
  if (!unescaped(f[0], name) || name.isEmpty() || !unescaped(f[6], cached.ride.description) ||
      !unescaped(f[8], cached.ride.measured))
    return false;
  cached.ride.fileName = name;
  cached.ride.unfinished = f[7] == u'1';
  // The two times may be negative, but sizes, durations and distances may not. A distance that
  // parsed as NaN fails too, since NaN >= 0 is false.
  return cached.stamp.size >= 0 && cached.ride.seconds >= 0 && cached.ride.metres >= 0;
}

}  // namespace

QString rideCachePath() {
  return QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation) +
         QStringLiteral("/zirbel/salidas.cache");
}

// An empty result can mean no cache, an unusable one, one for another folder, or one without
// rides.
QHash<QString, CachedRide> readRideCache(const QString& cachePath, const QString& folder) {
  QFile file(cachePath);
  if (!file.open(QIODevice::ReadOnly) || file.size() > kMaxCacheBytes) return {};
  const QByteArray bytes = file.readAll();
  // The last line is the checksum of everything before it.
  const qsizetype cut = bytes.lastIndexOf('\n', bytes.size() - 2);
  if (cut < 0 || !bytes.endsWith('\n')) return {};
  const QByteArray body = bytes.left(cut + 1);
  if (bytes.mid(cut + 1).trimmed() != digest(body)) return {};
  const QStringList lines = QString::fromUtf8(body).split(u'\n');
  // The body ends with a line end: the last of the split lines is empty.
  if (lines.size() < 3 || lines[0] != QLatin1String(kMagic) || lines[1] != escaped(folder)) return {};
  QHash<QString, CachedRide> rides;
  for (qsizetype i = 2; i + 1 < lines.size(); ++i) {
    QString name;
    CachedRide cached;
    // One bad line discards the rides already read as well.
    if (!parseLine(lines[i], name, cached)) return {};
    rides.insert(name, cached);
  }
  return rides;
}

bool writeRideCache(const QString& cachePath, const QString& folder,
                    const QHash<QString, CachedRide>& rides) {
  // The folder is escaped so that a line end in its name cannot shift the lines after it; the
  // reader compares the escaped form.
  QByteArray body = QByteArray(kMagic) + '\n' + escaped(folder).toUtf8() + '\n';
  for (auto it = rides.cbegin(); it != rides.cend(); ++it) {
    const CachedRide& c = it.value();
    // One arg() for all: a "%1" in a name must stay as it is.
    body += QStringLiteral("%1\t%2\t%3\t%4\t%5\t%6\t%7\t%8\t%9\n")
                .arg(escaped(it.key()), QString::number(c.stamp.size), QString::number(c.stamp.modifiedMs),
                     QString::number(c.ride.start), QString::number(c.ride.seconds),
                     QString::number(c.ride.metres, 'g', 17), escaped(c.ride.description),
                     c.ride.unfinished ? QStringLiteral("1") : QStringLiteral("0"), escaped(c.ride.measured))
                .toUtf8();
  }
  // The checksum is computed before it is appended, so it covers the body including its last line
  // end, just as the reader cuts it.
  body += digest(body) + '\n';
  // The cache folder may not exist yet on a first run.
  QDir().mkpath(QFileInfo(cachePath).absolutePath());
  try {
    // The view borrows the bytes of `body`, which must stay unchanged until the call returns.
    files::saveFile(cachePath.toStdString(),
                    std::string_view(body.constData(), static_cast<std::size_t>(body.size())));
  } catch (const files::FileError&) {
    return false;
  }
  return true;
}

}  // namespace zirbel::ui
