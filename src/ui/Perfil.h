// SPDX-FileCopyrightText: 2026 The Zirbel developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// The profile editor: four profiles of one file, 42 boxes, computing, saving
// and starting a workout.
//
// Opened by the file chooser once RutaFichero and NombreFichero are set:
//   forms::form<ui::Perfil>().ShowModal();
// Form_Load reads RutaFichero afresh each time the editor is loaded. A file that
// cannot be read is reported and the editor unloads itself from Form_Load, so
// that ShowModal returns at once. After a workout the editor stays loaded and
// hidden; a caller that opens it for another file unloads it first.

#include <QButtonGroup>
#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>
#include <array>

#include "forms/Controls.h"
#include "forms/Form.h"
#include "profiles/Errors.h"
#include "profiles/Module1.h"
#include "profiles/VistaPerfil.h"

namespace zirbel::ui {

class Perfil : public forms::Form, public profiles::VistaPerfil {
  Q_OBJECT
 public:
  Perfil();
  ~Perfil() override;

  void Form_Load() override;

  void Option1_Click(int index);
  void Calcular_Click();
  void Guardar_Click();
  void Iniciar_Click();
  void Salir_Click();

  // VistaPerfil: the boxes t1, the options, L1, Label20, Label11 and a message box.
  std::string readField(int i) const override;
  void writeField(int i, const std::string& text) override;
  bool optionSelected(int j) const override;
  void showSpeed(int phase, const std::string& text) override;
  void showTotalMinutes(const std::string& text, std::uint32_t colour) override;
  void showTotalDistance(const std::string& text) override;
  void warn(const std::string& message) override;

  // Controls, as designed.
  forms::Label* Label29 = nullptr;
  QButtonGroup* Option1Group = nullptr;
  std::array<QRadioButton*, profiles::kPerfiles> Option1{};
  QGroupBox* frame = nullptr;
  forms::Label* Label30 = nullptr;
  forms::Label* Label7 = nullptr;
  forms::Label* Label8 = nullptr;
  forms::Label* Label2 = nullptr;
  forms::Label* Label4 = nullptr;
  forms::Label* Label6 = nullptr;
  forms::Label* Plato = nullptr;
  forms::Label* Label1 = nullptr;
  forms::Label* Label10 = nullptr;
  forms::Label* Label5 = nullptr;
  forms::Label* Label11 = nullptr;
  forms::Label* Label3 = nullptr;
  forms::Label* Label20 = nullptr;
  forms::Label* Label9 = nullptr;
  // Phase numbers "1" to "8", one per row.
  forms::Label *Label21 = nullptr, *Label22 = nullptr, *Label23 = nullptr, *Label24 = nullptr,
               *Label25 = nullptr, *Label26 = nullptr, *Label27 = nullptr, *Label28 = nullptr;
  std::array<forms::TextBox*, profiles::kCampos> t1{};
  std::array<forms::Label*, profiles::kFases> L1{};
  QPushButton* Calcular = nullptr;
  QPushButton* Guardar = nullptr;
  QPushButton* Iniciar = nullptr;
  QPushButton* Salir = nullptr;

 private:
  void buildControls();
  void buildPhaseGrid();
  void buildTextBoxes();
  void setKeyboardOrder();
  void connectHandlers();
  // False once the rider has been told that the file could not be read; a
  // conversion failure after reading is told too, and the boxes stay filled.
  bool cargar();
  // Each false once the rider has been told why it stopped (or, for guardar,
  // the 59-minute warning has been shown).
  bool calcular();
  bool guardar();
  bool planRunnable();
  void conversionFailed(const profiles::ConversionError& e);

  int shownProfile_ = 0;  // the profile whose texts the boxes were filled from
};

}  // namespace zirbel::ui
