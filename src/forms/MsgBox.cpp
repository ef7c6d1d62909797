// SPDX-FileCopyrightText: 2026 The Zirbel developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "forms/MsgBox.h"

#include <QApplication>
#include <QPointer>
#include <utility>

#include "forms/FormBase.h"

namespace zirbel::forms {

namespace {

// Shows a box with OK and waits until it is closed, unless the program has ended or an installed
// watcher answers first. The watcher and the default title are function-local statics, filled by
// their setters and read again on each MsgBox call.
MsgBoxWatcher& watcher() {
  static MsgBoxWatcher installed;
  return installed;
}

QString& programTitle() {
  static QString title;
  return title;
}

QMessageBox::Icon iconFor(MsgBoxStyle style) {
  switch (style) {
    case MsgBoxStyle::Critical:
      return QMessageBox::Critical;
    case MsgBoxStyle::Question:
      return QMessageBox::Question;
    case MsgBoxStyle::Exclamation:
      return QMessageBox::Warning;
    case MsgBoxStyle::Information:
      return QMessageBox::Information;
    case MsgBoxStyle::Plain:
      break;
  }
  return QMessageBox::NoIcon;
}

}  // namespace

MsgBoxWatcher setMsgBoxWatcher(MsgBoxWatcher w) {
  // Handing back the old watcher lets a caller put it back afterwards.
  return std::exchange(watcher(), std::move(w));
}

void setMsgBoxTitle(const QString& title) {
  programTitle() = title;
}

MsgBoxResult MsgBox(const QString& text, MsgBoxStyle style, const QString& title) {
  if (programEnded()) return MsgBoxResult::Ok;
  const QString caption = title.isEmpty() ? programTitle() : title;
  // An open modal dialog comes before the active window, so a box raised from a dialog belongs to
  // that dialog.
  QWidget* owner = QApplication::activeModalWidget();
  if (owner == nullptr) owner = QApplication::activeWindow();
  if (watcher()) {
    const ShownMessage shown{text, caption, style, iconFor(style),
                             owner != nullptr ? owner->objectName() : QString()};
    if (watcher()(shown)) return MsgBoxResult::Ok;
  }
  // On the heap: the owner may go away while the box waits.
  QPointer<QMessageBox> box = new QMessageBox(iconFor(style), caption, text, QMessageBox::Ok, owner);
  box->setObjectName(QStringLiteral("MsgBox"));
  // Otherwise Qt could take a text containing tags for rich text.
  box->setTextFormat(Qt::PlainText);
  box->setWindowModality(Qt::ApplicationModal);
  box->exec();
  // Null if the owner was destroyed during exec() and took the box with it; deleting null does
  // nothing.
  delete box.data();
  return MsgBoxResult::Ok;
}

}  // namespace zirbel::forms
