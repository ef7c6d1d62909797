// SPDX-FileCopyrightText: 2026 The Zirbel developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/Broma.h"

#include "desktop/HelpFile.h"
#include "forms/Colours.h"
#include "forms/DesignScale.h"
#include "forms/Fonts.h"
#include "forms/Handlers.h"
#include "forms/WindowFrame.h"
#include "profiles/ColourNumbers.h"
#include "ui/Ajuda.h"

namespace zirbel::ui {

// Sets up a dialog with a headline, a button and a text box, and leaves the box empty until
// Form_Load fills it. Each load rebuilds the text from the help file, or from a note when the file
// is not found. The button then closes two windows in turn, this one and the Ajuda window that
// opened it.
Broma::Broma() {
  setObjectName(QStringLiteral("Broma"));
  setWindowTitle(QStringLiteral("Ayuda"));
  forms::setClientGeometry(this, 1755, 1410, 8295, 5625);
  forms::setFixedDialogFrame(this);
  forms::setBackColour(this, forms::kSystemInactiveBorder);
  buildControls();
  connectHandlers();
}

void Broma::buildControls() {
  Label1 = new forms::Label(this, QStringLiteral("Label1"), QStringLiteral("Era una broma....."));
  forms::place(Label1, 3000, 240, 2175, 255);
  Label1->setFont(forms::font(QStringLiteral("Arial"), 12, true));
  forms::setBackColour(Label1, forms::kSystemInactiveBorder);
  forms::setForeColour(Label1, profiles::kRed);

  // Made before Text1: the button has the focus first and Tab leads to the text.
  Command1 = forms::makeButton(this, QStringLiteral("Command1"), QStringLiteral("Aceptar"));
  forms::place(Command1, 3360, 5040, 1455, 495);
  Command1->setFont(forms::font(QStringLiteral("Arial"), 9.75));

  Text1 = new forms::MultiLineTextBox(this, QStringLiteral("Text1"));
  forms::place(Text1, 240, 600, 7815, 4215);

  setTabOrder(Command1, Text1);
  Command1->setFocus();
}

void Broma::connectHandlers() {
  forms::connectHandler(Command1, &QPushButton::clicked, this, &Broma::Command1_Click);
}

void Broma::Form_Load() {
  SaltoLinea = QStringLiteral("\r\n");
  desktop::HelpFile file;
  // Both strings are members and keep their last value; without clearing TextoAyuda a second load
  // would append the file to the earlier text.
  Linea.clear();
  TextoAyuda.clear();
  if (file.found()) {
    while (!file.atEnd()) {
      Linea = file.lineInput();
      // The last line gets its line end too, and a file without lines leaves the box empty.
      TextoAyuda += Linea + SaltoLinea;
    }
  } else {
    TextoAyuda = file.missingNote();
  }
  Text1->setText(TextoAyuda);
}

void Broma::Command1_Click() {
  forms::form<Broma>().Hide();
  forms::form<Broma>().Unload();
  // Broma goes first because Ajuda is still inside the modal call that showed it.
  forms::form<Ajuda>().Hide();
  forms::form<Ajuda>().Unload();
}

}  // namespace zirbel::ui
