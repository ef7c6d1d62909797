// SPDX-FileCopyrightText: 2026 The Zirbel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "desktop/Style.h"

#include <QFile>
#include <QIconEngine>
#include <QPainter>
#include <QStringList>
#include <initializer_list>

#include "desktop/Pictures.h"

namespace zirbel::desktop {

namespace {

// Supplies the arrows of the toolbar extension buttons from Qt's own PNG resources and leaves
// every other standard icon to the proxied style. The style picks the file names by direction,
// checks that the files exist and wraps their list in an icon engine. That engine loads the
// pictures on the first paint, size or pixmap request, then hands each request on to an ordinary
// QIcon.
QString qtPicture(const char* name) {
  return QStringLiteral(":/qt-project.org/styles/commonstyle/images/%1.png").arg(QLatin1String(name));
}

// An icon whose pictures are read the first time it is asked for one.
class ReadOnFirstUse : public QIconEngine {
 public:
  explicit ReadOnFirstUse(QStringList files) : files_(std::move(files)) {}

  void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override {
    icon().paint(painter, rect, Qt::AlignCenter, mode, state);
  }
  QSize actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
    return icon().actualSize(size, mode, state);
  }
  QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
    return icon().pixmap(size, mode, state);
  }
  QPixmap scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State state, qreal scale) override {
    return icon().pixmap(size, scale, mode, state);
  }
  QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override {
    return icon().availableSizes(mode, state);
  }
  // The files are Qt's own and were found: asking whether there is a picture reads none.
  bool isNull() override { return false; }
  QString key() const override { return QStringLiteral("ReadOnFirstUse"); }
  // The copy takes the loaded state along: cloned before the first request, it reads the files for
  // itself; cloned later, it already has the pictures.
  QIconEngine* clone() const override { return new ReadOnFirstUse(*this); }

 private:
  // Every drawing and size request comes through here, so the files are read once per engine. The
  // flag is set whatever the loading gave, so a later request does not try again.
  const QIcon& icon() {
    if (!read_) {
      for (const QString& file : files_) icon_.addPixmap(loadPicture(file));
      read_ = true;
    }
    return icon_;
  }

  QStringList files_;
  QIcon icon_;
  bool read_ = false;
};

QIcon fromQt(std::initializer_list<const char*> names) {
  QStringList files;
  for (const char* name : names) {
    files << qtPicture(name);
    // One missing file gives up the whole set, and the null icon sends standardIcon back to the
    // platform's style.
    if (!QFile::exists(files.back())) return {};
  }
  return QIcon(new ReadOnFirstUse(files));
}

}  // namespace

QIcon Style::standardIcon(StandardPixmap pixmap, const QStyleOption* option, const QWidget* widget) const {
  QIcon icon;
  if (pixmap == SP_ToolBarHorizontalExtensionButton) {
    icon = fromQt({"toolbar-ext-h-8", "toolbar-ext-h-16", "toolbar-ext-h-32"});
  } else if (pixmap == SP_ToolBarVerticalExtensionButton) {
    icon = fromQt({"toolbar-ext-v-5", "toolbar-ext-v-10", "toolbar-ext-v-20"});
  }
  return icon.isNull() ? QProxyStyle::standardIcon(pixmap, option, widget) : icon;
}

}  // namespace zirbel::desktop
