// SPDX-FileCopyrightText: 2026 The Zirbel developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// Qt's own texts (its buttons, the text boxes' menus, the names of keys) in
// Spanish whatever the locale, as the rest of the interface speaks. The Ctrl key
// keeps the name the menus were designed with: "Ctrl+E", where Qt's Spanish says
// "Control+E"; the words Qt's Spanish file lacks (the file dialog's "Folder")
// are our own.

#include <QObject>
#include <QTranslator>
#include <memory>

namespace zirbel::desktop {

// Installs the texts for as long as it lives, on a running application; each
// translator takes itself out as it goes. The program's own is a child of the
// application, so that it goes with it and never outlives it.
class QtTexts : public QObject {
  Q_OBJECT
 public:
  explicit QtTexts(QObject* parent = nullptr);

  // False where the machine has no Spanish texts for Qt: Qt's own then stay English.
  bool spanish() const { return spanish_; }

 private:
  QTranslator qt_;
  std::unique_ptr<QTranslator> ownTexts_;  // asked first
  bool spanish_ = false;
};

}  // namespace zirbel::desktop
