// SPDX-FileCopyrightText: 2026 The Zirbel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Pictures in a format Qt reads by itself (BMP, PNG), named by the file's
// suffix. Qt's own loading first asks every image plugin whether it reads the
// format, loading them all and the libraries behind them; at start-up that
// costs more than the pictures.

#include <QIcon>
#include <QImage>
#include <QPixmap>
#include <QString>

namespace zirbel::desktop {

// The picture in a file or resource. A resource BMP that already holds its
// rows as Qt draws them (see bmpInPlace) is used where it lies, neither
// decoded nor copied; any other picture is decoded.
QImage loadImage(const QString& path);
QPixmap loadPicture(const QString& path);
QIcon loadIcon(const QString& path);

// The rows of a BMP of 24-bit pixels stored top-down, starting on a 4-byte
// boundary, as an image over those bytes; a null image for any other BMP or
// bytes. The bytes must outlive the image.
QImage bmpInPlace(const uchar* data, qint64 size);

}  // namespace zirbel::desktop
