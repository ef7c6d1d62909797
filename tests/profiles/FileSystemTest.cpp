// SPDX-FileCopyrightText: 2026 The Zirbel developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The profile file on the system's own file system, the same cases on every
// system: names with accents, read-only files, files another program holds
// open, replacing an existing file, and the line ends on disk.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "OtherProcess.h"
#include "PlainView.h"
#include "Plan.h"
#include "TempDir.h"
#include "files/FileIo.h"
#include "profiles/Errors.h"
#include "profiles/Fichero.h"
#include "profiles/ProfileRecords.h"

namespace zirbel::profiles {
namespace {

namespace fs = std::filesystem;
using testsupport::OtherProcessHolding;
using testsupport::PlainView;
using testsupport::Sharing;
using testsupport::TempDir;

PlainView plan(const std::string& description) {
  PlainView v;
  v.fields = testsupport::Plan().description(description).fields();
  return v;
}

// The bytes a save of this plan writes, the first profile being the plan.
std::string savedBytes(const PlainView& v) {
  ProfileTable table;
  for (int i = 0; i < kCampos; ++i) table[0][i] = v.fields[i];
  return encodeProfileFile(table);
}

// The names in the directory as UTF-8, with the bytes of each file.
std::map<std::string, std::string> contents(const fs::path& dir) {
  std::map<std::string, std::string> files;
  for (const auto& entry : fs::directory_iterator(dir)) {
    const std::u8string name = entry.path().filename().u8string();
    files[std::string(name.begin(), name.end())] =
        entry.is_directory() ? "<dir>" : TempDir::readBytes(entry.path());
  }
  return files;
}

std::string utf8(const fs::path& p) {
  const std::u8string s = p.u8string();
  return std::string(s.begin(), s.end());
}

void save(const std::string& path, PlainView& v) {
  Module1 m;
  m.RutaFichero = path;
  GuardarFichero(m, v, kSpanish);
}

std::string loadDescription(const std::string& path) {
  Module1 m;
  m.RutaFichero = path;
  PlainView shown;
  CargarFichero(m, shown, kSpanish);
  return shown.fields[kCampoDescripcion];
}

// Whether this process may write a read-only file all the same: root on
// POSIX systems, and Wine run by root, which keeps the flag as permission bits.
bool writesThroughReadOnly(const fs::path& readOnly) {
  std::ofstream probe(readOnly, std::ios::binary | std::ios::app);
  return probe.is_open();
}

class FileSystem : public ::testing::Test {
 protected:
  TempDir dir;
};

TEST_F(FileSystem, NamesWithAccentsAreKeptOnDiskAndOpenAgain) {
  const struct {
    std::string folder;  // empty: the temporary directory itself
    std::string name;
  } cases[] = {
      {"", "mío.dat"},
      {"Año ñandú", "perfil.dat"},
      {"perfiles €", "Ñu ÁÉÍÓÚ üç.dat"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.folder + "/" + c.name);
    const fs::path folder = c.folder.empty() ? dir.path() : dir.path() / files::pathFromUtf8(c.folder);
    fs::create_directories(folder);
    const std::string path = utf8(folder) + "/" + c.name;
    PlainView v = plan("ruta con " + c.name);
    save(path, v);
    std::map<std::string, std::string> expected{{c.name, savedBytes(v)}};
    if (c.folder.empty())
      EXPECT_EQ(contents(folder).count(c.name), 1u);
    else
      EXPECT_EQ(contents(folder), expected);
    EXPECT_EQ(loadDescription(path), "ruta con " + c.name);
  }
  try {
    loadDescription(dir.file("Año ñandú/no está.dat"));
    ADD_FAILURE() << "a missing file was read";
  } catch (const files::FileError& e) {
    EXPECT_EQ(e.path(), dir.file("Año ñandú/no está.dat"));
    EXPECT_EQ(e.code(), std::errc::no_such_file_or_directory) << e.code().message();
  }
}

TEST_F(FileSystem, APathThatIsNoFileNamesTheReason) {
  fs::create_directory(dir.path() / "carpeta.dat");
  TempDir::writeBytes(dir.path() / "fichero", "no soy una carpeta");
  const struct {
    std::string name;
    std::errc reason;
  } cases[] = {
      {"no-existe.dat", std::errc::no_such_file_or_directory},
      {"no-existe/perfil.dat", std::errc::no_such_file_or_directory},
      {"carpeta.dat", std::errc::is_a_directory},
#ifdef _WIN32
      // Windows finds no such path: a file is never a folder there.
      {"fichero/perfil.dat", std::errc::no_such_file_or_directory},
#else
      {"fichero/perfil.dat", std::errc::not_a_directory},
#endif
  };
  const auto before = contents(dir.path());
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = dir.file(c.name);
    try {
      loadDescription(path);
      ADD_FAILURE() << "read";
    } catch (const files::FileError& e) {
      EXPECT_EQ(e.operation(), files::FileOperation::Read);
      EXPECT_EQ(e.code(), c.reason) << e.code().message();
    }
    if (c.name == "no-existe.dat") continue;  // a save makes that one
    PlainView v = plan("nuevo");
    try {
      save(path, v);
      ADD_FAILURE() << "written";
    } catch (const files::FileError& e) {
      EXPECT_EQ(e.operation(), files::FileOperation::Write);
      EXPECT_EQ(e.code(), c.reason) << e.code().message();
    }
  }
  EXPECT_EQ(contents(dir.path()), before);
}

TEST_F(FileSystem, AReadOnlyFileLoadsButIsNotReplaced) {
  const std::string path = dir.file("sólo lectura.dat");
  PlainView old = plan("antiguo");
  save(path, old);
  const auto before = contents(dir.path());
  const fs::perms writable = fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write;
  fs::permissions(files::pathFromUtf8(path), writable, fs::perm_options::remove);
  if (writesThroughReadOnly(files::pathFromUtf8(path))) {
    fs::permissions(files::pathFromUtf8(path), fs::perms::owner_write, fs::perm_options::add);
    GTEST_SKIP() << "this process writes through read-only files";
  }

  EXPECT_EQ(loadDescription(path), "antiguo");
  PlainView v = plan("nuevo");
  try {
    save(path, v);
    ADD_FAILURE() << "a read-only file was replaced";
  } catch (const files::FileError& e) {
    EXPECT_EQ(e.operation(), files::FileOperation::Write);
    EXPECT_EQ(e.code(), std::errc::permission_denied) << e.code().message();
  }
  EXPECT_EQ(contents(dir.path()), before);
  // A read-only file cannot be removed on Windows; the directory must go.
  fs::permissions(files::pathFromUtf8(path), fs::perms::owner_write, fs::perm_options::add);
}

TEST_F(FileSystem, AFileHeldOpenByAnotherProgram) {
  // Windows refuses what the holder's share mode forbids, and a rename over
  // a file open without delete sharing; the rider is told the file is in use.
  const struct {
    Sharing sharing;
    bool loads;
    bool saves;
  } cases[] = {
#ifdef _WIN32
      {Sharing::ReadWrite, true, false},
      {Sharing::Read, true, false},
      {Sharing::Nothing, false, false},
#else
      {Sharing::Nothing, true, true},
#endif
  };
  const std::string path = dir.file("en uso ñ.dat");
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.sharing));
    PlainView old = plan("antiguo");
    save(path, old);
    const auto before = contents(dir.path());
    bool saved = false;
    {
      OtherProcessHolding holder(files::pathFromUtf8(path), c.sharing);
      ASSERT_TRUE(holder.holds());
      try {
        EXPECT_EQ(loadDescription(path), "antiguo");
        EXPECT_TRUE(c.loads) << "read a file held without sharing";
      } catch (const files::FileError& e) {
        EXPECT_FALSE(c.loads) << e.what();
        EXPECT_EQ(e.operation(), files::FileOperation::Read);
        EXPECT_EQ(e.code(), std::errc::device_or_resource_busy) << e.code().message();
      }
      PlainView v = plan("nuevo");
      try {
        save(path, v);
        saved = true;
        EXPECT_TRUE(c.saves) << "replaced a file held without delete sharing";
      } catch (const files::FileError& e) {
        EXPECT_FALSE(c.saves) << e.what();
        EXPECT_EQ(e.operation(), files::FileOperation::Write);
        EXPECT_EQ(e.code(), std::errc::device_or_resource_busy) << e.code().message();
      }
    }
    // Only the old or the new file, whole, and no temporary beside it.
    EXPECT_EQ(
        contents(dir.path()),
        saved ? (std::map<std::string, std::string>{{"en uso ñ.dat", savedBytes(plan("nuevo"))}}) : before);
    // Once the other program lets go, the save goes through.
    PlainView after = plan("después");
    save(path, after);
    EXPECT_EQ(loadDescription(path), "después");
  }
}

TEST_F(FileSystem, ReplacingAnExistingFileLeavesExactlyTheNewBytes) {
  const std::string path = dir.file("perfil.dat");
  const struct {
    const char* what;
    std::string old;
  } cases[] = {
      {"longer", std::string(100000, 'x')},
      {"shorter", "\"52\"\r\n"},
      {"empty", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir::writeBytes(files::pathFromUtf8(path), c.old);
    const fs::perms perms = fs::status(files::pathFromUtf8(path)).permissions();
    PlainView v = plan(c.what);
    save(path, v);
    EXPECT_EQ(contents(dir.path()), (std::map<std::string, std::string>{{"perfil.dat", savedBytes(v)}}));
    EXPECT_EQ(fs::status(files::pathFromUtf8(path)).permissions(), perms);
  }
}

TEST_F(FileSystem, LineEndsOnDiskAreCrLfAndReadBackAsWritten) {
  const std::string path = dir.file("perfil.dat");
  PlainView v = plan("fin");
  save(path, v);
  const std::string bytes = TempDir::readBytes(files::pathFromUtf8(path));
  std::size_t crlf = 0;
  for (std::size_t pos = bytes.find("\r\n"); pos != std::string::npos; pos = bytes.find("\r\n", pos + 2))
    ++crlf;
  EXPECT_EQ(crlf, 168u);
  EXPECT_EQ(bytes.find("\r\r"), std::string::npos);
  EXPECT_EQ(bytes.size(), savedBytes(v).size());

  // A DOS end-of-file mark is a byte like any other: the records after it are read.
  std::string marked = savedBytes(plan("tras la marca"));
  const std::string comment = "\"fase 1\"";
  marked.replace(marked.find(comment), comment.size(), "\"fase \x1A\"");
  TempDir::writeBytes(files::pathFromUtf8(path), marked);
  Module1 m;
  m.RutaFichero = path;
  PlainView shown;
  CargarFichero(m, shown, kSpanish);
  EXPECT_EQ(shown.fields[campoFase(0, kComentario)], "fase \x1A");
  EXPECT_EQ(shown.fields[kCampoDescripcion], "tras la marca");
}

}  // namespace
}  // namespace zirbel::profiles
