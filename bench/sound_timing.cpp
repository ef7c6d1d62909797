// SPDX-FileCopyrightText: 2026 The Zirbel developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Plays a real workout with the light and the sound on through a sound server
// of its own (PulseAudio with a null sink), records what the sink plays from its
// monitor, finds each click in the recording and prints how closely the clicks
// keep to the cadence and to the light's flashes, and the CPU time it costs.
//
//   sound_timing [SECONDS] [--wave FILE.png] [--pauses]
//
// SECONDS (a whole number of minutes, default 600) is the workout's length,
// spread over eight phases of different cadences. --wave draws the recording, ten
// seconds a row, for an eye to check. --pauses instead rides at 300 rpm (a click
// every 200 ms, so the stream always holds one ahead) and presses Stop, then
// Continuar 600 ms later, every 1.7 s or so, and counts what sounds in the
// pauses. Needs pulseaudio and parec on the PATH.

#include <unistd.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QLineEdit>
#include <QPainter>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "Figures.h"
#include "forms/Application.h"
#include "forms/Colours.h"
#include "forms/Form.h"
#include "ui/Programa.h"
#include "ui/Rodillo.h"

using namespace zirbel;
using bench::cpuSeconds;
using bench::mean;
using bench::percentile;
using Clock = std::chrono::steady_clock;

namespace {

constexpr int kRate = 48000;
const char* const kCadences[kFases] = {"90", "137", "60", "110", "75", "95", "120", "300"};

double ms(Clock::time_point t) {
  return std::chrono::duration<double, std::milli>(t.time_since_epoch()).count();
}

// CPU seconds of each thread of this process, by thread name.
std::map<std::string, double> threadCpu() {
  std::map<std::string, double> cpu;
  const double tick = static_cast<double>(sysconf(_SC_CLK_TCK));
  for (const QString& tid :
       QDir(QStringLiteral("/proc/self/task")).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
    QFile comm(QStringLiteral("/proc/self/task/%1/comm").arg(tid));
    QFile stat(QStringLiteral("/proc/self/task/%1/stat").arg(tid));
    if (!comm.open(QIODevice::ReadOnly) || !stat.open(QIODevice::ReadOnly)) continue;
    const std::string name = comm.readAll().trimmed().toStdString();
    const QByteArray line = stat.readAll();
    // Fields after the parenthesised name: state is 3rd, utime 14th, stime 15th.
    const QList<QByteArray> f = line.mid(line.lastIndexOf(')') + 2).split(' ');
    if (f.size() > 12) cpu[name] += (f[11].toDouble() + f[12].toDouble()) / tick;
  }
  return cpu;
}

bool run(const QString& program, const QStringList& args) {
  return QProcess::execute(program, args) == 0;
}

// The light's beats, seen where the window handles them: each tick of Timer3,
// after the window has flashed the light, with the cadence that sets the next
// beat. (Watching the colour would lose beats closer than the 200 ms a flash lasts.)
class LightWatch : public QObject {
 public:
  explicit LightWatch(ui::Rodillo* r) : r_(r) {
    connect(r->Timer3, &forms::Timer::tick, this, [this] {
      if (!r_->entreno().light()) return;
      const double cadence = std::atof(r_->entreno().currentCadenceText().c_str());
      flashes.push_back({ms(Clock::now()), 60000.0 / cadence});
    });
  }
  struct Flash {
    double atMs;
    double nextMs;  // 60 / cadence of the phase current at the flash, in ms
  };
  std::vector<Flash> flashes;

 private:
  ui::Rodillo* r_;
};

struct Burst {
  std::size_t start;  // first sample above the threshold
  std::size_t end;    // last one
};

// Loud stretches of the recording, split by at least 5 ms of quiet.
std::vector<Burst> bursts(const std::vector<std::int16_t>& x) {
  constexpr int kThreshold = 1500;
  constexpr std::size_t kQuiet = kRate / 200;
  std::vector<Burst> out;
  for (std::size_t i = 0; i < x.size(); ++i) {
    if (std::abs(static_cast<int>(x[i])) <= kThreshold) continue;
    if (!out.empty() && i - out.back().end <= kQuiet) {
      out.back().end = i;
    } else {
      out.push_back({i, i});
    }
  }
  return out;
}

void drawWave(const std::vector<std::int16_t>& x, const QString& file) {
  constexpr int kWidth = 2000, kRowSeconds = 10, kRowHeight = 60;
  const std::size_t perRow = static_cast<std::size_t>(kRate) * kRowSeconds;
  const int rows = static_cast<int>((x.size() + perRow - 1) / perRow);
  QImage image(kWidth, std::max(1, rows) * kRowHeight, QImage::Format_RGB32);
  image.fill(Qt::white);
  QPainter p(&image);
  for (int row = 0; row < rows; ++row) {
    const int mid = row * kRowHeight + kRowHeight / 2;
    p.setPen(QColor(220, 220, 220));
    p.drawLine(0, mid, kWidth, mid);
    for (int s = 0; s <= kRowSeconds; ++s)
      p.drawLine(s * kWidth / kRowSeconds, mid - 4, s * kWidth / kRowSeconds, mid + 4);
    p.setPen(Qt::darkBlue);
    for (int col = 0; col < kWidth; ++col) {
      const std::size_t a = row * perRow + col * perRow / kWidth;
      const std::size_t b = std::min(x.size(), row * perRow + (col + 1) * perRow / kWidth);
      int lo = 0, hi = 0;
      for (std::size_t i = a; i < b; ++i) {
        lo = std::min<int>(lo, x[i]);
        hi = std::max<int>(hi, x[i]);
      }
      p.drawLine(col, mid - hi * (kRowHeight / 2 - 2) / 32768, col, mid - lo * (kRowHeight / 2 - 2) / 32768);
    }
  }
  p.end();
  image.save(file);
}

// The recorder, a process of its own so that its reading costs the workout's
// process nothing: appends the monitor's samples to FILE, and writes to
// FILE.start the steady-clock time of its first sample, bounded by the earliest
// arrival of a sample less its place in the stream.
int record(const QString& sink, const QString& file) {
  QFile out(file);
  QFile start(file + QStringLiteral(".start"));
  if (!out.open(QIODevice::WriteOnly)) return 1;
  QProcess parec;
  parec.start(QStringLiteral("parec"),
              {QStringLiteral("-d"), sink + QStringLiteral(".monitor"), QStringLiteral("--format=s16le"),
               QStringLiteral("--rate=48000"), QStringLiteral("--channels=1"), QStringLiteral("--raw"),
               QStringLiteral("--latency-msec=2")});
  if (!parec.waitForStarted()) return 1;
  qint64 samples = 0;
  double best = 1e300;
  while (parec.waitForReadyRead(-1)) {
    const QByteArray chunk = parec.readAllStandardOutput();
    const double now = ms(Clock::now());
    out.write(chunk);
    out.flush();
    samples += chunk.size() / 2;
    const double first = now - 1000.0 * static_cast<double>(samples) / kRate;
    if (first < best) {
      best = first;
      if (start.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        start.write(QByteArray::number(best, 'f', 4));
        start.close();
      }
    }
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 4 && std::string(argv[1]) == "--record") {
    QCoreApplication app(argc, argv);
    return record(QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3]));
  }
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY") &&
      qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY")) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
  }
  int seconds = 600;
  QString wave;
  bool pauses = false;
  for (int i = 1; i < argc; ++i) {
    if (std::string(argv[i]) == "--wave" && i + 1 < argc) {
      wave = QString::fromLocal8Bit(argv[++i]);
    } else if (std::string(argv[i]) == "--pauses") {
      pauses = true;
    } else {
      seconds = std::atoi(argv[i]);
    }
  }
  if (seconds < 60 || seconds % 60 != 0 || seconds > 59 * 60) {
    std::fprintf(stderr,
                 "usage: sound_timing [SECONDS: whole minutes, 60..3540] [--wave FILE.png] [--pauses]\n");
    return 2;
  }

  // A sound server of our own, in a private runtime folder, playing into a null sink.
  QTemporaryDir runtime;
  qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime.path()));
  qunsetenv("PULSE_SERVER");
  const QString sink = QStringLiteral("zirbel_bench");
  if (!run(QStringLiteral("pulseaudio"),
           {QStringLiteral("--daemonize=yes"), QStringLiteral("--exit-idle-time=-1"), QStringLiteral("-n"),
            QStringLiteral("--load=module-null-sink sink_name=") + sink,
            QStringLiteral("--load=module-native-protocol-unix")}) ||
      !run(QStringLiteral("pactl"), {QStringLiteral("set-default-sink"), sink})) {
    std::fprintf(stderr, "sound_timing: could not start a PulseAudio server\n");
    return 1;
  }
  struct StopServer {
    ~StopServer() { QProcess::execute(QStringLiteral("pulseaudio"), {QStringLiteral("--kill")}); }
  } stopServer;

  forms::Application app(argc, argv);

  const int minutes = seconds / 60;
  Module1 m;
  for (int k = 0; k < kFases; ++k) {
    auto& p = m.TablaPerfiles[0];
    const int phase = minutes / kFases + (k < minutes % kFases ? 1 : 0);
    p[campoFase(k, kPlato)] = "53";
    p[campoFase(k, kPinon)] = std::to_string(15 + k);
    p[campoFase(k, kCadencia)] = pauses ? "300" : kCadences[k];
    p[campoFase(k, kMinutos)] = std::to_string(phase);
    p[campoFase(k, kComentario)] = std::string("Fase a ") + kCadences[k] + " rpm";
    m.MinutosFase[k] = static_cast<std::int16_t>(phase);
    m.VelocidadFase[k] = 36.3 - k;
  }
  m.TablaPerfiles[0][kCampoDescripcion] = "Prueba de sonido";
  m.MinutosTotal = static_cast<std::int16_t>(minutes);
  ui::installProgramState(m, kSpanish);

  const QString recordingFile = runtime.filePath(QStringLiteral("monitor.raw"));
  QProcess recorder;
  recorder.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--record"), sink, recordingFile});
  if (!recorder.waitForStarted()) {
    std::fprintf(stderr, "sound_timing: could not start the recorder\n");
    return 1;
  }

  forms::form<ui::Rodillo>().Show();
  ui::Rodillo* r = forms::form<ui::Rodillo>().get();
  r->Check1->setValue(1);
  r->Check2->setValue(1);
  LightWatch light(r);

  // Tick cues, so that clicks sounding under a beep, tone or chime are left out.
  struct Span {
    double from, to;
  };
  std::vector<Span> masked;
  int lastFase = 0;
  QObject::connect(r->Text2, &QLineEdit::textChanged, [&] {
    const double now = ms(Clock::now());
    const QString left = r->Text14->text();
    if (r->entreno().Fase() != lastFase) masked.push_back({now - 30, now + 480});
    if (left == "00:02" || left == "00:01" || left == "00:00") masked.push_back({now - 30, now + 150});
    lastFase = r->entreno().Fase();
  });
  QObject::connect(r->Text15, &QLineEdit::textChanged, [&] {
    const double now = ms(Clock::now());
    if (r->Text15->text() == QString::fromUtf8(kTomarElPulso)) masked.push_back({now - 30, now + 1630});
  });

  double cpuStart = 0, cpu = 0, latencySum = 0;
  std::map<std::string, double> threadsStart, threadsEnd;
  int latencyCount = 0;
  QTimer latencyProbe;
  QObject::connect(&latencyProbe, &QTimer::timeout, [&] {
    latencySum += r->sound().latencyMs();
    ++latencyCount;
  });
  // --pauses: Stop, and Continuar 600 ms later, from 2 s into the workout, each
  // pair 1.7 s after the one before and 137 ms later in the beat.
  struct Pause {
    double stopMs, continueMs;
  };
  std::vector<Pause> pausesMade;
  std::function<void()> pressStopAndContinuar = [&] {
    const int n = static_cast<int>(pausesMade.size());
    if ((n + 2) * 1700 > (seconds - 2) * 1000) return;
    QTimer::singleShot(1700 + (n * 137) % 400, Qt::PreciseTimer, &app, [&] {
      pausesMade.push_back({ms(Clock::now()), 0});
      r->Stop->click();
      QTimer::singleShot(600, Qt::PreciseTimer, &app, [&] {
        pausesMade.back().continueMs = ms(Clock::now());
        r->Continuar->click();
        pressStopAndContinuar();
      });
    });
  };

  // The stream plays nothing for a second or two after it opens: start once it flows.
  QTimer::singleShot(4000, [&] {
    if (r->sound().status() != forms::SoundOutput::Status::Ready) {
      std::fprintf(stderr, "sound_timing: the sound output is not ready\n");
      QCoreApplication::exit(1);
      return;
    }
    cpuStart = cpuSeconds();
    threadsStart = threadCpu();
    r->Iniciar->click();
    latencyProbe.start(100);
    if (pauses) pressStopAndContinuar();
    // The end chime comes one second after the last; let it play out.
    QTimer::singleShot(seconds * 1000 + 3500, Qt::PreciseTimer, &app, [&] {
      cpu = cpuSeconds() - cpuStart;
      threadsEnd = threadCpu();
      latencyProbe.stop();
      r->Fin->click();
      QCoreApplication::quit();
    });
  });
  const int rc = app.exec();
  recorder.terminate();
  recorder.waitForFinished(2000);
  if (rc != 0) return rc;
  std::vector<std::int16_t> recording;
  double recordingStartMs = 0;
  {
    QFile in(recordingFile);
    QFile start(recordingFile + QStringLiteral(".start"));
    if (!in.open(QIODevice::ReadOnly) || !start.open(QIODevice::ReadOnly)) {
      std::fprintf(stderr, "sound_timing: nothing recorded\n");
      return 1;
    }
    const QByteArray raw = in.readAll();
    recording.resize(static_cast<std::size_t>(raw.size() / 2));
    std::memcpy(recording.data(), raw.constData(), recording.size() * 2);
    recordingStartMs = start.readAll().toDouble();
  }
  if (!wave.isEmpty()) drawWave(recording, wave);

  // Clicks: short loud bursts; beeps, tones and the chime last far longer.
  const std::vector<Burst> loud = bursts(recording);
  std::vector<double> clicks;
  for (const Burst& b : loud) {
    if (b.end - b.start < static_cast<std::size_t>(kRate / 40)) {
      clicks.push_back(recordingStartMs + 1000.0 * static_cast<double>(b.start) / kRate);
    }
  }
  if (pauses) {
    // Anything loud that starts within a pause, from 5 ms after the press.
    std::size_t heard = 0, pausesHeard = 0, resumed = 0;
    double latest = 0;
    for (const Pause& p : pausesMade) {
      bool any = false;
      for (const Burst& b : loud) {
        const double at = recordingStartMs + 1000.0 * static_cast<double>(b.start) / kRate;
        if (at > p.stopMs + 5 && at < p.continueMs) {
          ++heard;
          any = true;
          latest = std::max(latest, at - p.stopMs);
        }
      }
      if (any) ++pausesHeard;
      // The clicks come back within the second after Continuar.
      if (std::any_of(clicks.begin(), clicks.end(),
                      [&](double c) { return c > p.continueMs && c < p.continueMs + 1000; })) {
        ++resumed;
      }
    }
    std::printf("sound_timing --pauses: %d s workout at 300 rpm, light and sound on, platform %s\n", seconds,
                qPrintable(QGuiApplication::platformName()));
    std::printf("pauses: %zu; sounds heard within them: %zu, in %zu pauses, the latest %.1f ms after Stop\n",
                pausesMade.size(), heard, pausesHeard, latest);
    std::printf("clicks back within 1 s of Continuar: %zu of %zu pauses\n", resumed, pausesMade.size());
    return 0;
  }

  auto isMasked = [&](double t) {
    return std::any_of(masked.begin(), masked.end(), [t](const Span& s) { return t >= s.from && t <= s.to; });
  };

  // Each flash's click: the nearest onset within 50 ms.
  std::vector<double> offset;   // click - flash, ms, by flash
  std::vector<double> onsetOf;  // NaN where none found
  std::size_t expected = 0, found = 0;
  for (const LightWatch::Flash& f : light.flashes) {
    double best = NAN;
    auto it = std::lower_bound(clicks.begin(), clicks.end(), f.atMs - 50);
    for (; it != clicks.end() && *it <= f.atMs + 50; ++it) {
      if (std::isnan(best) || std::abs(*it - f.atMs) < std::abs(best - f.atMs)) best = *it;
    }
    onsetOf.push_back(best);
    if (isMasked(f.atMs)) continue;
    ++expected;
    if (std::isnan(best)) continue;
    ++found;
    offset.push_back(best - f.atMs);
  }
  std::vector<double> intervalError;
  for (std::size_t n = 0; n + 1 < light.flashes.size(); ++n) {
    if (std::isnan(onsetOf[n]) || std::isnan(onsetOf[n + 1])) continue;
    if (isMasked(light.flashes[n].atMs) || isMasked(light.flashes[n + 1].atMs)) continue;
    intervalError.push_back(std::abs(onsetOf[n + 1] - onsetOf[n] - light.flashes[n].nextMs));
  }
  std::vector<double> absOffset;
  for (double o : offset) absOffset.push_back(std::abs(o));
  const std::size_t third = offset.size() / 3;
  const double firstThird = mean(offset, 0, third);
  const double lastThird = mean(offset, offset.size() - third, offset.size());
  std::size_t unmatched = 0;  // clicks with no flash near them
  for (double c : clicks) {
    const bool near = std::any_of(light.flashes.begin(), light.flashes.end(),
                                  [c](const LightWatch::Flash& f) { return std::abs(c - f.atMs) <= 50; });
    if (!near && !isMasked(c)) ++unmatched;
  }

  std::printf("sound_timing: %d s workout at %s rpm (one cadence a phase), light and sound on, platform %s\n",
              seconds, "90/137/60/110/75/95/120/300", qPrintable(QGuiApplication::platformName()));
  std::printf("recording: %.1f s; %zu flashes, %zu under a beep, tone or chime left out\n",
              static_cast<double>(recording.size()) / kRate, light.flashes.size(),
              light.flashes.size() - expected);
  std::printf("clicks found: %zu of %zu expected; clicks with no flash: %zu\n", found, expected, unmatched);
  std::printf(
      "click interval error against 60 / cadence: median %.3f ms, p99 %.3f ms, max %.3f ms (%zu intervals)\n",
      percentile(intervalError, 50), percentile(intervalError, 99), percentile(intervalError, 100),
      intervalError.size());
  std::printf("click against its flash: median %+.2f ms, p99 |%.2f| ms, max |%.2f| ms\n",
              percentile(offset, 50), percentile(absOffset, 99), percentile(absOffset, 100));
  std::printf("  stream written ahead of hearing (latency accounted for): mean %.1f ms\n",
              latencyCount > 0 ? latencySum / latencyCount : 0.0);
  std::printf("drift: click - flash mean %+.3f ms in the first third, %+.3f ms in the last: %+.3f ms\n",
              firstThird, lastThird, lastThird - firstThird);
  std::printf("CPU: %.3f s in %d s = %.1f ms per minute of workout = %.3f %% of one core\n", cpu, seconds,
              cpu * 1000.0 * 60.0 / seconds, 100.0 * cpu / seconds);
  std::printf("  by thread:");
  for (const auto& [name, end] : threadsEnd) {
    std::printf(" %s %.1f ms/min;", name.c_str(), (end - threadsStart[name]) * 1000.0 * 60.0 / seconds);
  }
  std::printf("\n");
  return 0;
}
