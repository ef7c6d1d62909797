// SPDX-FileCopyrightText: 2026 The Zirbel developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/Ajuda.h"

#include "forms/Fonts.h"
#include "forms/Handlers.h"
#include "forms/Twips.h"
#include "forms/WindowFrame.h"
#include "ui/Broma.h"

namespace zirbel::ui {

Ajuda::Ajuda() {
  setObjectName(QStringLiteral("Ajuda"));
  setWindowTitle(QStringLiteral("Temas de Ayuda"));
  forms::setClientGeometry(this, 2070, 945, 7635, 2895);
  forms::setFixedDialogFrame(this);

  const QFont arial = forms::font(QStringLiteral("Arial"), 9.75);

  // The button comes first so that it takes the focus when the window opens.
  Command1 = forms::makeButton(this, QStringLiteral("Command1"), QStringLiteral("Aceptar"));
  forms::place(Command1, 2880, 2280, 1575, 495);
  Command1->setFont(arial);

  Label1 = new forms::Label(
      this, QStringLiteral("Label1"),
      QString::fromUtf8("1.- No hay ayuda, no hay gregarios. Nadie te va a quitar el aire ni te va a traer agua. "));
  forms::place(Label1, 120, 240, 7335, 255);
  Label1->setFont(arial);

  Label2 = new forms::Label(
      this, QStringLiteral("Label2"),
      QString::fromUtf8("2.- Cuidado con los vecinos, pueden acusarte de hacer mucho ruido con tu rodillo."));
  forms::place(Label2, 120, 600, 7335, 255);
  Label2->setFont(arial);

  Label3 = new forms::Label(
      this, QStringLiteral("Label3"),
      QString::fromUtf8("3.- No sudes demasiado, por el olor que dejas en casa y por como queda el suelo."));
  forms::place(Label3, 120, 960, 7335, 255);
  Label3->setFont(arial);

  Label4 = new forms::Label(
      this, QStringLiteral("Label4"),
      QString::fromUtf8("4.- No discutas con tu pareja cuando estes en el potro agarrado por los pies."));
  forms::place(Label4, 120, 1320, 7335, 255);
  Label4->setFont(arial);

  Label5 = new forms::Label(this, QStringLiteral("Label5"), QString::fromUtf8("Estás solo, no hay ayuda...."));
  forms::place(Label5, 2160, 1800, 3015, 375);
  Label5->setFont(forms::font(QStringLiteral("Arial"), 12, false, true));

  Command1->setFocus();
  forms::connectHandler(Command1, &QPushButton::clicked, this, &Ajuda::Command1_Click);
}

void Ajuda::Command1_Click() {
  forms::form<Broma>().Load();
  forms::form<Broma>().ShowModal();
  // Broma's "Aceptar" may have unloaded this window meanwhile: touch nothing here.
}

}  // namespace zirbel::ui
