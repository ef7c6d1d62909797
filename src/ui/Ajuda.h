// SPDX-FileCopyrightText: 2026 The Zirbel developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// The help window: four mock tips for riding at home. Its button opens Broma.

#include <QPushButton>

#include "forms/Controls.h"
#include "forms/Form.h"

namespace zirbel::ui {

class Ajuda : public forms::Form {
  Q_OBJECT
 public:
  Ajuda();

  forms::Label* Label1;
  forms::Label* Label2;
  forms::Label* Label3;
  forms::Label* Label4;
  forms::Label* Label5;
  QPushButton* Command1;

  // Loads Broma and shows it modally; Broma's "Aceptar" unloads this window.
  void Command1_Click();

 private:
  void buildControls();
  void connectHandlers();
};

}  // namespace zirbel::ui
