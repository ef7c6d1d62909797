// SPDX-FileCopyrightText: 2026 The Zirbel developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "desktop/QtTexts.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>

namespace zirbel::desktop {

namespace {

// Qt's words that its Spanish file lacks or says otherwise than we do.
struct OwnText {
  const char* context;
  const char* source;
  const char* disambiguation;  // null: any
  const char* spanish;         // UTF-8
};
constexpr OwnText kOwnTexts[] = {
    // The menus were designed with "Ctrl+E", where Qt's Spanish says "Control+E".
    {"QShortcut", "Ctrl", nullptr, "Ctrl"},
    // The file dialog's Type column: Qt 6 moved these words to a context of
    // their own, which its Spanish file does not have yet.
    {"QAbstractFileIconProvider", "Folder", nullptr, "Carpeta"},
    {"QAbstractFileIconProvider", "File Folder", nullptr, "Carpeta de archivos"},
    {"QAbstractFileIconProvider", "Drive", nullptr, "Unidad"},
    {"QAbstractFileIconProvider", "File", nullptr, "Fichero"},
    {"QAbstractFileIconProvider", "Shortcut", nullptr, "Acceso directo"},
    {"QAbstractFileIconProvider", "Alias", nullptr, "Alias"},
    {"QAbstractFileIconProvider", "Unknown", nullptr, "Desconocido"},
};

// Asked before Qt's Spanish texts; a null answer leaves the word to them.
class OwnTexts : public QTranslator {
 public:
  using QTranslator::QTranslator;
  bool isEmpty() const override { return false; }
  QString translate(const char* context, const char* sourceText, const char* disambiguation = nullptr,
                    int = -1) const override {
    for (const OwnText& t : kOwnTexts) {
      if (qstrcmp(context, t.context) != 0 || qstrcmp(sourceText, t.source) != 0) continue;
      if (t.disambiguation != nullptr && qstrcmp(disambiguation, t.disambiguation) != 0) continue;
      return QString::fromUtf8(t.spanish);
    }
    return QString();
  }
};

}  // namespace

QtTexts::QtTexts(QObject* parent) : QObject(parent), ownTexts_(std::make_unique<OwnTexts>()) {
  spanish_ = qt_.load(QLocale(QLocale::Spanish, QLocale::Spain), QStringLiteral("qtbase"),
                      QStringLiteral("_"), QLibraryInfo::path(QLibraryInfo::TranslationsPath));
  if (spanish_) QCoreApplication::installTranslator(&qt_);
  QCoreApplication::installTranslator(ownTexts_.get());
}

}  // namespace zirbel::desktop
