// SPDX-FileCopyrightText: 2026 The Zirbel developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Helper of tools/crash-save: saves two different tables in turn, forever,
// so that the script can kill it at any moment and check what is on disk.
//   crash_save_child refs A.dat B.dat   writes each table once
//   crash_save_child loop FILE          saves A, B, A, ... into FILE

#include <cstdio>
#include <cstring>
#include <string>

#include "profiles/Fichero.h"
#include "profiles/PlainView.h"

namespace {

using namespace zirbel;

PlainView table(bool b) {
  PlainView v;
  for (int k = 0; k < kFases; ++k) {
    v.fields[campoFase(k, kPlato)] = b ? "39" : "52";
    v.fields[campoFase(k, kPinon)] = b ? "21" : "14";
    v.fields[campoFase(k, kCadencia)] = "90";
    v.fields[campoFase(k, kMinutos)] = b ? "7" : "5";
    // The two files differ in size, so a mix or a cut shows.
    v.fields[campoFase(k, kComentario)] =
        b ? "Fase " + std::to_string(k + 1) + ", la segunda versión, algo más larga" : "fase A";
  }
  v.fields[kCampoDiametro] = "700";
  v.fields[kCampoDescripcion] = b ? "Perfil B, ñandú €" : "Perfil A";
  return v;
}

void save(const std::string& path, bool b) {
  Module1 m;
  m.RutaFichero = path;
  PlainView v = table(b);
  GuardarFichero(m, v, kSpanish);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 4 && std::strcmp(argv[1], "refs") == 0) {
    save(argv[2], false);
    save(argv[3], true);
    return 0;
  }
  if (argc == 3 && std::strcmp(argv[1], "loop") == 0) {
    for (bool b = true;; b = !b) save(argv[2], b);
  }
  std::fprintf(stderr, "usage: %s refs A B | loop FILE\n", argv[0]);
  return 2;
}
