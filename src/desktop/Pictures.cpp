// SPDX-FileCopyrightText: 2026 The Zirbel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "desktop/Pictures.h"

#include <QFileInfo>
#include <QImageReader>
#include <QResource>
#include <QtEndian>
#include <cstdint>

namespace zirbel::desktop {

namespace {

// Loads pictures by two routes: a suitable BMP in an uncompressed resource is wrapped where it
// lies, and the rest goes through QImageReader.
constexpr qint64 kFileHeader = 14;
constexpr qint64 kInfoHeader = 40;  // BITMAPINFOHEADER, the smallest with these fields

}  // namespace

QImage bmpInPlace(const uchar* data, qint64 size) {
  // The size test comes first: the fields read below end at byte 34, within these 54.
  if (data == nullptr || size < kFileHeader + kInfoHeader || data[0] != 'B' || data[1] != 'M') return {};
  const qint64 offset = qFromLittleEndian<quint32>(data + 10);
  const qint64 header = qFromLittleEndian<quint32>(data + 14);
  const qint64 width = qFromLittleEndian<qint32>(data + 18);
  const qint64 height = qFromLittleEndian<qint32>(data + 22);  // negative: rows top-down
  const quint16 planes = qFromLittleEndian<quint16>(data + 26);
  const quint16 bits = qFromLittleEndian<quint16>(data + 28);
  const quint32 compression = qFromLittleEndian<quint32>(data + 30);
  if (header < kInfoHeader || planes != 1 || bits != 24 || compression != 0) return {};
  if (width <= 0 || width > 32767 || height >= 0 || -height > 32767) return {};
  const qint64 rows = -height;
  // Rows are padded to 4 bytes: width 5 gives 15 bytes, stride 16.
  const qint64 stride = (width * 3 + 3) & ~qint64{3};
  // Testing offset against size first keeps the remainder from going negative; dividing it by the
  // stride counts the whole rows present.
  if (offset < kFileHeader + header || offset > size || (size - offset) / stride < rows) return {};
  const uchar* pixels = data + offset;
  // QImage requires 32-bit aligned data for an external buffer.
  if (reinterpret_cast<std::uintptr_t>(pixels) % 4 != 0) return {};
  return QImage(pixels, static_cast<int>(width), static_cast<int>(rows), stride, QImage::Format_BGR888);
}

QImage loadImage(const QString& path) {
  const QResource resource(path);
  // A compressed resource's data() gives the compressed bytes, not the BMP.
  if (resource.isValid() && resource.compressionAlgorithm() == QResource::NoCompression) {
    QImage image = bmpInPlace(resource.data(), resource.size());
    if (!image.isNull()) return image;
  }
  QImageReader reader(path, QFileInfo(path).suffix().toLatin1());
  // With detection off the suffix alone decides, so a file whose content is of another format
  // gives a null image.
  reader.setAutoDetectImageFormat(false);
  return reader.read();
}

QPixmap loadPicture(const QString& path) {
  return QPixmap::fromImage(loadImage(path));
}

QIcon loadIcon(const QString& path) {
  return QIcon(loadPicture(path));
}

}  // namespace zirbel::desktop
