// SPDX-FileCopyrightText: 2026 The Zirbel developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The ride history, driven as a rider would, on generated ride files in a
// rides folder of its own.
#include <gtest/gtest.h>

#ifdef ZIRBEL_HAVE_CHARTS
#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#endif

#include <QAccessible>
#include <QApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTreeView>
#include <QTreeWidget>
#include <QtTest/QTest>
#include <filesystem>
#include <random>
#include <system_error>

#include "MessageRecorder.h"
#include "RideMaker.h"
#include "WindowTest.h"
#include "desktop/QtTexts.h"
#include "desktop/RidePlaces.h"
#include "forms/Form.h"
#include "forms/MsgBox.h"
#include "ui/Historial.h"
#include "ui/Ppal.h"
#include "ui/Programa.h"

namespace zirbel::ui {
namespace {

using profiles::kEnglish;
using profiles::kSpanish;
using profiles::Module1;

// Wednesday: the week began on Monday the 21st.
const QDateTime kNow(QDate(2026, 12, 23), QTime(12, 0));

// Drives the ride history over generated ride files and checks its list, totals, chart, export,
// deletion and what a keyboard or screen reader gets of it. The fixture gives each test a rides
// folder of its own and stops the window's clock at kNow, so that "this week" has a fixed meaning.
// A test writes its files with ride(), then calls open(), which loads the window over them, and
// compares the texts that column() and totals() collect. The environment, the clock and the loaded
// forms belong to the whole process, so TearDown puts them back.
class HistorialTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(data_.isValid());
    previousData_ = qgetenv("XDG_DATA_HOME");
    previousCache_ = qgetenv("XDG_CACHE_HOME");
    // Both must be set before the folder is asked for below, as the paths follow these variables
    // where XDG is in use.
    qputenv("XDG_DATA_HOME", QFile::encodeName(data_.path()));
    qputenv("XDG_CACHE_HOME", QFile::encodeName(data_.filePath(QStringLiteral("cache"))));
#ifdef Q_OS_WIN
    // Windows has no XDG folders: Qt's test folders, emptied first.
    QStandardPaths::setTestModeEnabled(true);
    // The test folders are the same in each run, so rides left by an earlier test would otherwise
    // be listed in this one.
    QDir(desktop::ridesFolder()).removeRecursively();
    std::error_code ignored;
    // The overload with an error code does not throw, and a cache that is not there yet is no
    // failure.
    std::filesystem::remove(desktop::rideCachePath(), ignored);
#endif
    folder_ = desktop::ridesFolder();
#ifndef Q_OS_WIN
    // The tests write, delete and empty this folder. Were it outside the temporary one, they would
    // do so to the rider's own rides; a failure here keeps the test's body from running.
    ASSERT_TRUE(folder_.startsWith(data_.path())) << folder_.toStdString();
#endif
    ASSERT_TRUE(QDir().mkpath(folder_));
    previousClock_ = Historial::clock();
    // clock() gives a reference, so the window's source of time is replaced in place; the old one
    // is kept for TearDown.
    Historial::clock() = [] { return kNow; };
    installProgramState(state_, kSpanish);
  }
  void TearDown() override {
    forms::unloadAll();
    Historial::clock() = previousClock_;
    qputenv("XDG_DATA_HOME", previousData_);
    qputenv("XDG_CACHE_HOME", previousCache_);
  }

  // Writes one ride into the folder and returns the file's path. Seconds and metres are whole-ride
  // figures: 1800 s and 10000 m are listed as 0:30:00, 10,0 km and 20,0 km/h.
  QString ride(const QDateTime& start, int seconds, double metres,
               const QString& description = QStringLiteral("Llano"),
               testsupport::Sensors sensors = testsupport::Sensors::None) {
    return testsupport::writeRideFile(folder_, start, seconds, metres, description, false, sensors);
  }
  // Loads without showing, which is enough to read the list and the totals. Tests that click, type
  // or need the focus also call Show().
  Historial* open() {
    form<Historial>().Load();
    return form<Historial>().get();
  }
  static QStringList column(const Historial* h, int c) {
    QStringList texts;
    for (int i = 0; i < h->Lista->topLevelItemCount(); ++i) texts << h->Lista->topLevelItem(i)->text(c);
    return texts;
  }
  // Nine texts in three rows: this week, this month and all rides, each with the number of rides,
  // the hours and the kilometres. mid(6) is thus the row of all rides, and index 5 the month's
  // kilometres.
  static QStringList totals(const Historial* h) {
    QStringList texts;
    for (const forms::Label* l : h->Totales) texts << l->text();
    return texts;
  }

  QTemporaryDir data_;
  QByteArray previousData_;
  QByteArray previousCache_;
  QString folder_;
  std::function<QDateTime()> previousClock_;
  Module1 state_;
};

TEST_F(HistorialTest, OpensFromTheMenuByKeyboardAndClosesByKeyboard) {
  ride(QDateTime(QDate(2026, 12, 22), QTime(18, 30, 5)), 45 * 60, 15200);
  form<Ppal>().Show();
  Ppal* ppal = form<Ppal>().get();
  ASSERT_TRUE(waitUntil([ppal] { return ppal->isActiveWindow(); }));
  EXPECT_EQ(ppal->Selecc_entrene->actions().indexOf(ppal->Historial_salidas), 1) << "between its two entries";

  struct Way {
    const char* name;
    std::function<void()> keys;
  };
  const Way ways[] = {
      {"Alt+A, H",
       [ppal] {
         QTest::keyClick(ppal, Qt::Key_A, Qt::AltModifier);
         // The letter goes to the menu itself, so the menu must be open before H is pressed.
         ASSERT_TRUE(waitUntil([ppal] { return ppal->Selecc_entrene->isVisible(); }));
         QTest::keyClick(ppal->Selecc_entrene, Qt::Key_H);
       }},
      {"Ctrl+H", [ppal] { QTest::keyClick(ppal, Qt::Key_H, Qt::ControlModifier); }},
  };
  for (const Way& way : ways) {
    SCOPED_TRACE(way.name);
    bool shown = false;
    whenModal(QStringLiteral("Historial"), [&](QWidget* w) {
      shown = true;
      auto* h = static_cast<Historial*>(w);
      EXPECT_EQ(w->windowTitle(), QStringLiteral("Historial de salidas"));
      EXPECT_EQ(h->Lista->topLevelItemCount(), 1);
      EXPECT_EQ(QApplication::focusWidget(), h->Lista);
      // Escape ends the modal window; without it the keys that opened the history would not
      // return.
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    });
    way.keys();
    EXPECT_TRUE(waitUntil([&] { return shown; }));
    EXPECT_EQ(form<Historial>().state(), FormState::NotLoaded);
    // The next way sends its keys to the main window, which must have the input back first.
    ASSERT_TRUE(waitUntil([ppal] { return ppal->isActiveWindow(); }));
  }
  form<Ppal>().Unload();
}

// Named as the program names them, and by other programs: the order comes from
// the rides' start, not from the names.
TEST_F(HistorialTest, ListsAFewHundredRidesNewestFirst) {
  // A fixed seed, so each run makes the same 300 rides and a failure can be repeated.
  std::mt19937 random(20);
  std::vector<qint64> starts;
  for (int i = 0; i < 300; ++i) {
    // Each ride starts 20 hours before the one made before it, less or more by under an hour. Two
    // neighbours are at least 68401 seconds apart, so no two starts are equal and the order has
    // only one right answer.
    const QDateTime start = kNow.addSecs(-3600 * 20 * (i + 1) - static_cast<qint64>(random() % 3600));
    starts.push_back(start.toSecsSinceEpoch());
    const QString path = ride(start, 1800 + i, 10000 + i * 10.0);
    // Every third file loses its dated name. Sorted by name, these would all stand together, apart
    // from the others, so an order taken from the names would fail.
    if (i % 3 == 0) QFile::rename(path, QDir(folder_).filePath(QStringLiteral("ajena-%1.fit").arg(299 - i)));
  }
  Historial* h = open();
  ASSERT_EQ(h->Lista->topLevelItemCount(), 300);
  // Sorting through the reverse iterators puts the largest, that is the newest, first.
  std::sort(starts.rbegin(), starts.rend());
  for (int i = 0; i < 300; ++i) {
    ASSERT_EQ(h->rides()[static_cast<std::size_t>(i)].start, starts[static_cast<std::size_t>(i)])
        << "row " << i;
  }
  // The newest: 30 min 0 s over 10 km.
  const QTreeWidgetItem* first = h->Lista->topLevelItem(0);
  EXPECT_EQ(first->text(Historial::kFecha),
            QDateTime::fromSecsSinceEpoch(starts[0]).toString(QStringLiteral("dd/MM/yyyy HH:mm")));
  EXPECT_EQ(first->text(Historial::kPerfil), QStringLiteral("Llano"));
  EXPECT_EQ(first->text(Historial::kTiempo), QStringLiteral("0:30:00"));
  EXPECT_EQ(first->text(Historial::kDistancia), QStringLiteral("10,0"));
  EXPECT_EQ(first->text(Historial::kVelocidad), QStringLiteral("20,0"));
  // The newest ride is selected on opening, so Exportar can be used at once.
  EXPECT_TRUE(first->isSelected());
  EXPECT_TRUE(h->Exportar->isEnabled());
}

TEST_F(HistorialTest, TotalsOfThisWeekThisMonthAndAllRides) {
  // Thirty seconds into Monday, the first day of the week; the ride below, a minute before
  // midnight on Sunday, must fall outside it.
  ride(QDateTime(QDate(2026, 12, 21), QTime(0, 0, 30)), 3600, 30000);  // this week
  ride(QDateTime(QDate(2026, 12, 20), QTime(23, 59)), 1800, 15000);    // last week, this month
  ride(QDateTime(QDate(2026, 12, 1), QTime(7, 0)), 2700, 20600);       // this month
  ride(QDateTime(QDate(2026, 11, 30), QTime(18, 0)), 1800, 12300);     // the week before, last month
  // The same day and month as now but another year, so a comparison of the month's number alone
  // would count it.
  ride(QDateTime(QDate(2025, 12, 23), QTime(12, 0)), 900, 5000);       // a year ago
  Historial* h = open();
  // This month has 3600 + 1800 + 2700 = 8100 seconds, which is 2.25 hours and shown as 2,3; its
  // distance is 30 + 15 + 20.6 = 65.6 km. The two older rides bring the whole to 3 hours and 82.9
  // km.
  EXPECT_EQ(totals(h), (QStringList{"1", "1,0", "30,0",  //
                                    "3", "2,3", "65,6",  //
                                    "5", "3,0", "82,9"}));
}

// The decimals as the workout writes them: with the system's separators, here
// an English system's, in the list, the totals and the chart's description.
TEST_F(HistorialTest, NumbersTakeTheSystemsSeparatorsAsTheWorkoutDoes) {
  // Replaces the Spanish state of SetUp, and must come before open() so that the window is filled
  // with the English separators.
  installProgramState(state_, kEnglish);
  ride(QDateTime(QDate(2026, 12, 22), QTime(18, 0)), 3600, 19600);
  // A hundred hours and 1234.5 km, far more than a real ride, so that a single row already needs
  // the thousands separator. The speed is 12.345 km/h, shown as 12.3.
  ride(QDateTime(QDate(2026, 12, 21), QTime(7, 0)), 360000, 1234500);
  Historial* h = open();
  EXPECT_EQ(column(h, Historial::kDistancia), (QStringList{"19.6", "1,234.5"}));
  EXPECT_EQ(column(h, Historial::kVelocidad), (QStringList{"19.6", "12.3"}));
  // Both rides lie in the current week, and so in the month as well, which makes the three rows
  // alike.
  EXPECT_EQ(totals(h), (QStringList{"2", "101.0", "1,254.1",  //
                                    "2", "101.0", "1,254.1",  //
                                    "2", "101.0", "1,254.1"}));
  EXPECT_TRUE(h->Grafico->accessibleDescription().endsWith(QStringLiteral("1,254.1 km")))
      << h->Grafico->accessibleDescription().toStdString();
}

TEST_F(HistorialTest, ChartShowsTheKilometresOfTheLastTwelveWeeks) {
  ride(QDateTime(QDate(2026, 12, 22), QTime(18, 0)), 3600, 25000);
  ride(QDateTime(QDate(2026, 12, 21), QTime(7, 0)), 3600, 5000);
  ride(QDateTime(QDate(2026, 12, 14), QTime(7, 0)), 3600, 12500);
  ride(QDateTime(QDate(2026, 10, 5), QTime(0, 10)), 3600, 8000);   // the oldest week shown
  ride(QDateTime(QDate(2026, 10, 4), QTime(23, 50)), 3600, 9000);  // one week too old
  Historial* h = open();
  // One value a week, the oldest first. The last is the current week, 25 + 5 km; the first begins
  // on Monday 5 October, eleven weeks before 21 December. The ride ten minutes before that Monday
  // is left out and not added to the first bar.
  const QList<qreal> expected = {8, 0, 0, 0, 0, 0, 0, 0, 0, 0, 12.5, 30};
  EXPECT_EQ(h->Grafico->values(), expected);
  form<Historial>().Show();
#ifdef ZIRBEL_HAVE_CHARTS
  // The module beside the test draws it.
  ASSERT_NE(h->Grafico->chart(), nullptr);
  auto* view = h->Grafico->findChild<QChartView*>();
  ASSERT_NE(view, nullptr);
  QChart* chart = view->chart();
  const QBarSet* bars = static_cast<QBarSeries*>(chart->series().value(0))->barSets().value(0);
  QList<qreal> drawn;
  for (int i = 0; i < bars->count(); ++i) drawn << bars->at(i);
  // The bars are read back from the chart itself, since right values in the widget do not prove
  // that they were drawn.
  EXPECT_EQ(drawn, expected);
  auto* weeks = qobject_cast<QBarCategoryAxis*>(chart->axes(Qt::Horizontal).value(0));
  ASSERT_NE(weeks, nullptr);
  // Each bar is labelled with the Monday its week begins on, day before month.
  EXPECT_EQ(weeks->categories().first(), QStringLiteral("5/10"));
  EXPECT_EQ(weeks->categories().last(), QStringLiteral("21/12"));
  EXPECT_FALSE(weeks->labelsTruncated()) << "the dates read whole";
#endif
  // Whoever cannot see the bars hears them.
  const QString spoken = h->Grafico->accessibleDescription();
  EXPECT_TRUE(spoken.startsWith(QStringLiteral("semana del 5/10: 8,0 km;"))) << spoken.toStdString();
  EXPECT_TRUE(spoken.endsWith(QStringLiteral("semana del 21/12: 30,0 km"))) << spoken.toStdString();
  h->Cerrar_Click();
}

TEST_F(HistorialTest, DamagedAndForeignFilesAreListedAndStopNoOther) {
  ride(QDateTime(QDate(2026, 12, 22), QTime(18, 0)), 3600, 25000);
  const QString good = ride(QDateTime(QDate(2026, 12, 21), QTime(18, 0)), 1800, 10000);
  writeFile(QDir(folder_).filePath(QStringLiteral("notas.fit")), "esto no es una salida");
  writeFile(QDir(folder_).filePath(QStringLiteral("vacio.fit")), QByteArray());
  QByteArray damaged = readFile(good);
  // Turns over a single bit in the middle of a good ride. The file still looks like a FIT file
  // from its start, so it is the checksum that has to find the damage, and the message must say so
  // and not that the file is of another kind.
  damaged[damaged.size() / 2] = static_cast<char>(damaged[damaged.size() / 2] ^ 0x10);
  writeFile(QDir(folder_).filePath(QStringLiteral("dañada.fit")), damaged);
  Historial* h = open();
  ASSERT_EQ(h->Lista->topLevelItemCount(), 5);
  EXPECT_EQ(column(h, Historial::kDistancia).mid(0, 2), (QStringList{"25,0", "10,0"}));
  // Files that cannot be read come after the rides, in order of name, with the file's name in
  // place of the date and the reason in place of the profile.
  EXPECT_EQ(column(h, Historial::kFecha).mid(2), (QStringList{"dañada.fit", "notas.fit", "vacio.fit"}));
  EXPECT_EQ(column(h, Historial::kPerfil).mid(2),
            (QStringList{QStringLiteral("El fichero está dañado: su suma de control no cuadra."),
                         QStringLiteral("No es un fichero FIT."), QStringLiteral("No es un fichero FIT.")}));
  EXPECT_EQ(column(h, Historial::kDistancia).mid(2), (QStringList{"", "", ""}));
  // Only the two good rides count: 1 + 0.5 hours and 25 + 10 km.
  EXPECT_EQ(totals(h).mid(6), (QStringList{"2", "1,5", "35,0"}));
  // Such a file cannot be exported, but it can be deleted.
  h->Lista->setCurrentItem(h->Lista->topLevelItem(3));
  EXPECT_FALSE(h->Exportar->isEnabled());
  EXPECT_TRUE(h->Borrar->isEnabled());
}

TEST_F(HistorialTest, EmptyOrMissingFolderShowsNoRides) {
  ASSERT_TRUE(QDir(folder_).removeRecursively());
  Historial* h = open();
  EXPECT_EQ(h->Lista->topLevelItemCount(), 0);
  // With no rides the totals read zero in the usual format instead of being left blank.
  EXPECT_EQ(totals(h), (QStringList{"0", "0,0", "0,0", "0", "0,0", "0,0", "0", "0,0", "0,0"}));
  EXPECT_FALSE(h->Exportar->isEnabled());
  EXPECT_FALSE(h->Borrar->isEnabled());
}

TEST_F(HistorialTest, ExportProposesTheRidesNameAndWritesTheTcxFile) {
  const QString fit = ride(QDateTime(QDate(2026, 12, 22), QTime(18, 30, 5)), 45 * 60, 15200);
  ride(QDateTime(QDate(2026, 12, 20), QTime(9, 0)), 1800, 9000);
  QTemporaryDir out;
  ASSERT_TRUE(out.isValid());
  Historial* h = open();
  form<Historial>().Show();
  QString proposed;
  whenModal(QStringLiteral("ExportarTCX"), [&](QWidget* w) {
    // The name Qt gives the field in its own file dialog; the test depends on that dialog being
    // used and not the system's.
    auto* name = w->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    ASSERT_NE(name, nullptr);
    proposed = name->text();
    // Typed without an ending: the file written must nevertheless be called "mi salida.tcx".
    name->setText(QDir(out.path()).filePath(QStringLiteral("mi salida")));
    QTest::keyClick(name, Qt::Key_Return);
  });
  // Must exist before the click, as the message comes while the export is still under way.
  testsupport::MessageRecorder messages;
  ASSERT_TRUE(click(h, QStringLiteral("Exportar")));
  // The proposal is the ride's start with the ending of the new format, 18:30:05 being written
  // with hyphens.
  EXPECT_EQ(proposed, QStringLiteral("2026-12-22_18-30-05.tcx"));
  const QString written = QDir(out.path()).filePath(QStringLiteral("mi salida.tcx"));
  // The rider is told where the file went.
  ASSERT_EQ(messages.messages().size(), 1u);
  EXPECT_EQ(messages.messages()[0].text,
            QStringLiteral("Se ha exportado la salida a\n") + QDir::toNativeSeparators(written));
  EXPECT_EQ(messages.messages()[0].style, forms::MsgBoxStyle::Information);
  const QByteArray tcx = readFile(written);
  EXPECT_TRUE(tcx.contains("TrainingCenterDatabase")) << tcx.left(200).toStdString();
  // The older ride has 9000 metres, so this figure shows which of the two was exported.
  EXPECT_TRUE(tcx.contains("<DistanceMeters>15200")) << "the ride selected, the newest";
  (void)fit;
  h->Cerrar_Click();
}

// Qt's own dialog in Spanish, its Type column included.
TEST_F(HistorialTest, ExportDialogCallsAFolderCarpeta) {
  ride(QDateTime(QDate(2026, 12, 22), QTime(18, 30, 5)), 45 * 60, 15200);
  QTemporaryDir out;
  ASSERT_TRUE(out.isValid());
  ASSERT_TRUE(QDir(out.path()).mkdir(QStringLiteral("viejas")));
  // Put in place before the dialog is made and kept to the end of the test, so that the dialog is
  // built with the Spanish texts.
  desktop::QtTexts texts;
  ASSERT_TRUE(texts.spanish()) << "Qt's Spanish texts are missing on this machine";
  Historial* h = open();
  form<Historial>().Show();
  QStringList types;
  whenModal(QStringLiteral("ExportarTCX"), [&](QWidget* w) {
    auto* dialog = qobject_cast<QFileDialog*>(w);
    ASSERT_NE(dialog, nullptr);
    dialog->setDirectory(out.path());
    dialog->setViewMode(QFileDialog::Detail);
    auto* view = dialog->findChild<QTreeView*>(QStringLiteral("treeView"));
    ASSERT_NE(view, nullptr);
    const QAbstractItemModel* model = view->model();
    // Qt's file model has the columns name, size, type and date, so the type is number 2.
    const int typeColumn = 2;
    ASSERT_EQ(model->headerData(typeColumn, Qt::Horizontal).toString(), QStringLiteral("Tipo"));
    // The model reads folders in the background; the row has to arrive before its type can be
    // asked for.
    ASSERT_TRUE(waitUntil([&] { return model->rowCount(view->rootIndex()) == 1; }));
    types << model->index(0, typeColumn, view->rootIndex()).data().toString();
    dialog->reject();
  });
  ASSERT_TRUE(click(h, QStringLiteral("Exportar")));
#ifdef Q_OS_WIN
  // Windows's shell names the type itself, in the system's language: Spanish
  // in the tests' Wine, "Carpeta de archivos".
  ASSERT_EQ(types.size(), 1);
  EXPECT_TRUE(types[0].startsWith(QStringLiteral("Carpeta"))) << types[0].toStdString();
#else
  EXPECT_EQ(types, QStringList{QStringLiteral("Carpeta")});
#endif
  h->Cerrar_Click();
}

TEST_F(HistorialTest, ExportThatCannotWriteSaysWhyInSpanish) {
  ride(QDateTime(QDate(2026, 12, 22), QTime(18, 30, 5)), 45 * 60, 15200);
  Historial* h = open();
  form<Historial>().Show();
  testsupport::MessageRecorder messages;
  whenModal(QStringLiteral("ExportarTCX"), [&](QWidget* w) {
    auto* name = w->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    ASSERT_NE(name, nullptr);
    // The folder sin-carpeta is never made, so the file cannot be created there and the export has
    // to report a reason.
    name->setText(data_.filePath(QStringLiteral("sin-carpeta/salida.tcx")));
    QTest::keyClick(name, Qt::Key_Return);
  });
  ASSERT_TRUE(click(h, QStringLiteral("Exportar")));
  ASSERT_EQ(messages.messages().size(), 1u);
  const QString text = messages.messages()[0].text;
  EXPECT_TRUE(text.startsWith(QStringLiteral("No se pudo exportar la salida a"))) << text.toStdString();
  EXPECT_TRUE(text.endsWith(QStringLiteral("Motivo: la carpeta no existe."))) << text.toStdString();
  h->Cerrar_Click();
}

// Delete asks first; "No" keeps the ride, "Sí" moves it into the trash, whence it can come back.
TEST_F(HistorialTest, DeleteAsksAndMovesTheRideIntoTheTrash) {
  ride(QDateTime(QDate(2026, 12, 22), QTime(18, 30, 5)), 3600, 30000);
  const QString second = ride(QDateTime(QDate(2026, 12, 21), QTime(8, 0)), 1800, 10000);
  ride(QDateTime(QDate(2026, 12, 20), QTime(8, 0)), 1800, 12000);
  Historial* h = open();
  form<Historial>().Show();
  h->Lista->setCurrentItem(h->Lista->topLevelItem(1));

  QString asked;
  // "No" goes first: the ride must survive it, or the second round would ask about another ride
  // and the question's text would no longer match.
  for (const char* answer : {"No", "Si"}) {
    SCOPED_TRACE(answer);
    whenModal(QStringLiteral("Pregunta"), [&](QWidget* box) {
      asked = static_cast<QMessageBox*>(box)->text();
      // The focus starts on "No", so a hasty Enter deletes nothing.
      EXPECT_EQ(QApplication::focusWidget(), testsupport::child(box, QStringLiteral("No")));
      click(box, QString::fromLatin1(answer));
    });
    ASSERT_TRUE(click(h, QStringLiteral("Borrar")));
    EXPECT_TRUE(asked.startsWith(QStringLiteral("¿Borrar la salida del 21/12/2026 08:00 (Llano)?")))
        << asked.toStdString();
  }
  EXPECT_FALSE(QFileInfo::exists(second));
#ifndef Q_OS_WIN
  // The desktop's trash under $XDG_DATA_HOME, whence a file manager can bring it back.
  const QString trashed = data_.filePath(QStringLiteral("Trash/files/") + QFileInfo(second).fileName());
  EXPECT_TRUE(QFileInfo::exists(trashed)) << trashed.toStdString();
#endif
  // The list and the totals follow at once, without opening the window again: 30 + 12 km remain,
  // in 1.5 hours.
  EXPECT_EQ(column(h, Historial::kDistancia), (QStringList{"30,0", "12,0"}));
  EXPECT_EQ(totals(h).mid(6), (QStringList{"2", "1,5", "42,0"}));
  EXPECT_TRUE(h->Lista->topLevelItem(1)->isSelected()) << "the next ride is selected";

  // Supr on the list asks the same.
  bool askedAgain = false;
  whenModal(QStringLiteral("Pregunta"), [&](QWidget* box) {
    askedAgain = true;
    // Escape must count as "No", which the unchanged number of rows below confirms.
    QTest::keyClick(box, Qt::Key_Escape);
  });
  h->activateWindow();
  // The key belongs to the list of the active window, and the question box has just had the input.
  ASSERT_TRUE(waitUntil([h] { return h->isActiveWindow(); }));
  QTest::keyClick(h->Lista, Qt::Key_Delete);
  EXPECT_TRUE(askedAgain);
  EXPECT_EQ(h->Lista->topLevelItemCount(), 2);
  h->Cerrar_Click();
}

// Takes the place of the desktop's file manager and notes the addresses it is asked to open. Qt
// calls the handler's slot by its name, so the class needs Q_OBJECT and the slot must be called
// open, as in the call to setUrlHandler.
class UrlCatcher : public QObject {
  Q_OBJECT
 public:
  QList<QUrl> urls;
 public slots:
  void open(const QUrl& url) { urls << url; }
};

TEST_F(HistorialTest, OpenFolderShowsTheRidesFolderEvenBeforeTheFirstRide) {
  ASSERT_TRUE(QDir(folder_).removeRecursively());
  UrlCatcher catcher;
  QDesktopServices::setUrlHandler(QStringLiteral("file"), &catcher, "open");
  Historial* h = open();
  form<Historial>().Show();
  click(h, QStringLiteral("AbrirCarpeta"));
  // Taken back while catcher still exists, as Qt keeps only a pointer to the handler.
  QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
  EXPECT_EQ(catcher.urls, QList<QUrl>{QUrl::fromLocalFile(folder_)});
  // The test removed the folder, so the window must have made it again before asking the desktop
  // to show it.
  EXPECT_TRUE(QFileInfo(folder_).isDir());
  h->Cerrar_Click();
}

// Tab reaches every control that acts, and a screen reader has a name for
// everything the window shows.
TEST_F(HistorialTest, KeyboardAndScreenReaderReachEveryControl) {
  ride(QDateTime(QDate(2026, 12, 22), QTime(18, 30, 5)), 3600, 30000);
  Historial* h = open();
  form<Historial>().Show();
  ASSERT_TRUE(waitUntil([h] { return h->isActiveWindow(); }));
  QStringList reached;
  // Notes the control that has the focus and then presses Tab, five times over; after the fifth
  // Tab the focus must be on the list again.
  for (int i = 0; i < 5; ++i) {
    reached << QApplication::focusWidget()->objectName();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
  }
  EXPECT_EQ(reached, (QStringList{"Lista", "Exportar", "AbrirCarpeta", "Borrar", "Cerrar"}));
  EXPECT_EQ(QApplication::focusWidget(), h->Lista) << "and round again";

  // The chart and the labels are not in the Tab order, but a screen reader still needs a name for
  // each of them.
  QList<QWidget*> shown = {h->Lista, h->Grafico, h->Label1, h->Label2, h->Label3, h->Exportar, h->Borrar};
  for (QWidget* total : h->Totales) shown << total;
  for (QWidget* w : shown) {
    QAccessibleInterface* a = QAccessible::queryAccessibleInterface(w);
    ASSERT_NE(a, nullptr) << w->objectName().toStdString();
    EXPECT_FALSE(a->text(QAccessible::Name).isEmpty()) << w->objectName().toStdString();
  }
  // The sixth total is the third of the second row, so its spoken name has to tell both the column
  // and the period, which on screen come from where it stands.
  EXPECT_EQ(QAccessible::queryAccessibleInterface(h->Totales[5])->text(QAccessible::Name),
            QStringLiteral("Km este mes"));
  h->Cerrar_Click();
}

// The note under the list follows the selected ride: what its sensors
// measured, or that its figures are the plan's. Read again from the cache, the
// same.
TEST_F(HistorialTest, TheNoteSaysWhatWasMeasuredOnlyForRidesThatWere) {
  ride(kNow.addSecs(-7200), 2400, 17000, QStringLiteral("Llano"), testsupport::Sensors::WheelAndStrap);
  ride(kNow.addDays(-1), 2400, 17000);
  const QString measured = QStringLiteral(
      "Medido: distancia de la rueda; pulso medio 140 (máx. 159); cadencia media 88; recuperación 32 en 1 "
      "min "
      "(de 165).");
  const QString estimated = QStringLiteral("Distancia y velocidad estimadas según el plan: no hay sensor.");
  // The first opening reads the ride files; the second finds what the first left in the cache.
  // What the sensors measured has to survive that, or the note would change between openings.
  for (int opening = 0; opening < 2; ++opening) {
    SCOPED_TRACE(opening == 0 ? "read" : "cached");
    Historial* h = open();
    EXPECT_EQ(h->Label2->text(), measured);
    EXPECT_EQ(column(h, Historial::kDistancia),
              (QStringList{QStringLiteral("17,0"), QStringLiteral("17,0")}));
    h->Lista->setCurrentItem(h->Lista->topLevelItem(1));
    EXPECT_EQ(h->Label2->text(), estimated);
    // Clearing the selection does not change the list's current item, and the note stays with that
    // ride.
    h->Lista->clearSelection();
    EXPECT_EQ(h->Label2->text(), estimated);
    h->Cerrar_Click();
  }
}

// With totals of thousands of rides every text still fits its box.
TEST_F(HistorialTest, EveryTextFitsItsBox) {
  // Three rides a day over 400 days, one, two and three hours before noon: number 4 is yesterday's
  // at 10:00. Each distance is just under 40 km, so the totals grow as wide as years of riding
  // make them.
  for (int i = 0; i < 1200; ++i) ride(kNow.addDays(-i / 3).addSecs(-3600 * (i % 3 + 1)), 3599, 39999);
  // The newest, selected, says what was measured.
  ride(kNow.addSecs(-60), 3599, 39999, QStringLiteral("Llano"), testsupport::Sensors::WheelAndStrap);
  Historial* h = open();
  form<Historial>().Show();
  // The 1200 rides and the measured one, with the Spanish thousands separator.
  EXPECT_EQ(h->Totales[6]->text(), QStringLiteral("1.201"));
  EXPECT_TRUE(h->Label2->text().startsWith(QStringLiteral("Medido: ")));
  for (const forms::Label* label : h->findChildren<forms::Label*>()) {
    SCOPED_TRACE(label->objectName().toStdString());
    const QFontMetrics metrics(label->font());
    // Both sizes are checked because a text that is too wide would be cut off or run onto a second
    // line, and a font that is too tall would lose its edges.
    EXPECT_LE(metrics.horizontalAdvance(label->text()), label->width());
    EXPECT_LE(metrics.height(), label->height());
  }
  for (const QPushButton* button : h->findChildren<QPushButton*>()) {
    EXPECT_LE(button->sizeHint().width(), button->width()) << button->objectName().toStdString();
  }
  const QTreeWidgetItem* first = h->Lista->topLevelItem(0);
  for (int c = 0; c < Historial::kColumns; ++c) {
    const QFontMetrics metrics(h->Lista->font());
    // Strictly less, as a text exactly as wide as its column would leave no gap to the next.
    EXPECT_LT(metrics.horizontalAdvance(first->text(c)), h->Lista->columnWidth(c)) << "column " << c;
  }
  h->Cerrar_Click();
}

// A copy of a ride file is listed as such and counted nowhere; another ride of
// the same start that differs in its records is a ride of its own.
TEST_F(HistorialTest, ACopyOfARideIsListedAsOneAndCountedOnce) {
  const QString original = ride(QDateTime(QDate(2026, 12, 22), QTime(18, 30, 5)), 3600, 30000);
  // The same bytes under two other names, one of which sorts after the digits of the dated name,
  // so neither the name nor the place in the folder can be what marks a copy.
  for (const char* name : {"2026-12-22_18-30-05 (copia).fit", "a.fit"})
    ASSERT_TRUE(QFile::copy(original, QDir(folder_).filePath(QLatin1String(name))));
  QTemporaryDir other;
  ASSERT_TRUE(other.isValid());
  // Written into another folder because the file's name comes from the start, which is the same:
  // in the rides folder it would take the original's place.
  testsupport::writeRideFile(other.path(), QDateTime(QDate(2026, 12, 22), QTime(18, 30, 5)), 3600, 31000,
                             QStringLiteral("Llano"));
  ASSERT_TRUE(QFile::copy(QDir(other.path()).filePath(QStringLiteral("2026-12-22_18-30-05.fit")),
                          QDir(folder_).filePath(QStringLiteral("otra.fit"))));
  Historial* h = open();
  QStringList perfil = column(h, 1);
  // All four rides start at the same second, so the test does not rely on their order and compares
  // sorted texts.
  perfil.sort();
  const QString copy = QStringLiteral("Llano (copia de %1)").arg(QFileInfo(original).fileName());
  EXPECT_EQ(perfil, (QStringList{QStringLiteral("Llano"), QStringLiteral("Llano"), copy, copy}));
  // The original and the ride of 31 km count, the two copies do not: 30 + 31 km in two hours.
  EXPECT_EQ(totals(h), (QStringList{"2", "2,0", "61,0",  //
                                    "2", "2,0", "61,0",  //
                                    "2", "2,0", "61,0"}));
  EXPECT_EQ(h->Grafico->values().last(), 61);
  h->Cerrar_Click();
}

// A ride a crash cut short is marked, whether read from its file or from the cache.
TEST_F(HistorialTest, ARecoveredRideIsMarkedAsSuch) {
  testsupport::writeRideFile(folder_, QDateTime(QDate(2026, 12, 22), QTime(18, 30)), 1200, 8000,
                             QStringLiteral("Llano"), true);
  ride(QDateTime(QDate(2026, 12, 21), QTime(18, 30)), 3600, 30000);
  // The first opening takes the mark from the file and leaves it in the cache for the second. The
  // complete ride beside it must stay unmarked both times.
  for (const char* reading : {"from the files", "from the cache"}) {
    SCOPED_TRACE(reading);
    Historial* h = open();
    EXPECT_EQ(column(h, 1), (QStringList{QStringLiteral("Llano (recuperada)"), QStringLiteral("Llano")}));
    h->Cerrar_Click();
  }
}

}  // namespace
}  // namespace zirbel::ui

#include "HistorialTest.moc"
