// SPDX-FileCopyrightText: 2026 The Zirbel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <memory>
#include <ostream>

#include "BuildNames.h"
#include "GuiTest.h"
#include "TestFiles.h"
#include "desktop/Modules.h"
#include "player/SoundOutput.h"

namespace zirbel::player {
using workout::Sound;

void PrintTo(Status s, std::ostream* os) {
  static const char* const names[] = {"Opening", "Ready", "Unavailable", "Failed", "Missing"};
  *os << names[static_cast<int>(s)];
}

namespace {

class SoundOutputTest : public ::testing::Test {
 protected:
  void TearDown() override { desktop::setModuleDirs({}); }
};

TEST_F(SoundOutputTest, TheModuleBesideTheProgramLoadsAndWithNoSoundServerIsUnavailable) {
  // GuiTestMain points the sound library at no server.
  std::unique_ptr<SoundOutput> out = openSoundOutput();
  EXPECT_TRUE(testsupport::waitUntil([&] { return out->status() != Status::Opening; }));
  EXPECT_EQ(out->status(), Status::Unavailable);
  out->schedule(0, {{10, Sound::Click}});
  out->cut();
  out->silence();
}

TEST_F(SoundOutputTest, WithoutAModuleTheOutputIsMissingAndPlaysNothing) {
  QTemporaryDir empty, broken;
  // A file of the module's name that is no plugin at all.
  testsupport::writeFile(broken.filePath(QStringLiteral(ZIRBEL_PLAYER_FILE)), "not a library");
  for (const QString& dir : {empty.path(), broken.path()}) {
    SCOPED_TRACE(dir.toStdString());
    EXPECT_EQ(loadPlayerModule({dir}), nullptr);
    desktop::setModuleDirs({dir});
    std::unique_ptr<SoundOutput> out = openSoundOutput();
    EXPECT_EQ(out->status(), Status::Missing);
    out->schedule(0, {{10, Sound::Click}});
    out->silence();
  }
  // The first folder that holds one wins.
  EXPECT_NE(loadPlayerModule({empty.path(), QStringLiteral(ZIRBEL_PLAYER_DIR)}), nullptr);
}

}  // namespace
}  // namespace zirbel::player
