// SPDX-FileCopyrightText: 2026 The Zirbel developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include <fcntl.h>
#include <grp.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <set>
#include <vector>

#include "TempDir.h"
#include "files/Descriptors.h"
#include "files/FileError.h"
#include "files/FileSave.h"

namespace zirbel::files {
namespace {

namespace fs = std::filesystem;
using testsupport::TempDir;

const std::string kOld = "\"viejo\"\r\n";
// In UTF-8 this is 39 bytes against the 9 of kOld. A file size limit of 20 therefore stops the new
// contents midway but leaves room to write the old ones back.
const std::string kNew = "\"nuevo, algo más largo que el viejo\"\r\n";

struct stat statOf(const fs::path& p) {
  struct stat st {};
  // ADD_FAILURE because an ASSERT cannot be used in a function that returns a value; a missing
  // file gives a zeroed stat.
  if (::stat(p.c_str(), &st) != 0) ADD_FAILURE() << p << " is missing";
  return st;
}

// The mode is set last, since a change of owner may clear the set-ID bits.
void own(const fs::path& p, uid_t uid, gid_t gid, mode_t mode) {
  ASSERT_EQ(::chown(p.c_str(), uid, gid), 0) << p;
  ASSERT_EQ(::chmod(p.c_str(), mode), 0) << p;
}

// Keeps the backups of one test in its own directory instead of the home folder.
class StateFolder {
 public:
  explicit StateFolder(const fs::path& folder) {
    if (const char* old = std::getenv("XDG_STATE_HOME")) old_ = old;
    ::setenv("XDG_STATE_HOME", folder.c_str(), 1);
  }
  ~StateFolder() {
    // A variable that was set but empty ends up unset, which the XDG rules treat alike.
    if (old_.empty())
      ::unsetenv("XDG_STATE_HOME");
    else
      ::setenv("XDG_STATE_HOME", old_.c_str(), 1);
  }

 private:
  std::string old_;
};

// The file owner, and another user who shares its group 2000.
struct User {
  // Only the numbers matter to the kernel, so these users need no account on the machine.
  uid_t uid;
  gid_t gid;
};
constexpr gid_t kSharedGroup = 2000;
constexpr User kOwner{1001, 1001};
constexpr User kMember{1002, 1002};
constexpr User kRoot{0, 0};

// In a child: saves as the user, with backups under state, and exits 0 when
// the save took the route.
[[noreturn]] void saveAs(User user, const fs::path& state, const std::string& path, SaveRoute route) {
  // The group 2000 goes to whoever saves, so owner and member can both use it. The order of the
  // calls matters: after setuid the process is no longer root and could not change its groups.
  // Exit codes: 0 the expected route, 1 the other one, 2 a failed save, 3 no change of user.
  const gid_t groups[] = {user.gid, kSharedGroup};
  if (::setgroups(2, groups) != 0 || ::setgid(user.gid) != 0 || ::setuid(user.uid) != 0) std::_Exit(3);
  ::setenv("XDG_STATE_HOME", state.c_str(), 1);
  try {
    const SaveRoute taken = saveFile(path, kNew);
    if (taken != route) std::fprintf(stderr, "took the other route\n");
    // Leaves at once, without the exit handlers and static destructors the child has from the test
    // process.
    std::_Exit(taken == route ? 0 : 1);
  } catch (const FileError& e) {
    std::fprintf(stderr, "%s\n", e.what());
    std::_Exit(2);
  }
}

TEST(FileSave, KeepsTheFilesIdentityOnEitherRoute) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs root: the files belong to other users, made with chown";
  // Opened to everybody by the next line, as the savers are other users and must pass through it
  // to reach their case.
  TempDir dir;
  ::chmod(dir.path().c_str(), 0755);
  // 246 + 4 = 250 bytes: within the usual limit of 255 for a name, but with only 5 left for a
  // longer temporary name beside it.
  const std::string long250 = std::string(246, 'x') + ".dat";

  // Each case makes a folder with the file (unless it is to be new) and saves
  // it as the saver, by its name or through a symbolic link.
  constexpr mode_t kNewFile = 0;
  const struct {
    const char* what;
    std::string name;
    // A member of the group may write the file but cannot give a new one to its owner. A rename
    // would change the owner, so that case expects the save in place.
    User fileOwner;
    gid_t fileGroup;
    mode_t fileMode;  // kNewFile: there is no file yet
    User folderOwner;
    gid_t folderGroup;
    // The folder's mode decides about renaming, not the file's: 0555 lets its owner create nothing
    // there, and the sticky bit in 01777 keeps others from replacing a file they do not own.
    mode_t folderMode;
    // A rename would give the new contents to one name and leave the other on the old file.
    const char* hardLink;  // a second name of the file, or null
    const char* symlink;   // a link to the file that the save is given, or null
    User saver;
    SaveRoute route;
  } cases[] = {
      {"a plain file of its owner", "perfil.dat", kOwner, kOwner.gid, 0644, kOwner, kOwner.gid, 0755, nullptr,
       nullptr, kOwner, SaveRoute::Renamed},
      {"its owner's file in the shared group", "perfil.dat", kOwner, kSharedGroup, 0640, kOwner, kOwner.gid,
       0755, nullptr, nullptr, kOwner, SaveRoute::Renamed},
      {"a writable file in a read-only folder", "perfil.dat", kOwner, kOwner.gid, 0644, kOwner, kOwner.gid,
       0555, nullptr, nullptr, kOwner, SaveRoute::InPlace},
      {"another's writable file in a sticky folder", "perfil.dat", kOwner, kOwner.gid, 0666, kRoot, 0, 01777,
       nullptr, nullptr, kMember, SaveRoute::InPlace},
      {"a shared file saved by another member of its group", "perfil.dat", kOwner, kSharedGroup, 0664, kOwner,
       kSharedGroup, 02775, nullptr, nullptr, kMember, SaveRoute::InPlace},
      {"a name of 250 bytes", long250, kOwner, kOwner.gid, 0644, kOwner, kOwner.gid, 0755, nullptr, nullptr,
       kOwner, SaveRoute::InPlace},
      {"a new file with a name of 250 bytes", long250, kOwner, kOwner.gid, kNewFile, kOwner, kOwner.gid, 0755,
       nullptr, nullptr, kOwner, SaveRoute::InPlace},
      {"a file with a second hard link", "perfil.dat", kOwner, kOwner.gid, 0644, kOwner, kOwner.gid, 0755,
       "otro.dat", nullptr, kOwner, SaveRoute::InPlace},
      {"a broken symbolic link", "real.dat", kOwner, kOwner.gid, kNewFile, kOwner, kOwner.gid, 0755, nullptr,
       "enlace.dat", kOwner, SaveRoute::Renamed},
      {"a symbolic link to a hard-linked file", "perfil.dat", kOwner, kOwner.gid, 0600, kOwner, kOwner.gid,
       0755, "otro.dat", "enlace.dat", kOwner, SaveRoute::InPlace},
  };

  int n = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const fs::path folder = dir.path() / ("caso" + std::to_string(++n));
    const fs::path state = dir.path() / ("estado" + std::to_string(n));
    fs::create_directory(folder);
    fs::create_directory(state);
    // Backups are written as the saver, who therefore has to own this folder.
    own(state, c.saver.uid, c.saver.gid, 0700);
    const fs::path real = folder / c.name;
    if (c.fileMode != kNewFile) {
      TempDir::writeBytes(real, kOld);
      own(real, c.fileOwner.uid, c.fileGroup, c.fileMode);
    }
    if (c.hardLink != nullptr) fs::create_hard_link(real, folder / c.hardLink);
    // The target is a bare name, resolved from the link's own folder. With kNewFile it does not
    // exist yet, which makes the broken link of that case.
    if (c.symlink != nullptr) fs::create_symlink(c.name, folder / c.symlink);
    own(folder, c.folderOwner.uid, c.folderGroup, c.folderMode);
    const std::string path = (folder / (c.symlink != nullptr ? c.symlink : c.name)).string();
    const bool existed = c.fileMode != kNewFile;
    struct stat before {};
    if (existed) before = statOf(real);

    // Runs in a child process, so the change of user and of XDG_STATE_HOME does not reach the
    // test, which stays root for the next case.
    EXPECT_EXIT(saveAs(c.saver, state, path, c.route), ::testing::ExitedWithCode(0), "");

    EXPECT_EQ(TempDir::readBytes(real), kNew);
    const struct stat after = statOf(real);
    if (existed) {
      EXPECT_EQ(after.st_uid, before.st_uid);
      EXPECT_EQ(after.st_gid, before.st_gid);
      EXPECT_EQ(after.st_mode, before.st_mode);
      EXPECT_EQ(after.st_nlink, before.st_nlink);
      // Writing in place keeps the inode. After a rename a different one is expected, so there
      // only owner, group, mode and link count are compared.
      if (c.route == SaveRoute::InPlace) {
        EXPECT_EQ(after.st_ino, before.st_ino);
      }
    } else {
      EXPECT_EQ(after.st_uid, c.saver.uid);
      EXPECT_TRUE(S_ISREG(after.st_mode));
    }
    if (c.hardLink != nullptr) {
      // Both names still lead to one file, so the second one reads the new contents too.
      EXPECT_EQ(statOf(folder / c.hardLink).st_ino, after.st_ino);
    }
    // path is the name the save was given: a link must stay a link, with the contents in its
    // target.
    EXPECT_EQ(fs::is_symlink(path), c.symlink != nullptr);
    // Nothing left behind: no temporary file beside it, no backup.
    for (const auto& entry : fs::recursive_directory_iterator(folder))
      EXPECT_NE(entry.path().extension(), ".tmp") << entry.path();
    // The folder for backups may never have been made, on the rename route, or has to be empty
    // again.
    EXPECT_TRUE(!fs::exists(state / "zirbel" / "copias") || fs::is_empty(state / "zirbel" / "copias"));
  }
}

// What a load of the file does before it reads it.
void load(const std::string& file) {
  recoverInterruptedSave(file);
}

class InterruptedSave : public ::testing::Test {
 protected:
  TempDir dir;
  // Declared after dir because it is built from its path; it is also destroyed first, so the
  // variable is restored before the folder goes.
  StateFolder state{dir.path() / "estado"};
  // A hard link makes every save of it go in place.
  std::string file() {
    const fs::path p = dir.path() / "perfil.dat";
    // Made only when missing. Later calls just give the path, so contents a test has written stay,
    // and a second name it has removed is not made again.
    if (!fs::exists(p)) {
      TempDir::writeBytes(p, kOld);
      fs::create_hard_link(p, dir.path() / "otro.dat");
    }
    return p.string();
  }
  fs::path backup() { return backupPathOf(file()); }
  void leaveBackup(const std::string& bytes, const char* suffix = "") {
    fs::path b = backup();
    b += suffix;
    // No save has run yet in these tests, so the folder for backups may not exist.
    fs::create_directories(b.parent_path());
    TempDir::writeBytes(b, bytes);
  }
};

TEST_F(InterruptedSave, ALoadPutsBackTheOldContentsOfASaveCutShort) {
  const struct {
    const char* what;
    const char* backupSuffix;  // "" a whole backup, ".tmp" one cut short while copying
    std::string fileBefore;
    std::string loaded;
  } cases[] = {
      {"the file half rewritten", "", "\"nuevo, alg", kOld},
      {"the backup half written", ".tmp", kOld, kOld},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string path = file();
    TempDir::writeBytes(path, c.fileBefore);
    // A whole backup has all 9 bytes of kOld; one cut short has its first 4. In that second case
    // the file itself is still untouched, so the fragment must be thrown away and not restored.
    leaveBackup(kOld.substr(0, c.backupSuffix[0] != '\0' ? 4 : kOld.size()), c.backupSuffix);

    load(path);
    EXPECT_EQ(TempDir::readBytes(path), c.loaded);
    // The old contents go back into the same file, so its other name shows them too.
    EXPECT_EQ(TempDir::readBytes(dir.path() / "otro.dat"), c.loaded);
    EXPECT_TRUE(fs::is_empty(backup().parent_path()));
  }
}

TEST_F(InterruptedSave, ALaterSaveByRenameLeavesNoBackupToUndoIt) {
  // Cut short in place, then the second name goes: the next save renames.
  const std::string path = file();
  TempDir::writeBytes(path, "\"nuevo, alg");
  leaveBackup(kOld);
  fs::remove(dir.path() / "otro.dat");
  // With a single name left the file can be renamed over. The old backup has to go in the same
  // save: if it stayed, the recovery on the next line would put kOld back over kNew.
  EXPECT_EQ(saveFile(path, kNew), SaveRoute::Renamed);
  recoverInterruptedSave(path);
  EXPECT_EQ(TempDir::readBytes(path), kNew);
  EXPECT_FALSE(fs::exists(backup()));
}

TEST_F(InterruptedSave, ASaveInPlaceThatFailsLeavesTheOldContents) {
  const struct {
    const char* what;
    bool stateIsAFile;  // no backup can be made: the file is not touched
    bool noHome;        // nor without HOME and XDG_STATE_HOME
    rlim_t sizeLimit;   // the new contents do not fit: the old go back at once
    std::error_code reason;
  } cases[] = {
      {"no folder for the backup", true, false, RLIM_INFINITY,
       std::make_error_code(std::errc::not_a_directory)},
      {"no home folder", false, true, RLIM_INFINITY, FileFault::NoStateHome},
      {"a write stopped midway", false, false, 20, std::make_error_code(std::errc::file_too_large)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string path = file();
    const ino_t inode = statOf(path).st_ino;
    // A plain file where the state folder should be, so no folder can be made under it.
    if (c.stateIsAFile) TempDir::writeBytes(dir.path() / "estado", "");
    // The limit, the signal setting and the environment change only in the child. With SIGXFSZ
    // ignored, a write past the limit fails with file_too_large instead of killing the process.
    // Exit 1 means another error or a named backup, 2 that the save did not fail, 3 that the limit
    // was not set.
    EXPECT_EXIT(
        {
          std::signal(SIGXFSZ, SIG_IGN);
          rlimit limit{};
          ::getrlimit(RLIMIT_FSIZE, &limit);
          limit.rlim_cur = c.sizeLimit;
          if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) std::_Exit(3);
          if (c.noHome) {
            ::unsetenv("XDG_STATE_HOME");
            ::unsetenv("HOME");
          }
          try {
            // With the limit of 20, the 39 new bytes stop midway and the 9 old ones still fit, so
            // the save can undo its own work before it throws.
            saveFile(path, kNew);
          } catch (const FileError& e) {
            // The file was left as it was: no backup to point the rider to.
            std::_Exit(e.code().default_error_condition() == c.reason.default_error_condition() &&
                               e.backup().empty()
                           ? 0
                           : 1);
          }
          std::_Exit(2);
        },
        ::testing::ExitedWithCode(0), "");
    EXPECT_EQ(TempDir::readBytes(path), kOld);
    // Undone within the same file, not by putting another in its place.
    EXPECT_EQ(statOf(path).st_ino, inode);
    EXPECT_EQ(TempDir::readBytes(dir.path() / "otro.dat"), kOld);
    if (!c.stateIsAFile) {
      EXPECT_FALSE(fs::exists(backup()));
    }
    // Removes the plain file or the folder, whichever this case had, so the next one starts
    // without either.
    fs::remove_all(dir.path() / "estado");
  }

  // A new file that can only be made in place is not left behind empty.
  TempDir::writeBytes(dir.path() / "estado", "");
  // 250 bytes again, the length that takes the route in place. The backup folder is blocked by a
  // plain file, so the save fails.
  const std::string fresh = (dir.path() / (std::string(246, 'n') + ".dat")).string();
  EXPECT_THROW(saveFile(fresh, kNew), FileError);
  EXPECT_FALSE(fs::exists(fresh));
}

TEST_F(InterruptedSave, ASaveThatCannotPutTheOldContentsBackNamesTheirBackup) {
  const struct {
    const char* what;
    bool cutShortBefore;  // a backup left by an earlier save, the file half rewritten
    rlim_t sizeLimit;
    // Separates the two ways to fail: here the restore fails after the new contents did; in the
    // other case the limit is 0 from the start and the earlier backup cannot even be written back.
    bool limitFalls;  // to nothing once the new contents hit it
  } cases[] = {
      {"the new contents stop midway, then the old", false, 20, true},
      {"an earlier save's backup cannot be written back", true, 0, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string path = file();
    if (c.cutShortBefore) {
      TempDir::writeBytes(path, "\"nuevo, alg");
      leaveBackup(kOld);
    }
    EXPECT_EXIT(
        {
          if (c.limitFalls)
            std::signal(SIGXFSZ, [](int) {
              rlimit now{};
              ::getrlimit(RLIMIT_FSIZE, &now);
              // Runs when the new contents pass 20 bytes. From then on the file takes no byte at
              // all, so writing back the 9 old ones fails too, though they would have fitted
              // before.
              now.rlim_cur = 0;
              ::setrlimit(RLIMIT_FSIZE, &now);
            });
          else
            std::signal(SIGXFSZ, SIG_IGN);
          rlimit limit{};
          ::getrlimit(RLIMIT_FSIZE, &limit);
          limit.rlim_cur = c.sizeLimit;
          if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) std::_Exit(3);
          try {
            saveFile(path, kNew);
          } catch (const FileError& e) {
            // The error has to carry the backup's path, since that is now the one whole copy of
            // the old contents.
            std::_Exit(e.code() == std::errc::file_too_large && e.backup() == backupPathOf(path) ? 0 : 1);
          }
          std::_Exit(2);
        },
        ::testing::ExitedWithCode(0), "");
    // A failed restore must not remove or shorten the backup.
    EXPECT_EQ(TempDir::readBytes(backup()), kOld);
    // The test process has no such limit, so this load finishes what the child could not and then
    // removes the backup.
    load(path);
    EXPECT_EQ(TempDir::readBytes(path), kOld);
    EXPECT_EQ(TempDir::readBytes(dir.path() / "otro.dat"), kOld);
    EXPECT_FALSE(fs::exists(backup()));
  }
}

// A save by rename killed while it writes its temporary file: the file limit
// stops the write with SIGXFSZ, whose default is to kill.
class KilledRenamedSave : public ::testing::Test {
 protected:
  TempDir dir;
  StateFolder state{dir.path() / "estado"};
  // Apart from the state folder, so that names() lists just the file and what saves leave beside
  // it.
  const fs::path folder = dir.path() / "datos";
  const std::string path = (folder / "perfil.dat").string();

  void SetUp() override {
    fs::create_directory(folder);
    TempDir::writeBytes(path, kOld);
  }

  std::set<std::string> names() const {
    std::set<std::string> found;
    for (const auto& entry : fs::directory_iterator(folder)) found.insert(entry.path().filename().string());
    return found;
  }

  // Kills a save and gives the temporary file it leaves.
  fs::path killASave() {
    // The limit of 4 bytes stops the write of the temporary file, and SIGXFSZ keeps its default
    // here, so the child dies with no chance to tidy up. The core limit of 0 keeps it from leaving
    // a core file.
    EXPECT_EXIT(
        {
          const rlimit noCore{};
          ::setrlimit(RLIMIT_CORE, &noCore);
          rlimit limit{};
          ::getrlimit(RLIMIT_FSIZE, &limit);
          limit.rlim_cur = 4;
          if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) std::_Exit(3);
          saveFile(path, kNew);
          std::_Exit(2);
        },
        ::testing::KilledBySignal(SIGXFSZ), "");
    fs::path left;
    // Found as whatever is not the saved file, so the test need not know how temporary names are
    // built.
    for (const std::string& name : names())
      if (name != "perfil.dat") left = folder / name;
    EXPECT_EQ(names().size(), 2u) << "the killed save left its temporary file";
    // Killed before the rename, so the file itself still has its old contents.
    EXPECT_EQ(TempDir::readBytes(path), kOld);
    return left;
  }
};

TEST_F(KilledRenamedSave, TheNextSaveOrLoadRemovesWhatItLeft) {
  const struct {
    const char* what;
    bool save;  // else a load
    std::string after;
  } cases[] = {
      {"the next save", true, kNew},
      {"the next load", false, kOld},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // The case before may have left kNew, while the load case expects kOld.
    TempDir::writeBytes(path, kOld);
    killASave();
    if (c.save)
      EXPECT_EQ(saveFile(path, kNew), SaveRoute::Renamed);
    else
      load(path);
    EXPECT_EQ(TempDir::readBytes(path), c.after);
    EXPECT_EQ(names(), std::set<std::string>{"perfil.dat"});
  }
}

TEST_F(KilledRenamedSave, WhatIsUnderTheTemporaryNameIsLeftAloneUnlessADeadSavesFile) {
  // Killing a save is how the test learns the temporary name. The file is then removed and each
  // case puts something else under that name, where the next save of the same path will look.
  const fs::path temp = killASave();
  fs::remove(temp);
  const fs::path other = dir.path() / "ajeno.dat";
  const struct {
    const char* what;
    void (*make)(const fs::path& temp, const fs::path& other);
    bool locked;  // held by the save that made it
    bool needsRoot;
  } cases[] = {
      {"the file of a save still running",
       [](const fs::path& t, const fs::path&) { TempDir::writeBytes(t, "a"); }, true, false},
      {"a symbolic link to another file",
       [](const fs::path& t, const fs::path& o) { fs::create_symlink(o, t); }, false, false},
      {"a second name of another file",
       [](const fs::path& t, const fs::path& o) { fs::create_hard_link(o, t); }, false, false},
      {"a folder", [](const fs::path& t, const fs::path&) { fs::create_directory(t); }, false, false},
      {"a named pipe", [](const fs::path& t, const fs::path&) { ::mkfifo(t.c_str(), 0600); }, false, false},
      {"another user's file",
       [](const fs::path& t, const fs::path&) {
         TempDir::writeBytes(t, "a");
         own(t, kOwner.uid, kOwner.gid, 0644);
       },
       false, true},
  };
  const bool root = ::geteuid() == 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // The other cases need no privilege and run for any user.
    if (c.needsRoot && !root) continue;  // chown needs root
    TempDir::writeBytes(path, kOld);
    TempDir::writeBytes(other, "otro fichero");
    c.make(temp, other);
    struct stat before {};
    // lstat looks at the entry itself: stat would follow the symbolic link to the other file.
    ASSERT_EQ(::lstat(temp.c_str(), &before), 0);
    posix::Fd running(c.locked ? ::open(temp.c_str(), O_RDONLY | O_CLOEXEC) : -1);
    if (c.locked) {
      // A flock lock belongs to this opening of the file, so another opening finds it locked even
      // in the same process. That lets the test stand in for a save still running.
      ASSERT_EQ(::flock(running.get(), LOCK_EX), 0);
    }

    // The temporary name is taken by something the save must not remove, so it writes in place
    // instead. The load that follows must leave the entry alone as well.
    EXPECT_EQ(saveFile(path, kNew), SaveRoute::InPlace);
    load(path);
    EXPECT_EQ(TempDir::readBytes(path), kNew);
    struct stat after {};
    ASSERT_EQ(::lstat(temp.c_str(), &after), 0);
    EXPECT_EQ(after.st_ino, before.st_ino);
    EXPECT_EQ(after.st_mode, before.st_mode);
    // Writing or truncating through either kind of link would have shown up here.
    EXPECT_EQ(TempDir::readBytes(other), "otro fichero");
    // Lets go of the lock before the entry is removed for the next case; the unlocked cases hold
    // no descriptor.
    running.close();
    fs::remove(temp);
    fs::remove(other);
  }
}

}  // namespace
}  // namespace zirbel::files
