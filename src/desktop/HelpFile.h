// SPDX-FileCopyrightText: 2026 The Zirbel developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// Reading the help file Ayuda.txt.
//
// Lines end at CR LF, LF or CR; a last line without an end is still a line, and
// an empty file has none. The bytes are read as UTF-8 when they are valid UTF-8
// (a leading byte order mark is dropped), as Windows-1252 otherwise.

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace zirbel::desktop {

QStringList helpLines(const QByteArray& bytes);

// Where Ayuda.txt is looked for, in order: the working directory, then the copy
// installed with the program (<bindir>/../share/zirbel, then <bindir> itself).
// Absolute paths, without repeats.
QStringList helpFileCandidates();

// The first candidate that can be read, read whole and closed at once, then
// handed out line by line.
class HelpFile {
 public:
  explicit HelpFile(const QStringList& candidates = helpFileCandidates());

  bool found() const { return !path_.isEmpty(); }
  // The file that was read; empty when none could be.
  const QString& path() const { return path_; }

  bool atEnd() const { return next_ >= lines_.size(); }
  // The next line without its end; empty at the end.
  QString lineInput();

  // For the rider when no candidate could be read: where the file was looked for.
  QString missingNote() const;

 private:
  QStringList candidates_;
  QString path_;
  QStringList lines_;
  qsizetype next_ = 0;
};

}  // namespace zirbel::desktop
