// SPDX-FileCopyrightText: 2026 The Zirbel developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// The profile editor as the profile logic sees it.

#include <cstdint>
#include <string>

#include "profiles/ColourNumbers.h"

namespace zirbel::profiles {

class VistaPerfil {
 public:
  virtual ~VistaPerfil() = default;

  virtual std::string readField(int i) const = 0;                  // 0..41
  virtual void writeField(int i, const std::string& text) = 0;     // 0..41
  virtual bool optionSelected(int j) const = 0;                    // 0..3
  virtual void showSpeed(int phase, const std::string& text) = 0;  // phase 1..8
  virtual void showTotalMinutes(const std::string& text, std::uint32_t colour) = 0;
  virtual void showTotalDistance(const std::string& text) = 0;
  // Modal: returns once the rider has closed the message.
  virtual void warn(const std::string& message) = 0;
};

}  // namespace zirbel::profiles
