// SPDX-FileCopyrightText: 2026 The Zirbel developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// The About window: name, version, author and aim; one button closes it.

#include <QPushButton>

#include "forms/Controls.h"
#include "forms/Form.h"

namespace zirbel::ui {

// Label2's line: the author and an e-mail address, 73 characters.
inline constexpr char kAcercaAutor[] =
    "Programa realizado por Nerea Lusar Ortiz. Correo: nerea.lusar@example.org";

class Acerca : public forms::Form {
  Q_OBJECT
 public:
  Acerca();

  forms::PictureBox* Image1;
  forms::Label* Label1;
  forms::Label* Label2;
  forms::Label* Label3;
  QPushButton* Command1;

  // Hides and unloads the window.
  void Command1_Click();

 private:
  void buildControls();
  void connectHandlers();
};

}  // namespace zirbel::ui
