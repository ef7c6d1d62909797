// SPDX-FileCopyrightText: 2026 The Zirbel developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Helper of tools/crash-ride: rides one workout on a fake clock and ends it,
// so that the script can kill it while the ride becomes its FIT file.
//   crash_ride_child ride STATE RIDES PROGRESS   rides, writes "f" into PROGRESS,
//                                                ends the ride, then writes "d"
//   crash_ride_child recover STATE RIDES         what the next start does
//   crash_ride_child ref FILE                    the FIT file the whole ride gives

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "rides/FitWriter.h"
#include "rides/Recorder.h"
#include "rides/RideFiles.h"

namespace {

using namespace zirbel::rides;

constexpr std::int64_t kStartMs = 1797960605000;
constexpr int kSeconds = 1800;

PhaseNow phase(int second) {
  const int k = second * 8 / kSeconds;
  return {k, 52, 13 + k, 80 + 2 * k, 25.0 + k * 1.5};
}

// The ride the recorder makes of those ticks.
Ride reference() {
  Ride r;
  r.origin = {"Kill test", "entrenos.dat", 1};
  r.start = kStartMs / 1000;
  r.marks = {{r.start, true}};
  for (int i = 1; i <= kSeconds; ++i) {
    const PhaseNow p = phase(i - 1);
    r.samples.push_back({r.start + i,
                         p.phase,
                         p.chainring,
                         p.sprocket,
                         p.cadence,
                         p.speed,
                         r.distance() + p.speed / 3.6,
                         {}});
  }
  return r;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 5 && std::strcmp(argv[1], "ride") == 0) {
    const int progress = ::open(argv[4], O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (progress < 0) return 1;
    Recorder recorder({argv[3], argv[2]});
    recorder.run(kStartMs, {"Kill test", "entrenos.dat", 1});
    for (int i = 0; i < kSeconds; ++i) recorder.tick(phase(i));
    if (::pwrite(progress, "f", 1, 0) != 1) return 1;
    recorder.end();
    if (::pwrite(progress, "d", 1, 0) != 1) return 1;
    return 0;
  }
  if (argc == 4 && std::strcmp(argv[1], "recover") == 0) {
    const Recovery r = recoverJournals({argv[3], argv[2]});
    return r.failed.empty() ? 0 : 1;
  }
  // The ride as its end writes it, or, with "unfinished", as the recovery of a
  // journal the kill cut before the end was noted in it.
  if ((argc == 3 || argc == 4) && std::strcmp(argv[1], "ref") == 0) {
    std::FILE* f = std::fopen(argv[2], "wb");
    Ride ride = reference();
    ride.unfinished = argc == 4 && std::strcmp(argv[3], "unfinished") == 0;
    const std::string bytes = encodeFit(ride);
    return f != nullptr && std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size() &&
                   std::fclose(f) == 0
               ? 0
               : 1;
  }
  std::fprintf(stderr, "usage: %s ride STATE RIDES PROGRESS | recover STATE RIDES | ref FILE [unfinished]\n",
               argv[0]);
  return 2;
}
