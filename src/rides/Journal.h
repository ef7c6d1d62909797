// SPDX-FileCopyrightText: 2026 The Zirbel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The ride's journal: a text file in the state folder that grows by a line per
// sample and per Stop or Continuar, so that a crash, a kill or a power cut
// loses at most the last seconds. Each line reaches the system at once; a
// thread of its own makes the file durable every few lines, off the caller's
// thread. A journal being written is locked; recovery leaves such ones alone.
//
//   zirbel-salida 1
//   nombre 2026-12-22_18-30-05
//   perfil 2
//   fichero entrenos.dat
//   descripcion Subidas cortas
//   inicio 1797960605
//   m 1798047006 0 52 14 90 31.80235 8.834           (time phase chainring sprocket cadence km/h metres)
//   m 1798047007 0 52 14 90 31.80235 17.668 141 88.5 8.9 9.1
//                      (and what sensors measured: bpm rpm m/s the wheel's metres, "-" when not)
//   sensor cv C4:7F:51:10:22:AB Velocidad 2 (what it measures: c cadence, v speed, p pulse; address; name)
//   p 1798047300                                      (Stop)
//   c 1798047312                                      (Continuar)
//   fin                                               (the rider ended it)

#include <condition_variable>
#include <cstdio>
#include <filesystem>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>

#include "rides/Ride.h"

namespace zirbel::rides {

inline constexpr const char* kJournalExtension = ".diario";
// Lines between two syncs: at one a second, at most this many seconds are at risk.
inline constexpr int kSyncEvery = 10;

class JournalWriter {
 public:
  // Creates the journal with the ride's header; throws FileError, also when the
  // journal cannot be locked as being written (another writer holds it).
  JournalWriter(const std::filesystem::path& file, const std::string& name, const Ride& ride);
  ~JournalWriter();
  JournalWriter(const JournalWriter&) = delete;
  JournalWriter& operator=(const JournalWriter&) = delete;

  void sample(const Sample& s);
  void mark(const TimerMark& m);
  // The rider ended the ride: what a crash leaves now is no unfinished ride.
  void ended();
  void sensor(const SensorUsed& u);
  // Makes everything written durable and closes the file.
  void close();

 private:
  void line(const std::string& text);
  void syncLoop();

  std::filesystem::path path_;
  std::FILE* file_ = nullptr;
  // Taken at open: the sync thread must not touch file_, which this thread writes through.
  int fd_ = -1;
  int sinceSync_ = 0;
  std::mutex mutex_;
  std::condition_variable wake_;
  bool syncWanted_ = false;
  bool stopping_ = false;
  std::thread syncer_;
};

struct JournalContents {
  std::string name;  // the ride's file name without extension
  Ride ride;
  bool ended = false;  // by the rider, before the crash
};

// What a journal holds up to its first line that is cut or unreadable: the
// last line of a killed writer may be half written.
JournalContents parseJournal(std::string_view text);

// Whether a live writer holds the journal.
bool journalInUse(const std::filesystem::path& file);

}  // namespace zirbel::rides
