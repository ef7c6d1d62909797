// SPDX-FileCopyrightText: 2026 The Zirbel developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include <gtest/gtest.h>

#include "PlainView.h"
#include "profiles/Tabla.h"

namespace zirbel::profiles {
namespace {

using testsupport::PlainView;

// Checks how the form's choices and texts reach the profile table. LeerPerfilActivo turns the
// option buttons into PerfilActivo, and RecogerCampos stores the view's fields in that profile's
// row, writing its corrections back to the view. The fourth button is never decisive: with none of
// the first three set, the result is 3 either way.
TEST(LeerPerfilActivo, FirstSelectedOfThreeWinsElseThree) {
  Module1 m;
  PlainView v;
  const std::pair<std::array<bool, 4>, int> cases[] = {
      {{true, false, false, false}, 0}, {{false, true, false, false}, 1},  {{false, false, true, false}, 2},
      {{false, false, false, true}, 3}, {{false, false, false, false}, 3}, {{true, false, true, false}, 0},
      {{false, true, false, true}, 1},
  };
  for (const auto& [options, expected] : cases) {
    v.options = options;
    LeerPerfilActivo(m, v);
    EXPECT_EQ(m.PerfilActivo, expected);
  }
}

TEST(RecogerCampos, TurnsOnlyEmptyAndLoneZeroIntoOne) {
  Module1 m;
  m.TablaPerfiles[0][5] = "kept in profile 0";
  // An empty text in a profile that is not active must stay empty, not become "1".
  m.TablaPerfiles[3][7] = "";
  PlainView v;
  v.select(2);
  const char* texts[] = {"", "0", " 0", "0 ", "00", "0.0", "-0", "   ", "52", "ñó"};
  for (int i = 0; i < kCampos; ++i) v.fields[i] = texts[i % std::size(texts)];

  RecogerCampos(m, v);
  const char* stored[] = {"1", "1", " 0", "0 ", "00", "0.0", "-0", "   ", "52", "ñó"};
  for (int i = 0; i < kCampos; ++i) {
    EXPECT_EQ(m.TablaPerfiles[2][i], stored[i % std::size(stored)]) << i;
    EXPECT_EQ(v.fields[i], m.TablaPerfiles[2][i]) << i;
  }
  EXPECT_EQ(m.PerfilActivo, 2);
  // One past the last field index, 41.
  EXPECT_EQ(m.Campo, 42);
  EXPECT_EQ(m.TablaPerfiles[0][5], "kept in profile 0");
  EXPECT_EQ(m.TablaPerfiles[3][7], "");
  EXPECT_EQ(m.TablaPerfiles[1][0], "");

  const auto table = m.TablaPerfiles;
  const auto fields = v.fields;
  // The first run left no empty or lone "0" text, so a second must change nothing in table or
  // view.
  RecogerCampos(m, v);
  EXPECT_EQ(m.TablaPerfiles, table);
  EXPECT_EQ(v.fields, fields);
}

}  // namespace
}  // namespace zirbel::profiles
