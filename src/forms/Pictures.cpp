// SPDX-FileCopyrightText: 2026 The Zirbel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "forms/Pictures.h"

#include <QFileInfo>
#include <QImageReader>

namespace zirbel::forms {

// The suffix alone chooses the decoder, so a PNG named .bmp is not recognized. A failed read gives
// a null pixmap, which callers can test.
QPixmap loadPicture(const QString& path) {
  QImageReader reader(path, QFileInfo(path).suffix().toLatin1());
  reader.setAutoDetectImageFormat(false);
  return QPixmap::fromImage(reader.read());
}

QIcon loadIcon(const QString& path) {
  return QIcon(loadPicture(path));
}

}  // namespace zirbel::forms
