// SPDX-FileCopyrightText: 2026 The Zirbel developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Helper of tools/crash-save: saves two different tables in turn, forever,
// so that the script can kill it at any moment and check what is on disk.
//   crash_save_child refs A.dat B.dat         writes each table once
//   crash_save_child once FILE a|b            saves one table, prints the route
//   crash_save_child loop FILE a|b PROGRESS   saves a, b, a, ... from the one
//                                             given; before each save writes
//                                             its letter into PROGRESS
//   crash_save_child recover FILE             what a load does first

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "PlainView.h"
#include "Plan.h"
#include "files/FileSave.h"
#include "profiles/Fichero.h"
#include "profiles/ProfileRecords.h"

namespace {

using namespace zirbel;
using namespace zirbel::profiles;
using testsupport::PlainView;

PlainView table(bool b) {
  PlainView v;
  if (!b) {
    v.fields = testsupport::Plan().all(kComentario, "fase A").description("Perfil A").fields();
    return v;
  }
  // The two files differ in size, so a mix or a cut shows.
  v.fields = testsupport::Plan()
                 .all(kPlato, "39")
                 .all(kPinon, "21")
                 .minutes(7)
                 .each(kComentario,
                       [](int k) {
                         return "Fase " + std::to_string(k + 1) + ", la segunda versión, algo más larga";
                       })
                 .description("Perfil B, ñandú €")
                 .fields();
  return v;
}

// B also fills the three other profiles with long texts: about 1 MB, written
// in many pieces, so that kills land while a file is half rewritten.
void fillOtherProfiles(Module1& m, bool b) {
  if (!b) return;
  for (int p = 1; p < kPerfiles; ++p)
    for (int i = 0; i < kCampos; ++i)
      m.TablaPerfiles[p][i] = std::string(8000, static_cast<char>('a' + (p * kCampos + i) % 26));
}

void save(const std::string& path, bool b) {
  Module1 m;
  m.RutaFichero = path;
  fillOtherProfiles(m, b);
  PlainView v = table(b);
  GuardarFichero(m, v, kSpanish);
}

// The bytes GuardarFichero writes for a table, to save them directly.
std::string bytesOf(bool b) {
  Module1 m;
  fillOtherProfiles(m, b);
  PlainView v = table(b);
  for (int i = 0; i < kCampos; ++i) m.TablaPerfiles[0][i] = v.fields[i];
  return encodeProfileFile(m.TablaPerfiles);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 4 && std::strcmp(argv[1], "refs") == 0) {
    save(argv[2], false);
    save(argv[3], true);
    return 0;
  }
  if (argc == 4 && std::strcmp(argv[1], "once") == 0) {
    const files::SaveRoute route = files::saveFile(argv[2], bytesOf(argv[3][0] == 'b'));
    std::puts(route == files::SaveRoute::Renamed ? "renamed" : "in-place");
    return 0;
  }
  if (argc == 5 && std::strcmp(argv[1], "loop") == 0) {
    const int progress = ::open(argv[4], O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (progress < 0) return 1;
    for (bool b = argv[3][0] == 'b';; b = !b) {
      if (::pwrite(progress, b ? "b" : "a", 1, 0) != 1) return 1;
      save(argv[2], b);
    }
  }
  if (argc == 3 && std::strcmp(argv[1], "recover") == 0) {
    files::recoverInterruptedSave(argv[2]);
    return 0;
  }
  std::fprintf(stderr, "usage: %s refs A B | once FILE a|b | loop FILE a|b PROGRESS | recover FILE\n",
               argv[0]);
  return 2;
}
