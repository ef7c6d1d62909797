// SPDX-FileCopyrightText: 2026 The Zirbel developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/WeekChart.h"

#include <QLabel>
#include <QVBoxLayout>

#include "chart/ChartLoader.h"
#include "desktop/Modules.h"
#include "forms/Colours.h"
#include "forms/Fonts.h"
#include "profiles/ColourNumbers.h"
#include "rides/RideTexts.h"
#include "ui/Programa.h"

namespace zirbel::ui {

namespace {

// Shows the weekly distances as bars when the chart module loads, and as lines of text otherwise.
// The constructor settles which for the widget's lifetime, and setWeeks tests chart_ to follow
// that choice. Both forms share the same heading and week labels.
QString title() {
  return QStringLiteral("Km por semana, últimas %1 semanas").arg(rides::kChartWeeks);
}

// "5/10": day and month.
QString weekText(const rides::CivilDate& monday) {
  return QStringLiteral("%1/%2").arg(monday.day).arg(monday.month);
}

}  // namespace

WeekChart::WeekChart(QWidget* parent, const QString& name) : QWidget(parent) {
  setObjectName(name);
  setAccessibleName(title());
  setFocusPolicy(Qt::NoFocus);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  if (chart::ChartModule* module = chart::loadChartModule(desktop::moduleDirs())) {
    chart_ =
        module->barChart(this, {title(), forms::font(QStringLiteral("Arial"), 9.75, true),
                                forms::font(QStringLiteral("Arial"), 7.5), forms::colour(profiles::kBlue)});
    layout->addWidget(chart_);
    return;
  }
  text_ = new QLabel(this);
  // Keeps QLabel from guessing at rich text, where the line breaks set by setWeeks would be lost.
  text_->setTextFormat(Qt::PlainText);
  text_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  layout->addWidget(text_);
}

void WeekChart::setWeeks(const std::array<rides::WeekDistance, rides::kChartWeeks>& weeks) {
  // The list outlives the call, so without this a second call would append its weeks to the old
  // ones and outnumber the labels.
  values_.clear();
  QStringList labels;
  QStringList spoken;
  for (const rides::WeekDistance& w : weeks) {
    labels << weekText(w.monday);
    values_ << w.km;
    // With a decimal comma, 42.5 km in the week of Monday 5 October reads "semana del 5/10: 42,5
    // km".
    spoken << QStringLiteral("semana del %1: %2 km")
                  .arg(weekText(w.monday), QString::fromStdString(rides::decimalText(w.km, 1, separators())));
  }
  // What the bars show, for whoever cannot see them.
  setAccessibleDescription(spoken.join(QStringLiteral("; ")));
  if (chart_ != nullptr) {
    // An empty chart still shows a scale.
    chart_->setBars(labels, values_, 10.0);
  } else {
    text_->setText(title() + u'\n' + spoken.join(u'\n'));
  }
}

}  // namespace zirbel::ui
