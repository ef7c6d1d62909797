// SPDX-FileCopyrightText: 2026 The Zirbel developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "forms/QtTexts.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <atomic>
#include <mutex>

namespace zirbel::forms {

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

// Qt's Spanish texts, read on the first question. Qt may ask from any thread,
// holding its own lock for reading: the file is read here, under a once-flag,
// and never through installTranslator().
class OnDemand : public QTranslator {
 public:
  bool isEmpty() const override { return false; }
  QString translate(const char* context, const char* sourceText, const char* disambiguation = nullptr,
                    int n = -1) const override {
    // Qt asks for the writing direction whenever a translator comes or goes;
    // Spanish runs left to right, and answering that reads nothing.
    if (qstrcmp(context, "QGuiApplication") == 0 && qstrcmp(sourceText, "QT_LAYOUT_DIRECTION") == 0)
      return QStringLiteral("LTR");
    return ensureRead() ? file_.translate(context, sourceText, disambiguation, n) : QString();
  }

  bool ensureRead() const {
    std::call_once(once_, [this] {
      found_ = file_.load(QLocale(QLocale::Spanish, QLocale::Spain), QStringLiteral("qtbase"),
                          QStringLiteral("_"), QLibraryInfo::path(QLibraryInfo::TranslationsPath));
      read_ = true;
    });
    return found_;
  }

  bool read() const { return read_; }

 private:
  mutable std::once_flag once_;
  mutable QTranslator file_;
  mutable bool found_ = false;
  mutable std::atomic<bool> read_ = false;
};

}  // namespace

QtTexts::QtTexts(QObject* parent)
    : QObject(parent), qt_(std::make_unique<OnDemand>()), ownTexts_(std::make_unique<OwnTexts>()) {
  QCoreApplication::installTranslator(qt_.get());
  QCoreApplication::installTranslator(ownTexts_.get());
}

QtTexts::~QtTexts() = default;

bool QtTexts::spanish() const {
  return static_cast<const OnDemand*>(qt_.get())->ensureRead();
}

bool QtTexts::read() const {
  return static_cast<const OnDemand*>(qt_.get())->read();
}

}  // namespace zirbel::forms
