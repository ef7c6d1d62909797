// SPDX-FileCopyrightText: 2026 The Zirbel developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "rides/RideCache.h"

#include <cstdio>
#include <string_view>
#include <system_error>
#include <vector>

#include "files/FileError.h"
#include "files/FileIo.h"
#include "files/FileSave.h"
#include "files/InputFile.h"
#include "rides/Crc32.h"
#include "rides/TextFields.h"

namespace zirbel::rides {

namespace {

// The version goes up with every change of the lines below it, so that an
// older program's cache is ignored rather than misread.
constexpr std::string_view kMagic = "zirbel-salidas 4";
// 64 MiB (67,108,864 bytes), the size limit that readRideCache passes to readWhole.
constexpr std::size_t kMaxCacheBytes = 64 << 20;
// name, size, modified, changed, file, start, seconds, metres, description, unfinished, measured
constexpr std::size_t kFields = 11;

// Tabs and line ends would split a field.
void appendEscaped(std::string& out, std::string_view text) {
  // The backslash is escaped as well, or the text could not be told apart on reading: a tab
  // becomes the two characters \t, while a name that really holds a backslash and a t becomes \\t.
  for (const char c : text) {
    switch (c) {
      case '\\':
        out += "\\\\";
        break;
      case '\t':
        out += "\\t";
        break;
      case '\n':
        out += "\\n";
        break;
      case '\r':
        out += "\\r";
        break;
      default:
        out += c;
    }
  }
}

// Undoes appendEscaped. False on an escape that appendEscaped never writes; `out` then holds only
// the text up to it and must not be used.
bool unescaped(std::string_view text, std::string& out) {
  out.clear();
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '\\') {
      out += text[i];
      continue;
    }
    // Steps onto the character after the backslash; the loop's own ++i then steps past it. A
    // backslash at the very end has nothing to escape.
    if (++i == text.size()) return false;
    switch (text[i]) {
      case '\\':
        out += '\\';
        break;
      case 't':
        out += '\t';
        break;
      case 'n':
        out += '\n';
        break;
      case 'r':
        out += '\r';
        break;
      default:
        return false;
    }
  }
  return true;
}

// Gives one part more than there are separators, so empty fields keep their place: "a", tab, tab,
// "b" gives three parts, and an empty text gives one empty part. The parts are views into `text`
// and must not outlive it.
std::vector<std::string_view> split(std::string_view text, char by) {
  std::vector<std::string_view> parts;
  for (std::size_t from = 0;;) {
    const std::size_t at = text.find(by, from);
    parts.push_back(text.substr(from, at == std::string_view::npos ? std::string_view::npos : at - from));
    if (at == std::string_view::npos) return parts;
    from = at + 1;
  }
}

// Eight hexadecimal digits, padded with zeros, so the check line has the same length for every
// body; with the closing null they fit the 16 bytes.
std::string checkLine(std::string_view body) {
  char text[16];
  std::snprintf(text, sizeof text, "%08x", static_cast<unsigned>(crc32(body)));
  return text;
}

// Reads one ride's line in the field order listed at kFields. On false, `name` and `cached` may be
// partly filled; readRideCache then drops the whole cache.
bool parseLine(std::string_view line, std::string& name, CachedRide& cached) {
  const std::vector<std::string_view> f = split(line, '\t');
  // The count is tested first, as the indexes up to f[10] below rely on it.
  if (f.size() != kFields || (f[9] != "0" && f[9] != "1")) return false;
  FileStamp& stamp = cached.stamp;
  ListedRide& ride = cached.ride;
  if (!parseField(f[1], stamp.size) || !parseField(f[2], stamp.modified) ||
      !parseField(f[3], stamp.changed) || !parseField(f[4], stamp.file) || !parseField(f[5], ride.start) ||
      !parseField(f[6], ride.seconds) || !parseField(f[7], ride.metres))
    return false;
  // The description and the measured text may be empty, but the name may not: it is the key in the
  // map.
  if (!unescaped(f[0], name) || name.empty() || !unescaped(f[8], ride.description) ||
      !unescaped(f[10], ride.measured))
    return false;
  ride.fileName = name;
  ride.unfinished = f[9] == "1";
  // A size of -1 is what a FileStamp holds by default, so a line with it is refused, as are
  // negative times and distances.
  return cached.stamp.size >= 0 && ride.seconds >= 0 && ride.metres >= 0;
}

}  // namespace

RideCache readRideCache(const std::filesystem::path& cachePath, const std::filesystem::path& folder) {
  std::string bytes;
  try {
    // No value becomes an empty string, which the size test below turns into an empty cache.
    bytes = files::readWhole(files::utf8FromPath(cachePath), kMaxCacheBytes).value_or(std::string());
  } catch (const files::FileError&) {
    return {};
  }
  // The last line is the check of everything before it.
  if (bytes.size() < 2 || bytes.back() != '\n') return {};
  // Starts before the final line end, to find the one that closes the body. With "ab\n", eight
  // digits and "\n" (12 bytes), the search from 10 finds 2: the body is the first 3 bytes and the
  // check the 8 from 3.
  const std::size_t cut = bytes.rfind('\n', bytes.size() - 2);
  if (cut == std::string::npos) return {};
  const std::string_view body = std::string_view(bytes).substr(0, cut + 1);
  if (std::string_view(bytes).substr(cut + 1, bytes.size() - cut - 2) != checkLine(body)) return {};
  // The body ends with a line end: the last of the split lines is empty.
  const std::vector<std::string_view> lines = split(body, '\n');
  std::string folderLine;
  appendEscaped(folderLine, files::utf8FromPath(folder));
  // Three is the least: the magic, the folder and the empty part after the last line end, which is
  // a cache without rides. The folder is compared in its escaped form, as it was written.
  if (lines.size() < 3 || lines[0] != kMagic || lines[1] != folderLine) return {};
  RideCache rides;
  for (std::size_t i = 2; i + 1 < lines.size(); ++i) {
    std::string name;
    CachedRide cached;
    if (!parseLine(lines[i], name, cached)) return {};
    rides.insert_or_assign(std::move(name), std::move(cached));
  }
  return rides;
}

bool writeRideCache(const std::filesystem::path& cachePath, const std::filesystem::path& folder,
                    const RideCache& rides) {
  std::string body(kMagic);
  body += '\n';
  appendEscaped(body, files::utf8FromPath(folder));
  body += '\n';
  for (const auto& [name, c] : rides) {
    appendEscaped(body, name);
    for (const std::int64_t n : {c.stamp.size, c.stamp.modified, c.stamp.changed}) {
      body += '\t';
      body += fieldText(n);
    }
    // The file number is unsigned, so it is written apart from the signed values in the lists.
    body += '\t';
    body += fieldText(c.stamp.file);
    for (const std::int64_t n : {c.ride.start, c.ride.seconds}) {
      body += '\t';
      body += fieldText(n);
    }
    body += '\t';
    body += fieldText(c.ride.metres);  // the shortest text that reads back the same
    body += '\t';
    appendEscaped(body, c.ride.description);
    // Carries the tabs on both sides of the flag, so that the measured text lands in the last
    // field.
    body += c.ride.unfinished ? "\t1\t" : "\t0\t";
    appendEscaped(body, c.ride.measured);
    body += '\n';
  }
  // The sum is taken before anything is appended and covers the last ride's line end, just as
  // readRideCache cuts the body.
  body += checkLine(body) + '\n';
  std::error_code ignored;  // saving says what is wrong
  std::filesystem::create_directories(cachePath.parent_path(), ignored);
  try {
    files::saveFile(files::utf8FromPath(cachePath), body);
  } catch (const files::FileError&) {
    return false;
  }
  return true;
}

}  // namespace zirbel::rides
