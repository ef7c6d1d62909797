// SPDX-FileCopyrightText: 2026 The Zirbel developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The history's chart: drawn by the module when one is found, as text when none is.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QLabel>
#include <QTemporaryDir>

#ifdef ZIRBEL_HAVE_CHARTS
#include <QChart>
#include <QChartView>
#include <QValueAxis>
#endif

#include "BuildNames.h"
#include "TestFiles.h"
#include "chart/ChartLoader.h"
#include "desktop/Modules.h"
#include "ui/WeekChart.h"

namespace zirbel::ui {
namespace {

std::array<rides::WeekDistance, rides::kChartWeeks> weeks(double lastKm) {
  std::array<rides::WeekDistance, rides::kChartWeeks> w{};
  for (int i = 0; i < rides::kChartWeeks; ++i)
    w[static_cast<std::size_t>(i)] = {rides::civilDate(rides::dayNumber({2026, 10, 5}) + 7 * i), 0};
  w.back().km = lastKm;
  return w;
}

class WeekChartTest : public ::testing::Test {
 protected:
  void TearDown() override { desktop::setModuleDirs({}); }
};

TEST_F(WeekChartTest, WithoutAModuleTheWeeksShowAsText) {
  QTemporaryDir empty, broken;
  // A file of the module's name that is no plugin at all.
  testsupport::writeFile(broken.filePath(QStringLiteral(ZIRBEL_CHART_FILE)), "not a library");
  for (const QString& dir : {empty.path(), broken.path()}) {
    SCOPED_TRACE(dir.toStdString());
    EXPECT_EQ(chart::loadChartModule({dir}), nullptr);
    desktop::setModuleDirs({dir});
    QWidget window;
    WeekChart c(&window, QStringLiteral("Grafico"));
    c.setWeeks(weeks(12.5));
    EXPECT_EQ(c.chart(), nullptr);
    auto* text = c.findChild<QLabel*>();
    ASSERT_NE(text, nullptr);
    EXPECT_TRUE(text->text().startsWith(
        QStringLiteral("Km por semana, últimas 12 semanas\nsemana del 5/10: 0,0 km\n")))
        << text->text().toStdString();
    EXPECT_TRUE(text->text().endsWith(QStringLiteral("semana del 21/12: 12,5 km")))
        << text->text().toStdString();
  }
}

#ifdef ZIRBEL_HAVE_CHARTS
TEST_F(WeekChartTest, TheModuleBesideTheProgramDrawsTheBars) {
  QTemporaryDir empty;
  // The first folder that holds one wins; by default the program's own is searched first.
  EXPECT_NE(chart::loadChartModule({empty.path(), QCoreApplication::applicationDirPath()}), nullptr);
  ASSERT_EQ(desktop::moduleDirs().value(0), QCoreApplication::applicationDirPath());
  QWidget window;
  WeekChart c(&window, QStringLiteral("Grafico"));
  c.setWeeks(weeks(0));
  ASSERT_NE(c.chart(), nullptr);
  EXPECT_EQ(c.findChild<QLabel*>(), nullptr);
  auto* view = c.chart()->findChild<QChartView*>();
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(view->chart()->title(), QStringLiteral("Km por semana, últimas 12 semanas"));
  // Twelve weeks without a ride still show a scale.
  auto* km = qobject_cast<QValueAxis*>(view->chart()->axes(Qt::Vertical).value(0));
  ASSERT_NE(km, nullptr);
  EXPECT_GE(km->max(), 10.0);
}
#endif

}  // namespace
}  // namespace zirbel::ui
