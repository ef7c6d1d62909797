// SPDX-FileCopyrightText: 2026 The Zirbel developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// A VistaPerfil made of plain data, for tests, the fuzzer and benchmarks. It records every
// display in order so that a test can check what the rider saw, and when.

#include <array>
#include <string>
#include <vector>

#include "profiles/Module1.h"
#include "profiles/VistaPerfil.h"

namespace zirbel::testsupport {

class PlainView : public profiles::VistaPerfil {
 public:
  std::array<std::string, profiles::kCampos> fields{};
  std::array<bool, profiles::kPerfiles> options{true, false, false, false};
  std::array<std::string, profiles::kFases> speeds{};
  std::string totalMinutes;
  std::uint32_t totalColour = profiles::kBlack;
  std::string totalDistance;
  std::vector<std::string> warnings;
  std::vector<std::string> log;  // "speed 1", "minutes", "warn", "distance"

  std::string readField(int i) const override { return fields.at(i); }
  void writeField(int i, const std::string& text) override { fields.at(i) = text; }
  bool optionSelected(int j) const override { return options.at(j); }
  void showSpeed(int phase, const std::string& text) override {
    speeds.at(phase - 1) = text;
    log.push_back("speed " + std::to_string(phase));
  }
  void showTotalMinutes(const std::string& text, std::uint32_t colour) override {
    totalMinutes = text;
    totalColour = colour;
    log.push_back("minutes");
  }
  void showTotalDistance(const std::string& text) override {
    totalDistance = text;
    log.push_back("distance");
  }
  void warn(const std::string& message) override {
    warnings.push_back(message);
    log.push_back("warn");
  }

  void select(int j) {
    options.fill(false);
    options.at(j) = true;
  }
};

}  // namespace zirbel::testsupport
