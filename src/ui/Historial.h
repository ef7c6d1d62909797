// SPDX-FileCopyrightText: 2026 The Zirbel developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// The ride history: every FIT file of the rides folder, newest first, the
// totals of this week, this month and all rides, and a chart of the distance
// of the last twelve weeks. A ride can be exported to TCX or deleted into the
// desktop's trash; the folder opens in the file manager. Opened modally from
// the main window; it reads the folder each time it loads.

#include <QDateTime>
#include <QPushButton>
#include <QTreeWidget>
#include <functional>
#include <vector>

#include "forms/Controls.h"
#include "forms/Form.h"
#include "rides/ListedRide.h"
#include "ui/WeekChart.h"

namespace zirbel::ui {

class Historial : public forms::Form {
  Q_OBJECT
 public:
  Historial();

  void Form_Load() override;

  void Exportar_Click();
  void AbrirCarpeta_Click();
  void Borrar_Click();
  void Cerrar_Click();

  // The columns of Lista.
  enum Column { kFecha, kPerfil, kTiempo, kDistancia, kVelocidad, kColumns };

  // Controls, as designed.
  forms::Label* Label1 = nullptr;
  QTreeWidget* Lista = nullptr;
  forms::Label* Label2 = nullptr;
  forms::Label* Label3 = nullptr;  // the totals' column heads
  forms::Label* Label4 = nullptr;
  forms::Label* Label5 = nullptr;
  forms::Label* Label6 = nullptr;  // the totals' rows
  forms::Label* Label7 = nullptr;
  forms::Label* Label8 = nullptr;
  // Totales(row * 3 + column): rides, hours, km of this week, this month, all rides.
  forms::Label* Totales[9] = {};
  WeekChart* Grafico = nullptr;
  QPushButton* Exportar = nullptr;
  QPushButton* AbrirCarpeta = nullptr;
  QPushButton* Borrar = nullptr;
  QPushButton* Cerrar = nullptr;

  // What the window shows, in Lista's order.
  const std::vector<rides::ListedRide>& rides() const { return rides_; }
  // The day and time that decide "this week" and "this month"; tests set their own.
  static std::function<QDateTime()>& clock();

 private:
  void buildControls();
  void buildTotals();
  void buildChart();
  void connectHandlers();
  void readFolder();
  void fillList(int select);
  void fillTotals();
  void fillChart();
  // The buttons and the note for the selected ride.
  void showSelection();
  const rides::ListedRide* selectedRide() const;
  QString pathOf(const rides::ListedRide& ride) const;

  QString folder_;
  std::vector<rides::ListedRide> rides_;
};

}  // namespace zirbel::ui
