// SPDX-FileCopyrightText: 2026 The Zirbel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "chart/ChartLoader.h"

#include <QCoreApplication>
#include <QDir>
#include <QPluginLoader>

namespace zirbel::chart {

namespace {

QStringList& dirs() {
  static QStringList d;
  return d;
}

}  // namespace

QStringList moduleDirs() {
  if (!dirs().isEmpty()) return dirs();
  const QDir program(QCoreApplication::applicationDirPath());
  return {program.path(), program.filePath(QString::fromLatin1(ZIRBEL_MODULE_INSTALL_DIR))};
}

void setModuleDirs(const QStringList& d) {
  dirs() = d;
}

// Never unloaded: the charts it made live in windows that may be shown again.
ChartModule* loadChartModule(const QStringList& dirs) {
  for (const QString& dir : dirs) {
    QPluginLoader loader(QDir(dir).filePath(QString::fromLatin1(ZIRBEL_CHART_FILE)));
    if (auto* m = qobject_cast<ChartModule*>(loader.instance())) return m;
  }
  return nullptr;
}

}  // namespace zirbel::chart
