// SPDX-FileCopyrightText: 2026 The Zirbel developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include "app/ProfileHome.h"

namespace zirbel::app {
namespace {

const QByteArray kSample = "\"1\"\r\n\"sample\"\r\n";

// A file that cannot be opened gives "(missing)" rather than no bytes, so it is not mistaken for
// an empty file in a failed comparison.
QByteArray bytesOf(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(missing)");
}

// A failed ASSERT here leaves only this helper; the test is marked as failed but goes on after the
// call.
void write(const QString& path, const QByteArray& bytes) {
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  ASSERT_EQ(f.write(bytes), bytes.size());
}

// An installation's data folder holding a read-only sample, the rider's
// documents and a working directory, all under one temporary folder.
class ProfileHomeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(root.isValid());
    for (const char* d : {"share/zirbel", "Documentos", "trabajo"}) ASSERT_TRUE(QDir(root.path()).mkpath(d));
    write(sample(), kSample);
    // Done after the sample is written, since write() has to open it for writing.
    ASSERT_TRUE(QFile::setPermissions(sample(), QFileDevice::ReadOwner | QFileDevice::ReadOther));
  }
  QString path(const QString& p) const { return QDir(root.path()).filePath(p); }
  QString sample() const { return path(QStringLiteral("share/zirbel/entrenos.dat")); }
  QString copy() const { return path(QStringLiteral("Documentos/Zirbel/entrenos.dat")); }
  // Of the two installed folders, "bin" is never created; the sample lies in the first.
  ProfilePlaces places(const QString& workDir) const {
    return {workDir,
            {path(QStringLiteral("share/zirbel")), path(QStringLiteral("bin"))},
            path(QStringLiteral("Documentos"))};
  }

  // GoogleTest builds a new fixture for each test, so every test starts from its own empty folder,
  // deleted with the fixture.
  QTemporaryDir root;
};

TEST_F(ProfileHomeTest, WithoutAProfileFileOfItsOwnTheRiderGetsACopyInDocuments) {
  const struct {
    const char* what;
    const char* workDir;
    const char* fileThere;  // a .dat file put there first, or null
  } cases[] = {
      {"started from the menu, in the home folder", "trabajo", nullptr},
      {"started in the installed data folder", "share/zirbel", nullptr},
      {"a folder with other files only", "trabajo", "notas.txt"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case must start without a copy. The Zirbel folder made by an earlier case stays, so the
    // later ones also cover a folder that exists but lacks the file.
    QFile::remove(copy());
    if (c.fileThere != nullptr) write(path(QStringLiteral("%1/%2").arg(c.workDir, c.fileThere)), "x");
    const QString folder = riderProfileFolder(places(path(QLatin1String(c.workDir))));
    EXPECT_EQ(folder, path(QStringLiteral("Documentos/Zirbel")));
    EXPECT_EQ(bytesOf(copy()), kSample);
    // The sample is read-only, so a copy that merely took over its permissions would fail here:
    // the rider has to be able to save profiles.
    EXPECT_TRUE(QFileInfo(copy()).isWritable());
    EXPECT_EQ(bytesOf(sample()), kSample);
    EXPECT_FALSE(QFileInfo(sample()).permissions() & QFileDevice::WriteOwner) << "the sample as it was";
  }
}

TEST_F(ProfileHomeTest, TheRidersOwnFileIsNeverReplacedAndTheChooserStillOpensThere) {
  ASSERT_TRUE(QDir(root.path()).mkpath(QStringLiteral("Documentos/Zirbel")));
  // The contents differ from kSample, so copying the sample over them would show below.
  write(copy(), "mis perfiles");
  // The folder is returned even though nothing needs copying; an empty answer would mean that the
  // rider's folder is not used.
  EXPECT_EQ(riderProfileFolder(places(path(QStringLiteral("trabajo")))),
            path(QStringLiteral("Documentos/Zirbel")));
  EXPECT_EQ(bytesOf(copy()), "mis perfiles");
}

TEST_F(ProfileHomeTest, StartedBesideAProfileFileOfTheRidersNothingChanges) {
  // Any name the chooser lists as a profile file, whatever its letters' case.
  for (const char* name : {"entrenos.dat", "RUTAS.DAT"}) {
    SCOPED_TRACE(name);
    const QString own = path(QStringLiteral("trabajo/%1").arg(QLatin1String(name)));
    write(own, "propio");
    // An empty string means that the working directory is kept, and no folder may appear in the
    // documents either.
    EXPECT_EQ(riderProfileFolder(places(path(QStringLiteral("trabajo")))), QString());
    EXPECT_FALSE(QFileInfo::exists(path(QStringLiteral("Documentos/Zirbel"))));
    // Removed so that the second name is tried alone; otherwise "entrenos.dat" would still be
    // there to satisfy the check.
    QFile::remove(own);
  }
}

TEST_F(ProfileHomeTest, WithoutASampleOrADocumentsFolderNothingChanges) {
  // Each half takes away one thing and leaves the other in place: first the sample is missing
  // while the documents folder is known, then the reverse.
  ProfilePlaces noSample = places(path(QStringLiteral("trabajo")));
  noSample.installed = {path(QStringLiteral("ninguna"))};
  EXPECT_EQ(riderProfileFolder(noSample), QString());
  ProfilePlaces noDocuments = places(path(QStringLiteral("trabajo")));
  noDocuments.documents.clear();
  EXPECT_EQ(riderProfileFolder(noDocuments), QString());
  // Checked after both calls, so it also shows that the first one left no empty folder behind when
  // it found no sample to copy.
  EXPECT_FALSE(QFileInfo::exists(path(QStringLiteral("Documentos/Zirbel"))));
}

}  // namespace
}  // namespace zirbel::app
