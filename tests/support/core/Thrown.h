// SPDX-FileCopyrightText: 2026 The Zirbel developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// The error a call throws, for tests that check what it says:
//
//   if (const auto e = thrown<ConversionError>([&] { textToWhole("1e10", kEnglish); })) {
//     EXPECT_EQ(e->kind(), ConversionKind::Overflow);
//   }
//
// A call that returns fails the running test and gives nullopt; an exception
// of another type goes on to the test, which fails with it.

#include <gtest/gtest.h>

#include <optional>
#include <utility>

namespace zirbel::testsupport {

template <class E, class F>
std::optional<E> thrown(F&& call) {
  try {
    std::forward<F>(call)();
  } catch (const E& e) {
    return e;
  }
  ADD_FAILURE() << "nothing was thrown";
  return std::nullopt;
}

}  // namespace zirbel::testsupport
