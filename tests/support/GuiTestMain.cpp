// SPDX-FileCopyrightText: 2026 The Zirbel developers
// SPDX-License-Identifier: GPL-3.0-or-later

// main() of the GUI tests; see GuiTest.h.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLocale>
#include <QTemporaryDir>
#include <QWidget>
#include <vector>

#include "GuiTest.h"
#include "GuiTestRunner.h"
#include "OwnHome.h"
#include "forms/Application.h"
#include "forms/Fonts.h"
#include "forms/Form.h"

namespace {

void unexpectedEnd() {
  ADD_FAILURE() << "EndProgram() ran without an EndProgramCatcher";
}

void flushPosted() {
  QCoreApplication::sendPostedEvents();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

class CleanupAfterEachTest : public ::testing::EmptyTestEventListener {
  void OnTestEnd(const ::testing::TestInfo&) override {
    flushPosted();
    for (const QString& name : zirbel::testsupport::dropModalCallbacks()) {
      ADD_FAILURE() << "armed modal callback for " << name.toStdString() << " never ran";
    }
    for (QWidget* w : QApplication::topLevelWidgets()) {
      if (!w->isVisible()) continue;
      ADD_FAILURE() << "window left visible: " << w->metaObject()->className() << " \""
                    << w->objectName().toStdString() << "\"";
    }
    zirbel::forms::unloadAll();
    for (QWidget* w : QApplication::topLevelWidgets()) {
      if (w->isVisible()) w->hide();
    }
    zirbel::forms::setEndProgramAction(unexpectedEnd);
    flushPosted();
  }
};

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QTemporaryDir runtimeDir;  // created 0700
  if (runtimeDir.isValid()) qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtimeDir.path()));
  // Rides, backups and settings of the tests' own, never the user's: a sensor
  // chosen there would follow every workout.
  const zirbel::testsupport::OwnHome home;
  // No test plays through the machine's sound server or starts one.
  qputenv("PULSE_SERVER", QFile::encodeName(runtimeDir.path() + QStringLiteral("/no-sound-server")));

  zirbel::forms::Application app(argc, argv);
  zirbel::forms::installFontSubstitutes();
  QLocale::setDefault(QLocale(QLocale::Spanish, QLocale::Spain));
  zirbel::forms::setEndProgramAction(unexpectedEnd);

  zirbel::testsupport::startModalWatchdog();

  ::testing::InitGoogleTest(&argc, argv);
  // Appended last, so its OnTestEnd runs before the printer reports the result.
  ::testing::UnitTest::GetInstance()->listeners().Append(new CleanupAfterEachTest);
  return RUN_ALL_TESTS();
}
