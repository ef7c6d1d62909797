// SPDX-FileCopyrightText: 2026 The Zirbel developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The help chain (Ajuda, Broma), the help file reader and the About window.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest/QTest>
#include <string>

#include "WindowTest.h"
#include "desktop/HelpFile.h"
#include "forms/Form.h"
#include "ui/Acerca.h"
#include "ui/Ajuda.h"
#include "ui/Broma.h"

namespace zirbel::ui {
namespace {

using desktop::HelpFile;
using desktop::helpFileCandidates;

// Drives the help windows with clicks and keys, and the help file reader directly, and checks what
// they show and what they leave behind. The HelpTest fixture gives each test an empty working
// directory, into which writeHelp puts the file that Broma shows. A modal show returns only when
// its window is gone, so the tests hand whenModal a callback first, and the callback does the
// clicking, checking and closing. Closed windows may still await their deferred deletion;
// noWindowLeft carries that out before it counts, and waitUntil repeats it as a condition.
bool noWindowLeft() {
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  return QApplication::topLevelWidgets().isEmpty();
}

// A modal show whose callback failed to close its window would block the test:
// close it so that the test fails instead of hanging.
template <class T>
void closeIfStillLoaded(const char* what) {
  if (!form<T>().loaded()) return;
  ADD_FAILURE() << what << " is still loaded";
  form<T>().Unload();
}

// Every test runs in a fresh working directory, as the program finds Ayuda.txt there.
class HelpTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir_.isValid());
    // Taken before the change of directory, as TearDown needs it to go back.
    previous_ = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(dir_.path()));
  }
  void TearDown() override {
    // The forms are reached through form<T>() from all tests, so one left loaded by a failed test
    // would carry its state into the next.
    forms::unloadAll();
    // Left before dir_ is destroyed: Windows does not remove a folder that is some process's
    // working directory.
    QDir::setCurrent(previous_);
  }
  void writeHelp(const QByteArray& bytes) { writeFile(dir_.filePath(QStringLiteral("Ayuda.txt")), bytes); }
  // Loads Broma without showing it, so no modal loop has to be ended, and copies the text before
  // Unload takes the box away. Each call is a fresh opening and so a fresh reading of the file.
  QString helpTextShown() {
    form<Broma>().Load();
    const QString text = form<Broma>()->Text1->text();
    form<Broma>().Unload();
    return text;
  }

  QTemporaryDir dir_;
  QString previous_;
};

// One row of the table below: the bytes as they stand in the file, and the text the box must then
// hold. The name becomes part of the test's name, so it must be unique and made of letters and
// digits.
struct FileCase {
  const char* name;
  QByteArray bytes;
  QString shown;
};

class HelpFileContents : public HelpTest, public ::testing::WithParamInterface<FileCase> {};

// The box's text is built line by line, whatever ended the lines in the file: the bytes a, CR, LF,
// b give two lines and so two CR LF pairs, though the file has only one.
TEST_P(HelpFileContents, EveryLineEndsWithCrLfInTheBox) {
  writeHelp(GetParam().bytes);
  EXPECT_EQ(helpTextShown(), GetParam().shown);
}

// A file with no bytes gives no line at all, while a lone CR LF gives one empty line. The literals
// are split after some escapes because a hexadecimal escape takes in all the hex digits that
// follow: written in one piece, the a after \xF1 would become part of the escape.
INSTANTIATE_TEST_SUITE_P(
    Broma, HelpFileContents,
    ::testing::Values(FileCase{"Empty", QByteArray(), QString()},
                      FileCase{"NoEndAfterLastLine", "a\r\nb", QStringLiteral("a\r\nb\r\n")},
                      FileCase{"CrLf", "a\r\nb\r\n", QStringLiteral("a\r\nb\r\n")},
                      FileCase{"LfOnly", "a\nb\n", QStringLiteral("a\r\nb\r\n")},
                      FileCase{"CrOnly", "a\rb", QStringLiteral("a\r\nb\r\n")},
                      FileCase{"MixedEndsAndEmptyLines", "a\r\n\r\nb\n\nc\r\rd",
                               QStringLiteral("a\r\n\r\nb\r\n\r\nc\r\n\r\nd\r\n")},
                      FileCase{"OneEmptyLine", "\r\n", QStringLiteral("\r\n")},
                      FileCase{"Windows1252",
                               "Espa\xF1"
                               "a \x80",
                               QString::fromUtf8("España €\r\n")},
                      FileCase{"Utf8",
                               "Espa\xC3\xB1"
                               "a \xE2\x82\xAC",
                               QString::fromUtf8("España €\r\n")},
                      FileCase{"Utf8WithByteOrderMark",
                               "\xEF\xBB\xBF"
                               "Espa\xC3\xB1"
                               "a",
                               QString::fromUtf8("España\r\n")},
                      // A UTF-8 sequence cut off at the end makes the file not UTF-8.
                      FileCase{"CutUtf8IsWindows1252", "Espa\xC3", QString::fromUtf8("EspaÃ\r\n")}),
    [](const ::testing::TestParamInfo<FileCase>& row) { return std::string(row.param.name); });

TEST_F(HelpTest, EachOpeningReadsTheFileAsItIsThen) {
  writeHelp("primera\r\n");
  EXPECT_EQ(helpTextShown(), QStringLiteral("primera\r\n"));
  // The second file has another text and one line more, so anything kept from the first opening
  // would show.
  writeHelp("segunda\r\ntercera");
  EXPECT_EQ(helpTextShown(), QStringLiteral("segunda\r\ntercera\r\n"));
}

TEST_F(HelpTest, TextTypedIntoTheBoxIsGoneNextTime) {
  writeHelp("uno\r\n");
  form<Broma>().Load();
  forms::MultiLineTextBox* box = form<Broma>()->Text1;
  box->setFocus();
  QTest::keyClicks(box, QStringLiteral("escrito"));
  // Makes sure that the keys reached the box; otherwise the comparison after reopening would pass
  // without having tested anything.
  ASSERT_NE(box->text(), QStringLiteral("uno\r\n"));
  form<Broma>().Unload();
  EXPECT_EQ(helpTextShown(), QStringLiteral("uno\r\n"));
  // Never written back either.
  QFile f(dir_.filePath(QStringLiteral("Ayuda.txt")));
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  EXPECT_EQ(f.readAll(), QByteArray("uno\r\n"));
}

TEST_F(HelpTest, AceptarInAjudaOpensBromaOverItAndAceptarInBromaClosesBoth) {
  writeHelp("a\r\nb");
  bool sawBroma = false;
  // Each callback is set before the click that shows its window, since that click does not return
  // until the window has closed. The one for Broma is therefore set inside the one for Ajuda.
  whenModal(QStringLiteral("Ajuda"), [&](QWidget* ajuda) {
    whenModal(QStringLiteral("Broma"), [&](QWidget* broma) {
      sawBroma = true;
      // Broma lies over Ajuda and does not replace it: Ajuda must still be shown while Broma is
      // open.
      EXPECT_EQ(form<Ajuda>().state(), FormState::LoadedShown);
      EXPECT_EQ(form<Broma>()->Text1->text(), QStringLiteral("a\r\nb\r\n"));
      click(broma, QStringLiteral("Command1"));
      closeIfStillLoaded<Broma>("Broma");
    });
    click(ajuda, QStringLiteral("Command1"));
    closeIfStillLoaded<Ajuda>("Ajuda");
  });
  form<Ajuda>().ShowModal();
  // Without this the test would also pass if Aceptar closed Ajuda and never opened Broma.
  EXPECT_TRUE(sawBroma);
  EXPECT_EQ(form<Broma>().state(), FormState::NotLoaded);
  EXPECT_EQ(form<Ajuda>().state(), FormState::NotLoaded);
  EXPECT_TRUE(waitUntil(noWindowLeft));
}

TEST_F(HelpTest, BromaCloseBoxLeavesAjudaOpenAndTheNextAceptarReadsTheFileAgain) {
  writeHelp("antes\r\n");
  QString secondText;
  whenModal(QStringLiteral("Ajuda"), [&](QWidget* ajuda) {
    // Closed by its close box instead of its button, Broma must not take Ajuda with it; the two
    // states are checked as soon as the click returns.
    whenModal(QStringLiteral("Broma"), [](QWidget* broma) { broma->close(); });
    click(ajuda, QStringLiteral("Command1"));
    EXPECT_EQ(form<Broma>().state(), FormState::NotLoaded);
    EXPECT_EQ(form<Ajuda>().state(), FormState::LoadedShown);

    // The file changes while Ajuda stays open, so only a new reading by the second Broma can give
    // the new text.
    writeHelp("despues\r\n");
    whenModal(QStringLiteral("Broma"), [&](QWidget* broma) {
      secondText = form<Broma>()->Text1->text();
      click(broma, QStringLiteral("Command1"));
      closeIfStillLoaded<Broma>("Broma");
    });
    click(ajuda, QStringLiteral("Command1"));
    closeIfStillLoaded<Ajuda>("Ajuda");
  });
  form<Ajuda>().ShowModal();
  EXPECT_EQ(secondText, QStringLiteral("despues\r\n"));
  EXPECT_TRUE(waitUntil(noWindowLeft));
}

TEST_F(HelpTest, AjudaCloseBoxEndsItsModalShow) {
  whenModal(QStringLiteral("Ajuda"), [](QWidget* ajuda) { ajuda->close(); });
  form<Ajuda>().ShowModal();
  EXPECT_EQ(form<Ajuda>().state(), FormState::NotLoaded);
  EXPECT_TRUE(waitUntil(noWindowLeft));
}

TEST_F(HelpTest, EachWindowOpensWithItsButtonFocusedAndTabInBromaLeadsToTheText) {
  writeHelp("x\r\n");
  whenModal(QStringLiteral("Ajuda"), [](QWidget* ajuda) {
    EXPECT_EQ(QApplication::focusWidget(), form<Ajuda>()->Command1);
    whenModal(QStringLiteral("Broma"), [](QWidget* broma) {
      EXPECT_EQ(QApplication::focusWidget(), form<Broma>()->Command1);
      QTest::keyClick(broma, Qt::Key_Tab);
      EXPECT_EQ(QApplication::focusWidget(), form<Broma>()->Text1);
      // Unloaded directly, not through its button, so that Ajuda stays loaded and its own callback
      // can end it.
      form<Broma>().Unload();
    });
    click(ajuda, QStringLiteral("Command1"));
    form<Ajuda>().Unload();
  });
  form<Ajuda>().ShowModal();

  whenModal(QStringLiteral("Acerca"), [](QWidget*) {
    EXPECT_EQ(QApplication::focusWidget(), form<Acerca>()->Command1);
    form<Acerca>().Unload();
  });
  form<Acerca>().ShowModal();
  EXPECT_TRUE(waitUntil(noWindowLeft));
}

// The help that comes with the program, in the box's proportional font: columns
// lined up with blanks come out ragged there, and a line wider than the box
// breaks wherever the box is full.
TEST_F(HelpTest, TheSuppliedHelpReadsWellInItsBox) {
  QFile supplied(QStringLiteral(ZIRBEL_DATA_DIR "/Ayuda.txt"));
  ASSERT_TRUE(supplied.open(QIODevice::ReadOnly));
  const QByteArray bytes = supplied.readAll();
  // Windows-1252 with CR LF, as the program's own texts.
  EXPECT_TRUE(bytes.endsWith("\r\n"));
  // Equal counts mean that no LF stands without a CR before it; the next line says the same of a
  // CR without its LF.
  EXPECT_EQ(bytes.count('\n'), bytes.count("\r\n"));
  EXPECT_EQ(bytes.count('\r'), bytes.count("\r\n"));
  EXPECT_TRUE(bytes.contains("Pi\xF1o")) << "the words are Windows-1252";

  writeHelp(bytes);
  form<Broma>().Show();
  const forms::MultiLineTextBox* box = form<Broma>()->Text1;
  const QFontMetrics fm(box->font());
  // The width left for text: the viewport less the document's margin on both sides. A line wider
  // than this would be wrapped.
  const int room = box->viewport()->width() - 2 * static_cast<int>(box->document()->documentMargin());
  const QStringList lines = box->toPlainText().split(u'\n');
  // Keeps the loop from passing on a nearly empty text, for instance when the box shows the
  // message about a missing file instead of the help.
  ASSERT_GT(lines.size(), 50);
  for (const QString& line : lines) {
    SCOPED_TRACE(line.toStdString());
    EXPECT_FALSE(line.startsWith(u' '));
    // Two blanks in a row would be an attempt at columns, which the proportional font does not
    // line up.
    EXPECT_FALSE(line.contains(QStringLiteral("  ")));
    EXPECT_LE(fm.horizontalAdvance(line), room);
  }
  form<Broma>().Unload();
}

// One way of having no readable help file: nothing of that name, or a folder that bears the name.
struct MissingCase {
  const char* name;
  bool directoryInItsPlace;
};

class MissingHelpFile : public HelpTest, public ::testing::WithParamInterface<MissingCase> {};

// In the build tree there is no installed copy beside the test program either.
TEST_P(MissingHelpFile, BromaSaysWhereItLooked) {
  // The folder exists under the right name but cannot be read as a file, so a reader that only
  // asked whether the path exists would be caught here.
  if (GetParam().directoryInItsPlace) {
    ASSERT_TRUE(QDir(dir_.path()).mkdir(QStringLiteral("Ayuda.txt")));
  }
  const QString text = helpTextShown();
  EXPECT_TRUE(text.startsWith(
      QStringLiteral("No se ha podido leer el fichero de ayuda Ayuda.txt. Se ha buscado en:\r\n")))
      << text.toStdString();
  // The message must name each place, one to a line and with the system's own separators, so that
  // the rider knows where to put the file.
  for (const QString& path : helpFileCandidates()) {
    EXPECT_TRUE(text.contains(QDir::toNativeSeparators(path) + QStringLiteral("\r\n"))) << path.toStdString();
  }
}

INSTANTIATE_TEST_SUITE_P(Broma, MissingHelpFile,
                         ::testing::Values(MissingCase{"Missing", false}, MissingCase{"Unreadable", true}),
                         [](const ::testing::TestParamInfo<MissingCase>& row) {
                           return std::string(row.param.name);
                         });

TEST_F(HelpTest, TheWorkingDirectoryComesFirstThenTheInstalledCopies) {
  const QString bin = QCoreApplication::applicationDirPath();
  // The first entry depends on the working directory at the time of the call, the other two on
  // where the test program lies.
  const QStringList expected{QDir(dir_.path()).absoluteFilePath(QStringLiteral("Ayuda.txt")),
                             QDir::cleanPath(bin + QStringLiteral("/../share/zirbel/Ayuda.txt")),
                             bin + QStringLiteral("/Ayuda.txt")};
  EXPECT_EQ(helpFileCandidates(), expected);
}

TEST_F(HelpTest, TheFirstReadableCandidateIsRead) {
  QDir d(dir_.path());
  ASSERT_TRUE(d.mkpath(QStringLiteral("vacio")));
  ASSERT_TRUE(d.mkpath(QStringLiteral("carpeta/Ayuda.txt")));
  ASSERT_TRUE(d.mkpath(QStringLiteral("share")));
  ASSERT_TRUE(d.mkpath(QStringLiteral("bin")));
  writeFile(d.filePath(QStringLiteral("share/Ayuda.txt")), "instalada\n");
  writeFile(d.filePath(QStringLiteral("bin/Ayuda.txt")), "junto al programa\n");
  // In order: a folder without the file, a folder that bears the file's name, and two readable
  // files. The third must win, which shows both that unreadable entries are passed over and that
  // the search stops at the first that can be read.
  const QStringList candidates{
      d.filePath(QStringLiteral("vacio/Ayuda.txt")), d.filePath(QStringLiteral("carpeta/Ayuda.txt")),
      d.filePath(QStringLiteral("share/Ayuda.txt")), d.filePath(QStringLiteral("bin/Ayuda.txt"))};
  HelpFile file(candidates);
  ASSERT_TRUE(file.found());
  EXPECT_EQ(file.path(), candidates[2]);
  // A line comes without its end, and after the only one the reader is at the end at once.
  EXPECT_EQ(file.lineInput(), QStringLiteral("instalada"));
  EXPECT_TRUE(file.atEnd());

  HelpFile none(QStringList{candidates[0], candidates[1]});
  EXPECT_FALSE(none.found());
  // With no file found the reader is already at its end, so a loop that reads until atEnd() does
  // nothing.
  EXPECT_TRUE(none.atEnd());
}

TEST_F(HelpTest, AltAClosesAcerca) {
  whenModal(QStringLiteral("Acerca"), [](QWidget* acerca) {
    QTest::keyClick(acerca->windowHandle(), Qt::Key_A, Qt::AltModifier);
    // An access key presses the button visibly: the click comes a moment later.
    waitUntil([] { return !form<Acerca>().loaded(); });
    closeIfStillLoaded<Acerca>("Acerca");
  });
  form<Acerca>().ShowModal();
  EXPECT_EQ(form<Acerca>().state(), FormState::NotLoaded);
  EXPECT_TRUE(waitUntil(noWindowLeft));
}

TEST_F(HelpTest, AcercaNamesTheProgramAndItsVersion) {
  form<Acerca>().Load();
  // The version is written out here and in the next check, so a new version number means changing
  // both.
  EXPECT_EQ(form<Acerca>()->windowTitle(), QStringLiteral("Acerca de Zirbel V1.2"));
  EXPECT_EQ(form<Acerca>()->Label1->text(), QStringLiteral("Zirbel V1.2"));
  form<Acerca>().Unload();
}

TEST_F(HelpTest, AcercaShowsTheIconUnscaled) {
  form<Acerca>().Load();
  const forms::PictureBox* image = form<Acerca>()->Image1;
  ASSERT_FALSE(image->picture().isNull());
  EXPECT_EQ(image->picture().size(), QSize(32, 32));
  // Counted after decoding, so an accented letter is one character and not the two bytes it takes
  // in UTF-8.
  EXPECT_EQ(QString::fromUtf8(kAcercaAutor).size(), 73);
}

// Fonts that fall back to wider faces push a one-line text onto a second line,
// out of its box.
TEST_F(HelpTest, EveryTextFitsItsBoxOnOneLine) {
  // Broma gets an empty help file, as its long text is not what is measured here.
  writeHelp("");
  for (forms::Form* window :
       {static_cast<forms::Form*>(&*form<Ajuda>()), static_cast<forms::Form*>(&*form<Broma>()),
        static_cast<forms::Form*>(&*form<Acerca>())}) {
    for (const QLabel* label : window->findChildren<QLabel*>()) {
      // A label without text has nothing to cut off, whatever its size.
      if (label->text().isEmpty()) continue;
      const QFontMetrics fm(label->font());
      EXPECT_LE(fm.horizontalAdvance(label->text()), label->width())
          << window->objectName().toStdString() << "." << label->objectName().toStdString();
      EXPECT_LE(fm.height(), label->height())
          << window->objectName().toStdString() << "." << label->objectName().toStdString();
    }
    for (const QPushButton* button : window->findChildren<QPushButton*>()) {
      // The size hint counts the button's frame and padding besides its text, so it is compared
      // with the whole width.
      EXPECT_LE(button->sizeHint().width(), button->width()) << window->objectName().toStdString();
    }
  }
}

}  // namespace
}  // namespace zirbel::ui
