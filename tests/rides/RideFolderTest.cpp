// SPDX-FileCopyrightText: 2026 The Zirbel developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The rides folder as the history lists it, and the cache of what it read, on
// ride files generated into a folder of their own.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#ifndef _WIN32
#include <sys/stat.h>
#endif

#include "GeneratedRide.h"
#include "LocalTime.h"
#include "TempDir.h"
#include "files/FileIo.h"
#include "rides/Crc32.h"
#include "rides/RideCache.h"
#include "rides/RideFolder.h"

namespace zirbel::rides {

// Runs the CRC-32, the folder reader and the cache file against small rides written to a temporary
// folder, and compares the rows that come back. The fixture's folder and cache path are shared by
// each step of a test: read() leaves a cache that the next read() starts from, so the order of
// reads and file changes is itself under test. readWithoutCache() gives the reference, since it
// deletes the cache first. PrintTo stays outside the unnamed namespace, where googletest's
// argument-dependent lookup would not find it, so that a failed comparison shows the rides'
// fields.
void PrintTo(const ListedRide& r, std::ostream* os) {
  *os << "{" << r.fileName << " " << r.start << " " << r.seconds << " s " << r.metres << " m \""
      << r.description << "\"" << (r.unfinished ? " unfinished" : "")
      << (r.copyOf.empty() ? "" : " copy of " + r.copyOf) << (r.error.empty() ? "" : " error: " + r.error)
      << "}";
}

namespace {

namespace fs = std::filesystem;
using testsupport::TempDir;

class RideFolderTest : public ::testing::Test {
 protected:
  // The file is named after the start, so two rides of one start would collide in the same folder;
  // a test that needs both writes the second elsewhere.
  fs::path ride(std::int64_t start, int seconds, double metres, const std::string& description = "Llano") {
    return testsupport::writeRideFile(folder_, start, seconds, metres, description);
  }
  std::vector<ListedRide> read() const { return readRideFolder(folder_, cache_); }
  // remove_all rather than remove, because one of the tests puts a directory where the cache
  // belongs. A cache that is not there is no error.
  std::vector<ListedRide> readWithoutCache() const {
    std::error_code ignored;
    fs::remove_all(cache_, ignored);
    return read();
  }

  // Declared before the two paths, which are built from it in the order of declaration.
  TempDir dir_;
  fs::path folder_ = dir_.path() / "salidas";
  // SetUp does not make the "cache" folder; the first write of a cache has to.
  fs::path cache_ = dir_.path() / "cache" / "salidas.cache";
  void SetUp() override { fs::create_directories(folder_); }
};

TEST(Crc32, ChecksAsZipAndPngDo) {
  EXPECT_EQ(crc32(""), 0u);
  // The usual check value of CRC-32.
  EXPECT_EQ(crc32("123456789"), 0xCBF43926u);
  // Zeros would leave a register that starts at zero unchanged, so this shows that the starting
  // value counts.
  EXPECT_EQ(crc32(std::string(32, '\0')), 0x190A55ADu);
}

// Named *.fit in any case; what cannot be a ride is listed with its reason
// after the rides, by name; folders and other names are left out.
TEST_F(RideFolderTest, ListsEveryFitFileRidesNewestFirst) {
  ride(localTime(2026, 12, 20, 8, 0), 1800, 12000);
  const fs::path newest = ride(localTime(2026, 12, 22, 18, 30), 3600, 30000);
  // The name now has no date and an upper-case extension: the row's place at the top must come
  // from the start held in the file.
  fs::rename(newest, folder_ / "AJENA.FIT");
  TempDir::writeBytes(folder_ / "notas.fit", "esto no es una salida");
  TempDir::writeBytes(folder_ / "notas.txt", "esto tampoco");
  // A directory is left out even with the right extension.
  fs::create_directory(folder_ / "viejas.fit");
#ifndef _WIN32
  // A hidden file is left out without a reason, unlike notas.fit with contents just as wrong.
  TempDir::writeBytes(folder_ / ".oculta.fit", "oculta");
  // Opening a pipe that has no writer would block a plain read for good, so the reader has to list
  // it as unreadable without waiting on it.
  ASSERT_EQ(::mkfifo((folder_ / "tubo.fit").c_str(), 0600), 0);
  // A link to nothing still has a name in the folder, so it is listed with a reason and not
  // dropped.
  fs::create_symlink(folder_ / "no-existe", folder_ / "rota.fit");
#endif
  const std::vector<ListedRide> rides = read();
  std::vector<std::string> names, errors;
  for (const ListedRide& r : rides) {
    names.push_back(r.fileName);
    errors.push_back(r.error);
  }
  const std::string notFit = "No es un fichero FIT.", cannot = "No se puede leer el fichero.";
#ifndef _WIN32
  EXPECT_EQ(names, (std::vector<std::string>{"AJENA.FIT", "2026-12-20_08-00-00.fit", "notas.fit", "rota.fit",
                                             "tubo.fit"}));
  EXPECT_EQ(errors, (std::vector<std::string>{"", "", notFit, cannot, cannot}));
#else
  EXPECT_EQ(names, (std::vector<std::string>{"AJENA.FIT", "2026-12-20_08-00-00.fit", "notas.fit"}));
  EXPECT_EQ(errors, (std::vector<std::string>{"", "", notFit}));
#endif
  EXPECT_EQ(rides[0].metres, 30000);
  // A folder that does not exist gives an empty list, not an exception.
  EXPECT_TRUE(readRideFolder(folder_ / "no-existe", cache_).empty());
}

// Of the files of one ride, the one of the workout's name is the ride; else the
// shortest name. A ride of the same start that differs is a ride of its own.
TEST_F(RideFolderTest, ACopyOfARideIsMarkedAndCountsOnce) {
  const std::int64_t start = localTime(2026, 12, 22, 18, 30, 5);
  const fs::path original = ride(start, 3600, 30000);
  for (const char* name : {"2026-12-22_18-30-05 (copia).fit", "ab.fit", "ñ.fit"})
    fs::copy_file(original, folder_ / files::pathFromUtf8(name));
  {
    // Same start, hence same file name: it is made in another folder and copied in as otra.fit.
    // Its 31000 m against 30000 m make it a different ride.
    TempDir other;
    fs::copy_file(testsupport::writeRideFile(other.path(), start, 3600, 31000, "Llano"),
                  folder_ / "otra.fit");
  }
  // Sorted here by the bytes of the text, so the expected lists do not depend on how the reader
  // orders copies.
  auto copies = [this] {
    std::vector<std::string> found;
    for (const ListedRide& r : read()) found.push_back(r.fileName + " <- " + r.copyOf);
    std::sort(found.begin(), found.end());
    return found;
  };
  EXPECT_EQ(copies(),
            (std::vector<std::string>{"2026-12-22_18-30-05 (copia).fit <- 2026-12-22_18-30-05.fit",
                                      "2026-12-22_18-30-05.fit <- ", "ab.fit <- 2026-12-22_18-30-05.fit",
                                      "otra.fit <- ", "ñ.fit <- 2026-12-22_18-30-05.fit"}));
  // The next read starts from the cache of the one before, yet the copies must now point to
  // another file.
  fs::remove(original);
  // "ñ.fit" has five letters and "ab.fit" six, but both take six bytes in UTF-8: counting bytes
  // would find no shortest name.
  EXPECT_EQ(copies(), (std::vector<std::string>{"2026-12-22_18-30-05 (copia).fit <- ñ.fit", "ab.fit <- ñ.fit",
                                                "otra.fit <- ", "ñ.fit <- "}))
      << "the shortest name, in letters";
}

TEST_F(RideFolderTest, CacheKeepsNamesAndDescriptionsOfAnyKind) {
  ListedRide odd;
  // A real tab and newline beside a backslash followed by t, which must not come back as a tab; %1
  // and %2 must stay as they are.
  odd.fileName = "100%1\tab\\t\n%2ñ.fit";
  odd.start = 1797960605;
  odd.seconds = 3599;
  // Seventeen significant digits, what a double needs to come back exactly equal.
  odd.metres = 29876.543210987654;
  odd.description = "Llano & <subidas>\n\r\t\\, ñandú %1";
  odd.measured = "Medido: cadencia media 88.\\n";
  odd.unfinished = true;
  // A negative number and the largest unsigned 64-bit one, which a signed reading could not hold.
  const FileStamp stamp{123, -456, 789, 18446744073709551615u};
  ASSERT_TRUE(writeRideCache(cache_, folder_, {{odd.fileName, CachedRide{stamp, odd}}}));
  const RideCache back = readRideCache(cache_, folder_);
  ASSERT_EQ(back.size(), 1u);
  EXPECT_EQ(back.begin()->first, odd.fileName);
  EXPECT_EQ(back.begin()->second.stamp, stamp);
  EXPECT_EQ(back.begin()->second.ride, odd);
  EXPECT_TRUE(readRideCache(cache_, folder_ / "otra").empty()) << "another folder's";
}

// The cache stands for the files it was made of, and for no other.
TEST_F(RideFolderTest, AFileUnchangedComesFromTheCacheAChangedOneIsReadAgain) {
  const std::int64_t start = localTime(2026, 12, 21, 8, 0);
  const fs::path file = ride(start, 1800, 10000);
  ASSERT_EQ(read().at(0).metres, 10000);
  // What the cache says, not what the file holds, shows: the file was not read.
  RideCache cached = readRideCache(cache_, folder_);
  ASSERT_EQ(cached.size(), 1u);
  // Only the text changes; the stamp stays that of the file, so the entry still counts as current.
  cached.begin()->second.ride.description = "de la caché";
  ASSERT_TRUE(writeRideCache(cache_, folder_, cached));
  EXPECT_EQ(read().at(0).description, "de la caché");

  // Other rides of the same size.
  auto sameSize = [&](double metres) {
    TempDir other;
    const std::string bytes =
        TempDir::readBytes(testsupport::writeRideFile(other.path(), start, 1800, metres, "Llano"));
    // Were the sizes to differ, the size alone would give the change away and the checks below
    // would prove less.
    EXPECT_EQ(bytes.size(), fs::file_size(file));
    return bytes;
  };
  const fs::file_time_type modified = fs::last_write_time(file);
  TempDir::writeBytes(file, sameSize(11000));
  // Set by hand, as two quick writes may get the same time from a coarse file clock.
  fs::last_write_time(file, modified + std::chrono::seconds(2));
  EXPECT_EQ(read().at(0).metres, 11000) << "written over";
#ifndef _WIN32
  const fs::path renamed = folder_ / "nueva.tmp";
  TempDir::writeBytes(renamed, sameSize(12000));
  // Size and modification time now both equal those of the file replaced, so the stamp must hold
  // something more to tell them apart.
  fs::last_write_time(renamed, fs::last_write_time(file));
  fs::rename(renamed, file);
  EXPECT_EQ(read().at(0).metres, 12000) << "put in its place by renaming, with the time it replaced";
#endif
}

// Whatever became of the cache, the history shows what the files hold.
TEST_F(RideFolderTest, ADamagedCacheNeverHidesOrChangesARide) {
  const struct {
    const char* name;
    std::function<void(const fs::path& cache, const fs::path& folder)> damage;
  } cases[] = {
      {"cut in half",
       [](const fs::path& c, const fs::path&) {
         const std::string b = TempDir::readBytes(c);
         TempDir::writeBytes(c, b.substr(0, b.size() / 2));
       }},
      {"a digit changed",
       [](const fs::path& c, const fs::path&) {
         std::string b = TempDir::readBytes(c);
         // Only the ride of 22 December lasts 3000 s. It becomes 4000, still a well-formed number,
         // so parsing alone would not notice.
         const std::size_t at = b.find("\t3000\t");  // a ride's seconds
         ASSERT_NE(at, std::string::npos);
         b[at + 1] = '4';
         TempDir::writeBytes(c, b);
       }},
      {"empty", [](const fs::path& c, const fs::path&) { TempDir::writeBytes(c, ""); }},
      {"garbage",
       [](const fs::path& c, const fs::path&) { TempDir::writeBytes(c, std::string(5000, '\xFF')); }},
      {"a folder in its place",
       [](const fs::path& c, const fs::path&) {
         fs::remove(c);
         fs::create_directory(c);
       }},
      {"a ride file replaced by another ride",
       [](const fs::path&, const fs::path& f) {
         // The new file gets the same name and start, but other seconds, metres and description:
         // an entry looked up by name alone would show the old ride.
         fs::remove(f / "2026-12-21_08-00-00.fit");
         testsupport::writeRideFile(f, localTime(2026, 12, 21, 8, 0), 2400, 17000, "Otro");
       }},
      {"a ride file gone",
       [](const fs::path&, const fs::path& f) { fs::remove(f / "2026-12-20_08-00-00.fit"); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove_all(folder_);
    fs::create_directories(folder_);
    // remove_all, since the path may hold a file or a directory; no case inherits another's cache.
    fs::remove_all(cache_);
    ride(localTime(2026, 12, 22, 18, 30, 5), 3000, 30000);
    ride(localTime(2026, 12, 21, 8, 0), 1800, 10000);
    ride(localTime(2026, 12, 20, 8, 0), 1800, 12000);
    TempDir::writeBytes(folder_ / "notas.fit", "esto no es una salida");
    read();  // leaves the cache
    // Without a cache to damage, the comparison below would hold trivially.
    ASSERT_TRUE(fs::is_regular_file(cache_));
    c.damage(cache_, folder_);

    // Taken before readWithoutCache(), which deletes the damaged cache that this read has to cope
    // with.
    const std::vector<ListedRide> shown = read();
    EXPECT_EQ(shown, readWithoutCache()) << "as read without a cache";
  }
}

}  // namespace
}  // namespace zirbel::rides
