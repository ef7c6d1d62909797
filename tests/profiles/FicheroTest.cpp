// SPDX-FileCopyrightText: 2026 The Zirbel developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>

#include "PlainView.h"
#include "Plan.h"
#include "TempDir.h"
#include "Thrown.h"
#include "files/FileIo.h"
#include "files/FileSave.h"
#include "profiles/Calculo.h"
#include "profiles/Errors.h"
#include "profiles/Fichero.h"
#include "profiles/ProfileRecords.h"

namespace zirbel::profiles {
namespace {

namespace fs = std::filesystem;
using testsupport::PlainView;
using testsupport::TempDir;
using testsupport::thrown;

// Checks saving and loading of the profile file against real files in a temporary directory.
// GuardarFichero takes the shown profile from the view into the table, calculates it and writes
// all four rows; CargarFichero fills the table from the file, then the view, and calculates last.
// A failure is judged by what it leaves behind, so the tests compare the directory, the table, the
// view or its log with what they held before the call. Cases that need lower privileges, resource
// limits or an alarm run in a child process, which leaves the test process as it was.
std::string fixture(const std::string& name) {
  return TempDir::readBytes(fs::path(ZIRBEL_FIXTURES) / name);
}

// A plan that computes cleanly: eight phases of 52/14 at 90 rpm.
PlainView plan(int minutesEach) {
  PlainView v;
  v.fields = testsupport::Plan().minutes(minutesEach).fields();
  return v;
}

// Every element marked with its place, except row 3, which holds a plan that computes.
void markTable(Module1& m) {
  // A load ends by calculating the shown profile, and a marker such as "p3i0" would stop it with a
  // conversion error. Tests that expect a load over this table to succeed therefore select row 3.
  const PlainView good = plan(5);
  for (int p = 0; p < kPerfiles; ++p)
    for (int i = 0; i < kCampos; ++i)
      m.TablaPerfiles[p][i] = p == 3 ? good.fields[i] : "p" + std::to_string(p) + "i" + std::to_string(i);
}

std::size_t characters(const std::string& utf8) {
  std::size_t n = 0;
  // Bytes of the form 10xxxxxx continue a character and are not counted: "ñó" is 4 bytes but 2
  // characters, which is also the number of bytes it takes in the code page.
  for (unsigned char c : utf8) n += (c & 0xC0) != 0x80;
  return n;
}

// Runs body in a child process, as an unprivileged user when we are root
// (root writes and reads through any permission bits). The child exits 0 when
// body returns true.
template <class F>
void asUnprivilegedChild(F body) {
  // The group is given up first, because after setuid the process may no longer change it. _Exit
  // skips destructors, so the child does not tear down objects that the parent still uses. Exit
  // code 3 means that the privileges could not be dropped.
  EXPECT_EXIT(
      {
        if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0)) std::_Exit(3);
        std::_Exit(body() ? 0 : 1);
      },
      ::testing::ExitedWithCode(0), "");
}

// GoogleTest builds a new fixture for each test, so no directory or table is carried over from one
// test to the next.
class Fichero : public ::testing::Test {
 protected:
  TempDir dir;
  Module1 m;
};

TEST_F(Fichero, SavesOneQuotedRecordPerLineInTheCodePage) {
  PlainView v = plan(5);
  v.fields[campoFase(0, kComentario)] = "Calentamiento, suave";
  v.fields[campoFase(1, kComentario)] = "  ñó € ";
  v.fields[kCampoDescripcion] = "ñandú ";
  m.RutaFichero = dir.file("nuevo.dat");
  GuardarFichero(m, v, kSpanish);

  const std::string bytes = TempDir::readBytes(m.RutaFichero);
  std::vector<std::string> lines;
  // Each pass steps over one CR LF. Without the assertion, a missing line end would make npos + 2
  // wrap to 1 and the loop would run over the same bytes again.
  for (std::size_t pos = 0; pos < bytes.size();) {
    const std::size_t end = bytes.find("\r\n", pos);
    ASSERT_NE(end, std::string::npos) << "last line without CR LF";
    lines.push_back(bytes.substr(pos, end - pos));
    pos = end + 2;
  }
  // 4 profiles of 42 fields each; record r is row r / 42, column r % 42.
  ASSERT_EQ(lines.size(), 168u);
  std::size_t textChars = 0;
  for (int r = 0; r < 168; ++r) {
    const std::string& line = lines[r];
    ASSERT_GE(line.size(), 2u);
    EXPECT_EQ(line.front(), '"');
    EXPECT_EQ(line.back(), '"');
    // The first quote, CR or LF after the opening quote must be the closing quote, so none lies
    // inside the text.
    EXPECT_EQ(line.find_first_of("\"\r\n", 1), line.size() - 1) << r;
    if (r >= kCampos) {
      EXPECT_EQ(line, "\"\"") << "never filled: " << r;
    }
    textChars += characters(m.TablaPerfiles[r / kCampos][r % kCampos]);
  }
  // A record adds two quotes, CR and LF to its text, 168 * 4 = 672 bytes in all, and each
  // character of the text takes one byte.
  EXPECT_EQ(bytes.size(), textChars + 672);
  // Phase fields come in fives with the comment last, so record 9 is the comment of phase two. Its
  // outer blanks are kept.
  EXPECT_EQ(lines[9], "\"  \xF1\xF3 \x80 \"");
  // The literal is split because the "a" after \xF1 would otherwise be read as a further
  // hexadecimal digit of the escape.
  EXPECT_EQ(lines[41],
            "\"\xF1"
            "and\xFA \"");

  Module1 back;
  back.RutaFichero = m.RutaFichero;
  PlainView shown;
  CargarFichero(back, shown, kSpanish);
  EXPECT_EQ(back.TablaPerfiles, m.TablaPerfiles);
  EXPECT_EQ(shown.fields, v.fields);
  EXPECT_EQ(back.TablaPerfiles[1][0], "");
}

TEST_F(Fichero, ReadingAndSavingASystemFileChangesOnlyTheShownProfilesEmptyAndZeroFields) {
  m.RutaFichero = dir.file("sistema.dat");
  TempDir::writeBytes(m.RutaFichero, fixture("sistema.dat"));
  PlainView v;
  CargarFichero(m, v, kSpanish);
  EXPECT_EQ(v.fields[campoFase(1, kComentario)], " Llano ñó € ");
  // Loading calculates the shown profile, so an empty or zero field already reads "1" here, and
  // the save below writes it that way.
  EXPECT_EQ(v.fields[campoFase(3, kPlato)], "1");
  EXPECT_EQ(m.MinutosTotal, 35);

  GuardarFichero(m, v, kSpanish);
  // Comparing byte for byte also covers the three profiles that are not shown.
  EXPECT_EQ(TempDir::readBytes(m.RutaFichero), fixture("sistema-guardado.dat"));
  EXPECT_EQ(m.PerfilActivo, 0);
}

TEST_F(Fichero, AShortFileFillsTheTableFromItsStartOnly) {
  const struct {
    const char* fixture;
    int records;
  } cases[] = {{"vacio.dat", 0}, {"cien.dat", 100}};
  for (const auto& c : cases) {
    Module1 fresh;
    markTable(fresh);
    const auto before = fresh.TablaPerfiles;
    fresh.RutaFichero = dir.file(c.fixture);
    TempDir::writeBytes(fresh.RutaFichero, fixture(c.fixture));
    PlainView v;
    v.select(3);
    CargarFichero(fresh, v, kSpanish);
    for (int r = 0; r < 168; ++r) {
      const int p = r / kCampos, i = r % kCampos;
      // With 100 records, rows 0 and 1 are replaced whole and row 2 in columns 0 to 15, since 100
      // - 84 = 16. What lies beyond keeps the text it had before the load.
      EXPECT_EQ(fresh.TablaPerfiles[p][i], r < c.records ? "r" + std::to_string(r) : before[p][i])
          << c.fixture << " record " << r;
    }
  }
}

TEST_F(Fichero, ReadsAHandEditedFileTheWayItWasMeant) {
  markTable(m);
  m.RutaFichero = dir.file("a-mano.dat");
  TempDir::writeBytes(m.RutaFichero, fixture("a-mano.dat"));
  PlainView v;
  v.select(3);
  CargarFichero(m, v, kSpanish);
  // The comma in "Llano, suave" and the blanks around "con blancos" belong to the texts; neither
  // splits nor trims them.
  const std::vector<std::string> expected = {
      "52",      "39", "21",      "a",          "b",          "Llano, suave", "  con blancos  ",
      "90",      "",   "cerrada", "sin cerrar", "12\" rueda", "solo CR",      "solo LF",
      "ñandú €", "x",  "y",       "ultimo",
  };
  for (int i = 0; i < kCampos; ++i) {
    // The file holds 18 texts, so from column 18 on the markers must still be in place.
    const std::string want = i < static_cast<int>(expected.size()) ? expected[i] : "p0i" + std::to_string(i);
    EXPECT_EQ(m.TablaPerfiles[0][i], want) << i;
  }
  EXPECT_EQ(m.TablaPerfiles[1][0], "p1i0");
}

TEST_F(Fichero, AHandEditedFileSavesWithItsQuoteAndReadsBackAsItWasRead) {
  // The quote of 12" rueda sits in a profile the editor does not show: refusing
  // it would leave the shown profile's edits no way to the disk.
  markTable(m);
  m.RutaFichero = dir.file("a-mano.dat");
  TempDir::writeBytes(m.RutaFichero, fixture("a-mano.dat"));
  PlainView v;
  v.select(3);
  CargarFichero(m, v, kSpanish);
  // The test stops here if the inner quote was not read, since the round trip below would then
  // prove nothing about it.
  ASSERT_EQ(m.TablaPerfiles[0][11], "12\" rueda");
  v.fields[kCampoDescripcion] = "editado";
  GuardarFichero(m, v, kSpanish);

  Module1 back;
  back.RutaFichero = m.RutaFichero;
  PlainView w;
  w.select(3);
  CargarFichero(back, w, kSpanish);
  // An inner quote is not refused as such, whereas the text di, "hola" in
  // RefusesAnUnstorableTextAndLeavesTheFileAlone is.
  EXPECT_EQ(back.TablaPerfiles, m.TablaPerfiles);
  EXPECT_EQ(back.TablaPerfiles[3][kCampoDescripcion], "editado");
}

TEST_F(Fichero, ConversionFailureComesAfterTableAndEditorAreFilled) {
  PlainView good = plan(5);
  // "0" would be replaced by 1; "00" stays and makes the calculation divide by zero in phase
  // three.
  good.fields[campoFase(2, kPinon)] = "00";
  std::string bytes;
  for (int i = 0; i < kCampos; ++i) bytes += "\"" + good.fields[i] + "\"\r\n";
  m.RutaFichero = dir.file("cero.dat");
  TempDir::writeBytes(m.RutaFichero, bytes);
  PlainView v;
  if (const auto e = thrown<ConversionError>([&] { CargarFichero(m, v, kSpanish); })) {
    EXPECT_EQ(e->kind(), ConversionKind::DivisionByZero);
    EXPECT_EQ(e->profile(), 0);
    EXPECT_EQ(e->field(), campoFase(2, kPinon));
  }
  // The calculation is the last step of a load, so the view and the table already hold the file's
  // texts when it throws.
  EXPECT_EQ(v.fields, good.fields);
  for (int i = 0; i < kCampos; ++i) EXPECT_EQ(m.TablaPerfiles[0][i], good.fields[i]);
}

TEST_F(Fichero, ALoadPutsBackTheOldContentsOfASaveCutShortFirst) {
  const char* old = std::getenv("XDG_STATE_HOME");
  // Copied, because setenv may invalidate the string that getenv returned. Afterwards old only
  // tells whether the variable was set at all.
  const std::string before = old != nullptr ? old : "";
  ::setenv("XDG_STATE_HOME", (dir.path() / "estado").c_str(), 1);
  m.RutaFichero = dir.file("perfil.dat");
  TempDir::writeBytes(m.RutaFichero, "\"nuevo, alg");
  // The path is asked for only after XDG_STATE_HOME points into the test's directory, so that the
  // backup is looked for there and not in the user's own state directory.
  const fs::path backup = files::backupPathOf(m.RutaFichero);
  fs::create_directories(backup.parent_path());
  TempDir::writeBytes(backup, "\"viejo\"\r\n");
  PlainView v;
  // The backup is put back and read first; then the calculation stops at "viejo", which is not a
  // number.
  EXPECT_TRUE(thrown<ConversionError>([&] { CargarFichero(m, v, kSpanish); }));
  if (old != nullptr)
    ::setenv("XDG_STATE_HOME", before.c_str(), 1);
  else
    ::unsetenv("XDG_STATE_HOME");
  EXPECT_EQ(m.TablaPerfiles[0][0], "viejo");
  // A backup that has served is removed. Left in place, it could be put back over a later save.
  EXPECT_FALSE(fs::exists(backup));
}

TEST_F(Fichero, SixtyMinutesAreWarnedAndTouchNoFile) {
  const std::string old = fixture("sistema.dat");
  TempDir::writeBytes(dir.file("viejo.dat"), old);
  for (const char* name : {"viejo.dat", "nuevo.dat"}) {
    // 8 phases of 8 minutes make 64. The save then ends with the warning, throws nothing and
    // writes nothing, whether the file exists or not.
    PlainView v = plan(8);
    Module1 fresh;
    fresh.RutaFichero = dir.file(name);
    GuardarFichero(fresh, v, kSpanish);
    EXPECT_EQ(v.warnings, std::vector<std::string>{kAvisoMinutos}) << name;
  }
  // The snapshot maps each file name to its contents, so this also proves that nuevo.dat was not
  // created.
  EXPECT_EQ(dir.snapshot(), (std::map<std::string, std::string>{{"viejo.dat", old}}));
}

TEST_F(Fichero, AConversionFailureStopsTheSaveBeforeTheFile) {
  const std::string old = fixture("sistema.dat");
  m.RutaFichero = dir.file("perfil.dat");
  TempDir::writeBytes(m.RutaFichero, old);
  PlainView v = plan(5);
  // The calculation comes before any writing, so a division by zero in phase five leaves the old
  // file whole.
  v.fields[campoFase(4, kPinon)] = "00";
  EXPECT_THROW(GuardarFichero(m, v, kSpanish), ConversionError);
  EXPECT_EQ(dir.snapshot(), (std::map<std::string, std::string>{{"perfil.dat", old}}));
}

TEST_F(Fichero, RefusesAnUnstorableTextAndLeavesTheFileAlone) {
  const struct {
    int profile, field;
    const char* text;
    TextProblem problem;
  } cases[] = {
      {0, 14, "di, \"hola\"", TextProblem::DoubleQuote},  // typed in the shown profile
      {2, 41, "bici 🚲", TextProblem::NotInCodePage},      // read or kept in another one
      {1, 4, "dos\nlíneas", TextProblem::LineBreak},
  };
  const std::string old = fixture("sistema.dat");
  m.RutaFichero = dir.file("perfil.dat");
  TempDir::writeBytes(m.RutaFichero, old);
  for (const auto& c : cases) {
    PlainView v = plan(5);
    Module1 fresh;
    fresh.RutaFichero = m.RutaFichero;
    // A save copies the view into the shown row, so a text for profile 0 has to go through the
    // view; put in the table, it would be overwritten. The other rows are saved as they stand in
    // the table, and their texts are checked too.
    if (c.profile == 0)
      v.fields[c.field] = c.text;
    else
      fresh.TablaPerfiles[c.profile][c.field] = c.text;
    SCOPED_TRACE(c.text);
    if (const auto e = thrown<UnstorableTextError>([&] { GuardarFichero(fresh, v, kSpanish); })) {
      EXPECT_EQ(e->profile(), c.profile);
      EXPECT_EQ(e->field(), c.field);
      EXPECT_EQ(e->problem(), c.problem);
    }
  }
  EXPECT_EQ(dir.snapshot(), (std::map<std::string, std::string>{{"perfil.dat", old}}));
}

TEST_F(Fichero, AFailedSaveReportsPathAndReasonAndChangesNothing) {
  fs::create_directory(dir.path() / "carpeta.dat");
  // A regular file where a directory is expected: a path that leads through it gives
  // not_a_directory.
  TempDir::writeBytes(dir.path() / "fichero", "no soy una carpeta");
  const struct {
    std::string path;
    std::errc reason;
  } cases[] = {
      {dir.file("carpeta.dat"), std::errc::is_a_directory},
      {dir.file("no-existe/perfil.dat"), std::errc::no_such_file_or_directory},
      {dir.file("fichero/perfil.dat"), std::errc::not_a_directory},
  };
  const auto before = dir.snapshot();
  for (const auto& c : cases) {
    PlainView v = plan(5);
    m.RutaFichero = c.path;
    SCOPED_TRACE(c.path);
    if (const auto e = thrown<files::FileError>([&] { GuardarFichero(m, v, kSpanish); })) {
      EXPECT_EQ(e->operation(), files::FileOperation::Write);
      EXPECT_EQ(e->path(), c.path);
      EXPECT_EQ(e->code(), c.reason) << e->code().message();
    }
  }
  // No missing directory was created on the way and no temporary file remains.
  EXPECT_EQ(dir.snapshot(), before);
}

TEST_F(Fichero, AReadOnlyFileIsNotReplaced) {
  const std::string old = fixture("sistema.dat");
  const std::string path = dir.file("solo-lectura.dat");
  TempDir::writeBytes(path, old);
  fs::permissions(path, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  // The directory lets anyone in, so only the file's own bits can stop a rename over it.
  fs::permissions(dir.path(), fs::perms::all);
  asUnprivilegedChild([&] {
    Module1 child;
    child.RutaFichero = path;
    PlainView v = plan(5);
    try {
      GuardarFichero(child, v, kSpanish);
    } catch (const files::FileError& e) {
      return e.operation() == files::FileOperation::Write && e.code() == std::errc::permission_denied;
    }
    // Reached only when the save raised no error, which fails the test.
    return false;
  });
  EXPECT_EQ(dir.snapshot(), (std::map<std::string, std::string>{{"solo-lectura.dat", old}}));
}

TEST_F(Fichero, AWriteThatFailsMidwayLeavesTheOldFileAndNoTemporary) {
  const std::string old = fixture("sistema.dat");
  const std::string path = dir.file("lleno.dat");
  TempDir::writeBytes(path, old);
  // A file size limit makes the kernel refuse the write part of the way in,
  // as a full disk does.
  EXPECT_EXIT(
      {
        std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit{};
        ::getrlimit(RLIMIT_FSIZE, &limit);
        limit.rlim_cur = 300;
        if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) std::_Exit(3);
        Module1 child;
        child.RutaFichero = path;
        PlainView v = plan(5);
        try {
          // The limit of 300 bytes is below the 672 that quotes and line ends take on their own,
          // so it is hit whatever the texts are. SIGXFSZ is ignored because by default it would
          // end the process before the write could return its error. Exit code 1 means another
          // error, 2 a save that went through, 3 a limit that could not be set.
          GuardarFichero(child, v, kSpanish);
        } catch (const files::FileError& e) {
          std::_Exit(e.code() == std::errc::file_too_large ? 0 : 1);
        }
        std::_Exit(2);
      },
      ::testing::ExitedWithCode(0), "");
  EXPECT_EQ(dir.snapshot(), (std::map<std::string, std::string>{{"lleno.dat", old}}));
}

TEST_F(Fichero, KeepsTheOldFilesPermissionsAndGivesANewOneTheDefault) {
  const std::string path = dir.file("privado.dat");
  TempDir::writeBytes(path, fixture("sistema.dat"));
  // This is 0640, which differs from the 0644 that a new file gets under a umask of 022, so a mode
  // that was not carried over would show there.
  const fs::perms kept = fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read;
  fs::permissions(path, kept);
  PlainView v = plan(5);
  m.RutaFichero = path;
  GuardarFichero(m, v, kSpanish);
  EXPECT_EQ(fs::status(path).permissions(), kept);

  // The umask can only be read by setting it, so it is set to 0 and put back at once. With 022 the
  // new file must have 0666 & ~022 = 0644.
  const mode_t mask = ::umask(0);
  ::umask(mask);
  m.RutaFichero = dir.file("nuevo.dat");
  GuardarFichero(m, v, kSpanish);
  EXPECT_EQ(fs::status(m.RutaFichero).permissions(), static_cast<fs::perms>(0666 & ~mask));
}

TEST_F(Fichero, SavingThroughASymbolicLinkReplacesItsTarget) {
  TempDir::writeBytes(dir.path() / "real.dat", fixture("sistema.dat"));
  // The relative target resolves from the directory of the link, not from the working directory.
  fs::create_symlink("real.dat", dir.path() / "enlace.dat");
  PlainView v = plan(5);
  m.RutaFichero = dir.file("enlace.dat");
  GuardarFichero(m, v, kSpanish);
  EXPECT_TRUE(fs::is_symlink(dir.path() / "enlace.dat"));
  // The first record is "52", six bytes with its quotes, CR and LF.
  EXPECT_EQ(TempDir::readBytes(dir.path() / "real.dat").substr(0, 6), "\"52\"\r\n");
}

TEST_F(Fichero, APathWithAccentsWorksBothWays) {
  const std::string folder = dir.file("perfiles ñ €");
  fs::create_directory(files::pathFromUtf8(folder));
  PlainView v = plan(5);
  m.RutaFichero = folder + "/mío.dat";
  GuardarFichero(m, v, kSpanish);
  // RutaFichero holds UTF-8, so it is converted before the test itself looks for the file.
  EXPECT_TRUE(fs::is_regular_file(files::pathFromUtf8(m.RutaFichero)));
  Module1 back;
  back.RutaFichero = m.RutaFichero;
  PlainView shown;
  CargarFichero(back, shown, kSpanish);
  EXPECT_EQ(shown.fields, v.fields);
}

TEST_F(Fichero, AFileThatCannotBeReadLeavesTableAndEditorAlone) {
  fs::create_directory(dir.path() / "carpeta.dat");
  TempDir::writeBytes(dir.path() / "fichero", "x");
  const struct {
    std::string path;
    std::errc reason;
  } cases[] = {
      {dir.file("no-existe.dat"), std::errc::no_such_file_or_directory},
      {dir.file("carpeta.dat"), std::errc::is_a_directory},
      {dir.file("fichero/perfil.dat"), std::errc::not_a_directory},
  };
  for (const auto& c : cases) {
    // The table is marked anew for each case, so that even a single record stored before the
    // failure would show. The plan in the view serves the same purpose.
    markTable(m);
    const auto before = m.TablaPerfiles;
    PlainView v = plan(7);
    const auto shown = v.fields;
    m.RutaFichero = c.path;
    SCOPED_TRACE(c.path);
    if (const auto e = thrown<files::FileError>([&] { CargarFichero(m, v, kSpanish); })) {
      EXPECT_EQ(e->operation(), files::FileOperation::Read);
      EXPECT_EQ(e->path(), c.path);
      EXPECT_EQ(e->code(), c.reason) << e->code().message();
    }
    EXPECT_EQ(m.TablaPerfiles, before);
    EXPECT_EQ(v.fields, shown);
    // An empty log means that no calculation displayed anything either.
    EXPECT_TRUE(v.log.empty());
  }
}

TEST_F(Fichero, AnUnreadableFileIsAnAccessError) {
  const std::string path = dir.file("cerrado.dat");
  TempDir::writeBytes(path, fixture("sistema.dat"));
  fs::permissions(path, fs::perms::none);
  asUnprivilegedChild([&] {
    Module1 child;
    child.RutaFichero = path;
    PlainView v;
    try {
      CargarFichero(child, v, kSpanish);
    } catch (const files::FileError& e) {
      // ProfileTable() is the state a new Module1 starts with, so the comparison shows that
      // nothing was stored.
      return e.operation() == files::FileOperation::Read && e.code() == std::errc::permission_denied &&
             child.TablaPerfiles == ProfileTable() && v.log.empty();
    }
    return false;
  });
}

// The address space this process holds now.
std::size_t addressSpace() {
  // The first number in statm is the total size of the process in pages, hence the product with
  // the page size below.
  std::ifstream statm("/proc/self/statm");
  std::size_t pages = 0;
  statm >> pages;
  return pages * static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));
}

TEST_F(Fichero, AHugeFileLoadsWithinASmallMemoryLimit) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP()
      << "AddressSanitizer reserves terabytes of address space up front, so RLIMIT_AS cannot bound it";
#endif
  // The shift is done in uintmax_t because 6 * 2^30 does not fit in a 32-bit int.
  constexpr std::uintmax_t kHuge = std::uintmax_t{6} << 30;  // a hole: no disk, nor memory unless it is read
  constexpr std::size_t kLimit = 64 << 20;
  Module1 written;
  markTable(written);
  const std::string records = encodeProfileFile(written.TablaPerfiles);
  std::string hundred;
  for (int r = 0; r < 100; ++r) hundred += "\"" + written.TablaPerfiles[r / kCampos][r % kCampos] + "\"\r\n";
  const struct {
    const char* name;
    std::string start;
    int tooLong;  // the record refused, or -1: the 168 records load
  } cases[] = {
      {"168 records, then gigabytes of zeros", records, -1},
      {"100 records, then gigabytes of zeros", hundred, 100},
      {"gigabytes of zeros", "", 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = dir.file("enorme.dat");
    TempDir::writeBytes(path, c.start);
    fs::resize_file(path, kHuge);
    const auto loadUnderLimit = [&]() -> int {
      // RLIMIT_AS counts the address space already in use, so the limit is the present size plus
      // 64 MiB. Holding the 6 GiB file in memory is impossible under it. Exit code 3 means that
      // the limit could not be set.
      const rlimit limit{addressSpace() + kLimit, RLIM_INFINITY};
      if (::setrlimit(RLIMIT_AS, &limit) != 0) return 3;
      Module1 child;
      markTable(child);
      const ProfileTable before = child.TablaPerfiles;
      child.RutaFichero = path;
      PlainView v;
      v.select(3);
      try {
        CargarFichero(child, v, kSpanish);
        // Row 3 has no empty or zero field to replace, so the table must equal the written one
        // even after the calculation.
        return c.tooLong < 0 && child.TablaPerfiles == written.TablaPerfiles ? 0 : 1;
      } catch (const files::FileError& e) {
        std::fprintf(stderr, "%s (record %d)\n", e.what(), e.record());
        // Records count from 0, so after 100 good ones the run of zeros is record 100. The table
        // must be unchanged although those 100 were well formed: a load stores nothing until the
        // reading has succeeded.
        const bool asExpected = e.code() == files::FileFault::FieldTooLong && e.record() == c.tooLong;
        return asExpected && child.TablaPerfiles == before && v.log.empty() ? 0 : 1;
      }
    };
    // The limit is set in the child; in the test process it would also bind the tests that follow.
    EXPECT_EXIT(std::_Exit(loadUnderLimit()), ::testing::ExitedWithCode(0), "");
  }
}

TEST_F(Fichero, WhatIsNoRegularFileIsRefusedAtOnce) {
  const fs::path fifo = dir.path() / "tuberia.dat";
  // Opening a FIFO for reading normally waits until some process opens it for writing, and none
  // does here.
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  fs::create_symlink(fifo, dir.path() / "enlace.dat");
  const fs::path socketPath = dir.path() / "socket.dat";
  const int sock = ::socket(AF_UNIX, SOCK_STREAM, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  // sun_path is a short fixed array, and the strict comparison leaves room for the terminating
  // zero that strcpy adds.
  ASSERT_LT(socketPath.native().size(), sizeof address.sun_path);
  std::strcpy(address.sun_path, socketPath.c_str());
  // Binding is what creates the socket's entry in the directory.
  ASSERT_EQ(::bind(sock, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);

  const struct {
    std::string path;
    std::error_code reason;
    bool saved;  // a save is tried too; never on a device, which a faulty save would replace
  } cases[] = {
      {fifo.string(), files::FileFault::Fifo, true},
      {dir.file("enlace.dat"), files::FileFault::Fifo, true},
      {"/dev/null", files::FileFault::Device, false},
      {"/dev/zero", files::FileFault::Device, false},
      {socketPath.string(), files::FileFault::Socket, true},
  };
  const auto before = dir.snapshot();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    const auto refused = [&]() -> int {
      Module1 child;
      markTable(child);
      const ProfileTable table = child.TablaPerfiles;
      child.RutaFichero = c.path;
      PlainView v;
      try {
        CargarFichero(child, v, kSpanish);
      } catch (const files::FileError& e) {
        std::fprintf(stderr, "%s\n", e.what());
        // For the link, the error must name the path that was asked for, not the FIFO behind it.
        const bool asExpected = e.code() == c.reason && e.path() == c.path;
        return asExpected && child.TablaPerfiles == table && v.log.empty() ? 0 : 1;
      }
      // Exit code 2 tells a load that ended without an error from one that raised the wrong error,
      // which is 1.
      return 2;
    };
    // A read that waits for a writer would hang the test; the alarm ends it instead.
    EXPECT_EXIT((::alarm(10), std::_Exit(refused())), ::testing::ExitedWithCode(0), "");
    if (!c.saved) continue;
    const auto saveRefused = [&]() -> int {
      Module1 child;
      child.RutaFichero = c.path;
      PlainView v = plan(5);
      try {
        GuardarFichero(child, v, kSpanish);
      } catch (const files::FileError& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return e.operation() == files::FileOperation::Write && e.code() == c.reason ? 0 : 1;
      }
      return 2;
    };
    EXPECT_EXIT((::alarm(10), std::_Exit(saveRefused())), ::testing::ExitedWithCode(0), "");
  }
  ::close(sock);
  // The refused saves must have replaced nothing and left no temporary file.
  EXPECT_EQ(dir.snapshot(), before);
}

}  // namespace
}  // namespace zirbel::profiles
