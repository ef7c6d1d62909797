// SPDX-FileCopyrightText: 2026 The Zirbel developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/Ajuda.h"

#include "forms/DesignScale.h"
#include "forms/Fonts.h"
#include "forms/Handlers.h"
#include "forms/WindowFrame.h"
#include "ui/Broma.h"

namespace zirbel::ui {

namespace {

// The four tips, one line each, 360 twips apart.
constexpr const char* kTips[] = {
    "1.- No hay ayuda, no hay gregarios. Nadie te va a quitar el aire ni te va a traer agua. ",
    "2.- Cuidado con los vecinos, pueden acusarte de hacer mucho ruido con tu rodillo.",
    "3.- No sudes demasiado, por el olor que dejas en casa y por como queda el suelo.",
    "4.- No discutas con tu pareja cuando estes en el potro agarrado por los pies.",
};

}  // namespace

Ajuda::Ajuda() {
  setObjectName(QStringLiteral("Ajuda"));
  setWindowTitle(QStringLiteral("Temas de Ayuda"));
  forms::setClientGeometry(this, 2070, 945, 7635, 2895);
  forms::setFixedDialogFrame(this);
  buildControls();
  connectHandlers();
}

void Ajuda::buildControls() {
  const QFont arial = forms::font(QStringLiteral("Arial"), 9.75);

  // The button comes first so that it takes the focus when the window opens.
  Command1 = forms::makeButton(this, QStringLiteral("Command1"), QStringLiteral("Aceptar"));
  forms::place(Command1, 2880, 2280, 1575, 495);
  Command1->setFont(arial);

  forms::Label** tips[] = {&Label1, &Label2, &Label3, &Label4};
  for (int i = 0; i < 4; ++i) {
    forms::Label*& tip = *tips[i];
    tip = new forms::Label(this, QStringLiteral("Label%1").arg(i + 1), QString::fromUtf8(kTips[i]));
    forms::place(tip, 120, 240 + 360 * i, 7335, 255);
    tip->setFont(arial);
  }

  Label5 =
      new forms::Label(this, QStringLiteral("Label5"), QString::fromUtf8("Estás solo, no hay ayuda...."));
  forms::place(Label5, 2160, 1800, 3015, 375);
  Label5->setFont(forms::font(QStringLiteral("Arial"), 12, false, true));

  Command1->setFocus();
}

void Ajuda::connectHandlers() {
  forms::connectHandler(Command1, &QPushButton::clicked, this, &Ajuda::Command1_Click);
}

void Ajuda::Command1_Click() {
  forms::form<Broma>().Load();
  forms::form<Broma>().ShowModal();
  // Broma's "Aceptar" may have unloaded this window meanwhile: touch nothing here.
}

}  // namespace zirbel::ui
