// SPDX-FileCopyrightText: 2026 The Zirbel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// CRC-32 (IEEE 802.3, as zip and PNG use it): the check of the history's
// cache. It finds every error burst up to 32 bits and all but one in four
// thousand million others; the cache guards against damage, not against a
// forger, who could as well write the rides.

#include <cstdint>
#include <string_view>

namespace zirbel::rides {

std::uint32_t crc32(std::string_view bytes);

}  // namespace zirbel::rides
