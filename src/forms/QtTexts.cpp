// SPDX-FileCopyrightText: 2026 The Zirbel developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "forms/QtTexts.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>

namespace zirbel::forms {

namespace {

// Asked before Qt's Spanish texts; a null answer leaves the word to them.
class KeyNames : public QTranslator {
 public:
  using QTranslator::QTranslator;
  bool isEmpty() const override { return false; }
  QString translate(const char* context, const char* sourceText, const char* = nullptr,
                    int = -1) const override {
    if (qstrcmp(context, "QShortcut") == 0 && qstrcmp(sourceText, "Ctrl") == 0)
      return QString::fromLatin1(sourceText);
    return QString();
  }
};

}  // namespace

QtTexts::QtTexts(QObject* parent) : QObject(parent), keyNames_(std::make_unique<KeyNames>()) {
  spanish_ = qt_.load(QLocale(QLocale::Spanish, QLocale::Spain), QStringLiteral("qtbase"),
                      QStringLiteral("_"), QLibraryInfo::path(QLibraryInfo::TranslationsPath));
  if (spanish_) QCoreApplication::installTranslator(&qt_);
  QCoreApplication::installTranslator(keyNames_.get());
}

}  // namespace zirbel::forms
