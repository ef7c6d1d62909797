// SPDX-FileCopyrightText: 2026 The Zirbel developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "forms/Fonts.h"

#include <QGuiApplication>
#include <QWidget>

namespace zirbel::forms {

// Builds fonts from the names used in the design and sets up how the application resolves and
// shapes them. font() does the assembling and defaultFont() calls it with fixed values; the two
// setup functions change state shared by the whole application.
void installFontSubstitutes() {
  QFont::insertSubstitution(QStringLiteral("Arial"), QStringLiteral("Liberation Sans"));
  QFont::insertSubstitution(QStringLiteral("MS Sans Serif"), QStringLiteral("Liberation Sans"));
}

void setLatinTextUnshaped() {
  QFont f = QGuiApplication::font();
  // Adds the flag to the strategy already set instead of replacing it.
  f.setStyleStrategy(QFont::StyleStrategy(f.styleStrategy() | QFont::PreferNoShaping));
  QGuiApplication::setFont(f);
}

QFont font(const QString& name, double points, bool bold, bool italic, bool underline) {
  QFont f;
  if (name.compare(QLatin1String("Arial Black"), Qt::CaseInsensitive) == 0) {
    f.setFamily(QStringLiteral("Arial"));
    // `bold` is not applied here, since setBold() would overwrite the Black weight.
    f.setWeight(QFont::Black);
  } else {
    f.setFamily(name);
    f.setBold(bold);
  }
  f.setPointSizeF(points);
  f.setItalic(italic);
  f.setUnderline(underline);
  return f;
}

QFont defaultFont() {
  return font(QStringLiteral("MS Sans Serif"), 8.25);
}

void setBold(QWidget* widget, bool bold) {
  QFont f = widget->font();
  f.setBold(bold);
  widget->setFont(f);
}

bool isBold(const QWidget* widget) {
  return widget->font().bold();
}

}  // namespace zirbel::forms
