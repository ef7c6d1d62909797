// SPDX-FileCopyrightText: 2026 The Zirbel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The platform's style, but for the arrow a menu bar keeps for entries it has
// no room for. Qt reads that picture, made at the start with every main window,
// through every image plugin there is; here it is read as a plain PNG, and only
// when the arrow is first drawn: a menu bar with room for its entries never shows it.

#include <QProxyStyle>

namespace zirbel::desktop {

class Style : public QProxyStyle {
 public:
  QIcon standardIcon(StandardPixmap pixmap, const QStyleOption* option = nullptr,
                     const QWidget* widget = nullptr) const override;
};

}  // namespace zirbel::desktop
