// SPDX-FileCopyrightText: 2026 The Zirbel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "chart/ChartLoader.h"

#include "BuildNames.h"
#include "desktop/Modules.h"

namespace zirbel::chart {

// Never unloaded: the charts it made live in windows that may be shown again.
ChartModule* loadChartModule(const QStringList& dirs) {
  return desktop::loadModule<ChartModule>(QString::fromLatin1(ZIRBEL_CHART_FILE), dirs);
}

}  // namespace zirbel::chart
