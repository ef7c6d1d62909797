// SPDX-FileCopyrightText: 2026 The Zirbel developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// A file list: the files of one directory whose names match the pattern,
// sorted case-blind with numbers in numeric order. Patterns are wildcards
// separated by ";" and match case-blind; "*.*" matches every file, also one
// without an extension. Hidden files are left out. A click (or an arrow key)
// selects a file and emits clicked(), the Click event; a double click emits
// doubleClicked(), the DblClick event, after the click of its first press.
// Starts at the working directory with the pattern "*.*".

#include <QString>

#include "forms/lists/ListBox.h"

namespace zirbel::forms {

class FileList : public ListBox {
  Q_OBJECT
 public:
  FileList(QWidget* parent, const QString& name);

  QString path() const;  // native separators
  // Lists the files of `path`; no file is selected afterwards. A directory that
  // cannot be read throws ListError and leaves the list as it was.
  void setPath(const QString& path);

  QString pattern() const { return pattern_; }
  // Lists the open directory again with `pattern`; the selected file stays
  // selected while it still matches.
  void setPattern(const QString& pattern);

  // The selected file's name, without its directory; empty when none is.
  QString fileName() const;
  // Selects the file named exactly `name` (no Click event); false if it is not listed.
  bool selectFile(const QString& name);

  static bool matches(const QString& pattern, const QString& fileName);

 signals:
  void doubleClicked();

 protected:
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void fill(const QString& dir, const QString& keep);

  QString path_;  // "/" separators
  QString pattern_ = QStringLiteral("*.*");
};

}  // namespace zirbel::forms
