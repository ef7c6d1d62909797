// SPDX-FileCopyrightText: 2026 The Zirbel developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The chart module: bars drawn with Qt Charts. The only piece of the program
// that links it.

#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QObject>
#include <QVBoxLayout>
#include <QValueAxis>
#include <algorithm>

#include "chart/ChartModule.h"

namespace zirbel::chart {

namespace {

// Builds one chart scene when constructed and afterwards only swaps its figures. The module's
// barChart() creates the widget; the constructor wires bar set, series, axes and view together,
// keeping pointers to the three parts that change, and setBars() refills those on every call.
class QtBarChart : public BarChart {
 public:
  QtBarChart(QWidget* parent, const BarStyle& style) : BarChart(parent) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    bars_ = new QBarSet(QStringLiteral("Km"));
    bars_->setColor(style.colour);
    bars_->setBorderColor(style.colour);
    auto* series = new QBarSeries;
    series->append(bars_);
    series->setBarWidth(0.7);

    auto* chart = new QChart;
    chart->addSeries(series);
    chart->setTitle(style.title);
    chart->setTitleFont(style.titleFont);
    chart->legend()->hide();
    chart->setAnimationOptions(QChart::NoAnimation);
    chart->setMargins(QMargins(2, 2, 2, 2));
    chart->setBackgroundRoundness(0);

    labels_ = new QBarCategoryAxis;
    labels_->setLabelsFont(style.labelFont);
    // Qt cuts a label that comes near its neighbours' room; "12/10" fits whole.
    labels_->setTruncateLabels(false);
    chart->addAxis(labels_, Qt::AlignBottom);
    // An axis can be attached only once both it and the series belong to the same chart, hence the
    // addSeries() and addAxis() calls first.
    series->attachAxis(labels_);
    scale_ = new QValueAxis;
    scale_->setLabelsFont(style.labelFont);
    scale_->setLabelFormat(QStringLiteral("%d"));
    chart->addAxis(scale_, Qt::AlignLeft);
    series->attachAxis(scale_);

    // The view takes over the chart, which already owns series and axes, so deleting this widget
    // frees them all.
    auto* view = new QChartView(chart, this);
    view->setRenderHint(QPainter::Antialiasing);
    view->setFocusPolicy(Qt::NoFocus);
    layout->addWidget(view);
  }

  void setBars(const QStringList& labels, const QList<qreal>& values, qreal atLeast) override {
    // Append adds to what is there, so the old bars go first.
    bars_->remove(0, bars_->count());
    bars_->append(values);
    labels_->setCategories(labels);
    // An empty list has no largest element to dereference, so it counts as 0.
    const qreal most = values.isEmpty() ? 0 : *std::max_element(values.begin(), values.end());
    // With atLeast 10, values 3 and 42 give 0 to 42, while 3 and 4 give 0 to 10.
    scale_->setRange(0, std::max(atLeast, most));
    // Works on the range just set, widening it to round tick steps, so it must come last.
    scale_->applyNiceNumbers();
  }

 private:
  // Not owned here: the chart's objects delete these.
  QBarSet* bars_ = nullptr;
  QBarCategoryAxis* labels_ = nullptr;
  QValueAxis* scale_ = nullptr;
};

}  // namespace

class QtChartModule : public QObject, public ChartModule {
  Q_OBJECT
  Q_PLUGIN_METADATA(IID ZIRBEL_CHART_MODULE_IID)
  Q_INTERFACES(zirbel::chart::ChartModule)
 public:
  BarChart* barChart(QWidget* parent, const BarStyle& style) override {
    return new QtBarChart(parent, style);
  }
};

}  // namespace zirbel::chart

#include "QtBarChart.moc"
