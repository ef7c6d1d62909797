// SPDX-FileCopyrightText: 2026 The Zirbel developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The drive, directory and file lists over a temporary directory tree.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QStorageInfo>
#include <QTemporaryDir>
#include <QtTest/QTest>
#include <memory>
#include <system_error>
#include <vector>

#ifndef Q_OS_WIN
#include <unistd.h>
#endif

#include "ListRows.h"
#include "forms/lists/DirList.h"
#include "forms/lists/DriveList.h"
#include "forms/lists/FileList.h"
#include "forms/lists/ListError.h"

namespace zirbel::forms {
namespace {

using testsupport::clickRow;
using testsupport::doubleClickRow;
using testsupport::entries;

// Checks how the file, directory and drive lists fill, select, signal and fail. The fixture builds
// a fresh tree and a parent window for every test that uses it, and each such test makes its own
// list on the stack, so the list is gone before the window. Expected paths pass through native
// because the lists answer with the platform's separators, while a ListError is compared with the
// path in its "/" form. Signal spies are mostly attached after the first setPath, so that opening
// the tree is not counted.
QString native(const QString& path) {
  return QDir::toNativeSeparators(path);
}

// Creates an empty file, or empties one that exists. A failed ASSERT returns only from touch: the
// caller carries on, with the failure recorded.
void touch(const QString& path) {
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << path.toStdString();
}

// tree/
//   a.dat  B.dat  p2.dat  p10.dat  notas.txt  LEEME  .oculto.dat
//   Zeta/  alfa/  caso.dat/  .oculta/
class ListsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // A fatal failure here keeps the test body from running, so nothing is built under an unusable
    // path.
    ASSERT_TRUE(tmp_.isValid());
    // Cleaned so that root_ + "/name" gives the same text as the paths the lists build.
    root_ = QDir::cleanPath(tmp_.path());
    // The names tell sort orders apart: plain character order would put B.dat before a.dat and
    // p10.dat before p2.dat. The dotted name must stay out of the lists.
    for (const char* f : {"a.dat", "B.dat", "p2.dat", "p10.dat", "notas.txt", "LEEME", ".oculto.dat"}) {
      touch(root_ + "/" + f);
    }
    // caso.dat is a directory whose name matches "*.dat", so a file list that filters by name
    // alone would show it.
    for (const char* d : {"Zeta", "alfa", "caso.dat", ".oculta"}) ASSERT_TRUE(QDir(root_).mkdir(d));
    window_ = std::make_unique<QWidget>();
    window_->resize(400, 600);
  }

  QString root_;
  // Deletes the whole tree when destroyed. Members go in reverse order, so window_, declared
  // below, is destroyed while the directories still exist.
  QTemporaryDir tmp_;
  std::unique_ptr<QWidget> window_;
};

TEST(PathInDirectory, AddsTheSeparatorOnlyWhereItIsMissing) {
  // The separator is an argument, so both kinds are checked on every platform.
  for (const QChar separator : {QChar(u'/'), QChar(u'\\')}) {
    const QString sep(separator);
    struct Row {
      // With "/", the first row wants "/a.dat" and not "//a.dat"; the last wants "/datos/", since
      // an empty name still gets its separator.
      QString dir, name, path;
    } rows[] = {
        {sep, "a.dat", sep + "a.dat"},
        {sep + "datos", "a.dat", sep + "datos" + sep + "a.dat"},
        {sep + "datos" + sep + "sub", "b c.dat", sep + "datos" + sep + "sub" + sep + "b c.dat"},
        {sep + "datos", "", sep + "datos" + sep},
    };
    for (const Row& r : rows)
      EXPECT_EQ(pathInDirectory(r.dir, r.name, separator), r.path) << r.dir.toStdString();
  }
}

// ---- FileList ----

TEST(FileListPattern, MatchesAsTheChooserExpects) {
  // Alternatives are split at ";" with spaces around them ignored, and case does not count. "*.*"
  // also takes names without a dot, such as LEEME, "?" stands for exactly one character, and an
  // empty pattern matches nothing.
  struct Row {
    const char* pattern;
    const char* name;
    bool matches;
  } rows[] = {
      {"*.dat", "perfil.dat", true},  {"*.dat", "PERFIL.DAT", true},   {"*.dat", "perfil.dat.bak", false},
      {"*.dat", "perfildat", false},  {"*.*", "LEEME", true},          {"*.*", "a.b.c", true},
      {"*.txt;*.dat", "x.dat", true}, {"*.txt; *.dat", "x.dat", true}, {"*.txt;*.dat", "x.doc", false},
      {"p?.dat", "p2.dat", true},     {"p?.dat", "p10.dat", false},    {"", "x.dat", false},
  };
  for (const Row& r : rows) {
    EXPECT_EQ(FileList::matches(QString::fromUtf8(r.pattern), QString::fromUtf8(r.name)), r.matches)
        << r.pattern << " / " << r.name;
  }
}

TEST_F(ListsTest, FileListShowsMatchingVisibleFilesInNaturalOrder) {
  FileList list(window_.get(), "File1");
  list.setPath(root_);
  EXPECT_EQ(list.path(), native(root_));
  // Case is ignored and digits compare as numbers, so B.dat follows a.dat and p2.dat precedes
  // p10.dat. Directories and .oculto.dat are left out.
  EXPECT_EQ(entries(list), QStringList({"a.dat", "B.dat", "LEEME", "notas.txt", "p2.dat", "p10.dat"}));
  list.setPattern("*.dat");
  EXPECT_EQ(entries(list), QStringList({"a.dat", "B.dat", "p2.dat", "p10.dat"}));
  // Filling the list selects nothing by itself.
  EXPECT_EQ(list.fileName(), QString());
}

TEST_F(ListsTest, FileListKeepsTheSelectionWhileItStillMatches) {
  FileList list(window_.get(), "File1");
  list.setPath(root_);
  ASSERT_TRUE(list.selectFile("B.dat"));
  list.setPattern("*.dat");
  EXPECT_EQ(list.fileName(), "B.dat");
  list.setPattern("*.txt");
  EXPECT_EQ(list.fileName(), QString());
  // B.dat is listed again here, but a selection once dropped must not come back when the pattern
  // widens.
  list.setPattern("*.*");
  EXPECT_EQ(list.fileName(), QString());

  ASSERT_TRUE(list.selectFile("LEEME"));
  list.setPath(root_ + "/alfa");
  EXPECT_EQ(list.fileName(), QString()) << "a new directory starts with nothing selected";
}

TEST_F(ListsTest, FileListClickSelectsAndDoubleClickFollowsAClick) {
  FileList list(window_.get(), "File1");
  list.setPath(root_);
  window_->show();
  QSignalSpy clicks(&list, &FileList::clicked);
  QSignalSpy doubles(&list, &FileList::doubleClicked);

  // Rows count from 0 in the sorted order: a.dat, B.dat, LEEME, notas.txt, p2.dat, p10.dat. Row 1
  // is B.dat and row 4, used below, is p2.dat.
  clickRow(list, 1);
  EXPECT_EQ(clicks.count(), 1);
  EXPECT_EQ(list.fileName(), "B.dat");

  doubleClickRow(list, 4);
  // One click came from row 1 and the double click must bring at least one more. The exact number
  // is left open, which is why the key test below counts from a saved value.
  EXPECT_GE(clicks.count(), 2);
  EXPECT_EQ(doubles.count(), 1);
  EXPECT_EQ(list.fileName(), "p2.dat");

  // Arrow keys move the selection like clicks do.
  const auto before = clicks.count();
  QTest::keyClick(&list, Qt::Key_Down);
  EXPECT_EQ(list.fileName(), "p10.dat");
  EXPECT_EQ(clicks.count(), before + 1);
}

TEST_F(ListsTest, FileListSelectedFromTheKeyboardAloneRunsTheClick) {
  FileList list(window_.get(), "File1");
  list.setPath(root_);
  list.setPattern("LEEME");  // one file: the arrows have nowhere to go
  window_->show();
  // As tabbing in leaves it: the row current, nothing selected.
  list.setCurrentRow(0, QItemSelectionModel::NoUpdate);
  // fileName follows the selection, not the current row; without this the test would prove
  // nothing.
  ASSERT_EQ(list.fileName(), QString());
  QSignalSpy clicks(&list, &FileList::clicked);
  // Space selects the row without changing which one is current, so a click tied only to moves of
  // the current row would be missed.
  QTest::keyClick(&list, Qt::Key_Space);
  EXPECT_EQ(list.fileName(), "LEEME");
  EXPECT_EQ(clicks.count(), 1);
}

TEST_F(ListsTest, FileListThatCannotOpenADirectoryKeepsItsList) {
  FileList list(window_.get(), "File1");
  list.setPath(root_);
  ASSERT_TRUE(list.selectFile("a.dat"));
  // A missing path and a plain file must both be refused before path, rows or selection are
  // touched; the checks below look at all three.
  EXPECT_THROW(list.setPath(root_ + "/no-existe"), ListError);
  EXPECT_THROW(list.setPath(root_ + "/notas.txt"), ListError);
  EXPECT_EQ(list.path(), native(root_));
  EXPECT_EQ(list.count(), 6);
  EXPECT_EQ(list.fileName(), "a.dat");
}

// ---- DirList ----

TEST_F(ListsTest, DirListShowsAncestorsThenSubdirectories) {
  DirList list(window_.get(), "Dir1");
  // Attached before the first setPath, unlike in the other tests: the list starts at the working
  // directory, so opening root_ is itself one change.
  QSignalSpy changes(&list, &DirList::changed);
  list.setPath(root_);
  EXPECT_EQ(changes.count(), 1);
  EXPECT_EQ(list.path(), native(root_));
  EXPECT_EQ(list.highlightedPath(), native(root_));

  // "/", then each directory down to the open one, then its visible subdirectories.
  QStringList chain;
  // Walks up from root_, putting each name in front: /tmp/x gives "/", "tmp", "x". The root has no
  // dirName, so its path is used.
  for (QDir d(root_);; d.cdUp()) {
    chain.prepend(d.isRoot() ? native(d.path()) : d.dirName());
    // Needed to end the loop, because cdUp cannot go above the root.
    if (d.isRoot()) break;
  }
  EXPECT_EQ(entries(list), chain + QStringList({"alfa", "caso.dat", "Zeta"}));
  // The open directory is the last of the chain, so a chain of three puts it at row 2, and opening
  // it makes that row current.
  EXPECT_EQ(list.rowOf(root_), chain.size() - 1);
  EXPECT_EQ(list.currentRow(), chain.size() - 1);

  list.setPath(root_ + "/");  // the same directory: no Change
  EXPECT_EQ(changes.count(), 1);
}

TEST_F(ListsTest, DirListAtTheRootHasOneSeparator) {
  DirList list(window_.get(), "Dir1");
  list.setPath(QDir::rootPath());
  EXPECT_EQ(list.path(), native(QDir::rootPath()));
  EXPECT_EQ(list.item(0)->text(), native(QDir::rootPath()));
  // Row 1 is used below, so the root needs at least one visible subdirectory.
  ASSERT_GT(list.count(), 1);
  list.setCurrentRow(1);
  // rootPath already ends in a separator, so the name is appended directly. A list that added its
  // own would give "//name".
  EXPECT_EQ(list.highlightedPath(), native(QDir::rootPath() + list.item(1)->text()));
}

TEST_F(ListsTest, DirListClickHighlightsAndDoubleClickOpens) {
  DirList list(window_.get(), "Dir1");
  list.setPath(root_);
  window_->show();
  QSignalSpy clicks(&list, &DirList::clicked);
  QSignalSpy changes(&list, &DirList::changed);

  // A single click moves only the highlight; the open path and the change count must stay.
  clickRow(list, list.rowOf(root_ + "/Zeta"));
  EXPECT_EQ(clicks.count(), 1);
  EXPECT_EQ(changes.count(), 0);
  EXPECT_EQ(list.path(), native(root_));
  EXPECT_EQ(list.highlightedPath(), native(root_ + "/Zeta"));

  // Opening alfa rebuilds the rows, but root_ stays among them as an ancestor, which the Enter
  // step below relies on.
  doubleClickRow(list, list.rowOf(root_ + "/alfa"));
  EXPECT_EQ(changes.count(), 1);
  EXPECT_EQ(list.path(), native(root_ + "/alfa"));
  EXPECT_EQ(list.highlightedPath(), native(root_ + "/alfa"));

  // Enter opens the highlighted ancestor.
  list.setCurrentRow(list.rowOf(root_));
  QTest::keyClick(&list, Qt::Key_Return);
  EXPECT_EQ(changes.count(), 2);
  EXPECT_EQ(list.path(), native(root_));
}

TEST_F(ListsTest, DirListThatCannotOpenADirectoryStaysAsItWas) {
  touch(root_ + "/alfa/dentro.dat");
  DirList list(window_.get(), "Dir1");
  list.setPath(root_);
  // Taken after the tree is open, to compare all the rows after each refused path.
  const QStringList before = entries(list);
  QSignalSpy changes(&list, &DirList::changed);

  struct Row {
    const char* what;
    QString path;
    std::errc reason;
  } rows[] = {
      {"missing", root_ + "/no-existe", std::errc::no_such_file_or_directory},
      {"a file", root_ + "/notas.txt", std::errc::not_a_directory},
  };
  for (const Row& r : rows) {
    try {
      list.setPath(r.path);
      // Reached only when setPath returns without throwing.
      ADD_FAILURE() << r.what << " opened";
    } catch (const ListError& e) {
      EXPECT_EQ(e.code(), r.reason) << r.what << ": " << e.what();
      // The error carries the path just as it was passed in, not turned into native separators.
      EXPECT_EQ(e.path(), r.path) << e.what();
    }
    EXPECT_EQ(list.path(), native(root_)) << r.what;
    EXPECT_EQ(entries(list), before) << r.what;
  }
  EXPECT_EQ(changes.count(), 0);
}

TEST_F(ListsTest, DirListDoubleClickOnAVanishedDirectoryReportsAndKeepsTheList) {
  DirList list(window_.get(), "Dir1");
  list.setPath(root_);
  window_->show();
  const QStringList before = entries(list);
  QSignalSpy changes(&list, &DirList::changed);
  std::vector<ListError> failures;
  // A double click is handled inside event delivery, so the failure arrives as a signal, where a
  // direct setPath throws. The error is copied to outlive the call.
  QObject::connect(&list, &DirList::openFailed, [&](const ListError& e) { failures.push_back(e); });

  const int row = list.rowOf(root_ + "/Zeta");
  // rmdir removes only empty directories, and Zeta is empty. The row was looked up first, and the
  // list still shows it.
  ASSERT_TRUE(QDir(root_).rmdir("Zeta"));
  doubleClickRow(list, row);
  ASSERT_EQ(failures.size(), 1u);
  EXPECT_EQ(failures[0].code(), std::errc::no_such_file_or_directory);
  EXPECT_EQ(failures[0].path(), root_ + "/Zeta");
  EXPECT_EQ(changes.count(), 0);
  EXPECT_EQ(list.path(), native(root_));
  // The vanished Zeta is still among the rows: a failed open does not refresh them.
  EXPECT_EQ(entries(list), before);
}

// Permission bits: Windows keeps access in ACLs, which Wine does not enforce.
#ifndef Q_OS_WIN
TEST_F(ListsTest, DirListRefusesADirectoryItMayNotRead) {
  if (geteuid() == 0) GTEST_SKIP() << "permission bits do not stop root";
  const QString closed = root_ + "/alfa";
  // With write permission alone, the directory can be neither listed nor entered.
  ASSERT_TRUE(QFile::setPermissions(closed, QFileDevice::WriteOwner));
  DirList list(window_.get(), "Dir1");
  list.setPath(root_);
  try {
    list.setPath(closed);
    ADD_FAILURE() << "opened";
  } catch (const ListError& e) {
    EXPECT_EQ(e.code(), std::errc::permission_denied) << e.what();
  }
  EXPECT_EQ(list.path(), native(root_));
  // Gives the permissions back so that the temporary tree can be cleared away. The checks above do
  // not end the test, so a failed one still gets here.
  QFile::setPermissions(closed, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}
#endif

TEST_F(ListsTest, ListsStartAtTheWorkingDirectoryAndNeverChangeIt) {
  // The working directory belongs to the whole process, so it is put back for later tests before
  // root_ is deleted.
  const QString previous = QDir::currentPath();
  ASSERT_TRUE(QDir::setCurrent(root_));
  {
    DirList dirs(window_.get(), "Dir1");
    FileList files(window_.get(), "File1");
    EXPECT_EQ(dirs.path(), native(root_));
    EXPECT_EQ(files.path(), native(root_));
    dirs.setPath(root_ + "/alfa");
    files.setPath(root_ + "/alfa");
    EXPECT_EQ(QDir::cleanPath(QDir::currentPath()), root_);
  }
  QDir::setCurrent(previous);
}

// ---- DriveList ----

TEST(DriveListSystem, OffersBrowsableVolumesRootFirst) {
  const QStringList roots = DriveList::systemDrives();
  ASSERT_FALSE(roots.isEmpty());
#ifndef Q_OS_WIN
  EXPECT_EQ(roots.first(), "/");
#endif
  for (const QString& root : roots) {
    // Each volume is offered only once.
    EXPECT_EQ(roots.count(root), 1) << root.toStdString();
    EXPECT_TRUE(QFileInfo(root).isDir()) << root.toStdString();
#ifndef Q_OS_WIN
    // Kernel and in-memory file systems are mounted as well, but must not be offered as drives.
    const QByteArray kind = QStorageInfo(root).fileSystemType();
    for (const char* pseudo : {"proc", "sysfs", "devtmpfs", "tmpfs", "devpts", "cgroup", "cgroup2"}) {
      EXPECT_NE(kind, pseudo) << root.toStdString();
    }
#endif
  }
}

#ifdef Q_OS_WIN
// Drives are letters, shown and given as "c:", compared without case.
TEST_F(ListsTest, DriveListChoosesTheDriveLetterHoldingAPath) {
  DriveList drives(window_.get(), "Drive1");
  QSignalSpy changes(&drives, &DriveList::changed);
  // Roots go in as "C:\" and are shown as "c:". The checks use startsWith, leaving room for more
  // text after the letter.
  drives.setDrives({QStringLiteral("C:\\"), QStringLiteral("Z:\\")});
  EXPECT_EQ(changes.count(), 0) << "refilling is no Change";
  EXPECT_TRUE(drives.itemText(0).startsWith(QStringLiteral("c:"))) << drives.itemText(0).toStdString();
  EXPECT_TRUE(drives.itemText(1).startsWith(QStringLiteral("z:"))) << drives.itemText(1).toStdString();

  // The rows run in order on one control, so the Q: row expects the z: left by the row before it.
  struct Row {
    QString path;
    QString drive;
  } rows[] = {
      {QStringLiteral("Z:/tmp/x"), QStringLiteral("z:")},
      {QStringLiteral("c:\\Users"), QStringLiteral("c:")},
      {QStringLiteral("C:/"), QStringLiteral("c:")},
      {QStringLiteral("z:\\"), QStringLiteral("z:")},
      {QStringLiteral("Q:/nowhere"), QStringLiteral("z:")},  // no listed drive: unchanged
      {root_, root_.left(2).toLower()},
  };
  for (const Row& r : rows) {
    drives.setDrive(r.path);
    EXPECT_EQ(drives.drive(), r.drive) << r.path.toStdString();
  }
  // Starting from c:, the rows go to z:, c: and z:, three changes. The last row may add another,
  // depending on where the temporary directory lies.
  EXPECT_GE(changes.count(), 3) << "a Change when the drive differs";

  drives.setCurrentIndex(1);
  EXPECT_EQ(drives.drive(), QStringLiteral("z:"));
}
#else
TEST_F(ListsTest, DriveListChoosesTheVolumeHoldingAPath) {
  // "vol" and "volumen" share their first letters, to catch a comparison of plain text prefixes.
  ASSERT_TRUE(QDir(root_).mkdir("vol"));
  ASSERT_TRUE(QDir(root_).mkdir("volumen"));
  DriveList drives(window_.get(), "Drive1");
  QSignalSpy changes(&drives, &DriveList::changed);
  // Ordinary directories serve as volumes, so nothing needs mounting. The root also holds
  // everything under vol, so the deeper match has to win.
  drives.setDrives({QDir::rootPath(), root_ + "/vol"});
  EXPECT_EQ(changes.count(), 0) << "refilling is no Change";

  struct Row {
    QString path;
    QString drive;
  } rows[] = {
      {root_ + "/vol/x/y", native(root_ + "/vol")},
      {root_ + "/vol", native(root_ + "/vol")},
      {root_ + "/volumen", native(QDir::rootPath())},  // a name that only starts like the volume
      {root_, native(QDir::rootPath())},
  };
  for (const Row& r : rows) {
    drives.setDrive(r.path);
    EXPECT_EQ(drives.drive(), r.drive) << r.path.toStdString();
  }
  // Starting at the root: to vol, one; vol again, none; volumen goes back to the root, two; root_
  // stays there.
  EXPECT_EQ(changes.count(), 2) << "a Change only when the drive differs";

  // The user's choice is a Change too.
  drives.setCurrentIndex(1);
  EXPECT_EQ(changes.count(), 3);
  EXPECT_EQ(drives.drive(), native(root_ + "/vol"));
}
#endif

}  // namespace
}  // namespace zirbel::forms
