// SPDX-FileCopyrightText: 2026 The Zirbel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <memory>

#include "GuiTest.h"
#include "forms/Sound.h"

namespace zirbel::forms {
namespace {

TEST(SoundOutput, NoSoundServerLeavesTheOutputUnavailable) {
  // GuiTestMain points the sound library at no server.
  std::unique_ptr<SoundOutput> out = openSoundOutput();
  EXPECT_TRUE(testsupport::waitUntil([&] { return out->status() != SoundOutput::Status::Opening; }));
  EXPECT_EQ(out->status(), SoundOutput::Status::Unavailable);
  out->schedule(0, {{10, Sound::Click}});
  out->silence();
}

}  // namespace
}  // namespace zirbel::forms
