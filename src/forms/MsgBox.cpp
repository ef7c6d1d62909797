// SPDX-FileCopyrightText: 2026 The Zirbel developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "forms/MsgBox.h"

#include <QApplication>
#include <QPointer>

#include "forms/Form.h"

namespace zirbel::forms {

namespace {

MessageRecorder* recorder = nullptr;

QString& programTitle() {
  static QString title;
  return title;
}

QMessageBox::Icon iconFor(int style) {
  switch (style & 0x70) {
    case kMsgBoxCritical:
      return QMessageBox::Critical;
    case kMsgBoxQuestion:
      return QMessageBox::Question;
    case kMsgBoxExclamation:
      return QMessageBox::Warning;
    case kMsgBoxInformation:
      return QMessageBox::Information;
    default:
      return QMessageBox::NoIcon;
  }
}

}  // namespace

MessageRecorder::MessageRecorder(Mode mode) : mode_(mode), previous_(recorder) {
  recorder = this;
}

MessageRecorder::~MessageRecorder() {
  if (recorder == this) recorder = previous_;
}

void setMsgBoxTitle(const QString& title) {
  programTitle() = title;
}

int MsgBox(const QString& text, int style, const QString& title) {
  if (programEnded()) return kMsgBoxOk;
  const QString caption = title.isEmpty() ? programTitle() : title;
  QWidget* owner = QApplication::activeModalWidget();
  if (owner == nullptr) owner = QApplication::activeWindow();
  if (recorder != nullptr) {
    recorder->messages_.push_back(ShownMessage{text, caption, style, iconFor(style),
                                               owner != nullptr ? owner->objectName() : QString()});
    if (recorder->mode_ == MessageRecorder::Mode::AnswerOk) return kMsgBoxOk;
  }
  // On the heap: the owner may go away while the box waits.
  QPointer<QMessageBox> box = new QMessageBox(iconFor(style), caption, text, QMessageBox::Ok, owner);
  box->setObjectName(QStringLiteral("MsgBox"));
  box->setTextFormat(Qt::PlainText);
  box->setWindowModality(Qt::ApplicationModal);
  box->exec();
  delete box.data();
  return kMsgBoxOk;
}

}  // namespace zirbel::forms
