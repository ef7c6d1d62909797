// SPDX-FileCopyrightText: 2026 The Zirbel developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Start-up of Zirbel beside a bare Qt Widgets window: each program is started
// as its own process, runs to the first painted frame of its main window and
// leaves. Prints the median time from the start of the process to that frame
// and to its end (the exit unmaps what the start mapped), the median CPU time
// and peak resident memory, and Zirbel's ratios to the bare window.
//
// Usage: bench_startup [runs]   (default 21 runs of each, after 2 warm-ups)
// QT_QPA_PLATFORM picks the platform; unset, it is the display's (xcb) when
// DISPLAY is set and offscreen otherwise. On a display the figures are those a
// rider meets; offscreen draws nothing, so the font set-up that the bare window
// (which shows no text) never needs weighs more there.

#include <sched.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>
#include <vector>

extern char** environ;

namespace {

struct Run {
  double ms = 0;     // process start to first frame
  double endMs = 0;  // process start to its end, as its parent sees it
  double cpuMs = 0;  // user and system time of the whole process
  double rssMb = 0;  // peak resident set
};

double ms(const timeval& t) {
  return static_cast<double>(t.tv_sec) * 1000.0 + static_cast<double>(t.tv_usec) / 1000.0;
}

long long monotonicNs() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec;
}

bool runOnce(const char* program, Run& run) {
  int out[2];
  if (pipe(out) != 0) return false;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
  posix_spawn_file_actions_addclose(&actions, out[0]);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", 0x1 /* O_WRONLY */, 0);
  char* argv[] = {const_cast<char*>(program), nullptr};
  pid_t pid = 0;
  const long long start = monotonicNs();
  const int spawned = posix_spawn(&pid, program, &actions, nullptr, argv, environ);
  posix_spawn_file_actions_destroy(&actions);
  close(out[1]);
  if (spawned != 0) {
    close(out[0]);
    return false;
  }
  std::string text;
  char buffer[64];
  for (ssize_t n; (n = read(out[0], buffer, sizeof buffer)) > 0;)
    text.append(buffer, static_cast<std::size_t>(n));
  close(out[0]);
  int status = 0;
  rusage usage{};
  if (wait4(pid, &status, 0, &usage) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return false;
  const long long ended = monotonicNs();
  const long long shown = std::atoll(text.c_str());
  if (shown <= start) return false;
  run.ms = static_cast<double>(shown - start) / 1e6;
  run.endMs = static_cast<double>(ended - start) / 1e6;
  run.cpuMs = ms(usage.ru_utime) + ms(usage.ru_stime);
  run.rssMb = static_cast<double>(usage.ru_maxrss) / 1024.0;  // ru_maxrss is in KiB
  return true;
}

double median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  const std::size_t n = v.size();
  return n % 2 == 1 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

}  // namespace

int main(int argc, char** argv) {
  const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 21;
  if (std::getenv("QT_QPA_PLATFORM") == nullptr) {
    setenv("QT_QPA_PLATFORM", std::getenv("DISPLAY") != nullptr ? "xcb" : "offscreen", 1);
  }

  struct Program {
    const char* name;
    const char* path;
    std::vector<double> ms, end, cpu, rss;
  };
  Program programs[] = {{"bare Qt window", BARE_PROGRAM, {}, {}, {}, {}},
                        {"Zirbel", ZIRBEL_PROGRAM, {}, {}, {}, {}}};

  // Warm-ups fill the page cache; then the two alternate, so that drifts of the
  // machine fall on both alike.
  for (int i = -2; i < runs; ++i) {
    for (Program& p : programs) {
      Run r;
      if (!runOnce(p.path, r)) {
        std::fprintf(stderr, "%s did not reach its first frame: %s\n", p.name, p.path);
        return 1;
      }
      if (i < 0) continue;
      p.ms.push_back(r.ms);
      p.end.push_back(r.endMs);
      p.cpu.push_back(r.cpuMs);
      p.rss.push_back(r.rssMb);
    }
  }

  // What the figures depend on most besides the build: how many processors the
  // two may run on, and how busy the machine was.
  cpu_set_t cpus;
  CPU_ZERO(&cpus);
  const int usable = sched_getaffinity(0, sizeof cpus, &cpus) == 0 ? CPU_COUNT(&cpus) : 0;
  double load[1] = {-1};
  getloadavg(load, 1);
  std::printf(
      "start-up to the first shown main window, %d runs each, platform %s, build %s, %d processors, load "
      "%.1f\n",
      runs, std::getenv("QT_QPA_PLATFORM"), BUILD_TYPE, usable, load[0]);
  // CPU time depends less than the wall on what else the machine is doing.
  std::printf("%-16s %12s %12s %12s %14s\n", "", "median ms", "to end ms", "CPU ms", "peak RSS MiB");
  for (const Program& p : programs) {
    std::printf("%-16s %12.1f %12.1f %12.1f %14.1f\n", p.name, median(p.ms), median(p.end), median(p.cpu),
                median(p.rss));
  }
  const auto ratio = [&](std::vector<double> Program::*figure) {
    return median(programs[1].*figure) / median(programs[0].*figure);
  };
  std::printf("%-16s %12.2f %12.2f %12.2f %14.2f   (targets: time at most 1.10, memory at most 1.15)\n",
              "ratio", ratio(&Program::ms), ratio(&Program::end), ratio(&Program::cpu), ratio(&Program::rss));
  return 0;
}
