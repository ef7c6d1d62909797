// SPDX-FileCopyrightText: 2026 The Zirbel developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// The main window: where the program starts and where the rider comes back to.
// It holds no data of its own; its menu opens the chooser, the ride history, the
// sensors, the help and the About window, and ends the program.

#include <QAction>
#include <QMenu>
#include <QMenuBar>

#include "forms/Controls.h"
#include "forms/Form.h"

namespace zirbel::ui {

class Ppal : public forms::Form {
  Q_OBJECT
 public:
  Ppal();

  // Menu.
  QMenuBar* menuBar = nullptr;
  QMenu* Selecc_entrene = nullptr;       // "&Archivo"
  QAction* Selec_sesion = nullptr;       // Ctrl+E
  QAction* Historial_salidas = nullptr;  // Ctrl+H
  QAction* Elegir_sensores = nullptr;    // "Se&nsores..."
  QAction* Fin = nullptr;                // Ctrl+S
  QMenu* Ayuda = nullptr;                // "A&yuda"
  QAction* Temas_Ayuda = nullptr;        // Ctrl+M
  QAction* Acerca_de = nullptr;          // Ctrl+C

  // The area below the menu bar, in which the controls are placed.
  QWidget* client = nullptr;

  forms::Label* Pregunta = nullptr;
  forms::PictureBox* Picture1 = nullptr;
  forms::Label* Label1 = nullptr;  // the dedication, hidden until the photograph is clicked
  forms::Label* Nombre = nullptr;
  forms::Label* Año = nullptr;

  void Picture1_Click();
  void Selec_sesion_Click();
  void Historial_salidas_Click();
  void Elegir_sensores_Click();
  void Temas_Ayuda_Click();
  void Acerca_de_Click();
  void Fin_Click();

 protected:
  // The chooser and the editor may be loaded and hidden: closing the main window
  // must not leave the program running with no window shown, so it ends it.
  void closeEvent(QCloseEvent* event) override;

 private:
  void buildMenu();
  void buildControls();
  void connectHandlers();
};

}  // namespace zirbel::ui
