// SPDX-FileCopyrightText: 2026 The Zirbel developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Arbitrary bytes as a FIT file, as the history meets them in the rides folder,
// through the round trip of FitRoundTrip.h: a ride that does not come back the
// same is a finding, and so is any exception but FitError. Each input is read
// twice: as it is, and with its size and CRCs made right, so that mutations get
// past the checks into the messages.

#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

#include "FitRoundTrip.h"
#include "rides/FitFormat.h"

namespace {

using namespace zirbel::rides;

void put16(std::string& s, std::size_t at, std::uint16_t v) {
  s[at] = static_cast<char>(v & 0xFF);
  s[at + 1] = static_cast<char>(v >> 8);
}

std::string withRightChecks(std::string_view input) {
  std::string s(input);
  if (s.size() < 16) return s;
  const std::size_t header = static_cast<std::uint8_t>(s[0]) >= 14 ? 14 : 12;
  s[0] = static_cast<char>(header);
  const std::size_t dataSize = s.size() - header - 2;
  for (std::size_t i = 0; i < 4; ++i) s[4 + i] = static_cast<char>((dataSize >> (8 * i)) & 0xFF);
  s.replace(8, 4, ".FIT");
  if (header == 14) put16(s, 12, fit::crc16(std::string_view(s).substr(0, 12)));
  put16(s, s.size() - 2, fit::crc16(std::string_view(s).substr(0, s.size() - 2)));
  return s;
}

void read(std::string_view bytes) {
  const std::string difference = fitRoundTrip(bytes);
  if (difference.empty()) return;
  std::fprintf(stderr, "the ride came back different: %s\n", difference.c_str());
  __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  read(bytes);
  read(withRightChecks(bytes));
  return 0;
}
