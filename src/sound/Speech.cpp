// SPDX-FileCopyrightText: 2026 The Zirbel developers
// SPDX-License-Identifier: GPL-3.0-or-later
// libespeak-ng loaded at run time (dlopen, LoadLibrary on Windows): the
// program neither links it nor needs it to start. Only its header is used at
// build time, for the types.

#include "sound/Speech.h"

#include <memory>
#include <mutex>

#if defined(ZIRBEL_HAVE_ESPEAK)
#include <espeak-ng/speak_lib.h>
#if defined(_WIN32)
#include <windows.h>
#else
#include <dlfcn.h>
#endif
#endif

namespace zirbel::sound {

namespace {

#if defined(ZIRBEL_HAVE_ESPEAK)

// Spanish as spoken in Spain, the program's own.
constexpr const char* kVoice = "es";
#if defined(_WIN32)
constexpr const char* kLibrary = "libespeak-ng.dll";
#else
constexpr const char* kLibrary = "libespeak-ng.so.1";
#endif
// A little slower than the engine's 175 words a minute: heard over a trainer.
constexpr int kWordsPerMinute = 160;
constexpr std::size_t kStackMargin = 16 * 1024;

struct Api {
  decltype(&espeak_Initialize) initialize = nullptr;
  decltype(&espeak_SetSynthCallback) setSynthCallback = nullptr;
  decltype(&espeak_SetVoiceByName) setVoiceByName = nullptr;
  decltype(&espeak_SetParameter) setParameter = nullptr;
  decltype(&espeak_Synth) synth = nullptr;
};

#if defined(_WIN32)
using Library = HMODULE;

Library openLibrary(std::string* why) {
  // Beside the program first, then the system's folders, never the current one.
  Library lib = LoadLibraryExA(kLibrary, nullptr, LOAD_LIBRARY_SEARCH_DEFAULT_DIRS);
  if (lib == nullptr) *why = "error " + std::to_string(GetLastError());
  return lib;
}

void* symbol(Library lib, const char* name) {
  return reinterpret_cast<void*>(GetProcAddress(lib, name));
}

// The engine's data lies in espeak-ng-data beside its DLL. It opens the files
// with the narrow calls: the folder in the short form, which any code page can
// spell, when there is one.
std::string dataFolder(Library lib) {
  std::wstring path(MAX_PATH, L'\0');
  for (;;) {
    const DWORD n = GetModuleFileNameW(lib, path.data(), static_cast<DWORD>(path.size()));
    if (n == 0) return {};
    if (n < path.size()) {
      path.resize(n);
      break;
    }
    path.resize(path.size() * 2);
  }
  const std::size_t slash = path.find_last_of(L"\\/");
  if (slash == std::wstring::npos) return {};
  path.resize(slash);
  std::wstring shortPath(path.size() + 1, L'\0');
  const DWORD m = GetShortPathNameW(path.c_str(), shortPath.data(), static_cast<DWORD>(shortPath.size()));
  if (m > 0 && m < shortPath.size()) path.assign(shortPath.c_str(), m);
  const int bytes = WideCharToMultiByte(CP_ACP, 0, path.c_str(), -1, nullptr, 0, nullptr, nullptr);
  if (bytes <= 1) return {};
  std::string narrow(static_cast<std::size_t>(bytes), '\0');
  WideCharToMultiByte(CP_ACP, 0, path.c_str(), -1, narrow.data(), bytes, nullptr, nullptr);
  narrow.resize(static_cast<std::size_t>(bytes - 1));
  return narrow;
}
#else
using Library = void*;

Library openLibrary(std::string* why) {
  Library lib = dlopen(kLibrary, RTLD_NOW | RTLD_LOCAL);
  if (lib == nullptr) *why = dlerror();
  return lib;
}

void* symbol(Library lib, const char* name) {
  return dlsym(lib, name);
}

// The engine's own place for its data.
std::string dataFolder(Library) {
  return {};
}
#endif

template <typename F>
bool bind(Library lib, const char* name, F& f) {
  f = reinterpret_cast<F>(symbol(lib, name));
  return f != nullptr;
}

class Espeak final : public Speech {
 public:
  Espeak(const Api& api, int rate) : api_(api), rate_(rate) {}
  int sampleRate() const override { return rate_; }

  std::vector<std::int16_t> speak(const std::string& words) override {
    const std::lock_guard lock(mutex_);
    std::vector<std::int16_t> pcm;
    const std::string text = speakable(words);
    // The callback has no context of its own but the event's user data.
    if (synthWithMargin(text, &pcm) != EE_OK) return {};
    return pcm;
  }

  // Seen with libespeak-ng 1.51 as Debian 12 ships it (1.51+dfsg-10+deb12u2,
  // which already carries the fixes for CVE-2023-49990 to 49994): taking apart
  // a Spanish word that ends in "s" ("pedaladas"), it reads on past a buffer on
  // its stack. On a worker thread, whose stack ends a few frames above, it ran
  // off the end now and then and crashed, in utf8_in at the stack's last page.
  // Blanks and zeros above its frames end that read. We found no upstream
  // report of this read; the nearest, espeak-ng #1913 (a read past a stack
  // buffer while an ending is taken off a word), was open when this was
  // written. So no release is known to be free of it: the margin may go with
  // an engine whose speech tests, run on the worker thread, pass many times
  // over without it.
  [[gnu::noinline]] espeak_ERROR synthWithMargin(const std::string& text, std::vector<std::int16_t>* pcm) {
    volatile char margin[kStackMargin];
    for (std::size_t i = 0; i < kStackMargin; ++i) margin[i] = i % 2 == 0 ? ' ' : '\0';
    const espeak_ERROR e =
        api_.synth(text.c_str(), text.size() + 1, 0, POS_CHARACTER, 0, espeakCHARS_UTF8, nullptr, pcm);
    margin[0] = margin[kStackMargin - 1];  // alive until the call is over
    return e;
  }

  static int collect(short* wav, int count, espeak_EVENT* events) {
    if (wav == nullptr || count <= 0 || events == nullptr) return 0;
    auto* pcm = static_cast<std::vector<std::int16_t>*>(events->user_data);
    if (pcm != nullptr) pcm->insert(pcm->end(), wav, wav + count);
    return 0;
  }

 private:
  Api api_;
  int rate_;
  std::mutex mutex_;
};

SpeechLoad load() {
  std::string why;
  Library lib = openLibrary(&why);
  if (lib == nullptr) return {nullptr, std::string("cannot load ") + kLibrary + ": " + why};
  Api api;
  if (!bind(lib, "espeak_Initialize", api.initialize) ||
      !bind(lib, "espeak_SetSynthCallback", api.setSynthCallback) ||
      !bind(lib, "espeak_SetVoiceByName", api.setVoiceByName) ||
      !bind(lib, "espeak_SetParameter", api.setParameter) || !bind(lib, "espeak_Synth", api.synth))
    return {nullptr, std::string(kLibrary) + " lacks a function we call"};
  // Without DONT_EXIT the engine ends the process when its data is missing.
  const std::string data = dataFolder(lib);
  const int rate = api.initialize(AUDIO_OUTPUT_SYNCHRONOUS, 0, data.empty() ? nullptr : data.c_str(),
                                  espeakINITIALIZE_DONT_EXIT);
  if (rate <= 0) return {nullptr, "the speech engine found no data"};
  if (api.setVoiceByName(kVoice) != EE_OK)
    return {nullptr, std::string("the speech engine has no voice ") + kVoice};
  api.setParameter(espeakRATE, kWordsPerMinute, 0);
  api.setSynthCallback(&Espeak::collect);
  // Kept for the process: the library stays loaded with it.
  static Espeak engine(api, rate);
  return {&engine, ""};
}

#else

SpeechLoad load() {
  return {nullptr, "built without the speech engine"};
}

#endif

}  // namespace

const SpeechLoad& systemSpeech() {
  static const SpeechLoad loaded = load();
  return loaded;
}

bool speechBuiltIn() {
#if defined(ZIRBEL_HAVE_ESPEAK)
  return true;
#else
  return false;
#endif
}

namespace {
SpeechSource& source() {
  static SpeechSource s;
  return s;
}
std::optional<SpeechLoad>& found() {
  static std::optional<SpeechLoad> f;
  return f;
}
}  // namespace

const SpeechLoad& speech() {
  if (!found()) found() = source() ? source()() : systemSpeech();
  return *found();
}

bool speechMissing() {
  return found() && found()->speech == nullptr;
}

SpeechSource setSpeechSource(SpeechSource s) {
  SpeechSource previous = std::move(source());
  source() = std::move(s);
  found().reset();
  return previous;
}

std::string speakable(const std::string& utf8) {
  std::string out;
  out.reserve(utf8.size());
  std::size_t i = 0;
  auto byte = [&](std::size_t k) { return static_cast<unsigned char>(utf8[k]); };
  while (i < utf8.size()) {
    const unsigned char c = byte(i);
    std::size_t len = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 0;
    bool ok = len > 0 && i + len <= utf8.size() && !(len == 2 && c < 0xC2);
    for (std::size_t k = 1; ok && k < len; ++k) ok = (byte(i + k) & 0xC0) == 0x80;
    if (!ok) {
      out += ' ';
      ++i;
      continue;
    }
    if (len == 1 && (c < 0x20 || c == 0x7F)) {
      out += ' ';
    } else {
      out.append(utf8, i, len);
    }
    i += len;
  }
  return out;
}

}  // namespace zirbel::sound
