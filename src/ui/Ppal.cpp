// SPDX-FileCopyrightText: 2026 The Zirbel developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/Ppal.h"

#include <QCloseEvent>
#include <QFile>
#include <QPixmap>
#include <QVBoxLayout>

#include "desktop/Pictures.h"
#include "forms/Colours.h"
#include "forms/DesignScale.h"
#include "forms/Fonts.h"
#include "forms/Handlers.h"
#include "forms/WindowFrame.h"
#include "profiles/ColourNumbers.h"
#include "ui/Acerca.h"
#include "ui/Ajuda.h"
#include "ui/Historial.h"
#include "ui/Selecfichero.h"
#include "ui/Sensores.h"
#include "ui/Version.h"

namespace zirbel::ui {

namespace {

// One text of assets/textos.txt (key=value lines, UTF-8), built into the program.
QString ownText(const QString& key) {
  // Reads the resource afresh on each call and returns the value of the first line that starts
  // with the key and an equals sign. A resource that cannot be opened and a key that is not found
  // both give an empty string, so a label built from it shows no text and no error is raised.
  QFile file(QStringLiteral(":/ppal/textos.txt"));
  if (!file.open(QIODevice::ReadOnly)) return QString();
  // The equals sign belongs to the prefix, so "nombre" does not match a line such as "nombres=x".
  // Only that first sign separates: "nombre=a=b" gives "a=b". Spaces around it are not trimmed.
  const QString prefix = key + u'=';
  for (const QString& line : QString::fromUtf8(file.readAll()).split(u'\n')) {
    QString l = line;
    // Splitting at the line feed leaves the carriage return of a CRLF line at its end, where it
    // would become part of the value.
    if (l.endsWith(u'\r')) l.chop(1);
    if (l.startsWith(prefix)) return l.mid(prefix.size());
  }
  return QString();
}

}  // namespace

Ppal::Ppal() {
  setObjectName(QStringLiteral("Ppal"));
  // QLatin1String takes each byte as one character, so the constant has to stay within Latin-1; a
  // UTF-8 accent would show as two characters.
  setWindowTitle(
      QStringLiteral("%1     -    Entrenamientos en rodillos").arg(QLatin1String(kProgramNameAndVersion)));
  forms::setForeColour(this, profiles::kRed);

  // The menu goes first because it also makes `client`, the parent of the controls built next.
  buildMenu();
  buildControls();

  // The window's place when restored: the design's client area below the menu bar.
  forms::setClientGeometry(this, 2085, 450, 4680, 3195);
  // The menu bar takes its height from the window's own area, so the window grows by that much and
  // `client` keeps the design's height.
  resize(width(), height() + menuBar->sizeHint().height());
  forms::setMaximized(this);

  // Needs the actions and Picture1, so it follows both build steps.
  connectHandlers();
}

// The menu bar, and below it the client area that holds the controls.
void Ppal::buildMenu() {
  menuBar = new QMenuBar(this);
  menuBar->setObjectName(QStringLiteral("menuBar"));
  Selecc_entrene = menuBar->addMenu(QStringLiteral("&Archivo"));
  Selecc_entrene->setObjectName(QStringLiteral("Selecc_entrene"));
  // The access keys differ within this menu: E, H, N and S. "Sensores" gives up its S to "Salir".
  Selec_sesion = Selecc_entrene->addAction(QStringLiteral("S&eleccionar fichero"));
  Selec_sesion->setObjectName(QStringLiteral("Selec_sesion"));
  Selec_sesion->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_E));
  Historial_salidas = Selecc_entrene->addAction(QStringLiteral("&Historial de salidas"));
  Historial_salidas->setObjectName(QStringLiteral("Historial_salidas"));
  Historial_salidas->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_H));
  Elegir_sensores = Selecc_entrene->addAction(QStringLiteral("Se&nsores..."));
  Elegir_sensores->setObjectName(QStringLiteral("Elegir_sensores"));
  Fin = Selecc_entrene->addAction(QStringLiteral("&Salir"));
  Fin->setObjectName(QStringLiteral("Fin"));
  // Ctrl+S ends the program here; it saves nothing.
  Fin->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_S));
  Ayuda = menuBar->addMenu(QStringLiteral("A&yuda"));
  Ayuda->setObjectName(QStringLiteral("Ayuda"));
  Temas_Ayuda = Ayuda->addAction(QStringLiteral("Te&mas de Ayuda"));
  Temas_Ayuda->setObjectName(QStringLiteral("Temas_Ayuda"));
  Temas_Ayuda->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_M));
  // The ampersand falls before the program's name, so the access key is that name's first letter
  // and changes with it. It must not be M, which "Temas de Ayuda" uses.
  Acerca_de = Ayuda->addAction(QStringLiteral("Acerca de &%1").arg(QLatin1String(kProgramName)));
  Acerca_de->setObjectName(QStringLiteral("Acerca_de"));
  Acerca_de->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_C));

  client = new QWidget(this);
  client->setObjectName(QStringLiteral("client"));
  forms::setBackColour(client, profiles::kBlue);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  // As the layout's menu bar it stays above the laid-out area, so places within `client` count
  // from below it.
  layout->setMenuBar(menuBar);
  layout->addWidget(client);
}

// Places are relative to `client` and suit the maximized window. Restored, the client area is 4680
// by 3195, so Picture1, whose top is 3480, lies below the visible part.
void Ppal::buildControls() {
  Pregunta = new forms::Label(client, QStringLiteral("Pregunta"), QStringLiteral("Are You Ready ?"));
  forms::place(Pregunta, 2160, 1320, 7695, 1455);
  forms::setBackColour(Pregunta, profiles::kBlue);
  forms::setForeColour(Pregunta, profiles::kWhite);
  Pregunta->setFont(forms::font(QStringLiteral("Arial"), 48, false, true, true));

  Picture1 = new forms::PictureBox(client, QStringLiteral("Picture1"));
  forms::place(Picture1, 3720, 3480, 3735, 2775);
  forms::setForeColour(Picture1, profiles::kRed);
  Picture1->setFixedSingleBorder(true);
  // Drawn where it lies in the resources; tools/assets/imaging.py (BMP_PIXELS_AT) keeps it so.
  Picture1->setPicture(desktop::loadImage(QStringLiteral(":/ppal/foto.bmp")));

  // Stays hidden until Picture1 is clicked. Its place overlaps that of Nombre, which is made later
  // and therefore drawn in front.
  Label1 = new forms::Label(client, QStringLiteral("Label1"), ownText(QStringLiteral("dedicatoria")));
  forms::place(Label1, 1440, 6360, 8535, 1095);
  Label1->setTransparent(true);
  forms::setForeColour(Label1, profiles::kWhite);
  Label1->setFont(forms::font(QStringLiteral("Arial"), 8.25));
  Label1->setEnabled(false);
  Label1->setVisible(false);

  Nombre = new forms::Label(client, QStringLiteral("Nombre"), ownText(QStringLiteral("nombre")));
  forms::place(Nombre, 8760, 6960, 1575, 375);
  forms::setBackColour(Nombre, profiles::kBlue);
  forms::setForeColour(Nombre, profiles::kWhite);
  Nombre->setFont(forms::font(QStringLiteral("Arial"), 14.25, false, true));
  // One line: Qt counts the italic overhang and would wrap the name within a box
  // its letters fit.
  Nombre->setWordWrap(false);

  Año = new forms::Label(client, QStringLiteral("Año"), QStringLiteral("2000"));
  forms::place(Año, 10320, 7080, 615, 255);
  forms::setBackColour(Año, profiles::kBlue);
  forms::setForeColour(Año, profiles::kWhite);
  Año->setFont(forms::font(QStringLiteral("Arial"), 9.75, false, true));

  // Picture1 is the one control that takes the focus; the window hands it on.
  setFocusProxy(Picture1);
}

void Ppal::connectHandlers() {
  forms::connectHandler(Picture1, &forms::PictureBox::clicked, this, &Ppal::Picture1_Click);
  // Qt routes the shortcut keys only to the active window, and no window beneath
  // a modal one becomes active: the menu takes no input while another is modal.
  forms::connectHandler(Selec_sesion, &QAction::triggered, this, &Ppal::Selec_sesion_Click);
  forms::connectHandler(Historial_salidas, &QAction::triggered, this, &Ppal::Historial_salidas_Click);
  forms::connectHandler(Elegir_sensores, &QAction::triggered, this, &Ppal::Elegir_sensores_Click);
  forms::connectHandler(Fin, &QAction::triggered, this, &Ppal::Fin_Click);
  forms::connectHandler(Temas_Ayuda, &QAction::triggered, this, &Ppal::Temas_Ayuda_Click);
  forms::connectHandler(Acerca_de, &QAction::triggered, this, &Ppal::Acerca_de_Click);
}

// Works one way: no handler here hides the label again, and further clicks change nothing.
void Ppal::Picture1_Click() {
  Label1->setEnabled(true);
  Label1->setVisible(true);
}

// Loads the window, then shows it modally; the other menu handlers that open a window take the
// same two steps.
void Ppal::Selec_sesion_Click() {
  forms::form<Selecfichero>().Load();
  forms::form<Selecfichero>().ShowModal();
}

void Ppal::Historial_salidas_Click() {
  forms::form<Historial>().Load();
  forms::form<Historial>().ShowModal();
}

void Ppal::Elegir_sensores_Click() {
  forms::form<Sensores>().Load();
  forms::form<Sensores>().ShowModal();
}

void Ppal::Temas_Ayuda_Click() {
  forms::form<Ajuda>().Load();
  forms::form<Ajuda>().ShowModal();
}

void Ppal::Acerca_de_Click() {
  forms::form<Acerca>().Load();
  forms::form<Acerca>().ShowModal();
}

void Ppal::Fin_Click() {
  forms::EndProgram();
}

// Closing this window ends the whole program, through the same call as the menu's "Salir". The
// event is accepted without a question, so the close cannot be cancelled here.
void Ppal::closeEvent(QCloseEvent* event) {
  event->accept();
  forms::EndProgram();
}

}  // namespace zirbel::ui
