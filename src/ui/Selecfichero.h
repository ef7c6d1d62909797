// SPDX-FileCopyrightText: 2026 The Zirbel developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// The profile file chooser: drive, directory and file lists, a file type and a
// typed name. "Aceptar" sets RutaFichero and NombreFichero, hides the chooser
// and opens the editor; an editor that cannot read the file brings the chooser
// back. "Salir" and the close box unload it.
//
//   forms::form<ui::Selecfichero>().Load();
//   forms::form<ui::Selecfichero>().ShowModal();
//
// Hidden after an accept, it stays loaded and comes back exactly as it was left.

#include <QPushButton>
#include <QString>
#include <cstdint>

#include "forms/Controls.h"
#include "forms/Form.h"
#include "forms/lists/DirList.h"
#include "forms/lists/DriveList.h"
#include "forms/lists/FileList.h"

namespace zirbel::ui {

// A one-line label for a path: one too long for it shows its end, which tells
// folders apart, after "…". text() stays the whole path.
class PathLabel : public forms::Label {
 public:
  using forms::Label::Label;
  // What it draws: the whole text, or "…" and as much of its end as fits.
  QString shownText() const;

 protected:
  void paintEvent(QPaintEvent* event) override;
};

class Selecfichero : public forms::Form {
  Q_OBJECT
 public:
  Selecfichero();

  void Form_Load() override;

  void TipoFichero_Click();
  void Drive1_Change();
  void Dir1_Change();
  void Dir1_Click();
  void File1_Click();
  void File1_DblClick();
  void Cancelar_Click();
  void Aceptar_Click();

  // Where the current choice came from, by the design's numbers.
  enum class Choice : std::int32_t {
    Typed = 0,      // the name in NomFichero as typed: nothing chosen since load or Aceptar
    File = 1,       // a file of File1
    Directory = 2,  // a highlighted directory of Dir1
  };
  Choice Modo = Choice::Typed;

  // Controls, as designed.
  forms::Label* Label1 = nullptr;
  forms::TextBox* NomFichero = nullptr;
  forms::FileList* File1 = nullptr;
  forms::Label* Label3 = nullptr;
  forms::DropDownList* TipoFichero = nullptr;
  PathLabel* NomDir = nullptr;
  forms::DirList* Dir1 = nullptr;
  forms::Label* Label2 = nullptr;
  forms::DriveList* Drive1 = nullptr;
  QPushButton* Aceptar = nullptr;
  QPushButton* Cancelar = nullptr;

 private:
  void buildControls();
  void connectHandlers();
  // A directory of Dir1 that a double click or Enter could not open.
  void Dir1_OpenFailed(const forms::ListError& error);
};

}  // namespace zirbel::ui
