// SPDX-FileCopyrightText: 2026 The Zirbel developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// The rider's Bluetooth sensors: on opening it scans and lists the speed and
// cadence sensors and heart-rate straps it finds; the rider chooses one for
// cadence, one for speed and one for the pulse, and may forget them again. The
// choice is kept in the program's settings. Opened modally from the main window.

#include <QListWidget>
#include <QPushButton>
#include <memory>
#include <vector>

#include "bluetooth/Sensors.h"
#include "forms/Controls.h"
#include "forms/Form.h"
#include "ui/SensorChoice.h"

namespace zirbel::ui {

class Sensores : public forms::Form {
  Q_OBJECT
 public:
  Sensores();
  ~Sensores() override;

  void Form_Load() override;

  void Buscar_Click();
  void UsarCadencia_Click();
  void UsarVelocidad_Click();
  void UsarPulso_Click();
  void Olvidar_Click();
  void Cerrar_Click();
  void Lista_Click();
  // The scan's events: a sensor found (again, when known better), and how the scan stands.
  void Bluetooth_Encontrado(const bluetooth::FoundSensor& sensor);
  void Bluetooth_Estado(bluetooth::ScanState state);

  // Controls, as designed.
  forms::Label* Label1 = nullptr;  // "Sensores encontrados:"
  QListWidget* Lista = nullptr;
  forms::Label* Estado = nullptr;  // how the scan stands, or why there is none
  forms::Label* Label2 = nullptr;  // "Cadencia:", "Velocidad:", "Pulso:"
  forms::Label* Label3 = nullptr;
  forms::Label* Label4 = nullptr;
  forms::Label* Elegido[kSensorKinds] = {};  // the chosen sensor of each kind
  QPushButton* Buscar = nullptr;
  QPushButton* UsarCadencia = nullptr;
  QPushButton* UsarVelocidad = nullptr;
  QPushButton* UsarPulso = nullptr;
  QPushButton* Olvidar = nullptr;
  QPushButton* Cerrar = nullptr;

  // A line of Lista: a sensor found, or one chosen before and not found yet.
  struct Row {
    QString address;
    QString name;
    unsigned offers = 0;
    bool found = false;
  };
  const std::vector<Row>& rows() const { return rows_; }

  // How long one scan lasts.
  static constexpr int kScanSeconds = 15;

 private:
  void buildControls();
  void connectHandlers();
  void use(SensorKind kind);
  void addChosenRows();
  void showRow(std::size_t row);
  void showChoice();
  void updateButtons();
  const Row* selectedRow() const;
  int foundCount() const;

  std::unique_ptr<bluetooth::SensorHub> hub_;
  std::vector<Row> rows_;
  SensorChoice choice_;
  bluetooth::ScanState scan_ = bluetooth::ScanState::Scanning;
};

}  // namespace zirbel::ui
