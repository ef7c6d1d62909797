// SPDX-FileCopyrightText: 2026 The Zirbel developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "rides/Journal.h"

#include <cerrno>
#include <optional>
#include <system_error>
#include <type_traits>
#include <vector>

#include "files/FileError.h"
#include "files/FileIo.h"
#include "rides/TextFields.h"

#ifdef _WIN32
#include <io.h>
#include <share.h>
#else
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>
#endif

namespace zirbel::rides {

namespace {

// One line of a journal text, without its space-free words.
std::string oneLine(std::string text) {
  // A line break inside a value would start a journal line of its own, which parseJournal would
  // take for another record.
  for (char& c : text)
    if (c == '\n' || c == '\r') c = ' ';
  return text;
}

// Runs of blanks give no empty words, so "a  b" is two words. The views point into the line and
// live only as long as its text.
std::vector<std::string_view> words(std::string_view line) {
  std::vector<std::string_view> out;
  std::size_t at = 0;
  while (at < line.size()) {
    const std::size_t next = line.find(' ', at);
    const std::size_t end = next == std::string_view::npos ? line.size() : next;
    if (end > at) out.push_back(line.substr(at, end - at));
    at = end + 1;
  }
  return out;
}

// Plain fields come here and optional ones go to the more specialised overload below, so
// parseJournal can chain both kinds with &&.
template <class T>
bool parse(std::string_view text, T& out) {
  return parseField(text, out);
}

// A measure that may be absent: "-".
template <class T>
std::string measure(const std::optional<T>& v) {
  // The dash keeps "not measured" apart from a measured zero, which is written as a number.
  if (!v) return "-";
  if constexpr (std::is_same_v<T, int>)
    return std::to_string(*v);
  else
    return fieldText(*v);
}
// A dash is a success that leaves the value absent. Other text is parsed into a local first, so
// out keeps its old value when the parse fails.
template <class T>
bool parse(std::string_view text, std::optional<T>& out) {
  if (text == "-") {
    out.reset();
    return true;
  }
  T v{};
  if (!parse(text, v)) return false;
  out = v;
  return true;
}

// Never empty: the dash holds the word's place, since parseSensor finds the address by counting
// blanks.
std::string measuresWord(const SensorUsed& u) {
  std::string w;
  if (u.cadence) w += 'c';
  if (u.speed) w += 'v';
  if (u.heartRate) w += 'p';
  return w.empty() ? "-" : w;
}

// "sensor cv ADDRESS NAME", the name possibly with blanks.
bool parseSensor(std::string_view rest, SensorUsed& u) {
  // The first blank ends the letters and the second ends the address; the rest is the name, blanks
  // included. "cv C4:7F:51:10:22:AB Velocidad 2" gives the name "Velocidad 2". Without a second
  // blank the whole tail is the address and the name is empty.
  const std::size_t a = rest.find(' ');
  if (a == std::string_view::npos) return false;
  const std::string_view what = rest.substr(0, a);
  const std::string_view tail = rest.substr(a + 1);
  const std::size_t b = tail.find(' ');
  u.address = std::string(tail.substr(0, b));
  u.name = b == std::string_view::npos ? std::string() : std::string(tail.substr(b + 1));
  if (u.address == "-") u.address.clear();
  for (const char c : what) {
    if (c == 'c')
      u.cadence = true;
    else if (c == 'v')
      u.speed = true;
    else if (c == 'p')
      u.heartRate = true;
    else if (c != '-')
      return false;
  }
  return true;
}

// Flushing the stream only hands the bytes to the system; this asks the system to put them on the
// disk.
void syncFile(int fd) {
#ifdef _WIN32
  _commit(fd);
#else
  ::fsync(fd);
#endif
}

}  // namespace

JournalWriter::JournalWriter(const std::filesystem::path& file, const std::string& name, const Ride& ride)
    : path_(file) {
  // The result is not looked at here: if the folder is missing, the open below fails and throws.
  std::error_code ec;
  std::filesystem::create_directories(file.parent_path(), ec);
#ifdef _WIN32
  // Other openers are denied writing, and journalInUse notices this writer because its own open
  // clashes with it.
  file_ = _wfsopen(file.c_str(), L"ab", _SH_DENYWR);
#else
  // The "e" closes the descriptor in programs started from this one; an inherited copy would keep
  // the lock held after this writer has gone.
  file_ = std::fopen(file.c_str(), "abe");
#endif
  if (file_ == nullptr)
    throw files::FileError(files::FileOperation::Write, files::utf8FromPath(file),
                           std::error_code(errno, std::generic_category()));
#ifdef _WIN32
  fd_ = _fileno(file_);
#else
  fd_ = ::fileno(file_);
  // The lock tells a start of the program that this journal is being written
  // (journalInUse). A journal without it would pass for one a crash cut short:
  // that start would save the ride and remove the file under this writer.
  if (::flock(fd_, LOCK_EX | LOCK_NB) != 0) {
    // Kept before fclose, which may change errno. A constructor that throws runs no destructor, so
    // the file has to be closed here.
    const int reason = errno;
    std::fclose(file_);
    file_ = nullptr;
    fd_ = -1;
    throw files::FileError(files::FileOperation::Write, files::utf8FromPath(file),
                           std::error_code(reason, std::generic_category()));
  }
#endif
  // "inicio" goes last in the header and the sensors follow it, because parseJournal refuses
  // samples, marks and sensors until it has read the start.
  line("zirbel-salida 1\nnombre " + oneLine(name) + "\nperfil " + std::to_string(ride.origin.profile) +
       "\nfichero " + oneLine(ride.origin.sourceFile) + "\ndescripcion " + oneLine(ride.origin.description) +
       "\ninicio " + std::to_string(ride.start));
  for (const SensorUsed& u : ride.sensors) sensor(u);
  syncFile(fd_);
  // Started last, when fd_ is set and the header is on its way to disk; an exception after this
  // point would destroy a joinable thread, which ends the program.
  syncer_ = std::thread([this] { syncLoop(); });
}

JournalWriter::~JournalWriter() {
  close();
}

void JournalWriter::line(const std::string& text) {
  // After close() further lines are dropped silently.
  if (file_ == nullptr) return;
  const std::string l = text + "\n";
  std::fwrite(l.data(), 1, l.size(), file_);
  std::fflush(file_);
}

void JournalWriter::sample(const Sample& s) {
  std::string text = "m " + std::to_string(s.time) + " " + std::to_string(s.phase) + " " +
                     std::to_string(s.chainring) + " " + std::to_string(s.sprocket) + " " +
                     std::to_string(s.cadence) + " " + fieldText(s.speed) + " " + fieldText(s.distance);
  const Measured& m = s.measured;
  // The four measures are written together or not at all, since parseJournal takes 7 or 11 words.
  // A second with only a pulse of 141 ends in "141 - - -".
  if (m != Measured{}) {
    for (const std::string& value :
         {measure(m.heartRate), measure(m.cadence), measure(m.speed), measure(m.distance)}) {
      text += ' ';
      text += value;
    }
  }
  line(text);
  // Only samples count towards a sync; marks and sensors are flushed and wait for the next one or
  // for close().
  if (++sinceSync_ >= kSyncEvery) {
    sinceSync_ = 0;
    {
      // Set under the mutex so that the wake-up cannot fall between the thread's check of the flag
      // and its sleep. Requests made during a slow sync merge into one.
      const std::lock_guard<std::mutex> lock(mutex_);
      syncWanted_ = true;
    }
    wake_.notify_one();
  }
}

void JournalWriter::mark(const TimerMark& m) {
  line((m.running ? "c " : "p ") + std::to_string(m.time));
}

void JournalWriter::ended() {
  line("fin");
}

void JournalWriter::sensor(const SensorUsed& u) {
  const std::string address = oneLine(u.address);
  // The address must be a single word, so an empty one or one with blanks becomes a dash; the name
  // may have blanks because it comes last.
  line("sensor " + measuresWord(u) + " " +
       (address.empty() || address.find(' ') != std::string::npos ? "-" : address) + " " + oneLine(u.name));
}

void JournalWriter::syncLoop() {
  std::unique_lock<std::mutex> lock(mutex_);
  for (;;) {
    wake_.wait(lock, [this] { return syncWanted_ || stopping_; });
    // A sync still wanted can be skipped here, as close() makes its own after the join.
    if (stopping_) return;
    // Cleared before the sync, so a request that arrives while it runs brings another round. The
    // mutex is released meanwhile, or sample() would wait for the disk.
    syncWanted_ = false;
    lock.unlock();
    syncFile(fd_);
    lock.lock();
  }
}

void JournalWriter::close() {
  // The thread is joined before fclose, since it syncs through the descriptor that fclose closes.
  // A second call, such as the destructor's, finds no thread and no file and does nothing.
  if (syncer_.joinable()) {
    {
      const std::lock_guard<std::mutex> lock(mutex_);
      stopping_ = true;
    }
    wake_.notify_one();
    syncer_.join();
  }
  if (file_ != nullptr) {
    syncFile(fd_);
    std::fclose(file_);
    file_ = nullptr;
    fd_ = -1;
  }
}

JournalContents parseJournal(std::string_view text) {
  JournalContents j;
  Ride& r = j.ride;
  bool first = true;
  std::size_t at = 0;
  while (at < text.size()) {
    const std::size_t nl = text.find('\n', at);
    if (nl == std::string_view::npos) break;  // cut by a kill
    const std::string_view lineText = text.substr(at, nl - at);
    at = nl + 1;
    if (first) {
      // Any other first line leaves the contents empty.
      if (lineText != "zirbel-salida 1") break;
      first = false;
      continue;
    }
    const std::size_t space = lineText.find(' ');
    const std::string_view key = lineText.substr(0, space);
    const std::string_view rest =
        space == std::string_view::npos ? std::string_view() : lineText.substr(space + 1);
    const std::vector<std::string_view> w = words(rest);
    bool ok = true;
    if (key == "nombre") {
      j.name = std::string(rest);
    } else if (key == "perfil") {
      ok = parse(rest, r.origin.profile);
    } else if (key == "fichero") {
      r.origin.sourceFile = std::string(rest);
    } else if (key == "descripcion") {
      r.origin.description = std::string(rest);
    } else if (key == "inicio") {
      ok = parse(rest, r.start);
      // From here marks is not empty, which the branches below use as the sign that the start has
      // been read.
      if (ok) r.marks = {{r.start, true}};
    } else if (key == "m" && (w.size() == 7 || w.size() == 11) && !r.marks.empty()) {
      Sample s;
      // Times must strictly rise. With a start of 100 and samples at 101, 102 and 102, the third
      // stops the reading and two are kept.
      ok = parse(w[0], s.time) && parse(w[1], s.phase) && parse(w[2], s.chainring) &&
           parse(w[3], s.sprocket) && parse(w[4], s.cadence) && parse(w[5], s.speed) &&
           parse(w[6], s.distance) && s.time > (r.samples.empty() ? r.start : r.samples.back().time);
      if (ok && w.size() == 11)
        ok = parse(w[7], s.measured.heartRate) && parse(w[8], s.measured.cadence) &&
             parse(w[9], s.measured.speed) && parse(w[10], s.measured.distance);
      if (ok) r.samples.push_back(s);
    } else if (key == "fin" && w.empty()) {
      // Reading goes on after "fin"; it only sets the flag.
      j.ended = true;
    } else if (key == "sensor" && !r.marks.empty()) {
      SensorUsed u;
      ok = parseSensor(rest, u);
      if (ok) addSensor(r, u);
    } else if ((key == "p" || key == "c") && w.size() == 1 && !r.marks.empty()) {
      TimerMark m{0, key == "c"};
      // Equal times are accepted, unlike for samples: a Stop and a Continuar may fall in the same
      // second.
      ok = parse(w[0], m.time) && m.time >= r.marks.back().time;
      if (ok) r.marks.push_back(m);
    } else {
      ok = false;
    }
    if (!ok) break;
  }
  return j;
}

bool journalInUse(const std::filesystem::path& file) {
#ifdef _WIN32
  // Asking to deny writers fails while a writer has the file open, and that shows as EACCES.
  std::FILE* f = _wfsopen(file.c_str(), L"rb", _SH_DENYWR);
  if (f == nullptr) return errno == EACCES;
  std::fclose(f);
  return false;
#else
  const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  // A shared lock is refused while the writer holds its exclusive one, and LOCK_NB makes that an
  // answer instead of a wait. If it is granted, the close below gives it back.
  const bool held = ::flock(fd, LOCK_SH | LOCK_NB) != 0 && errno == EWOULDBLOCK;
  ::close(fd);
  return held;
#endif
}

}  // namespace zirbel::rides
