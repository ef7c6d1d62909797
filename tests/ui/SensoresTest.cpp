// SPDX-FileCopyrightText: 2026 The Zirbel developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The sensors window, driven by clicks and keys, on a sensor hub moved by hand
// and settings in a folder of the test's own.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>
#include <QtTest/QTest>
#include <memory>

#include "FakeSensorHub.h"
#include "ListRows.h"
#include "MessageRecorder.h"
#include "WindowTest.h"
#include "desktop/Modules.h"
#include "ui/Ppal.h"
#include "ui/SensorChoice.h"
#include "ui/Sensores.h"

namespace zirbel::ui {
namespace {

using bluetooth::FoundSensor;
using bluetooth::ScanState;
using testsupport::FakeSensorHub;

// Between them the three sensors give each use one sensor that offers it and one that does not:
// Velo lacks pulse, Banda lacks cadence and speed, Biela offers cadence alone. The uses are flags
// joined with |.
const FoundSensor kVelo{"C0:FF:EE:00:00:01", "Velo CSC", bluetooth::kCadence | bluetooth::kSpeed};
const FoundSensor kBanda{"C0:FF:EE:00:00:02", "Banda HR", bluetooth::kPulse};
const FoundSensor kBiela{"C0:FF:EE:00:00:03", "Biela", bluetooth::kCadence};

// Gives each test an empty settings folder and a fake hub. The window under test makes its hub
// through the factory set here, and the test reaches that hub through hub_, calling the scan's
// callbacks itself, so no finding comes at a time the test did not choose.
class SensoresTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // A fatal failure in SetUp keeps the test body from running, so no test goes on without a
    // folder of its own.
    ASSERT_TRUE(settingsDir_.isValid());
    // setPath holds for the whole process but leaves QSettings objects that already exist as they
    // are, so it must come before a window reads or writes settings.
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, settingsDir_.path());
    previous_ = bluetooth::setSensorHubFactory(FakeSensorHub::factory(hub_));
  }
  // The windows go first, while the hub they were opened with is still in place. A test that
  // stopped at a failed ASSERT may have left one open. The module folders are reset for every test
  // for the same reason, though a single test sets them.
  void TearDown() override {
    forms::unloadAll();
    bluetooth::setSensorHubFactory(previous_);
    desktop::setModuleDirs({});
  }

  // The pointer is good until the window unloads, so a test that clicks Cerrar must call open()
  // again. A failed wait is an EXPECT because an ASSERT cannot be used in a function that returns
  // a value.
  Sensores* open() {
    form<Sensores>().Load();
    form<Sensores>().Show();
    Sensores* s = form<Sensores>().get();
    EXPECT_TRUE(waitUntil([s] { return s->isActiveWindow(); }));
    return s;
  }
  // Plays the hub's part by calling the callback the window gave to its scan. The ASSERT leaves
  // this helper alone, not the test that called it.
  void find(const FoundSensor& sensor) {
    ASSERT_TRUE(hub_->scan.found) << "no scan under way";
    hub_->scan.found(sensor);
  }
  void scanEnds(ScanState state) {
    ASSERT_TRUE(hub_->scan.state) << "no scan under way";
    hub_->scan.state(state);
  }
  static void select(Sensores* s, int row) { testsupport::clickRow(*s->Lista, row); }
  // The texts come in the order cadence, speed, pulse, the same order as kept(), so the two can be
  // compared use by use.
  static QStringList chosen(const Sensores* s) {
    QStringList texts;
    for (const forms::Label* l : s->Elegido) texts << l->text();
    return texts;
  }
  // Reads the choice back through readSensorChoice and not from the window, so it shows what was
  // stored. A use with no sensor gives an empty address.
  static QStringList kept() {
    QStringList addresses;
    for (const ChosenSensor& c : readSensorChoice()) addresses << c.address;
    return addresses;
  }
  // QSettings puts an ini file of the user scope in a folder named after the organisation, under
  // the path given to setPath.
  QString settingsFile() const { return settingsDir_.filePath(QStringLiteral("zirbel/zirbel.ini")); }

  QTemporaryDir settingsDir_;
  // Shared with the factory, so the test can still look at the scan after the window and its hub
  // are gone.
  std::shared_ptr<FakeSensorHub::State> hub_ = std::make_shared<FakeSensorHub::State>();
  bluetooth::SensorHubFactory previous_;
};

TEST_F(SensoresTest, OpensFromTheMenuAfterTheHistoryScansAtOnceAndClosesByKeyboard) {
  form<Ppal>().Show();
  Ppal* ppal = form<Ppal>().get();
  ASSERT_TRUE(waitUntil([ppal] { return ppal->isActiveWindow(); }));
  const QList<QAction*> entries = ppal->Selecc_entrene->actions();
  ASSERT_EQ(entries.indexOf(ppal->Elegir_sensores), entries.indexOf(ppal->Historial_salidas) + 1);
  EXPECT_EQ(ppal->Elegir_sensores->text(), QStringLiteral("Se&nsores..."));

  bool shown = false;
  // Set up before the keys are sent, since a modal window has to be checked and closed while it is
  // open. If it never opened, the checks inside would be passed over in silence; `shown` catches
  // that.
  whenModal(QStringLiteral("Sensores"), [&](QWidget* w) {
    shown = true;
    auto* s = static_cast<Sensores*>(w);
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Sensores"));
    EXPECT_EQ(hub_->scans, 1);
    EXPECT_EQ(s->Estado->text(), QStringLiteral("Buscando sensores..."));
    EXPECT_EQ(QApplication::focusWidget(), s->Lista);
    // The key goes to the focused list and not to the window, so this also shows that Escape
    // closes the window from where the user starts.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
  });
  QTest::keyClick(ppal, Qt::Key_A, Qt::AltModifier);
  // The next key is sent to the menu itself, which must be open by then. N is the letter marked by
  // & in the entry's text.
  ASSERT_TRUE(waitUntil([ppal] { return ppal->Selecc_entrene->isVisible(); }));
  QTest::keyClick(ppal->Selecc_entrene, Qt::Key_N);
  EXPECT_TRUE(waitUntil([&] { return shown; }));
  EXPECT_EQ(form<Sensores>().state(), FormState::NotLoaded);
  // The scan went with the window: nothing it finds later reaches a window that is gone.
  EXPECT_FALSE(hub_->scan.found);
  form<Ppal>().Unload();
}

TEST_F(SensoresTest, ListsWhatTheScanFindsAndEnablesEachUseByWhatTheSensorOffers) {
  Sensores* s = open();
  find(kVelo);
  find(kBanda);
  // First what its service implies, then what its feature says.
  find({kBiela.address, kBiela.name, bluetooth::kCadence | bluetooth::kSpeed});
  // The same address found again replaces what was known of it: Biela loses the speed it was first
  // listed with and gets no second row. So five reports end as four sensors in the count below.
  find(kBiela);
  // With no name to show, the row falls back on the address.
  find({"C0:FF:EE:00:00:09", "", bluetooth::kPulse});
  scanEnds(ScanState::Finished);
  EXPECT_EQ(testsupport::entries(*s->Lista), (QStringList{"Velo CSC: cadencia, velocidad", "Banda HR: pulso",
                                                          "Biela: cadencia", "C0:FF:EE:00:00:09: pulso"}));
  EXPECT_EQ(s->Estado->text(), QStringLiteral("Búsqueda terminada: 4 sensores."));

  // The lists of expected states below follow this order: cadence, speed, pulse.
  QPushButton* const buttons[] = {s->UsarCadencia, s->UsarVelocidad, s->UsarPulso};
  auto enabled = [&] {
    std::vector<bool> on;
    for (const QPushButton* b : buttons) on.push_back(b->isEnabled());
    return on;
  };
  EXPECT_EQ(enabled(), (std::vector<bool>{false, false, false})) << "nothing selected";
  const std::pair<int, std::vector<bool>> rows[] = {{0, {true, true, false}},
                                                    {1, {false, false, true}},
                                                    {2, {true, false, false}},
                                                    {3, {false, false, true}}};
  for (const auto& [row, on] : rows) {
    SCOPED_TRACE(row);
    select(s, row);
    EXPECT_EQ(enabled(), on);
    EXPECT_FALSE(s->Olvidar->isEnabled()) << "none chosen yet";
  }
  // A disabled button does nothing when clicked.
  click(s, QStringLiteral("UsarCadencia"));
  // The loop left row 3 selected, which offers pulse alone, so UsarCadencia was disabled when
  // clicked.
  EXPECT_EQ(kept(), (QStringList{"", "", ""}));
}

TEST_F(SensoresTest, ChoosingAndForgettingUpdateTheLabelsAndTheSettings) {
  Sensores* s = open();
  EXPECT_EQ(chosen(s), (QStringList{"ninguno", "ninguno", "ninguno"}));
  find(kVelo);
  find(kBanda);
  select(s, 0);
  click(s, QStringLiteral("UsarCadencia"));
  click(s, QStringLiteral("UsarVelocidad"));
  select(s, 1);
  click(s, QStringLiteral("UsarPulso"));
  EXPECT_EQ(chosen(s), (QStringList{"Velo CSC (C0:FF:EE:00:00:01)", "Velo CSC (C0:FF:EE:00:00:01)",
                                    "Banda HR (C0:FF:EE:00:00:02)"}));
  EXPECT_EQ(kept(), (QStringList{"C0:FF:EE:00:00:01", "C0:FF:EE:00:00:01", "C0:FF:EE:00:00:02"}));
  EXPECT_TRUE(s->Olvidar->isEnabled());
  click(s, QStringLiteral("Cerrar"));
  EXPECT_EQ(form<Sensores>().state(), FormState::NotLoaded);

  // Opened again: the choice is there before the scan finds anything, and the
  // chosen sensors are listed, so that one gone for good can be forgotten.
  s = open();
  EXPECT_EQ(chosen(s), (QStringList{"Velo CSC (C0:FF:EE:00:00:01)", "Velo CSC (C0:FF:EE:00:00:01)",
                                    "Banda HR (C0:FF:EE:00:00:02)"}));
  EXPECT_EQ(testsupport::entries(*s->Lista), (QStringList{"Velo CSC: cadencia, velocidad (sin encontrar)",
                                                          "Banda HR: pulso (sin encontrar)"}));
  find(kBanda);
  find(kBiela);
  // Banda loses its mark without moving and Biela is added at the end, so the row numbers used
  // below hold.
  EXPECT_EQ(testsupport::entries(*s->Lista), (QStringList{"Velo CSC: cadencia, velocidad (sin encontrar)",
                                                          "Banda HR: pulso", "Biela: cadencia"}));
  select(s, 2);
  EXPECT_FALSE(s->Olvidar->isEnabled()) << "Biela is not chosen";
  click(s, QStringLiteral("UsarCadencia"));
  // Biela takes the cadence from Velo, which keeps the speed. That is why Velo can still be
  // forgotten next.
  EXPECT_EQ(kept(), (QStringList{"C0:FF:EE:00:00:03", "C0:FF:EE:00:00:01", "C0:FF:EE:00:00:02"}));

  select(s, 0);
  ASSERT_TRUE(s->Olvidar->isEnabled());
  click(s, QStringLiteral("Olvidar"));
  EXPECT_EQ(chosen(s), (QStringList{"Biela (C0:FF:EE:00:00:03)", "ninguno", "Banda HR (C0:FF:EE:00:00:02)"}));
  EXPECT_EQ(kept(), (QStringList{"C0:FF:EE:00:00:03", "", "C0:FF:EE:00:00:02"}));
  EXPECT_FALSE(s->Olvidar->isEnabled());
  // Row 1 is still Banda, so a forgotten sensor keeps its row while the window is open. Had Velo's
  // row gone, this would select Biela and the cadence would be cleared in place of the pulse.
  select(s, 1);
  click(s, QStringLiteral("Olvidar"));
  EXPECT_EQ(chosen(s), (QStringList{"Biela (C0:FF:EE:00:00:03)", "ninguno", "ninguno"}));
  EXPECT_EQ(kept(), (QStringList{"C0:FF:EE:00:00:03", "", ""}));
}

TEST_F(SensoresTest, NothingIsWrittenWhileNoSensorIsChosen) {
  Sensores* s = open();
  find(kVelo);
  select(s, 0);
  // The scan has to end before Buscar can ask for another; the count of two is the one begun on
  // opening plus this click.
  scanEnds(ScanState::Finished);
  click(s, QStringLiteral("Buscar"));
  EXPECT_EQ(hub_->scans, 2);
  click(s, QStringLiteral("Cerrar"));
  // Looks at the whole folder and not just at the ini file, so a folder made for the settings
  // would fail too.
  EXPECT_EQ(QDir(settingsDir_.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries), QStringList{});
}

TEST_F(SensoresTest, WhenTheScanCannotRunTheWindowSaysWhyAndNothingElseChanges) {
  // Chosen without the window, so that there is a file to compare byte by byte and a sensor that
  // must stay listed and chosen through every case.
  ASSERT_TRUE(chooseSensor(sensor::kPulso,
                           {QString::fromStdString(kBanda.address), QStringLiteral("Banda HR")}, nullptr));
  const QByteArray before = readFile(settingsFile());
  struct Case {
    ScanState state;
    const char* says;
    // Whether Buscar stays enabled: true where a new search may go better, false where the module
    // is missing or the system is not supported.
    bool searchAgain;
  };
  const Case cases[] = {
      {ScanState::NoAdapter, "No se encuentra ningún adaptador Bluetooth.", true},
      {ScanState::PoweredOff, "El adaptador Bluetooth está apagado. Enciéndalo y pulse Buscar.", true},
      {ScanState::Failed,
       "El adaptador Bluetooth no ha podido buscar sensores. Pulse Buscar para intentarlo de nuevo.", true},
      {ScanState::Finished,
       "No se ha encontrado ningún sensor. Despiértelos (gire la biela, póngase la banda) y pulse Buscar.",
       true},
      {ScanState::Missing,
       "Falta el módulo de Bluetooth del programa (zirbel_bluetooth): no se pueden usar sensores.", false},
      {ScanState::Unsupported, "Los sensores Bluetooth no están disponibles en esta versión para Windows.",
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.says);
    Sensores* s = open();
    scanEnds(c.state);
    EXPECT_EQ(s->Estado->text(), QString::fromUtf8(c.says));
    // heightForWidth gives the height the wrapped text needs at the label's present width, so a
    // message grown too long for its box fails here.
    EXPECT_LE(s->Estado->heightForWidth(s->Estado->width()), s->Estado->height()) << "the text fits its box";
    EXPECT_EQ(s->Buscar->isEnabled(), c.searchAgain);
    EXPECT_EQ(chosen(s), (QStringList{"ninguno", "ninguno", "Banda HR (C0:FF:EE:00:00:02)"}));
    EXPECT_EQ(testsupport::entries(*s->Lista), QStringList{"Banda HR: pulso (sin encontrar)"});
    click(s, QStringLiteral("Cerrar"));
    EXPECT_EQ(readFile(settingsFile()), before);
  }
}

// The program's own hub, with no module to load: on Windows there is none to
// build, elsewhere it may be missing.
TEST_F(SensoresTest, WithoutTheBluetoothModuleTheWindowSaysWhy) {
  // Must come before open(), as the window starts its scan on opening. TearDown puts the earlier
  // factory back.
  bluetooth::setSensorHubFactory({});
  QTemporaryDir empty;
  desktop::setModuleDirs({empty.path()});
  Sensores* s = open();
  EXPECT_TRUE(waitUntil([s] { return s->Estado->text() != QStringLiteral("Buscando sensores..."); }));
#ifdef Q_OS_WIN
  EXPECT_EQ(s->Estado->text(),
            QStringLiteral("Los sensores Bluetooth no están disponibles en esta versión para Windows."));
#else
  EXPECT_EQ(s->Estado->text(),
            QStringLiteral(
                "Falta el módulo de Bluetooth del programa (zirbel_bluetooth): no se pueden usar sensores."));
#endif
  EXPECT_FALSE(s->Buscar->isEnabled());
}

TEST_F(SensoresTest, AChoiceTheSettingsCannotKeepIsReportedAndNotShownAsKept) {
  // A file where the settings' folder should be.
  const QString blocked = settingsDir_.filePath(QStringLiteral("bloqueado"));
  // No folder can be made beneath a plain file, whatever rights the user running the tests has, so
  // saving is sure to fail.
  writeFile(blocked, "");
  QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, blocked);
  testsupport::MessageRecorder messages;
  Sensores* s = open();
  find(kVelo);
  select(s, 0);
  click(s, QStringLiteral("UsarCadencia"));
  // Stops the test here if no message came, since the next lines read the first one.
  ASSERT_EQ(messages.messages().size(), 1u);
  EXPECT_TRUE(messages.messages()[0].text.startsWith(
      QStringLiteral("No se pudo guardar la elección de sensores en\n")))
      << messages.messages()[0].text.toStdString();
  EXPECT_EQ(chosen(s), (QStringList{"ninguno", "ninguno", "ninguno"}));
}

}  // namespace
}  // namespace zirbel::ui
