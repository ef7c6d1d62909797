// SPDX-FileCopyrightText: 2026 The Zirbel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Finds the chart module. Where it is missing (not installed, or a Qt without
// Qt Charts) the history shows its figures as text.

#include <QStringList>

#include "chart/ChartModule.h"

namespace zirbel::chart {

// The module from the first of `dirs` (desktop::moduleDirs()) that holds one;
// nullptr if none does.
ChartModule* loadChartModule(const QStringList& dirs);

}  // namespace zirbel::chart
