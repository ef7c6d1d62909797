// SPDX-FileCopyrightText: 2026 The Zirbel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "forms/Style.h"

#include <initializer_list>

#include "forms/Pictures.h"

namespace zirbel::forms {

namespace {

// Qt's own pictures of the arrow, in its resources.
QIcon fromQt(std::initializer_list<const char*> names) {
  QIcon icon;
  for (const char* name : names) {
    const QPixmap p = loadPicture(
        QStringLiteral(":/qt-project.org/styles/commonstyle/images/%1.png").arg(QLatin1String(name)));
    // All or nothing: one missing picture discards those already added, and the empty icon makes
    // standardIcon fall back to the proxied style.
    if (p.isNull()) return {};
    icon.addPixmap(p);
  }
  return icon;
}

}  // namespace

// Replaces just the two toolbar extension arrows. A vertical one, for example, becomes a single
// icon holding toolbar-ext-v-5, -10 and -20, from which Qt picks by size.
QIcon Style::standardIcon(StandardPixmap pixmap, const QStyleOption* option, const QWidget* widget) const {
  QIcon icon;
  if (pixmap == SP_ToolBarHorizontalExtensionButton) {
    icon = fromQt({"toolbar-ext-h-8", "toolbar-ext-h-16", "toolbar-ext-h-32"});
  } else if (pixmap == SP_ToolBarVerticalExtensionButton) {
    icon = fromQt({"toolbar-ext-v-5", "toolbar-ext-v-10", "toolbar-ext-v-20"});
  }
  // Null both for other pixmaps and when fromQt failed.
  return icon.isNull() ? QProxyStyle::standardIcon(pixmap, option, widget) : icon;
}

}  // namespace zirbel::forms
