// SPDX-FileCopyrightText: 2026 The Zirbel developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Loads profile files of several gigabytes (sparse: the disk holds only their
// first records) and prints, for each, the peak resident memory and the time
// of loading it, beside a file of the 168 records alone.
//
//   load_large [GIGABYTES] [DIRECTORY]     (default 4, the temporary directory)

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "PlainView.h"
#include "profiles/Errors.h"
#include "profiles/Fichero.h"
#include "profiles/ProfileRecords.h"

using namespace zirbel;
namespace fs = std::filesystem;

namespace {

std::string sampleRecords() {
  profiles::ProfileTable table;
  for (int p = 0; p < profiles::kPerfiles; ++p) {
    for (int k = 0; k < profiles::kFases; ++k) {
      table[p][profiles::campoFase(k, profiles::kPlato)] = "52";
      table[p][profiles::campoFase(k, profiles::kPinon)] = "14";
      table[p][profiles::campoFase(k, profiles::kCadencia)] = "90";
      // assign: g++ 12 warns falsely (-Wrestrict) on a one-character literal here.
      table[p][profiles::campoFase(k, profiles::kMinutos)].assign(1, '5');
      table[p][profiles::campoFase(k, profiles::kComentario)] = "Fase " + std::to_string(k + 1) + ", a ritmo";
    }
    table[p][profiles::kCampoDiametro] = "700";
    table[p][profiles::kCampoDescripcion] = "Perfil " + std::to_string(p + 1);
  }
  return profiles::encodeProfileFile(table);
}

// Loads the file in a child of its own, so that each peak is that load's alone.
void measure(const char* name, const fs::path& path) {
  const auto start = std::chrono::steady_clock::now();
  const pid_t child = ::fork();
  if (child == 0) {
    profiles::Module1 m;
    m.RutaFichero = path.string();
    testsupport::PlainView view;
    try {
      profiles::CargarFichero(m, view, profiles::kSpanish);
      std::_Exit(0);
    } catch (const files::FileError&) {
      std::_Exit(1);
    }
  }
  int status = 0;
  rusage usage{};
  ::wait4(child, &status, 0, &usage);
  const double ms =
      std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
  const char* result = !WIFEXITED(status) ? "crashed" : WEXITSTATUS(status) == 0 ? "loaded" : "refused";
  const double size = static_cast<double>(fs::file_size(path));
  const bool gib = size >= (1 << 30);
  std::printf("%-32s %8.1f %s  %-8s %6.1f MiB peak RSS %8.1f ms\n", name, size / (gib ? 1 << 30 : 1 << 10),
              gib ? "GiB" : "KiB", result, usage.ru_maxrss / 1024.0, ms);
}

}  // namespace

int main(int argc, char** argv) {
  const double gigabytes = argc > 1 ? std::atof(argv[1]) : 4;
  const fs::path dir = fs::path(argc > 2 ? argv[2] : fs::temp_directory_path().string()) /
                       ("zirbel-load-large-" + std::to_string(::getpid()));
  fs::create_directories(dir);
  const auto huge = static_cast<std::uintmax_t>(gigabytes * (1 << 30));
  const std::string records = sampleRecords();
  const auto write = [&](const char* name, const std::string& start, std::uintmax_t size) {
    const fs::path path = dir / name;
    std::ofstream(path, std::ios::binary) << start;
    if (size > 0) fs::resize_file(path, size);
    return path;
  };

  measure("168 records", write("registros.dat", records, 0));
  measure("168 records, then zeros", write("registros-y-ceros.dat", records, huge));
  measure("zeros only (one line of zeros)", write("ceros.dat", "", huge));
  fs::remove_all(dir);
  return 0;
}
