// SPDX-FileCopyrightText: 2026 The Zirbel developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "TempDir.h"
#include "files/FileIo.h"
#include "files/InputFile.h"

namespace zirbel::files {
namespace {

using testsupport::TempDir;

// A file of exactly maxBytes is read in full, while one byte more gives no value at all rather
// than a truncated prefix.
TEST(ReadWhole, GivesTheWholeFileUpToItsBoundAndNothingPastIt) {
  const struct {
    std::size_t size, maxBytes;
    bool whole;
  } cases[] = {
      {0, 0, true},
      {5, 5, true},
      {6, 5, false},
      {200'000, 200'000, true},  // several chunks
      {200'001, 200'000, false},
  };
  TempDir dir;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.size);
    std::string bytes(c.size, '\0');
    // The values wrap at 256, so i = 37 stores 3; neighbouring bytes always differ, which lets the
    // comparison notice shifted content.
    for (std::size_t i = 0; i < c.size; ++i) bytes[i] = static_cast<char>(i * 7);
    const auto file = dir.path() / "datos.bin";
    TempDir::writeBytes(file, bytes);
    const std::optional<std::string> read = readWhole(utf8FromPath(file), c.maxBytes);
    if (c.whole) {
      // Must be an ASSERT: it leaves the test before an empty optional is dereferenced below.
      ASSERT_TRUE(read.has_value());
      EXPECT_EQ(*read, bytes);
    } else {
      EXPECT_FALSE(read.has_value());
    }
  }
}

}  // namespace
}  // namespace zirbel::files
