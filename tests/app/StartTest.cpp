// SPDX-FileCopyrightText: 2026 The Zirbel developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDateTime>
#include <QStandardPaths>
#include <filesystem>
#include <fstream>
#include <string>

#include "GuiTest.h"
#include "MessageRecorder.h"
#include "app/Start.h"
#include "desktop/QtTexts.h"
#include "desktop/RidePlaces.h"
#include "forms/Form.h"
#include "rides/FitReader.h"

namespace zirbel::app {
namespace {

using profiles::Separators;

TEST(SeparatorsFor, FollowTheLocaleAndFallBackToSpanishWithoutOne) {
  struct Case {
    const char* locale;
    const char* decimal;
    const char* group;
  };
  const Case cases[] = {
      {"C", ",", "."},  // no locale set
      {"POSIX", ",", "."}, {"es_ES", ",", "."}, {"en_US", ".", ","}, {"de_CH", ".", "\u2019"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.locale);
    const Separators s = separatorsFor(QLocale(QString::fromLatin1(c.locale)));
    EXPECT_EQ(s.decimal, c.decimal);
    EXPECT_EQ(s.group, c.group);
  }
}

// Gives an empty string for a file that cannot be opened, since the stream then yields no
// characters.
std::string bytesOf(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST(StartProgram, SavesTheRideACrashLeftInItsJournal) {
  namespace fs = std::filesystem;
#ifdef Q_OS_WIN
  // Windows has no XDG folders: Qt's test folders, never the user's.
  QStandardPaths::setTestModeEnabled(true);
  const rides::RidePlaces places = desktop::ridePlaces();
#else
  const rides::RidePlaces places = desktop::ridePlaces();
  // The folders of the test main, never the user's.
  ASSERT_NE(places.rides.string().find(qEnvironmentVariable("XDG_DATA_HOME").toStdString()),
            std::string::npos);
#endif
  fs::create_directories(places.state);
  const fs::path journal = places.state / "2026-12-22_18-30-05.diario";
  {
    std::ofstream out(journal, std::ios::binary);
    out << "zirbel-salida 1\nnombre 2026-12-22_18-30-05\nperfil 1\nfichero entrenos.dat\n"
           "descripcion Rodillo\ninicio 1797960605\n";
    for (int i = 1; i <= 90; ++i) out << "m " << 1797960605 + i << " 0 52 14 90 30 " << i * 30 / 3.6 << "\n";
    out << "m 17979";  // the line the kill cut
  }

  testsupport::MessageRecorder messages;
  startProgram();
  // The rider is told once the main window is up.
  QCoreApplication::sendPostedEvents();
  ASSERT_TRUE(testsupport::waitUntil([&] { return !messages.messages().empty(); }));
  forms::unloadAll();

  const QString when = QDateTime::fromSecsSinceEpoch(1797960605).toString(QStringLiteral("dd/MM/yyyy HH:mm"));
  ASSERT_EQ(messages.messages().size(), 1u);
  EXPECT_EQ(messages.messages()[0].text,
            QString::fromUtf8("Se ha recuperado la salida de %1, que quedó sin terminar").arg(when));
  EXPECT_FALSE(fs::exists(journal));
  const rides::RideSummary s = rides::readFitSummary(bytesOf(places.rides / "2026-12-22_18-30-05.fit"));
  EXPECT_EQ(s.ridingSeconds, 90);
  EXPECT_EQ(s.description, "Rodillo");
}

// Qt's own texts speak Spanish for the application's life, but for the name of
// the Ctrl key, which the menus were designed with.
TEST(StartProgram, InstallsQtsSpanishTextsWithTheMenusKeyNames) {
  const qsizetype before = qApp->findChildren<desktop::QtTexts*>().size();
  startProgram();
  const QList<desktop::QtTexts*> installed = qApp->findChildren<desktop::QtTexts*>();
  ASSERT_EQ(installed.size(), before + 1);
  EXPECT_TRUE(installed.back()->spanish());
  EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "&Yes"), QStringLiteral("&Sí"));
  EXPECT_EQ(QCoreApplication::translate("QShortcut", "Shift"), QStringLiteral("Mayúsculas"));
  EXPECT_EQ(QCoreApplication::translate("QShortcut", "Ctrl"), QStringLiteral("Ctrl"));
  forms::unloadAll();
}

}  // namespace
}  // namespace zirbel::app
