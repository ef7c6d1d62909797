// SPDX-FileCopyrightText: 2026 The Zirbel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "profiles/FileSave.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <random>
#include <system_error>

#include "profiles/Errors.h"
#include "profiles/FileIo.h"

#ifdef _WIN32
#include <io.h>
#else
#include <unistd.h>
#endif

namespace zirbel {

namespace fs = std::filesystem;

namespace {

// The few descriptor calls that differ between the platforms; all set errno.
#ifdef _WIN32
int openWrite(const fs::path& p) {
  return ::_wopen(p.c_str(), _O_WRONLY | _O_BINARY | _O_NOINHERIT);
}
int createNew(const fs::path& p) {
  return ::_wopen(p.c_str(), _O_WRONLY | _O_CREAT | _O_EXCL | _O_BINARY | _O_NOINHERIT, _S_IREAD | _S_IWRITE);
}
long long writeSome(int fd, const char* buf, std::size_t n) {
  return ::_write(fd, buf, static_cast<unsigned>(n));
}
int syncFile(int fd) {
  return ::_commit(fd);
}
int closeFile(int fd) {
  return ::_close(fd);
}
void syncDirectory(const fs::path&) {}  // NTFS journals the rename itself
#else
int openWrite(const fs::path& p) {
  return ::open(p.c_str(), O_WRONLY | O_CLOEXEC);
}
int createNew(const fs::path& p) {
  return ::open(p.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
}
long long writeSome(int fd, const char* buf, std::size_t n) {
  return ::write(fd, buf, n);
}
int syncFile(int fd) {
  return ::fsync(fd);
}
int closeFile(int fd) {
  return ::close(fd);
}
// Makes the rename itself durable. Some file systems cannot sync a
// directory; the file is in place by then, so that is no failure.
void syncDirectory(const fs::path& dir) {
  const int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}
#endif

std::error_code lastError() {
  return std::error_code(errno, std::generic_category());
}

constexpr std::size_t kChunk = 1 << 16;

// The temporary file: removed unless it was renamed into place.
class TempFile {
 public:
  explicit TempFile(const fs::path& target) {
    fs::path dir = target.parent_path();
    static std::mt19937_64 rng{std::random_device{}()};
    for (int attempt = 0; attempt < 100; ++attempt) {
      char suffix[32];
      std::snprintf(suffix, sizeof suffix, ".%08llx.tmp",
                    static_cast<unsigned long long>(rng() & 0xFFFFFFFFu));
      fs::path candidate = target;
      candidate += suffix;
      fd_ = createNew(candidate);
      if (fd_ >= 0) {
        path_ = candidate;
        return;
      }
      if (errno != EEXIST) break;
    }
    error_ = lastError();
  }
  ~TempFile() {
    if (fd_ >= 0) closeFile(fd_);
    if (!path_.empty()) {
      std::error_code ignored;
      fs::remove(path_, ignored);
    }
  }
  TempFile(const TempFile&) = delete;
  TempFile& operator=(const TempFile&) = delete;

  std::error_code error() const { return error_; }
  const fs::path& path() const { return path_; }

  std::error_code writeAndSync(std::string_view bytes) {
    while (!bytes.empty()) {
      const long long n = writeSome(fd_, bytes.data(), std::min(bytes.size(), kChunk));
      if (n < 0) {
        if (errno == EINTR) continue;
        return lastError();
      }
      bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    if (syncFile(fd_) != 0) return lastError();
    const int fd = fd_;
    fd_ = -1;
    if (closeFile(fd) != 0) return lastError();
    return {};
  }

  void committed() { path_.clear(); }

 private:
  int fd_ = -1;
  fs::path path_;
  std::error_code error_;
};

}  // namespace

void replaceFileAtomically(const std::string& utf8Path, std::string_view bytes) {
  const auto fail = [&](std::error_code code) { throw FileError(FileOperation::Write, utf8Path, code); };

  fs::path target = pathFromUtf8(utf8Path);
  std::error_code ec;
  if (fs::is_symlink(target, ec)) {
    fs::path resolved = fs::weakly_canonical(target, ec);
    if (!ec) target = resolved;
  }

  // The old file must be one we may write: renaming over it would otherwise
  // replace a read-only file or a directory entry we were never meant to touch.
  bool existed = false;
  const int probe = openWrite(target);
  if (probe >= 0) {
    existed = true;
    closeFile(probe);
  } else if (errno != ENOENT) {
    fail(lastError());
  }
  fs::perms perms = fs::perms::unknown;
  if (existed) {
    perms = fs::status(target, ec).permissions();
    if (ec) fail(ec);
  }

  TempFile temp(target);
  if (temp.path().empty()) fail(temp.error());
  if (std::error_code e = temp.writeAndSync(bytes)) fail(e);
  if (existed) {
    fs::permissions(temp.path(), perms, fs::perm_options::replace, ec);
    if (ec) fail(ec);
  }
  fs::rename(temp.path(), target, ec);
  if (ec) fail(ec);
  temp.committed();
  fs::path dir = target.parent_path();
  syncDirectory(dir.empty() ? fs::path(".") : dir);
}

}  // namespace zirbel
