// SPDX-FileCopyrightText: 2026 The Zirbel developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// The help text window: owns up to the joke and shows Ayuda.txt, read afresh on
// every load. Its "Aceptar" closes it and Ajuda.

#include <QPushButton>
#include <QString>

#include "forms/Controls.h"
#include "forms/Form.h"

namespace zirbel::ui {

class Broma : public forms::Form {
  Q_OBJECT
 public:
  Broma();

  forms::Label* Label1;
  QPushButton* Command1;
  forms::MultiLineTextBox* Text1;

  // Fills Text1 with the help file, every line ending CR LF.
  void Form_Load() override;
  // Hides and unloads Broma, then Ajuda.
  void Command1_Click();

 private:
  void buildControls();
  void connectHandlers();

  QString Linea;
  QString TextoAyuda;
  QString SaltoLinea;
};

}  // namespace zirbel::ui
