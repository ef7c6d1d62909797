// SPDX-FileCopyrightText: 2026 The Zirbel developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/WeekChart.h"

#include <QLabel>
#include <QVBoxLayout>
#include <algorithm>

#include "forms/Colours.h"
#include "forms/Fonts.h"
#include "profiles/ColourNumbers.h"

#ifdef ZIRBEL_HAVE_CHARTS
#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QValueAxis>
#endif

namespace zirbel::ui {

namespace {

QString title() {
  return QStringLiteral("Km por semana, últimas %1 semanas").arg(kChartWeeks);
}

QString weekText(const QDate& monday) {
  return monday.toString(QStringLiteral("d/M"));
}

}  // namespace

WeekChart::WeekChart(QWidget* parent, const QString& name) : QWidget(parent) {
  setObjectName(name);
  setAccessibleName(title());
  setFocusPolicy(Qt::NoFocus);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
#ifdef ZIRBEL_HAVE_CHARTS
  auto* bars = new QBarSet(QStringLiteral("Km"));
  bars->setColor(forms::colour(kBlue));
  bars->setBorderColor(forms::colour(kBlue));
  auto* series = new QBarSeries;
  series->append(bars);
  series->setBarWidth(0.7);

  chart_ = new QChart;
  chart_->addSeries(series);
  chart_->setTitle(title());
  chart_->setTitleFont(forms::font(QStringLiteral("Arial"), 9.75, true));
  chart_->legend()->hide();
  chart_->setAnimationOptions(QChart::NoAnimation);
  chart_->setMargins(QMargins(2, 2, 2, 2));
  chart_->setBackgroundRoundness(0);

  auto* weeks = new QBarCategoryAxis;
  weeks->setLabelsFont(forms::font(QStringLiteral("Arial"), 7.5));
  // Qt cuts a label that comes near its neighbours' room; "12/10" fits whole.
  weeks->setTruncateLabels(false);
  chart_->addAxis(weeks, Qt::AlignBottom);
  series->attachAxis(weeks);
  auto* km = new QValueAxis;
  km->setLabelsFont(forms::font(QStringLiteral("Arial"), 7.5));
  km->setLabelFormat(QStringLiteral("%d"));
  chart_->addAxis(km, Qt::AlignLeft);
  series->attachAxis(km);

  auto* view = new QChartView(chart_, this);
  view->setRenderHint(QPainter::Antialiasing);
  view->setFocusPolicy(Qt::NoFocus);
  layout->addWidget(view);
#else
  text_ = new QLabel(this);
  text_->setTextFormat(Qt::PlainText);
  text_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  layout->addWidget(text_);
#endif
}

void WeekChart::setWeeks(const std::array<WeekDistance, kChartWeeks>& weeks) {
  values_.clear();
  QStringList labels;
  QStringList spoken;
  double most = 0;
  for (const WeekDistance& w : weeks) {
    labels << weekText(w.monday);
    values_ << w.km;
    most = std::max(most, w.km);
    spoken << QStringLiteral("semana del %1: %2 km").arg(weekText(w.monday), decimalText(w.km, 1));
  }
  // What the bars show, for whoever cannot see them.
  setAccessibleDescription(spoken.join(QStringLiteral("; ")));
#ifdef ZIRBEL_HAVE_CHARTS
  auto* series = static_cast<QBarSeries*>(chart_->series().constFirst());
  QBarSet* bars = series->barSets().constFirst();
  bars->remove(0, bars->count());
  bars->append(values_);
  qobject_cast<QBarCategoryAxis*>(chart_->axes(Qt::Horizontal).constFirst())->setCategories(labels);
  auto* km = qobject_cast<QValueAxis*>(chart_->axes(Qt::Vertical).constFirst());
  // An empty chart still shows a scale.
  km->setRange(0, std::max(10.0, most));
  km->applyNiceNumbers();
#else
  text_->setText(title() + u'\n' + spoken.join(u'\n'));
#endif
}

}  // namespace zirbel::ui
