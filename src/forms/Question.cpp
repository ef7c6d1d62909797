// SPDX-FileCopyrightText: 2026 The Zirbel developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "forms/Question.h"

#include <QApplication>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>

#include "forms/FormBase.h"

namespace zirbel::forms {

bool AskYesNo(const QString& text, const QString& title) {
  if (programEnded()) return false;
  QWidget* owner = QApplication::activeModalWidget();
  if (owner == nullptr) owner = QApplication::activeWindow();
  // On the heap: the owner may go away while the box waits.
  QPointer<QMessageBox> box =
      new QMessageBox(QMessageBox::Question, title, text, QMessageBox::NoButton, owner);
  box->setObjectName(QStringLiteral("Pregunta"));
  box->setTextFormat(Qt::PlainText);
  box->setWindowModality(Qt::ApplicationModal);
  // Our own captions: Qt's would be English where its translations are missing.
  QPushButton* yes = box->addButton(QStringLiteral("&Sí"), QMessageBox::YesRole);
  yes->setObjectName(QStringLiteral("Si"));
  QPushButton* no = box->addButton(QStringLiteral("&No"), QMessageBox::NoRole);
  no->setObjectName(QStringLiteral("No"));
  box->setDefaultButton(no);
  box->setEscapeButton(no);
  box->exec();
  const bool answer = box && box->clickedButton() == yes;
  delete box.data();
  return answer;
}

}  // namespace zirbel::forms
