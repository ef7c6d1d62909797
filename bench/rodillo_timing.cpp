// SPDX-FileCopyrightText: 2026 The Zirbel developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Runs the real workout window on the real clock for N seconds (default 60) at
// 90 rpm with the cadence light on, and prints how closely the workout ticks
// and the flashes keep to their ideal times, and the CPU time it costs. The
// ride is recorded as always, into a temporary folder of its own.
//
//   rodillo_timing [SECONDS] [--resize]    (QT_QPA_PLATFORM=offscreen without a display)
//
// --resize: meanwhile the window is dragged to another size every 2 s, in 8 steps
// 16 ms apart, through the sizes of common screens up to 3840 x 2160; each drag
// starts 137 ms later in the second than the one before, so the drags meet every
// part of the tick and of the flash.

#include <QEvent>
#include <QGuiApplication>
#include <QLineEdit>
#include <QTimer>
#include <algorithm>
#include <cctype>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <iterator>
#include <string>
#include <vector>

#include "Figures.h"
#include "OwnHome.h"
#include "desktop/RidePlaces.h"
#include "forms/Application.h"
#include "forms/Colours.h"
#include "forms/Form.h"
#include "forms/WindowFrame.h"
#include "ui/Programa.h"
#include "ui/Rodillo.h"

using namespace zirbel;
using bench::cpuSeconds;
using bench::mean;
using bench::percentile;
using Clock = std::chrono::steady_clock;

namespace {

double msSince(Clock::time_point from, Clock::time_point to) {
  return std::chrono::duration<double, std::milli>(to - from).count();
}

double maxAbs(const std::vector<double>& v, std::size_t from, std::size_t to) {
  double m = 0;
  for (std::size_t i = from; i < to; ++i) m = std::max(m, std::abs(v[i]));
  return m;
}

// Times of the light's colour changes, seen where they happen: on Testigo's palette.
class LightWatch : public QObject {
 public:
  explicit LightWatch(QWidget* testigo) : testigo_(testigo) { testigo->installEventFilter(this); }
  struct Change {
    Clock::time_point at;
    bool lit;
  };
  std::vector<Change> changes;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched == testigo_ && event->type() == QEvent::PaletteChange) {
      const bool lit = testigo_->palette().color(QPalette::Window) == forms::colour(workout::ColorDestello);
      if (changes.empty() ? lit : changes.back().lit != lit) changes.push_back({Clock::now(), lit});
    }
    return false;
  }

 private:
  QWidget* testigo_;
};

constexpr double kLateMs = 3.0;
constexpr double kShortlyMs = 200.0;

// The window's size changes, to show the drags happened, and the layouts that follow
// them (seen on one of its controls), to tell what made a tick late.
class ResizeWatch : public QObject {
 public:
  ResizeWatch(QWidget* window, QWidget* control) : window_(window), control_(control) {
    window->installEventFilter(this);
    control->installEventFilter(this);
  }
  std::vector<Clock::time_point> sizes;
  std::vector<Clock::time_point> layouts;

  // Whether the window changed size or was laid out in the `ms` before `at`.
  bool resizedShortlyBefore(Clock::time_point at, double ms) const {
    auto shortly = [&](Clock::time_point t) {
      const double before = msSince(t, at);
      return before >= 0 && before <= ms;
    };
    return std::any_of(sizes.begin(), sizes.end(), shortly) ||
           std::any_of(layouts.begin(), layouts.end(), shortly);
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Resize) {
      if (watched == window_) sizes.push_back(Clock::now());
      if (watched == control_) layouts.push_back(Clock::now());
    }
    return false;
  }

 private:
  QWidget* window_;
  QWidget* control_;
};

// Drags `window` from its size to the next of the cycle, in steps, and schedules the next drag.
class Dragger {
 public:
  static constexpr int kSteps = 8;
  static constexpr int kStepMs = 16;
  static constexpr int kEveryMs = 2000 + 137;

  explicit Dragger(QWidget* window) : window_(window) {}

  void start() {
    QTimer::singleShot(kEveryMs, Qt::PreciseTimer, window_, [this] { drag(); });
  }
  int drags() const { return drags_; }

 private:
  void drag() {
    static const QSize sizes[] = {{800, 600},   {1366, 768}, {1920, 1080},
                                  {3840, 2160}, {600, 1024}, {640, 480}};
    const QSize from = window_->size();
    const QSize to = sizes[drags_++ % std::size(sizes)];
    for (int i = 1; i <= kSteps; ++i) {
      const QSize step = from + (to - from) * i / kSteps;
      QTimer::singleShot(kStepMs * (i - 1), Qt::PreciseTimer, window_,
                         [this, step] { window_->resize(step); });
    }
    start();
  }

  QWidget* window_;
  int drags_ = 0;
};

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY") &&
      qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY")) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
  }
  int seconds = 60;
  bool resizing = false;
  bool usage = false;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--resize") == 0) {
      resizing = true;
    } else if (std::isdigit(static_cast<unsigned char>(argv[i][0]))) {
      seconds = std::atoi(argv[i]);
    } else {
      usage = true;
    }
  }
  // Eight equal phases lasting at least a minute longer than the run, within the 59-minute cap.
  const int phaseMinutes = (seconds + 60 + 60 * profiles::kFases - 1) / (60 * profiles::kFases);
  if (usage || seconds < 3 || profiles::kFases * phaseMinutes > 59) {
    std::fprintf(stderr, "usage: rodillo_timing [SECONDS 3..3300] [--resize]\n");
    return 2;
  }
  forms::Application app(argc, argv);
  const testsupport::OwnHome home;
  if (!home.valid()) {
    std::fprintf(stderr, "rodillo_timing: no temporary folder\n");
    return 1;
  }

  profiles::Module1 m;
  for (int k = 0; k < profiles::kFases; ++k) {
    auto& p = m.TablaPerfiles[0];
    p[profiles::campoFase(k, profiles::kPlato)] = "53";
    p[profiles::campoFase(k, profiles::kPinon)] = std::to_string(15 + k);
    p[profiles::campoFase(k, profiles::kCadencia)] = "90";
    p[profiles::campoFase(k, profiles::kMinutos)] = std::to_string(phaseMinutes);
    p[profiles::campoFase(k, profiles::kComentario)] = "Fase " + std::to_string(k + 1) + " a 90 rpm";
    m.MinutosFase[k] = static_cast<std::int16_t>(phaseMinutes);
    m.VelocidadFase[k] = 36.3 - k;
  }
  m.TablaPerfiles[0][profiles::kCampoDescripcion] = "Prueba de tiempos";
  m.MinutosTotal = profiles::kFases * phaseMinutes;
  ui::installProgramState(m, profiles::kSpanish);

  forms::form<ui::Rodillo>().Show();
  ui::Rodillo* r = forms::form<ui::Rodillo>().get();
  r->Check1->setValue(1);

  std::vector<Clock::time_point> ticks;
  QObject::connect(&r->Text2->edit(), &QLineEdit::textChanged, [&ticks] { ticks.push_back(Clock::now()); });
  LightWatch light(r->Testigo);
  ResizeWatch resizes(r, r->Text14->widget());
  Dragger dragger(r);

  // Let the window settle on screen before the run starts.
  QTimer::singleShot(500, [&] {
    const double cpuStart = cpuSeconds();
    const Clock::time_point start = Clock::now();
    r->Iniciar->click();
    if (resizing) {
      forms::setMaximized(r, false);
      dragger.start();
    }
    resizes.sizes.clear();
    resizes.layouts.clear();
    // Precise: a coarse timer this long may come early and cut off the last tick.
    QTimer::singleShot(seconds * 1000 + 500, Qt::PreciseTimer, &app, [&, cpuStart, start] {
      const double cpu = cpuSeconds() - cpuStart;
      const std::size_t samples = r->recorder().ride() ? r->recorder().ride()->samples.size() : 0;
      const double endStart = cpuSeconds();
      forms::form<ui::Rodillo>().Unload();  // the ride's end: its FIT file
      const double endCpu = cpuSeconds() - endStart;
      std::uintmax_t fitBytes = 0;
      std::error_code ec;
      for (const auto& f : std::filesystem::directory_iterator(desktop::ridePlaces().rides, ec))
        fitBytes += f.file_size();

      std::vector<double> dev;
      for (std::size_t k = 0; k < ticks.size(); ++k) {
        dev.push_back(msSince(start, ticks[k]) - 1000.0 * static_cast<double>(k + 1));
      }
      const std::size_t third = dev.size() / 3;

      std::vector<Clock::time_point> onsets;
      std::vector<double> lengths;
      for (std::size_t i = 0; i < light.changes.size(); ++i) {
        if (!light.changes[i].lit) continue;
        onsets.push_back(light.changes[i].at);
        if (i + 1 < light.changes.size())
          lengths.push_back(msSince(light.changes[i].at, light.changes[i + 1].at));
      }
      std::vector<double> onsetError;
      for (std::size_t n = 0; n < onsets.size(); ++n) {
        onsetError.push_back(std::abs(msSince(onsets[0], onsets[n]) - 667.0 * static_cast<double>(n)));
      }

      std::printf("rodillo_timing: %d s on the real clock, 90 rpm, light on, platform %s\n", seconds,
                  qPrintable(QGuiApplication::platformName()));
      if (resizing) {
        std::printf(
            "resizing: %d drags of %d steps, %zu size changes of the window up to 3840 x 2160, %zu layouts\n",
            dragger.drags(), Dragger::kSteps, resizes.sizes.size(), resizes.layouts.size());
      }
      std::printf("workout ticks: %zu\n", ticks.size());
      std::printf("  largest deviation of tick k from start + k s: %.2f ms\n", maxAbs(dev, 0, dev.size()));
      const double firstMean = mean(dev, 0, third);
      const double lastMean = mean(dev, dev.size() - third, dev.size());
      std::printf("  first third: mean %+.2f ms, max |%.2f| ms; last third: mean %+.2f ms, max |%.2f| ms\n",
                  firstMean, maxAbs(dev, 0, third), lastMean, maxAbs(dev, dev.size() - third, dev.size()));
      std::printf("  grows over the run: %s\n", lastMean - firstMean > 1.0 ? "yes" : "no");
      std::printf("flashes: %zu (ideal: first flash + n x 667 ms)\n", onsets.size());
      std::printf("  onset error: median %.2f ms, p99 %.2f ms, max %.2f ms\n", percentile(onsetError, 50),
                  percentile(onsetError, 99), percentile(onsetError, 100));
      std::printf("  flash length: median %.2f ms, max %.2f ms\n", percentile(lengths, 50),
                  percentile(lengths, 100));
      if (resizing) {
        // A late tick or flash with no size change shortly before it was made late by something else.
        int lateTicks = 0, lateTicksAfterResize = 0, lateFlashes = 0, lateFlashesAfterResize = 0;
        for (std::size_t k = 0; k < ticks.size(); ++k) {
          if (std::abs(dev[k]) <= kLateMs) continue;
          ++lateTicks;
          if (resizes.resizedShortlyBefore(ticks[k], kShortlyMs)) ++lateTicksAfterResize;
        }
        for (std::size_t n = 0; n < onsets.size(); ++n) {
          if (onsetError[n] <= kLateMs) continue;
          ++lateFlashes;
          if (resizes.resizedShortlyBefore(onsets[n], kShortlyMs)) ++lateFlashesAfterResize;
        }
        std::printf(
            "off by more than %.0f ms: %d ticks, %d flashes; of them within %.0f ms after a size change "
            "or layout: %d ticks, %d flashes\n",
            kLateMs, lateTicks, lateFlashes, kShortlyMs, lateTicksAfterResize, lateFlashesAfterResize);
      }
      std::printf("CPU: %.3f s in %d s = %.1f ms per minute of workout = %.3f %% of one core\n", cpu, seconds,
                  cpu * 1000.0 * 60.0 / seconds, 100.0 * cpu / seconds);
      std::printf("ride: %zu samples recorded; its end saved %ju bytes of FIT in %.1f ms of CPU\n", samples,
                  fitBytes, endCpu * 1000.0);
      QCoreApplication::quit();
    });
  });
  return app.exec();
}
