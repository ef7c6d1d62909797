// SPDX-FileCopyrightText: 2026 The Zirbel developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "forms/lists/ListBox.h"

#include <QCollator>
#include <QDir>
#include <QMouseEvent>
#include <algorithm>

#include "forms/lists/ListError.h"

namespace zirbel::forms {

// Base of the directory and file lists, with the helpers their constructors and fill steps use.
// The base class handles a press first, so receivers of clicked() already find the new entry
// current. startDirectory() turns a failed check into a flag, so a list can be built in an
// unreadable directory.
ListBox::ListBox(QWidget* parent, const QString& name) : QListWidget(parent) {
  setObjectName(name);
  setSelectionMode(QAbstractItemView::SingleSelection);
  setUniformItemSizes(true);
}

void ListBox::mousePressEvent(QMouseEvent* event) {
  QListWidget::mousePressEvent(event);
  if (event->button() == Qt::LeftButton && itemAt(event->position().toPoint()) != nullptr) emit clicked();
}

void sortNaturally(QStringList& names) {
  QCollator collator;
  collator.setCaseSensitivity(Qt::CaseInsensitive);
  collator.setNumericMode(true);
  std::sort(names.begin(), names.end(), [&](const QString& a, const QString& b) {
    const int order = collator.compare(a, b);
    // The collator calls "Ruta" and "ruta" equal; the plain comparison then puts "Ruta" first,
    // whatever order they came in.
    return order != 0 ? order < 0 : a < b;
  });
}

StartDirectory startDirectory() {
  StartDirectory start{absoluteDirPath(QDir::currentPath())};
  try {
    requireOpenableDirectory(start.path);
    start.readable = true;
  } catch (const ListError&) {
    // A working directory that is gone.
  }
  return start;
}

}  // namespace zirbel::forms
