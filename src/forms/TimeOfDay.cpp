// SPDX-FileCopyrightText: 2026 The Zirbel developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "forms/TimeOfDay.h"

#include <QLocale>
#include <QTime>

#include "forms/Timer.h"

namespace zirbel::forms {

QString longTimeFormat(const QLocale& locale) {
  const QString format = locale.timeFormat(QLocale::LongFormat);
  // Split into quoted literals and the rest, and drop the zone letters outside quotes.
  QString out;
  for (qsizetype i = 0; i < format.size();) {
    const QChar c = format.at(i);
    if (c == u'\'') {
      qsizetype j = format.indexOf(u'\'', i + 1);
      j = j < 0 ? format.size() : j + 1;
      out += format.mid(i, j - i);
      i = j;
    } else if (c == u't') {
      while (i < format.size() && format.at(i) == u't') ++i;
      // Also the brackets around the zone and what joins it to the time.
      if (i < format.size() &&
          ((out.endsWith(u'(') && format.at(i) == u')') || (out.endsWith(u'[') && format.at(i) == u']'))) {
        out.chop(1);
        ++i;
      }
      if (out.trimmed().isEmpty()) {
        out.clear();
        while (i < format.size() && format.at(i) == u' ') ++i;
      } else if (i >= format.size()) {
        while (out.endsWith(u' ') || out.endsWith(u',')) out.chop(1);
      } else if (out.endsWith(u' ')) {
        out.chop(1);
      }
    } else {
      out += c;
      ++i;
    }
  }
  return out.trimmed();
}

QString timeOfDayText(const QTime& time, const QLocale& locale) {
  return locale.toString(time, longTimeFormat(locale));
}

QString timeOfDayText() {
  return timeOfDayText(timeSource().timeOfDay(), QLocale());
}

}  // namespace zirbel::forms
