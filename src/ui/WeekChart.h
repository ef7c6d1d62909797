// SPDX-FileCopyrightText: 2026 The Zirbel developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// The history's bar chart of the km of each of the last weeks, drawn by the
// chart module. Where the module is missing (not installed, or Qt for Windows as
// built here, which has no Qt Charts) the same figures show as lines of text.
// Either way a screen reader hears every week.

#include <QList>
#include <QWidget>
#include <array>

#include "rides/RideStats.h"

class QLabel;

namespace zirbel::chart {
class BarChart;
}

namespace zirbel::ui {

class WeekChart : public QWidget {
  Q_OBJECT
 public:
  WeekChart(QWidget* parent, const QString& name);

  void setWeeks(const std::array<rides::WeekDistance, rides::kChartWeeks>& weeks);
  // The km of each bar, oldest week first.
  QList<qreal> values() const { return values_; }
  // The chart drawn, or nullptr without the chart module.
  chart::BarChart* chart() const { return chart_; }

 private:
  QList<qreal> values_;
  chart::BarChart* chart_ = nullptr;
  QLabel* text_ = nullptr;
};

}  // namespace zirbel::ui
