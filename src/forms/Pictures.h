// SPDX-FileCopyrightText: 2026 The Zirbel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Pictures in a format Qt reads by itself (BMP, PNG), named by the file's
// suffix. Qt's own loading first asks every image plugin whether it reads the
// format, loading them all and the libraries behind them; at start-up that
// costs more than the pictures.

#include <QIcon>
#include <QPixmap>
#include <QString>

namespace zirbel::forms {

QPixmap loadPicture(const QString& path);
QIcon loadIcon(const QString& path);

}  // namespace zirbel::forms
