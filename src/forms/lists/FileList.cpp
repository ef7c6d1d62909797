// SPDX-FileCopyrightText: 2026 The Zirbel developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "forms/lists/FileList.h"

#include <QDir>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QRegularExpression>
#include <QSignalBlocker>

#include "forms/lists/ListError.h"

namespace zirbel::forms {

// Lists the files of one directory that match a pattern and tracks the selected one. Construction,
// setPath() and setPattern() all end in fill(), which reads the directory, filters with matches(),
// sorts and replaces the rows. The row text is the file name itself, so fileName() and
// selectFile() need no item data. When the working directory cannot be read, path_ is still set
// but the list starts empty.
FileList::FileList(QWidget* parent, const QString& name) : ListBox(parent, name) {
  const StartDirectory start = startDirectory();
  path_ = start.path;
  if (start.readable) fill(start.path, QString());
}

QString FileList::path() const {
  return QDir::toNativeSeparators(path_);
}

void FileList::setPath(const QString& path) {
  const QString dir = absoluteDirPath(path);
  requireOpenableDirectory(dir);
  fill(dir, QString());
}

void FileList::setPattern(const QString& pattern) {
  pattern_ = pattern;
  try {
    // fileName() is evaluated before fill() clears the rows, so the selection can be restored by
    // name.
    fill(path_, fileName());
  } catch (const ListError&) {
    clear();  // the directory went away meanwhile: nothing matches
  }
}

// One matching part is enough: "*.gpx; *.fit" is split and trimmed, and "Ruta.FIT" matches the
// second. A pattern with no parts matches nothing.
bool FileList::matches(const QString& pattern, const QString& fileName) {
  for (QString part : pattern.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
    part = part.trimmed();
    if (part.isEmpty()) continue;
    // As a plain wildcard "*.*" would demand a dot and miss a name like "LEEME".
    if (part == QLatin1String("*.*") || part == QLatin1String("*")) return true;
    if (QRegularExpression::fromWildcard(part, Qt::CaseInsensitive).match(fileName).hasMatch()) return true;
  }
  return false;
}

void FileList::fill(const QString& dir, const QString& keep) {
  QStringList names;
  for (const QString& n : QDir(dir).entryList(QDir::Files)) {
    if (matches(pattern_, n)) names << n;
  }
  sortNaturally(names);

  QSignalBlocker block(this);
  clear();
  addItems(names);
  path_ = dir;
  setCurrentRow(-1);
  // selectFile() has its own blocker, which on leaving restores the blocked state set here, so
  // signals stay off until fill() returns.
  if (!keep.isEmpty()) selectFile(keep);
}

// Focus can make a row current without selecting it, so being current is not enough.
QString FileList::fileName() const {
  const QListWidgetItem* item = currentItem();
  return item != nullptr && item->isSelected() ? item->text() : QString();
}

bool FileList::selectFile(const QString& name) {
  for (int row = 0; row < count(); ++row) {
    if (item(row)->text() == name) {
      QSignalBlocker block(this);
      setCurrentRow(row);
      return true;
    }
  }
  return false;
}

void FileList::mouseDoubleClickEvent(QMouseEvent* event) {
  QListWidget::mouseDoubleClickEvent(event);
  if (event->button() == Qt::LeftButton && itemAt(event->position().toPoint()) != nullptr)
    emit doubleClicked();
}

void FileList::keyPressEvent(QKeyEvent* event) {
  // Space on the row that focus made current selects it without moving:
  // compare the selection, not the row.
  const QString before = fileName();
  QListWidget::keyPressEvent(event);
  // A key that leaves no file selected is not a click.
  if (fileName() != before && !fileName().isEmpty()) emit clicked();
}

}  // namespace zirbel::forms
