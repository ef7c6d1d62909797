// SPDX-FileCopyrightText: 2026 The Zirbel developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Our files as readers we did not write see them: a damaged FIT file is
// refused by gpsbabel, the TCX export validates against the schema.

#include <gtest/gtest.h>

#include "OtherReaders.h"
#include "RideDriver.h"
#include "rides/History.h"

namespace zirbel::rides {
namespace {

namespace fs = std::filesystem;
using testsupport::TempDir;

// Rides a short workout on the fake clock through RideDriver and shows the resulting files to
// gpsbabel and xmllint. Each test first needs a finished ride, since fitFiles() is asked for its
// file right after rideToTheEnd(). The damage test flips a bit near the start, in the middle and
// near the end, and gpsbabel has to fail each time. The export test reads that FIT file, writes
// the TCX and checks it against the schema and by counting tags.
TEST(OtherReaders, GpsbabelRefusesAFitFileWithOneByteChanged) {
  RideDriver d(shortPlan());
  d.iniciar();
  d.rideToTheEnd();
  const std::string good = TempDir::readBytes(d.fitFiles().at(0));
  for (const std::size_t at : {std::size_t{20}, good.size() / 2, good.size() - 30}) {
    std::string bad = good;
    bad[at] = static_cast<char>(bad[at] ^ 0x04);
    const fs::path file = d.dir.path() / ("cambiado-" + std::to_string(at) + ".fit");
    TempDir::writeBytes(file, bad);
    EXPECT_NE(gpsbabel(file).status, 0) << "byte " << at;
  }
}

std::size_t count(const std::string& text, const std::string& what) {
  std::size_t n = 0;
  // The search resumes one character after each match, so overlapping matches count too.
  for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

TEST(OtherReaders, TheTcxExportOfARideIsValidTrainingCenterXml) {
  RideDriver d(shortPlan());
  d.iniciar();
  d.ticks(200);
  d.stop();
  d.wait(15);
  d.continuar();
  d.rideToTheEnd();
  const fs::path tcx = d.dir.path() / "salida.tcx";
  exportTcx(d.fitFiles().at(0).string(), tcx.string());
  const Validation v = validateTcx(tcx);
  EXPECT_EQ(v.status, 0) << v.messages;
  const std::string text = TempDir::readBytes(tcx);
  EXPECT_EQ(count(text, "<Activity Sport=\"Biking\">"), 1u);
  // The pause at 200 s must not split a phase: the plan's 8 phases give 8 laps. The blank in "<Lap
  // " restricts the match to the tag of that name.
  EXPECT_EQ(count(text, "<Lap "), 8u);
  // One point per second ridden; the 15 s of pause add none.
  EXPECT_EQ(count(text, "<Trackpoint>"), 480u);
  EXPECT_EQ(count(text, "<ns3:Speed>"), 480u);
  EXPECT_EQ(count(text, "<Position>"), 0u);
  // The description contains & and angle brackets, which must arrive escaped, and ñ, which must
  // arrive as plain UTF-8.
  EXPECT_NE(text.find("<Notes>Llano &amp; &lt;subidas&gt;, ñandú</Notes>"), std::string::npos);
}

}  // namespace
}  // namespace zirbel::rides
