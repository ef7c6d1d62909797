// SPDX-FileCopyrightText: 2026 The Zirbel developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Arbitrary bytes as a profile file: read through CargarFichero with each of
// the four profiles shown (so every row is computed), then, if the table can
// be stored, written and read back, which must give the same table. Only our
// own conversion errors, and a field too long for the file, are expected;
// anything else is a finding.

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "PlainView.h"
#include "profiles/Errors.h"
#include "profiles/Fichero.h"
#include "profiles/ProfileRecords.h"

namespace {

std::string inputPath;

void writeInput(const std::uint8_t* data, std::size_t size) {
  std::FILE* f = std::fopen(inputPath.c_str(), "wb");
  if (f == nullptr || std::fwrite(data, 1, size, f) != size || std::fclose(f) != 0) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  namespace fs = std::filesystem;
  const fs::path shm = "/dev/shm";
  const fs::path dir = fs::is_directory(shm) ? shm : fs::temp_directory_path();
  inputPath = (dir / ("zirbel-fuzz-" + std::to_string(::getpid()) + ".dat")).string();
  std::atexit([] { std::remove(inputPath.c_str()); });
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace zirbel;
  writeInput(data, size);

  // Locals of these types crash clang 14 (it tries to evaluate their
  // destructors as constants); on the heap they compile.
  auto module = std::make_unique<Module1>();
  Module1& m = *module;
  m.RutaFichero = inputPath;
  for (int shown = 0; shown < kPerfiles; ++shown) {
    auto view = std::make_unique<PlainView>();
    view->select(shown);
    try {
      CargarFichero(m, *view, shown % 2 ? kEnglish : kSpanish);
    } catch (const ConversionError&) {
    } catch (const FileError& e) {
      if (e.code() != FileFault::FieldTooLong) __builtin_trap();
      return 0;
    }
  }

  // Whatever a file gives, the save can write back.
  std::string bytes;
  try {
    bytes = encodeProfileFile(m.TablaPerfiles);
  } catch (const UnstorableTextError&) {
    __builtin_trap();
  }
  auto back = std::make_unique<ProfileTable>();
  if (decodeProfileFile(bytes, *back) != kRegistros || *back != m.TablaPerfiles) __builtin_trap();
  return 0;
}
