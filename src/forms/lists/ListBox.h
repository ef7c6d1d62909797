// SPDX-FileCopyrightText: 2026 The Zirbel developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// What the directory and file lists share: one entry selected at a time, a
// press on an entry as the Click event, names in natural order and the working
// directory to start in.

#include <QListWidget>
#include <QString>
#include <QStringList>

class QMouseEvent;

namespace zirbel::forms {

class ListBox : public QListWidget {
  Q_OBJECT
 public:
  ListBox(QWidget* parent, const QString& name);

 signals:
  // A press of the left button on an entry, or a key that moved the highlight.
  void clicked();

 protected:
  void mousePressEvent(QMouseEvent* event) override;
};

// Case-blind with numbers in numeric order ("a2" before "A10"); names equal so
// keep a fixed order.
void sortNaturally(QStringList& names);

// The working directory, absolute with "/" separators, and whether its entries
// can be read (a list starts empty in one that cannot).
struct StartDirectory {
  QString path;
  bool readable = false;
};
StartDirectory startDirectory();

}  // namespace zirbel::forms
