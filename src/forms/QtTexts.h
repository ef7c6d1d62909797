// SPDX-FileCopyrightText: 2026 The Zirbel developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// Qt's own texts (its buttons, the text boxes' menus, the names of keys) in
// Spanish whatever the locale, as the rest of the interface speaks. The Ctrl key
// keeps the name the menus were designed with: "Ctrl+E", where Qt's Spanish says
// "Control+E".

#include <QTranslator>
#include <memory>

namespace zirbel::forms {

// Installs the texts for as long as it lives, on a running application.
class QtTexts {
 public:
  QtTexts();
  ~QtTexts();
  QtTexts(const QtTexts&) = delete;
  QtTexts& operator=(const QtTexts&) = delete;

  // False where the machine has no Spanish texts for Qt: Qt's own then stay English.
  bool spanish() const { return spanish_; }

 private:
  QTranslator qt_;
  std::unique_ptr<QTranslator> keyNames_;
  bool spanish_ = false;
};

}  // namespace zirbel::forms
