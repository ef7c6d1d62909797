// SPDX-FileCopyrightText: 2026 The Zirbel developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The sensors window on the real module and the fake BlueZ: what the rider
// reads with sensors about, and with no adapter.
#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonObject>
#include <QSettings>
#include <QTemporaryDir>
#include <chrono>
#include <memory>

#include "FakeBluez.h"
#include "ListRows.h"
#include "WindowTest.h"
#include "ui/Sensores.h"

namespace zirbel::ui {
namespace {

// The limit handed to waitUntil below, since what the window shows depends on answers that come
// over the bus from the fake.
constexpr std::chrono::milliseconds kLong{15000};

class SensoresBluetoothTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(settings_.isValid());
    // Keeps the user's own settings out: a sensor chosen earlier on this machine cannot change
    // what the window shows.
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, settings_.path());
  }
  // Windows go first, while fake_ is still there: gtest destroys the fixture's members only after
  // TearDown.
  void TearDown() override { forms::unloadAll(); }

  // Has to come before open(), so that the window finds the fake's sensors or its lack of an
  // adapter.
  void play(const QJsonObject& scenario) {
    fake_ = std::make_unique<testsupport::FakeBluez>(scenario);
    EXPECT_TRUE(fake_->ready()) << fake_->error().toStdString();
  }
  static Sensores* open() {
    form<Sensores>().Load();
    form<Sensores>().Show();
    return form<Sensores>().get();
  }

  QTemporaryDir settings_;
  std::unique_ptr<testsupport::FakeBluez> fake_;
};

// Opened again, on a new hub: the module's thread serves them all.
TEST_F(SensoresBluetoothTest, ListsTheSensorsAboutWithWhatEachOffersEachTimeItOpens) {
  const QJsonArray sensors = {
      QJsonObject{
          {"address", "C0:FF:EE:00:00:01"}, {"name", "Velo CSC"}, {"service", "1816"}, {"feature", "0100"}},
      QJsonObject{{"address", "C0:FF:EE:00:00:02"}, {"name", "Banda HR"}, {"service", "180d"}},
  };
  play({{"sensors", sensors}});
  for (int time = 1; time <= 2; ++time) {
    SCOPED_TRACE(time);
    Sensores* s = open();
    EXPECT_TRUE(waitUntil(
        [s] {
          // The whole list is compared, so a missing, extra or reordered row fails too.
          return testsupport::entries(*s->Lista) == QStringList{"Velo CSC: velocidad", "Banda HR: pulso"};
        },
        kLong))
        << testsupport::entries(*s->Lista).join(u'|').toStdString();
    // Ends the round, so the second pass opens the window afresh on the same fake.
    click(s, QStringLiteral("Cerrar"));
  }
}

TEST_F(SensoresBluetoothTest, WithNoAdapterTheWindowSaysSo) {
  play({{"adapter", false}, {"sensors", QJsonArray{}}});
  Sensores* s = open();
  // Waits for the searching text to go, not for the expected one, so that a wrong message is shown
  // by the next check.
  EXPECT_TRUE(waitUntil([s] { return s->Estado->text() != QStringLiteral("Buscando sensores..."); }, kLong));
  EXPECT_EQ(s->Estado->text(), QStringLiteral("No se encuentra ningún adaptador Bluetooth."));
  EXPECT_TRUE(s->Buscar->isEnabled());
  EXPECT_EQ(s->Lista->count(), 0);
}

}  // namespace
}  // namespace zirbel::ui
