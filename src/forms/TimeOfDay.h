// SPDX-FileCopyrightText: 2026 The Zirbel developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// The time of day as the clock of a window shows it.

#include <QString>

class QLocale;
class QTime;

namespace zirbel::forms {

// The locale's long time format with hours, minutes and seconds and without the
// time zone (Qt adds a zone `t` to every long format): "H:mm:ss" for es_ES.
QString longTimeFormat(const QLocale& locale);
QString timeOfDayText(const QTime& time, const QLocale& locale);
// The current time of day of timeSource() in the default locale.
QString timeOfDayText();

}  // namespace zirbel::forms
