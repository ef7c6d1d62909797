// SPDX-FileCopyrightText: 2026 The Zirbel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the history window and the chart module, loaded at run time, say to each
// other. The module holds everything that links Qt Charts (and the OpenGL
// libraries it brings), so a start that shows no history loads none of it.
// Both sides are built together from this header.

#include <QColor>
#include <QFont>
#include <QList>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <QtPlugin>

namespace zirbel::chart {

struct BarStyle {
  QString title;
  QFont titleFont;
  QFont labelFont;
  QColor colour;
};

// One bar per value, each above its label.
class BarChart : public QWidget {
 public:
  using QWidget::QWidget;
  // The scale reaches at least `atLeast`, so that a chart of zeros still shows one.
  virtual void setBars(const QStringList& labels, const QList<qreal>& values, qreal atLeast) = 0;
};

class ChartModule {
 public:
  virtual ~ChartModule() = default;
  // A chart owned by `parent`.
  virtual BarChart* barChart(QWidget* parent, const BarStyle& style) = 0;
};

}  // namespace zirbel::chart

#define ZIRBEL_CHART_MODULE_IID "org.example.zirbel.ChartModule/1"
Q_DECLARE_INTERFACE(zirbel::chart::ChartModule, ZIRBEL_CHART_MODULE_IID)
