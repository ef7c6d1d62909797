// SPDX-FileCopyrightText: 2026 The Zirbel developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/Acerca.h"

#include <QPixmap>

#include "desktop/Pictures.h"
#include "forms/DesignScale.h"
#include "forms/Fonts.h"
#include "forms/Handlers.h"
#include "forms/WindowFrame.h"
#include "ui/Version.h"
#include "ui/WindowIcon.h"

namespace zirbel::ui {

// Creates a fixed-size dialog whose constructor first builds a button, a picture and three labels,
// then wires the button's click. The click ends in Command1_Click, which works on the window that
// forms::form<Acerca>() returns, not on this, first hiding it and then unloading it. The label
// texts and the icon come from constants, so nothing is read again between one opening and the
// next.
Acerca::Acerca() {
  setObjectName(QStringLiteral("Acerca"));
  setWindowTitle(QStringLiteral("Acerca de %1").arg(QLatin1String(kProgramNameAndVersion)));
  forms::setClientGeometry(this, 2070, 1110, 7725, 2355);
  forms::setFixedDialogFrame(this);
  buildControls();
  // Must follow buildControls, which gives Command1 the value that is connected here.
  connectHandlers();
}

void Acerca::buildControls() {
  // The button comes first so that it takes the focus when the window opens.
  Command1 = forms::makeButton(this, QStringLiteral("Command1"), QStringLiteral("&Aceptar"));
  forms::place(Command1, 3000, 1680, 1455, 495);

  Image1 = new forms::PictureBox(this, QStringLiteral("Image1"));
  // The picture takes no focus, so neither a click nor Tab moves it off the button.
  Image1->setFocusPolicy(Qt::NoFocus);
  forms::place(Image1, 120, 120, 480, 480);
  Image1->setPicture(desktop::loadImage(QString::fromLatin1(kWindowIcon)));

  Label1 = new forms::Label(this, QStringLiteral("Label1"), QLatin1String(kProgramNameAndVersion));
  forms::place(Label1, 720, 360, 2415, 255);
  Label1->setFont(forms::font(QStringLiteral("Arial Black"), 9.75));

  Label2 = new forms::Label(this, QStringLiteral("Label2"), QString::fromUtf8(kAcercaAutor));
  forms::place(Label2, 720, 840, 5895, 255);

  Label3 = new forms::Label(
      this, QStringLiteral("Label3"),
      QString::fromUtf8(
          "Su objetivo de ayuda al entrenamiento, personal en un inicio, pasa a ser público y gratuito."));
  forms::place(Label3, 720, 1200, 7215, 255);

  Command1->setFocus();
}

void Acerca::connectHandlers() {
  forms::connectHandler(Command1, &QPushButton::clicked, this, &Acerca::Command1_Click);
}

void Acerca::Command1_Click() {
  forms::form<Acerca>().Hide();
  forms::form<Acerca>().Unload();
}

}  // namespace zirbel::ui
