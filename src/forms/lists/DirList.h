// SPDX-FileCopyrightText: 2026 The Zirbel developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// A directory list: the open directory's ancestors from the root down, the open
// directory itself, then its subdirectories, indented by depth. A click (or an
// arrow key) highlights an entry and emits clicked(), the Click event; a double
// click (or Enter) opens the highlighted entry. Opening a directory emits
// changed(), the Change event. Starts at the working directory, which it never
// changes.

#include <QString>

#include "forms/lists/ListBox.h"
#include "forms/lists/ListError.h"

namespace zirbel::forms {

// `name` in directory `dir`, joined by `separator` unless `dir` already ends in
// one, as a root does ("/", "C:\" on Windows).
QString pathInDirectory(const QString& dir, const QString& name, QChar separator);

class DirList : public ListBox {
  Q_OBJECT
 public:
  DirList(QWidget* parent, const QString& name);

  // The open directory, absolute, native separators ("C:\", "/home/ana").
  QString path() const;
  // Opens `path` (a relative one against the working directory; on Windows "d:"
  // is that drive's current directory) and highlights it; changed() if it
  // differs from the open one. A directory that cannot be read throws ListError
  // and leaves the list as it was.
  void setPath(const QString& path);

  // The highlighted entry's path (the open directory until another is highlighted).
  QString highlightedPath() const;
  // Row of the entry for `path`, or -1.
  int rowOf(const QString& path) const;
  // Reads the open directory again.
  void refresh();

 signals:
  void changed();
  // A double click or Enter on an entry that could not be opened; the list is unchanged.
  void openFailed(const zirbel::forms::ListError& error);

 protected:
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void fill(const QString& dir);
  void openHighlighted();

  QString path_;  // "/" separators
};

}  // namespace zirbel::forms
