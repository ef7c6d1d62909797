// SPDX-FileCopyrightText: 2026 The Zirbel developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Opens the ride history on a rides folder of RIDES generated rides, once with
// short rides and once with long ones, and prints the time of reading the
// folder with no cache of earlier readings, the time from loading the window to
// its first paint with that cache, and the process's peak resident memory;
// beside it the same with an empty folder. Each case runs in a child of its
// own, so that each peak is that case's alone. The files are fresh, so the
// system has them in memory, as after a ride.
//
//   history_open [RIDES]     (default 2000)

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEvent>
#include <QTemporaryDir>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "Figures.h"
#include "RideMaker.h"
#include "chart/ChartLoader.h"
#include "desktop/Modules.h"
#include "desktop/RidePlaces.h"
#include "forms/Application.h"
#include "forms/Fonts.h"
#include "forms/Form.h"
#include "rides/RideFolder.h"
#include "ui/Historial.h"
#include "ui/Programa.h"

using namespace zirbel;

namespace {

constexpr int kOpens = 7;

class PaintSeen : public QObject {
 public:
  bool painted = false;
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Paint) painted = true;
    return false;
  }
};

// In the child: opens and closes the history kOpens times; prints each time in ms.
[[noreturn]] void openHistory(const QString& data) {
  qputenv("XDG_DATA_HOME", QFile::encodeName(data));
  qputenv("XDG_CACHE_HOME", QFile::encodeName(data + QStringLiteral("/cache")));
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  int argc = 1;
  char name[] = "history_open";
  char* argv[] = {name, nullptr};
  forms::Application app(argc, argv);
  forms::installFontSubstitutes();
#ifdef ZIRBEL_CHART_DIR
  desktop::setModuleDirs({QStringLiteral(ZIRBEL_CHART_DIR)});
#endif
  static profiles::Module1 state;
  ui::installProgramState(state, profiles::kSpanish);
  {
    // The reading alone, with no cache yet; it leaves the cache the windows use.
    QElapsedTimer clock;
    clock.start();
    const auto rides = rides::readRideFolder(desktop::ridePlaces().rides, desktop::rideCachePath());
    std::printf("%.1f\n", static_cast<double>(clock.nsecsElapsed()) / 1e6);
  }
  for (int i = 0; i < kOpens; ++i) {
    QElapsedTimer clock;
    clock.start();
    forms::form<ui::Historial>().Load();
    PaintSeen seen;
    forms::form<ui::Historial>()->installEventFilter(&seen);
    forms::form<ui::Historial>().Show();
    while (!seen.painted) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 10);
    std::printf("%.1f\n", static_cast<double>(clock.nsecsElapsed()) / 1e6);
    forms::form<ui::Historial>().Unload();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
  std::fflush(stdout);
  std::_Exit(0);
}

struct Case {
  int rides;
  int minutes;
};

void measure(const Case& c) {
  QTemporaryDir data;
  QDir().mkpath(data.filePath(QStringLiteral("zirbel/salidas")));
  const QString folder = data.filePath(QStringLiteral("zirbel/salidas"));
  const QDateTime first(QDate(2026, 12, 22), QTime(18, 0));
  qint64 bytes = 0;
  for (int i = 0; i < c.rides; ++i) {
    // One a day, some days two, going back.
    const QString path = testsupport::writeRideFile(folder, first.addSecs(-i * 12 * 3600), c.minutes * 60,
                                                    c.minutes * 500.0, QStringLiteral("Llano suave"));
    bytes += QFileInfo(path).size();
  }
  int pipe[2];
  if (::pipe(pipe) != 0) std::exit(1);
  std::fflush(stdout);  // or the child would write this process's buffer too
  const pid_t child = ::fork();
  if (child == 0) {
    ::dup2(pipe[1], STDOUT_FILENO);
    ::close(pipe[0]);
    openHistory(data.path());
  }
  ::close(pipe[1]);
  std::vector<double> ms;
  FILE* in = ::fdopen(pipe[0], "r");
  double t = 0;
  while (std::fscanf(in, "%lf", &t) == 1) ms.push_back(t);
  std::fclose(in);
  int status = 0;
  rusage usage{};
  ::wait4(child, &status, 0, &usage);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0 || ms.size() != kOpens + 1) {
    std::printf("%5d rides of %2d min: the child failed (status %d, %zu times)\n", c.rides, c.minutes, status,
                ms.size());
    return;
  }
  const std::vector<double> later(ms.begin() + 2, ms.end());
  std::printf(
      "%5d rides of %2d min  %5.1f MiB of files   no cache: reading %6.1f ms   cached: first open %5.1f ms,"
      " then median %5.1f ms, max %5.1f ms   peak RSS %5.1f MiB\n",
      c.rides, c.minutes, static_cast<double>(bytes) / (1 << 20), ms[0], ms[1], bench::percentile(later, 50),
      bench::percentile(later, 100), static_cast<double>(usage.ru_maxrss) / 1024.0);
}

}  // namespace

int main(int argc, char** argv) {
  const int rides = argc > 1 ? std::atoi(argv[1]) : 2000;
  std::printf(
      "Ride history: reading the folder, and from loading the window to its first paint (%d opens):\n",
      kOpens);
  for (const Case& c : {Case{0, 0}, Case{rides, 10}, Case{rides, 59}}) measure(c);
  return 0;
}
