// SPDX-FileCopyrightText: 2026 The Zirbel developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "forms/lists/DirList.h"

#include <QDir>
#include <QFileInfo>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QSignalBlocker>
#include <QStyle>
#include <QStyledItemDelegate>

#include "forms/lists/ListError.h"

namespace zirbel::forms {

namespace {

// Shows one open directory as an indented list. fill() writes a row for each ancestor, one for the
// open directory and one for each subdirectory, and stores path and depth in the two item roles.
// DepthDelegate indents by the depth; highlightedPath() and rowOf() read the path. A double click
// or Enter goes through openHighlighted() to setPath(), which checks the directory before fill()
// replaces the rows.
constexpr int kPathRole = Qt::UserRole;
constexpr int kDepthRole = Qt::UserRole + 1;

// Indents each entry by its depth in the tree.
class DepthDelegate : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;
  static constexpr int kIndent = 8;

  // Moves only the left edge, so the row narrows and its right edge stays: depth 3 shifts by 3 * 8
  // = 24 pixels.
  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    QStyleOptionViewItem shifted(option);
    shifted.rect.setLeft(option.rect.left() + kIndent * index.data(kDepthRole).toInt());
    QStyledItemDelegate::paint(painter, shifted, index);
  }
  // Adds the shift that paint() applies; the two must keep the same formula.
  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    QSize size = QStyledItemDelegate::sizeHint(option, index);
    size.rwidth() += kIndent * index.data(kDepthRole).toInt();
    return size;
  }
};

// "/", "/home", "/home/ana" for "/home/ana".
QStringList chainTo(const QString& dir) {
  QStringList chain{dir};
  for (QString p = dir;;) {
    const QString parent = QFileInfo(p).path();
    // A root is its own parent, which ends the climb. The other two tests keep an empty or "." row
    // out when `dir` is relative.
    if (parent == p || parent.isEmpty() || parent == QLatin1String(".")) break;
    chain.prepend(parent);
    p = parent;
  }
  return chain;
}

// A root has no file name, so its path is shown instead.
QString shownName(const QString& dir) {
  const QString name = QFileInfo(dir).fileName();
  return name.isEmpty() ? QDir::toNativeSeparators(dir) : name;
}

}  // namespace

// Joining "/" and "home" blindly would give "//home", which rowOf() would not find, as it compares
// whole strings.
QString pathInDirectory(const QString& dir, const QString& name, QChar separator) {
  return dir.endsWith(separator) ? dir + name : dir + separator + name;
}

DirList::DirList(QWidget* parent, const QString& name) : ListBox(parent, name) {
  setItemDelegate(new DepthDelegate(this));
  const StartDirectory start = startDirectory();
  // Set even when the directory cannot be read, so path() and refresh() have one to work with
  // while the list is empty.
  path_ = start.path;
  if (start.readable) fill(start.path);
}

QString DirList::path() const {
  return QDir::toNativeSeparators(path_);
}

// The check throws before a row is touched. changed() comes after fill(), so its receivers see the
// new path and rows.
void DirList::setPath(const QString& path) {
  const QString dir = absoluteDirPath(path);
  requireOpenableDirectory(dir);
  // Compared now, because fill() overwrites path_.
  const bool differs = dir != path_;
  fill(dir);
  if (differs) emit changed();
}

void DirList::refresh() {
  requireOpenableDirectory(path_);
  fill(path_);
}

void DirList::fill(const QString& dir) {
  QStringList subdirs = QDir(dir).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
  sortNaturally(subdirs);

  const QIcon openIcon = style()->standardIcon(QStyle::SP_DirOpenIcon);
  const QIcon closedIcon = style()->standardIcon(QStyle::SP_DirClosedIcon);
  // Rebuilding moves the current row several times; none of that may reach listeners as a user's
  // choice.
  QSignalBlocker block(this);
  clear();
  const QStringList chain = chainTo(dir);
  for (int depth = 0; depth < chain.size(); ++depth) {
    auto* item = new QListWidgetItem(openIcon, shownName(chain[depth]), this);
    item->setData(kPathRole, chain[depth]);
    item->setData(kDepthRole, depth);
  }
  // Taken before the subdirectories are added: for "/home/ana" the chain fills rows 0 to 2, so
  // openRow is 2 and the subdirectories get depth 3.
  const int openRow = count() - 1;
  for (const QString& sub : subdirs) {
    auto* item = new QListWidgetItem(closedIcon, sub, this);
    item->setData(kPathRole, pathInDirectory(dir, sub, QLatin1Char('/')));
    item->setData(kDepthRole, static_cast<int>(chain.size()));
  }
  path_ = dir;
  setCurrentRow(openRow);
  scrollToItem(item(openRow));
}

QString DirList::highlightedPath() const {
  const QListWidgetItem* item = currentItem();
  return QDir::toNativeSeparators(item != nullptr ? item->data(kPathRole).toString() : path_);
}

int DirList::rowOf(const QString& path) const {
  const QString dir = absoluteDirPath(path);
  for (int row = 0; row < count(); ++row) {
    if (item(row)->data(kPathRole).toString() == dir) return row;
  }
  return -1;
}

// Runs from event handlers, so the error leaves as a signal instead of an exception passing
// through Qt's event loop.
void DirList::openHighlighted() {
  try {
    setPath(highlightedPath());
  } catch (const ListError& e) {
    emit openFailed(e);
  }
}

void DirList::mouseDoubleClickEvent(QMouseEvent* event) {
  QListWidget::mouseDoubleClickEvent(event);
  if (event->button() == Qt::LeftButton && itemAt(event->position().toPoint()) != nullptr) openHighlighted();
}

void DirList::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
    openHighlighted();
    return;
  }
  // Compared after the base class has handled the key, so a key that leaves the row where it was,
  // such as Up on the first row, emits nothing.
  const int before = currentRow();
  QListWidget::keyPressEvent(event);
  if (currentRow() != before) emit clicked();
}

}  // namespace zirbel::forms
