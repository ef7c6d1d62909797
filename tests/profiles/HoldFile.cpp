// SPDX-FileCopyrightText: 2026 The Zirbel developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Not a test: the second process of OtherProcessHolding on Windows. Reads a
// share mode ('w' read and write, 'r' read, '-' nothing) and a UTF-8 path,
// one a line, opens the file for reading with that share mode, answers '1'
// (or '0' when it cannot), and holds the file until its input ends.

#include <windows.h>

#include <string>

int main() {
  HANDLE in = GetStdHandle(STD_INPUT_HANDLE);
  HANDLE out = GetStdHandle(STD_OUTPUT_HANDLE);
  std::string request;
  char c;
  DWORD n = 0;
  int lines = 0;
  while (lines < 2 && ReadFile(in, &c, 1, &n, nullptr) && n == 1) {
    if (c == '\n') {
      ++lines;
      if (lines == 1) continue;
    } else {
      request += c;
    }
  }
  if (request.empty()) return 2;
  const char mode = request[0];
  const std::string path = request.substr(1);
  std::wstring wide(path.size(), L'\0');
  wide.resize(MultiByteToWideChar(CP_UTF8, 0, path.data(), static_cast<int>(path.size()), wide.data(),
                                  static_cast<int>(wide.size())));
  const DWORD share = mode == 'w' ? FILE_SHARE_READ | FILE_SHARE_WRITE : mode == 'r' ? FILE_SHARE_READ : 0;
  HANDLE file =
      CreateFileW(wide.c_str(), GENERIC_READ, share, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  const char answer = file != INVALID_HANDLE_VALUE ? '1' : '0';
  WriteFile(out, &answer, 1, &n, nullptr);
  while (ReadFile(in, &c, 1, &n, nullptr) && n == 1) {
  }
  if (file != INVALID_HANDLE_VALUE) CloseHandle(file);
  return 0;
}
