// SPDX-FileCopyrightText: 2026 The Zirbel developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "app/Start.h"

#include <QApplication>
#include <QDir>
#include <QIcon>
#include <QTimer>

#include "BuildNames.h"
#include "app/ProfileHome.h"
#include "desktop/Pictures.h"
#include "desktop/QtTexts.h"
#include "desktop/RidePlaces.h"
#include "forms/Form.h"
#include "forms/MsgBox.h"
#include "profiles/Module1.h"
#include "rides/RideFiles.h"
#include "rides/RideTime.h"
#include "ui/Mensajes.h"
#include "ui/Ppal.h"
#include "ui/Programa.h"
#include "ui/WindowIcon.h"

namespace zirbel::app {

profiles::Separators separatorsFor(const QLocale& locale) {
  if (locale.language() == QLocale::C) return profiles::kSpanish;
  return profiles::Separators{locale.decimalPoint().toStdString(), locale.groupSeparator().toStdString()};
}

void startProgram() {
  // A ride that a crash or a power cut interrupted becomes its FIT file; one the
  // rides folder cannot take yet waits for the next start, and its ride's end told why.
  const rides::Recovery recovered = rides::recoverJournals(desktop::ridePlaces());

  // The chooser opens in the working directory: the rider's own folder when
  // started from the menu of an installation, with the sample copied in.
  const QString riderFolder = riderProfileFolder(profilePlaces());
  if (!riderFolder.isEmpty()) QDir::setCurrent(riderFolder);

  static profiles::Module1 module1;
  ui::installProgramState(module1, separatorsFor(QLocale::system()));

  new desktop::QtTexts(qApp);

  QApplication::setWindowIcon(desktop::loadIcon(QString::fromLatin1(ui::kWindowIcon)));
  // Lets a Wayland desktop match the windows to the menu entry and its icon.
  QGuiApplication::setDesktopFileName(QStringLiteral(ZIRBEL_APP_ID));
  forms::form<ui::Ppal>().Show();
  // Told once the main window is up, the oldest first.
  for (const std::int64_t start : recovered.unfinished) {
    QTimer::singleShot(0, qApp, [start] {
      forms::MsgBox(ui::recoveredRideMessage(QString::fromStdString(rides::rideDateText(start))),
                    forms::MsgBoxStyle::Information);
    });
  }
}

}  // namespace zirbel::app
