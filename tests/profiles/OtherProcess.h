// SPDX-FileCopyrightText: 2026 The Zirbel developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// A file held open by a second process, as an editor, a backup program or a
// virus scanner may hold the rider's file while Zirbel reads or saves it.

#include <filesystem>
#include <string>

#ifdef _WIN32
#include <windows.h>
#else
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

namespace zirbel::testsupport {

// What the holder lets other programs do with the file meanwhile. Only
// Windows has such share modes; elsewhere every holder is a plain reader.
enum class Sharing { ReadWrite, Read, Nothing };

class OtherProcessHolding {
 public:
  OtherProcessHolding(const std::filesystem::path& file, Sharing sharing);
  ~OtherProcessHolding();
  OtherProcessHolding(const OtherProcessHolding&) = delete;
  OtherProcessHolding& operator=(const OtherProcessHolding&) = delete;

  // The other process has the file open (and keeps it so until this object goes).
  bool holds() const { return holds_; }

 private:
  bool holds_ = false;
#ifdef _WIN32
  HANDLE process_ = nullptr;
  HANDLE release_ = nullptr;  // closing it lets the holder go
#else
  pid_t pid_ = -1;
  int release_ = -1;
#endif
};

#ifdef _WIN32

// The holder is hold_file.exe beside the test program. It reads the share
// mode and the UTF-8 path from its input, answers '1' once the file is open
// ('0' when it cannot open it), and closes the file when its input ends.
inline OtherProcessHolding::OtherProcessHolding(const std::filesystem::path& file, Sharing sharing) {
  SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
  HANDLE inRead, inWrite, outRead, outWrite;
  if (!CreatePipe(&inRead, &inWrite, &inherit, 0)) return;
  if (!CreatePipe(&outRead, &outWrite, &inherit, 0)) return;
  SetHandleInformation(inWrite, HANDLE_FLAG_INHERIT, 0);
  SetHandleInformation(outRead, HANDLE_FLAG_INHERIT, 0);

  wchar_t self[MAX_PATH];
  GetModuleFileNameW(nullptr, self, MAX_PATH);
  const std::wstring helper = std::filesystem::path(self).replace_filename(L"hold_file.exe").wstring();
  std::wstring command = L"\"" + helper + L"\"";
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdInput = inRead;
  startup.hStdOutput = outWrite;
  startup.hStdError = GetStdHandle(STD_ERROR_HANDLE);
  PROCESS_INFORMATION info{};
  const bool started = CreateProcessW(helper.c_str(), command.data(), nullptr, nullptr, TRUE, 0, nullptr,
                                      nullptr, &startup, &info);
  CloseHandle(inRead);
  CloseHandle(outWrite);
  release_ = inWrite;
  if (started) {
    CloseHandle(info.hThread);
    process_ = info.hProcess;
    const char mode = sharing == Sharing::ReadWrite ? 'w' : sharing == Sharing::Read ? 'r' : '-';
    const std::u8string path = file.u8string();
    std::string request = std::string(1, mode) + "\n" + std::string(path.begin(), path.end()) + "\n";
    DWORD n = 0;
    char answer = '0';
    if (WriteFile(release_, request.data(), static_cast<DWORD>(request.size()), &n, nullptr) &&
        ReadFile(outRead, &answer, 1, &n, nullptr) && n == 1) {
      holds_ = answer == '1';
    }
  }
  CloseHandle(outRead);
}

inline OtherProcessHolding::~OtherProcessHolding() {
  if (release_) CloseHandle(release_);
  if (process_) {
    WaitForSingleObject(process_, INFINITE);
    CloseHandle(process_);
  }
}

#else

inline OtherProcessHolding::OtherProcessHolding(const std::filesystem::path& file, Sharing) {
  int ready[2], release[2];
  if (::pipe(ready) != 0) return;
  if (::pipe(release) != 0) return;
  pid_ = ::fork();
  if (pid_ == 0) {
    ::close(ready[0]);
    ::close(release[1]);
    const int fd = ::open(file.c_str(), O_RDONLY);
    const char answer = fd >= 0 ? '1' : '0';
    if (::write(ready[1], &answer, 1) != 1) ::_exit(1);
    char c;
    while (::read(release[0], &c, 1) > 0) {
    }
    ::_exit(0);
  }
  ::close(ready[1]);
  ::close(release[0]);
  release_ = release[1];
  char answer = '0';
  holds_ = pid_ > 0 && ::read(ready[0], &answer, 1) == 1 && answer == '1';
  ::close(ready[0]);
}

inline OtherProcessHolding::~OtherProcessHolding() {
  if (release_ >= 0) ::close(release_);
  if (pid_ > 0) ::waitpid(pid_, nullptr, 0);
}

#endif

}  // namespace zirbel::testsupport
