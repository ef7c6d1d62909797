// SPDX-FileCopyrightText: 2026 The Zirbel developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The profile file chooser over a temporary directory tree, with the real editor.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QTemporaryDir>
#include <QtTest/QTest>
#include <functional>
#include <ostream>
#include <string>

#include "ListRows.h"
#include "MessageRecorder.h"
#include "WindowTest.h"
#include "forms/Fonts.h"
#include "forms/Form.h"
#include "forms/MsgBox.h"
#include "profiles/Module1.h"
#include "profiles/Numbers.h"
#include "ui/Perfil.h"
#include "ui/Programa.h"
#include "ui/Selecfichero.h"

namespace zirbel::ui {
namespace {

using profiles::kCampoDescripcion;
using profiles::kMinutos;
using profiles::kSpanish;
using profiles::Module1;
using testsupport::clickRow;
using testsupport::doubleClickRow;
using testsupport::entries;
using testsupport::MessageRecorder;

// The controls and RutaFichero hold paths with the platform's separators, while work_ and datos_
// keep Qt's forward slashes, so expected values pass through here. Where the separator is already
// '/', the path comes back unchanged.
QString native(const QString& path) {
  return QDir::toNativeSeparators(path);
}

// The sample profile file with profile 1's description replaced, so each file
// of a test can be told apart in the editor.
QByteArray profileFile(const QByteArray& description) {
  const QByteArray sample = readFile(QStringLiteral(ZIRBEL_DATA_DIR "/entrenos.dat"));
  // Splitting at the line feed leaves the carriage return at the end of each CRLF record, so the
  // untouched records come out of the join byte for byte.
  QList<QByteArray> records = sample.split('\n');
  // The new record has to bring its own quotes and carriage return, and join() adds the line feed:
  // description A ends up in the file as "A" followed by CR LF.
  records[kCampoDescripcion] = '"' + description + "\"\r";
  return records.join('\n');
}

// Gives -1 when the list has no entry of exactly that name, since indexOf compares
// case-sensitively.
int fileRow(const QListWidget& list, const QString& name) {
  return entries(list).indexOf(name);
}

// What the lists and the caption show, to tell that a failure left them alone.
struct Shown {
  QString dir, files, nomDir, drive;
  // Compares field by field, so a test that expects one field to differ can copy that field across
  // and then compare the rest.
  bool operator==(const Shown&) const = default;
};
Shown shown(const Selecfichero& s) {
  // Path and entries go into one string, such as "<work>|otro.dat|perfil.dat", so a change in
  // either shows. The selected row, NomFichero and Modo are not part of it and need their own
  // checks.
  return {s.Dir1->path() + "|" + entries(*s.Dir1).join('|'),
          s.File1->path() + "|" + entries(*s.File1).join('|'), s.NomDir->text(), s.Drive1->drive()};
}

// work/   the working directory: perfil.dat, otro.dat, notas.txt, vacio/
// datos/  a.dat, b.dat, LEEME, sub/
class SelecficheroTest : public ::testing::Test {
 protected:
  // The files are written before any window loads, and the working directory is set to work/
  // because a fresh chooser starts there and bare file names are resolved against it. A failed
  // ASSERT here keeps the test body from running.
  void SetUp() override {
    ASSERT_TRUE(tmp_.isValid());
    const QString base = QDir::cleanPath(tmp_.path());
    work_ = base + "/work";
    datos_ = base + "/datos";
    ASSERT_TRUE(QDir(base).mkpath("work/vacio"));
    ASSERT_TRUE(QDir(base).mkpath("datos/sub"));
    writeFile(work_ + "/perfil.dat", profileFile("trabajo"));
    writeFile(work_ + "/otro.dat", profileFile("otro"));
    writeFile(work_ + "/notas.txt", "notas");
    writeFile(datos_ + "/a.dat", profileFile("A"));
    writeFile(datos_ + "/b.dat", profileFile("B"));
    writeFile(datos_ + "/LEEME", "leeme");
    // Read before setCurrent, or there would be nothing to go back to in TearDown.
    previous_ = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(work_));
    installProgramState(m_, kSpanish);
  }
  // The windows go first, while m_, which they work on, still exists. The working directory is
  // restored before tmp_ is destroyed and deletes the tree, because Windows does not remove a
  // directory that is some process's current one.
  void TearDown() override {
    forms::unloadAll();
    QDir::setCurrent(previous_);
  }

  // Opens the chooser as the main window does and runs `body` once it is up;
  // hides it afterwards if the body left it shown, so that the test goes on.
  void runChooser(const std::function<void(Selecfichero&)>& body) {
    // Armed before ShowModal, which does not return until the chooser is hidden or unloaded. The
    // body therefore runs inside ShowModal, and may capture the test's locals by reference.
    whenModal("Selecfichero", [body](QWidget* w) {
      body(*static_cast<Selecfichero*>(w));
      // After Aceptar the chooser may already be hidden, and after Cancelar it is unloaded, so the
      // state is checked first. Hiding, unlike unloading, keeps the window's contents for a later
      // runChooser.
      if (form<Selecfichero>().state() == FormState::LoadedShown) form<Selecfichero>().Hide();
    });
    // Loads a fresh chooser on first use or after an unload; one that was merely hidden keeps its
    // directory, file type and selection.
    form<Selecfichero>().Load();
    form<Selecfichero>().ShowModal();
  }

  // Opens `dir` by double clicks in Dir1, through its parent when it is not listed.
  static void open(Selecfichero& s, const QString& dir) {
    // Climbs until an ancestor is listed, then opens one level per return. From work/, datos/ is
    // not a row, so the parent of both is opened first. Some ancestor must be listed: the parent
    // of the root is the root again, so the recursion would not end.
    if (s.Dir1->rowOf(dir) < 0) open(s, QFileInfo(dir).path());
    // The row is looked up again here because opening the parent changes the rows.
    doubleClickRow(*s.Dir1, s.Dir1->rowOf(dir));
  }

  // Arms the editor: checks what it shows, then leaves it by "Salir".
  static void expectEditor(const QString& caption, const QString& description) {
    // Must be armed before the click on Aceptar, as the editor runs modally inside that click. The
    // strings are captured by value because this function has returned by the time the lambda
    // runs.
    whenModal("Perfil", [caption, description](QWidget* w) {
      auto* p = static_cast<Perfil*>(w);
      EXPECT_EQ(p->frame->title(), caption);
      EXPECT_EQ(p->t1[kCampoDescripcion]->text(), description);
      // Closing the editor lets the click on Aceptar return; without it the test would hang in the
      // modal editor.
      click(p, "Salir");
    });
  }

  QTemporaryDir tmp_;
  QString work_, datos_, previous_;
  // The state both windows share. Tests read RutaFichero, the path to open, and NombreFichero, the
  // editor's caption, from it after the chooser has gone.
  Module1 m_;
};

// A path longer than the label shows its end, where one folder differs from
// another ("C:\\Program Files\\Zirbel" was cut to "C:\\Program Files\\Zir").
TEST_F(SelecficheroTest, TheDirectoryLabelShowsTheEndOfALongPath) {
  const QString deep = work_ + "/una carpeta con un nombre largo/invierno";
  ASSERT_TRUE(QDir().mkpath(deep));
  runChooser([&](Selecfichero& s) {
    s.Dir1->setPath(native(deep));
    ASSERT_EQ(s.NomDir->text(), native(deep));
    // text() keeps the whole path, while shownText() is what fits: an ellipsis, then the tail with
    // the last folder intact.
    const QString shown = s.NomDir->shownText();
    EXPECT_TRUE(shown.startsWith(QChar(0x2026))) << shown.toStdString();
    EXPECT_TRUE(shown.endsWith(QDir::separator() + QString("invierno"))) << shown.toStdString();
    EXPECT_LE(s.NomDir->fontMetrics().horizontalAdvance(shown), s.NomDir->contentsRect().width());
    // It draws that text as a label of it would.
    forms::Label twin(nullptr, "twin", shown);
    // The twin gets the text already shortened, and the same font, palette, alignment and size, so
    // any differing pixel comes from how NomDir paints.
    twin.setFont(s.NomDir->font());
    twin.setPalette(s.NomDir->palette());
    twin.setAlignment(s.NomDir->alignment());
    twin.setWordWrap(false);
    twin.resize(s.NomDir->size());
    QImage drawn(s.NomDir->size(), QImage::Format_RGB32), expected(drawn.size(), QImage::Format_RGB32);
    // A new QImage has undefined contents, so pixels that neither label paints could differ
    // without this fill.
    drawn.fill(Qt::white);
    expected.fill(Qt::white);
    s.NomDir->render(&drawn);
    twin.render(&expected);
    EXPECT_EQ(drawn, expected);

    // A short one is shown whole.
    s.Dir1->setPath(native(QDir::rootPath()));
    EXPECT_EQ(s.NomDir->shownText(), s.NomDir->text());
    click(&s, "Cancelar");
  });
}

TEST_F(SelecficheroTest, FirstOpeningListsDatFilesOfTheWorkingDirectory) {
  // A value left from before, so that the check below can tell that the first opening empties it.
  m_.RutaFichero = "antes.dat";
  runChooser([&](Selecfichero& s) {
    EXPECT_EQ(s.windowTitle(), "Seleccionar Fichero");
    EXPECT_EQ(m_.RutaFichero, "");
    EXPECT_EQ(s.Modo, Selecfichero::Choice::Typed);
    EXPECT_EQ(s.NomFichero->text(), "");
    EXPECT_EQ(QApplication::focusWidget(), s.NomFichero->widget());
    ASSERT_EQ(s.TipoFichero->count(), 2);
    EXPECT_EQ(s.TipoFichero->itemText(0), "De configuración (*.dat)");
    EXPECT_EQ(s.TipoFichero->itemText(1), "Todos (*.*)");
    EXPECT_EQ(s.TipoFichero->currentIndex(), 0);
    EXPECT_EQ(s.File1->pattern(), "*.dat");
    EXPECT_EQ(entries(*s.File1), QStringList({"otro.dat", "perfil.dat"}));
    EXPECT_EQ(s.Dir1->path(), native(work_));
    EXPECT_EQ(s.File1->path(), native(work_));
    EXPECT_EQ(s.NomDir->text(), native(work_));
    // An index of -1 would mean that no drive is chosen.
    EXPECT_EQ(s.Drive1->currentIndex() >= 0, true);

    s.TipoFichero->setCurrentIndex(1);
    EXPECT_EQ(s.File1->pattern(), "*.*");
    EXPECT_EQ(entries(*s.File1), QStringList({"notas.txt", "otro.dat", "perfil.dat"}));
    click(&s, "Cancelar");
  });
  // Cancelar unloads the chooser, where Aceptar leaves it loaded and hidden.
  EXPECT_EQ(form<Selecfichero>().state(), FormState::NotLoaded);
}

TEST_F(SelecficheroTest, ControlsUseTheDesignedFontAndTabOrder) {
  runChooser([&](Selecfichero& s) {
    const QFont expected = forms::defaultFont();
    // Direct children are the form's own controls; the inner widgets that Qt builds inside them
    // are left out.
    for (QWidget* c : s.findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
      EXPECT_EQ(c->font().family(), expected.family()) << c->objectName().toStdString();
      EXPECT_DOUBLE_EQ(c->font().pointSizeF(), expected.pointSizeF()) << c->objectName().toStdString();
    }
    QStringList order{QApplication::focusWidget()->objectName()};
    // Seven controls take the focus, so seven Tabs come back to the first one: eight names in all,
    // with NomFichero at both ends.
    for (int i = 0; i < 7; ++i) {
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
      order << QApplication::focusWidget()->objectName();
    }
    EXPECT_EQ(order, QStringList({"NomFichero", "Drive1", "Dir1", "File1", "TipoFichero", "Cancelar",
                                  "Aceptar", "NomFichero"}));
  });
}

TEST_F(SelecficheroTest, EveryFileTypeFitsTheClosedList) {
  runChooser([&](Selecfichero& s) {
    QComboBox* list = s.TipoFichero;
    for (int i = 0; i < list->count(); ++i) {
      list->setCurrentIndex(i);
      QStyleOptionComboBox option;
      // The style works out the edit field from this option alone, so it must carry the list's
      // real size, state and frame; a missing frame could give a different width.
      option.initFrom(list);
      option.currentText = list->currentText();
      option.frame = list->hasFrame();
      // The label is drawn one pixel in from each side of the edit field, and clipped there.
      const QRect field =
          list->style()
              ->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, list)
              .adjusted(1, 0, -1, 0);
      EXPECT_LE(list->fontMetrics().horizontalAdvance(list->currentText()), field.width())
          << list->currentText().toStdString();
    }
  });
}

TEST_F(SelecficheroTest, SelectedFileGivesDirectorySeparatorAndName) {
  runChooser([&](Selecfichero& s) {
    open(s, datos_);
    EXPECT_EQ(s.NomDir->text(), native(datos_));
    clickRow(*s.File1, fileRow(*s.File1, "a.dat"));
    EXPECT_EQ(s.NomFichero->text(), "a.dat");
    EXPECT_EQ(s.Modo, Selecfichero::Choice::File);
    expectEditor("a.dat", "A");
    click(&s, "Aceptar");
  });
  // In File mode the path is put together from the list's directory, one separator and the name,
  // as datos/ and a.dat here.
  EXPECT_EQ(m_.RutaFichero, (native(datos_) + QDir::separator() + "a.dat").toStdString());
  EXPECT_EQ(m_.NombreFichero, "a.dat");
  // Hidden, not unloaded: the next opening finds the directory, file type and name as they were.
  EXPECT_EQ(form<Selecfichero>().state(), FormState::LoadedHidden);
  EXPECT_EQ(form<Perfil>().state(), FormState::NotLoaded);
  EXPECT_EQ(QDir::cleanPath(QDir::currentPath()), work_) << "browsing never changes the working directory";
}

TEST_F(SelecficheroTest, NameEditedAfterSelectionIsThePathOnItsOwn) {
  runChooser([&](Selecfichero& s) {
    open(s, datos_);
    clickRow(*s.File1, fileRow(*s.File1, "a.dat"));
    QTest::keyClick(s.NomFichero->widget(), Qt::Key_A, Qt::ControlModifier);  // select all
    // Typing over the selected name ends File mode, so the directory is no longer put in front.
    // datos/ has no otro.dat, so the description "otro" can come from work/ alone.
    QTest::keyClicks(s.NomFichero->widget(), "otro.dat");
    // The bare name is the working directory's otro.dat; the frame still shows a.dat.
    expectEditor("a.dat", "otro");
    click(&s, "Aceptar");
  });
  EXPECT_EQ(m_.RutaFichero, "otro.dat");
  // The caption comes from the row selected in File1, which typing does not change.
  EXPECT_EQ(m_.NombreFichero, "a.dat");
}

TEST_F(SelecficheroTest, TypedNameIsUsedAsTyped) {
  runChooser([&](Selecfichero& s) {
    QTest::keyClicks(s.NomFichero->widget(), "perfil.dat");
    expectEditor("", "trabajo");  // nothing selected in the file list: an empty frame caption
    click(&s, "Aceptar");
  });
  EXPECT_EQ(m_.RutaFichero, "perfil.dat");
  EXPECT_EQ(m_.NombreFichero, "");
}

TEST_F(SelecficheroTest, EmptyNameWarnsAndStaysOpen) {
  MessageRecorder messages;
  runChooser([&](Selecfichero& s) {
    QTest::keyClick(s.NomFichero->widget(), Qt::Key_Return);  // Enter does not accept
    QTest::keyClick(s.NomFichero->widget(), Qt::Key_Escape);  // nor does Escape close
    EXPECT_TRUE(messages.messages().empty());
    EXPECT_TRUE(s.isVisible());
    click(&s, "Aceptar");
    // Guards the index below. A failed ASSERT leaves just this lambda; runChooser then hides the
    // chooser and the test goes on after it.
    ASSERT_EQ(messages.messages().size(), 1u);
    EXPECT_EQ(messages.messages()[0].text, "no ha seleccionado fichero");
    EXPECT_EQ(messages.messages()[0].title, "Zirbel");
    EXPECT_EQ(messages.messages()[0].style, forms::MsgBoxStyle::Plain);
    EXPECT_TRUE(s.isVisible());
    EXPECT_EQ(QApplication::focusWidget(), s.Aceptar);
  });
  EXPECT_EQ(form<Perfil>().state(), FormState::NotLoaded);
}

TEST_F(SelecficheroTest, HighlightedDirectoryIsOpenedByAceptar) {
  MessageRecorder messages;
  runChooser([&](Selecfichero& s) {
    // Some text to begin with, so that the check below shows the highlight clearing it.
    s.NomFichero->setText("algo");
    clickRow(*s.Dir1, s.Dir1->rowOf(work_ + "/vacio"));
    EXPECT_EQ(s.Modo, Selecfichero::Choice::Directory);
    EXPECT_EQ(s.NomFichero->text(), "");
    EXPECT_EQ(s.Dir1->path(), native(work_)) << "one click only highlights";
    click(&s, "Aceptar");
    EXPECT_EQ(s.Dir1->path(), native(work_ + "/vacio"));
    EXPECT_EQ(s.File1->path(), native(work_ + "/vacio"));
    EXPECT_EQ(s.NomDir->text(), native(work_ + "/vacio"));
    EXPECT_EQ(s.Modo, Selecfichero::Choice::Typed);
    // Aceptar opens the directory, goes back to Typed and then carries on as for a file.
    // RutaFichero is still empty on this first opening, hence the warning; after an earlier pass
    // it would hold the last path and the editor would open instead.
    ASSERT_EQ(messages.messages().size(), 1u);
    EXPECT_EQ(messages.messages()[0].text, "no ha seleccionado fichero");
    EXPECT_TRUE(s.isVisible());
  });
}

TEST_F(SelecficheroTest, DoubleClickOnAFileOnlySelectsIt) {
  MessageRecorder messages;
  runChooser([&](Selecfichero& s) {
    doubleClickRow(*s.File1, fileRow(*s.File1, "perfil.dat"));
    EXPECT_EQ(s.NomFichero->text(), "perfil.dat");
    EXPECT_EQ(s.Modo, Selecfichero::Choice::File);
    EXPECT_TRUE(s.isVisible());
    EXPECT_EQ(form<Perfil>().state(), FormState::NotLoaded);
  });
  EXPECT_TRUE(messages.messages().empty());
  EXPECT_EQ(m_.RutaFichero, "");
}

TEST_F(SelecficheroTest, DriveThatCannotBeOpenedLeavesTheListsAsTheyWere) {
  MessageRecorder messages;
#ifdef Q_OS_WIN
  // A letter no drive has; drive() gives it as "q:".
  QString gone = QStringLiteral("Q:/");
  for (char letter = 'Q'; letter < 'Z' && QFileInfo::exists(gone); ++letter)
    gone = QStringLiteral("%1:/").arg(QLatin1Char(letter));
  const QString goneDrive = gone.left(2).toLower();
#else
  // A folder that is never created plays the part of a drive that is not ready.
  const QString gone = QDir::cleanPath(tmp_.path()) + "/unidad";
  const QString goneDrive = native(gone);
#endif
  runChooser([&](Selecfichero& s) {
    s.Drive1->setDrives({QDir::rootPath(), gone});
    // Taken after setDrives, so that the new drive list is not itself counted as a change.
    const Shown before = shown(s);
    s.Drive1->setCurrentIndex(1);
    ASSERT_EQ(messages.messages().size(), 1u);
    EXPECT_EQ(messages.messages()[0].text, "Error: Unidad no preparada");
    EXPECT_EQ(messages.messages()[0].title, "Error");
    EXPECT_EQ(messages.messages()[0].style, forms::MsgBoxStyle::Exclamation);
    Shown after = shown(s);
    EXPECT_EQ(after.drive, goneDrive) << "the drive list keeps the chosen drive";
    // The drive is the one field allowed to differ; once it is evened out, both lists and the
    // caption must match.
    after.drive = before.drive;
    EXPECT_EQ(after, before);

    // A drive that opens takes the lists to it: its root, or on Windows the
    // drive's current directory.
    s.Drive1->setCurrentIndex(0);
    // Still the one message from the failed drive: a successful change says nothing.
    EXPECT_EQ(messages.messages().size(), 1u);
#ifdef Q_OS_WIN
    const QString drive = QDir::rootPath().left(2);
    EXPECT_TRUE(s.Dir1->path().startsWith(drive, Qt::CaseInsensitive)) << s.Dir1->path().toStdString();
    EXPECT_EQ(s.File1->path(), s.Dir1->path());
    EXPECT_EQ(s.NomDir->text(), s.Dir1->path());
#else
    EXPECT_EQ(s.Dir1->path(), native(QDir::rootPath()));
    EXPECT_EQ(s.File1->path(), native(QDir::rootPath()));
    EXPECT_EQ(s.NomDir->text(), native(QDir::rootPath()));
#endif
  });
}

TEST_F(SelecficheroTest, HighlightedDirectoryThatCannotBeOpenedIsReported) {
  MessageRecorder messages;
  runChooser([&](Selecfichero& s) {
    struct Row {
      const char* what;
      std::function<void()> spoil;
      const char* says;
    } rows[] = {
        {"removed", [&] { ASSERT_TRUE(QDir(work_).rmdir("vacio")); }, "No se encontró la ruta de acceso"},
        {"now a file",
         [&] {
           ASSERT_TRUE(QDir(work_).rmdir("vacio"));
           writeFile(work_ + "/vacio", "x");
         },
         "no es un directorio"},
    };
    for (const Row& r : rows) {
      SCOPED_TRACE(r.what);
      // Brings back the folder that the row before removed or replaced with a file; mkpath also
      // succeeds when it already exists.
      ASSERT_TRUE(QDir(work_).mkpath("vacio"));
      s.Dir1->refresh();
      const Shown before = shown(s);
      // Highlighted while the folder still exists and spoiled afterwards, so the list offers a row
      // that the disk no longer backs.
      clickRow(*s.Dir1, s.Dir1->rowOf(work_ + "/vacio"));
      r.spoil();
      // The recorder keeps its messages across rows. Each Aceptar adds two, the failure and then
      // the missing-file warning, so first is 0 for the first row and 2 for the second.
      const auto first = messages.messages().size();
      click(&s, "Aceptar");
      ASSERT_EQ(messages.messages().size(), first + 2);
      const forms::ShownMessage& failure = messages.messages()[first];
      EXPECT_TRUE(failure.text.contains(r.says)) << failure.text.toStdString();
      EXPECT_TRUE(failure.text.contains(native(work_ + "/vacio"))) << failure.text.toStdString();
      EXPECT_EQ(failure.title, "Zirbel");
      EXPECT_EQ(failure.style, forms::MsgBoxStyle::Plain);
      EXPECT_EQ(messages.messages()[first + 1].text, "no ha seleccionado fichero");
      // The vanished folder is still listed, as a failed opening does not reread the lists.
      EXPECT_EQ(shown(s), before);
      EXPECT_EQ(s.Modo, Selecfichero::Choice::Typed);
      // Removes the file that the second row leaves; after the first there is nothing to remove
      // and the result is ignored.
      QFile::remove(work_ + "/vacio");
    }
  });
}

TEST_F(SelecficheroTest, DoubleClickOnAVanishedDirectoryIsReported) {
  MessageRecorder messages;
  runChooser([&](Selecfichero& s) {
    const Shown before = shown(s);
    // Looked up while the folder exists. A double click opens without accepting, so one message
    // follows here, not the two that Aceptar gives.
    const int row = s.Dir1->rowOf(work_ + "/vacio");
    ASSERT_TRUE(QDir(work_).rmdir("vacio"));
    doubleClickRow(*s.Dir1, row);
    ASSERT_EQ(messages.messages().size(), 1u);
    EXPECT_TRUE(messages.messages()[0].text.contains("No se encontró la ruta de acceso"));
    EXPECT_EQ(shown(s), before);
  });
}

TEST_F(SelecficheroTest, ComesBackAsItWasLeftAfterThePassThroughTheEditor) {
  Shown left;
  runChooser([&](Selecfichero& s) {
    open(s, datos_);
    s.TipoFichero->setCurrentIndex(1);
    clickRow(*s.File1, fileRow(*s.File1, "b.dat"));
    left = shown(s);
    expectEditor("b.dat", "B");
    click(&s, "Aceptar");
  });
  const std::string accepted = m_.RutaFichero;
  EXPECT_EQ(accepted, (native(datos_) + QDir::separator() + "b.dat").toStdString());

  // Created after the first pass, so it counts the messages of the second alone.
  MessageRecorder messages;
  runChooser([&](Selecfichero& s) {
    EXPECT_EQ(shown(s), left);
    EXPECT_EQ(s.TipoFichero->count(), 2);
    EXPECT_EQ(s.TipoFichero->currentIndex(), 1);
    EXPECT_EQ(s.File1->pattern(), "*.*");
    EXPECT_EQ(s.File1->fileName(), "b.dat");
    EXPECT_EQ(s.NomFichero->text(), "b.dat");
    // b.dat is still selected in File1, yet the mode is back to Typed, which is why Aceptar below
    // drops the directory.
    EXPECT_EQ(s.Modo, Selecfichero::Choice::Typed);
    EXPECT_EQ(m_.RutaFichero, accepted);

    // Aceptar at once takes the bare name as typed: the working directory has no
    // b.dat, so the editor reports it once and the chooser stays usable.
    click(&s, "Aceptar");
    EXPECT_EQ(m_.RutaFichero, "b.dat");
    ASSERT_EQ(messages.messages().size(), 1u);
    EXPECT_TRUE(messages.messages()[0].text.contains("b.dat")) << messages.messages()[0].text.toStdString();
    EXPECT_EQ(form<Perfil>().state(), FormState::NotLoaded);
    EXPECT_TRUE(s.isVisible());
    click(&s, "Cancelar");
  });
  EXPECT_EQ(form<Selecfichero>().state(), FormState::NotLoaded);
}

// The chooser hides before the editor loads, so that what the editor says while
// loading is not said over the choice, as if the choice were refused. An editor
// that could not read the file brings the chooser back, still modal, as it was.
TEST_F(SelecficheroTest, EditorLoadSpeaksWithTheChooserHidden) {
  QByteArray sixty = profileFile("sesenta");
  {
    QList<QByteArray> records = sixty.split('\n');
    // The record keeps the file's form, quoted and ending in a carriage return, as in profileFile.
    records[kMinutos] = "\"11\"\r";  // phase 1: 5 minutes more, 60 in all
    sixty = records.join('\n');
  }
  const struct {
    const char* name;
    QByteArray file;  // none: the typed name names no file
    bool editorComesUp;
  } cases[] = {{"a plan of 60 minutes", sixty, true}, {"no such file", QByteArray(), false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    QFile::remove(work_ + "/plan.dat");
    if (!c.file.isEmpty()) writeFile(work_ + "/plan.dat", c.file);
    // The box really comes up in this mode, so its handler can look at the chooser behind it, and
    // must answer it for the click to return.
    MessageRecorder messages(MessageRecorder::Mode::ShowForReal);
    // Both flags start at the value that fails, or that means "did not happen", so a handler that
    // never runs cannot pass for a good result.
    bool chooserUnderTheMessage = true;
    bool backToTheChoice = false;
    whenModal("Selecfichero", [&](QWidget* w) {
      auto& s = *static_cast<Selecfichero*>(w);
      QTest::keyClicks(s.NomFichero->widget(), "plan.dat");
      whenModal("MsgBox", [&](QWidget* box) {
        chooserUnderTheMessage = s.isVisible();
        testsupport::answerOk(box);
      });
      if (c.editorComesUp) expectEditor("", "sesenta");
      click(&s, "Aceptar");
      // The editor has come and gone inside the click and the chooser stays hidden, so the modal
      // show ends by itself.
      if (c.editorComesUp) return;
      EXPECT_EQ(form<Perfil>().state(), FormState::NotLoaded);
      EXPECT_TRUE(s.isVisible());
      EXPECT_EQ(s.NomFichero->text(), "plan.dat");
      // The modal show that hid goes on: the rider can choose again.
      whenModal("Selecfichero", [&](QWidget* again) {
        backToTheChoice = QApplication::activeModalWidget() == again;
        click(again, "Cancelar");
      });
    });
    // Not through runChooser, whose closing Hide would end the modal show before the second
    // handler had its turn.
    form<Selecfichero>().ShowModal();
    ASSERT_EQ(messages.messages().size(), 1u);
    EXPECT_FALSE(chooserUnderTheMessage);
    EXPECT_EQ(backToTheChoice, !c.editorComesUp);
    EXPECT_EQ(form<Perfil>().state(), FormState::NotLoaded);
    // A chooser left hidden by Aceptar would come back with the first case's name still in the
    // box.
    form<Selecfichero>().Unload();
  }
}

TEST_F(SelecficheroTest, HighlightedDirectoryAfterAPassOpensTheEditorOnTheLastPath) {
  runChooser([&](Selecfichero& s) {
    open(s, datos_);
    clickRow(*s.File1, fileRow(*s.File1, "a.dat"));
    expectEditor("a.dat", "A");
    click(&s, "Aceptar");
  });
  runChooser([&](Selecfichero& s) {
    clickRow(*s.Dir1, s.Dir1->rowOf(datos_ + "/sub"));
    // Aceptar moves to datos/sub, but RutaFichero keeps the path of the first pass, so the editor
    // shows a.dat's description under an empty caption.
    expectEditor("", "A");  // the new directory has no selected file
    click(&s, "Aceptar");
    EXPECT_EQ(s.Dir1->path(), native(datos_ + "/sub"));
  });
  EXPECT_EQ(m_.RutaFichero, (native(datos_) + QDir::separator() + "a.dat").toStdString());
  EXPECT_EQ(m_.NombreFichero, "");
}

TEST_F(SelecficheroTest, CloseBoxUnloadsAndTheNextOpeningStartsAfresh) {
  runChooser([&](Selecfichero& s) {
    open(s, datos_);
    s.TipoFichero->setCurrentIndex(1);
    QTest::keyClicks(s.NomFichero->widget(), "algo");
    // The window's own close box acts as Cancelar does: the chooser is unloaded, and the
    // directory, type and typed name go with it.
    s.close();
  });
  EXPECT_EQ(form<Selecfichero>().state(), FormState::NotLoaded);
  runChooser([&](Selecfichero& s) {
    EXPECT_EQ(s.NomFichero->text(), "");
    EXPECT_EQ(s.TipoFichero->count(), 2);
    EXPECT_EQ(s.TipoFichero->currentIndex(), 0);
    EXPECT_EQ(s.Dir1->path(), native(work_));
  });
}

TEST_F(SelecficheroTest, EditorLeftLoadedByAWorkoutComesUpWithTheNewFile) {
  // As a workout leaves it: loaded and hidden, showing a.dat.
  m_.RutaFichero = (datos_ + "/a.dat").toStdString();
  m_.NombreFichero = "a.dat";
  // The path is set before the load, because loading is when the editor reads the file.
  form<Perfil>().Load();
  ASSERT_EQ(form<Perfil>().state(), FormState::LoadedHidden);
  // The bytes before the pass, to show at the end that Guardar wrote to b.dat and left the file
  // loaded earlier alone.
  const QByteArray first = readFile(datos_ + "/a.dat");

  runChooser([&](Selecfichero& s) {
    open(s, datos_);
    clickRow(*s.File1, fileRow(*s.File1, "b.dat"));
    whenModal("Perfil", [](QWidget* w) {
      auto* p = static_cast<Perfil*>(w);
      EXPECT_EQ(p->frame->title(), "b.dat");
      EXPECT_EQ(p->t1[kCampoDescripcion]->text(), "B");
      p->t1[kCampoDescripcion]->setText("B cambiado");
      click(p, "Guardar");
      click(p, "Salir");
    });
    click(&s, "Aceptar");
  });
  EXPECT_EQ(readFile(datos_ + "/a.dat"), first);
  EXPECT_TRUE(readFile(datos_ + "/b.dat").contains("\"B cambiado\"\r\n"));
}

}  // namespace
}  // namespace zirbel::ui
