// SPDX-FileCopyrightText: 2026 The Zirbel developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Plays a real workout with the light and the sound on through a sound server
// of its own (PulseAudio with a null sink), records what the sink plays from its
// monitor, finds each click in the recording in the clicks' own band and prints
// how closely the clicks keep to the cadence and to the light's flashes, the
// largest step of the beat, and the CPU time it costs.
//
//   sound_timing [SECONDS] [--wave FILE.png] [--pauses] [--voice] [--raw FILE]
//
// SECONDS (a whole number of minutes, default 600) is the workout's length,
// spread over eight phases of different cadences. --wave draws the recording, ten
// seconds a row, for an eye to check. --pauses instead rides at 300 rpm (a click
// every 200 ms, so the stream always holds one ahead) and presses Stop, then
// Continuar 600 ms later, every 1.7 s or so, and counts what sounds in the
// pauses. --voice ticks "Anunciar fases" too and finds each sentence in the
// recording (by correlation with the same words spoken again) against the tick
// it is due on; the clicks under the words count as every other, and the
// largest step among them is printed apart.
// --raw keeps the recording (48 kHz mono s16le). Needs pulseaudio and parec on
// the PATH.
//
//   sound_timing --analyse FILE RPM
//
// finds the clicks in a recording made elsewhere (48 kHz mono s16le, a steady
// beat at RPM: bench/beat-of-the-program records the real program's) and
// prints the steps of the beat from the first click.

#include <unistd.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QLineEdit>
#include <QMap>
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
#include <optional>
#include <string>
#include <vector>

#include "Figures.h"
#include "OwnHome.h"
#include "desktop/Modules.h"
#include "forms/Application.h"
#include "forms/Colours.h"
#include "forms/Form.h"
#include "player/SoundOutput.h"
#include "profiles/Patterns.h"
#include "sound/Mixer.h"
#include "sound/Speech.h"
#include "sound/SpeechWorker.h"
#include "sound/Synth.h"
#include "ui/Programa.h"
#include "ui/Rodillo.h"
#include "workout/Announcements.h"

using namespace zirbel;
using bench::cpuSeconds;
using bench::mean;
using bench::percentile;
using Clock = std::chrono::steady_clock;

namespace {

constexpr int kRate = 48000;
const char* const kCadences[profiles::kFases] = {"90", "137", "60", "110", "75", "95", "120", "300"};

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
std::vector<Burst> bursts(const std::vector<std::int16_t>& x, int threshold = 1500) {
  constexpr std::size_t kQuiet = kRate / 200;
  std::vector<Burst> out;
  for (std::size_t i = 0; i < x.size(); ++i) {
    if (std::abs(static_cast<int>(x[i])) <= threshold) continue;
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

struct Options {
  int seconds = 600;
  QString wave;
  QString raw;
  bool pauses = false;
  bool voice = false;
};

std::optional<Options> parseOptions(int argc, char** argv) {
  Options o;
  for (int i = 1; i < argc; ++i) {
    if (std::string(argv[i]) == "--wave" && i + 1 < argc) {
      o.wave = QString::fromLocal8Bit(argv[++i]);
    } else if (std::string(argv[i]) == "--pauses") {
      o.pauses = true;
    } else if (std::string(argv[i]) == "--voice") {
      o.voice = true;
    } else if (std::string(argv[i]) == "--raw" && i + 1 < argc) {
      o.raw = QString::fromLocal8Bit(argv[++i]);
    } else {
      o.seconds = std::atoi(argv[i]);
    }
  }
  if (o.seconds < 60 || o.seconds % 60 != 0 || o.seconds > 59 * 60) return std::nullopt;
  return o;
}

// A sound server of our own, in a private runtime folder, playing into a null sink.
bool startSoundServer(const QTemporaryDir& runtime, const QString& sink) {
  qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime.path()));
  qunsetenv("PULSE_SERVER");
  return run(QStringLiteral("pulseaudio"),
             {QStringLiteral("--daemonize=yes"), QStringLiteral("--exit-idle-time=-1"), QStringLiteral("-n"),
              QStringLiteral("--load=module-null-sink sink_name=") + sink,
              QStringLiteral("--load=module-native-protocol-unix")}) &&
         run(QStringLiteral("pactl"), {QStringLiteral("set-default-sink"), sink});
}

// Eight phases of the cadences above (all 300 rpm for --pauses) over `minutes`.
profiles::Module1 plan(int minutes, bool pauses) {
  profiles::Module1 m;
  for (int k = 0; k < profiles::kFases; ++k) {
    auto& p = m.TablaPerfiles[0];
    const int phase = minutes / profiles::kFases + (k < minutes % profiles::kFases ? 1 : 0);
    p[profiles::campoFase(k, profiles::kPlato)] = "53";
    p[profiles::campoFase(k, profiles::kPinon)] = std::to_string(15 + k);
    p[profiles::campoFase(k, profiles::kCadencia)] = pauses ? "300" : kCadences[k];
    p[profiles::campoFase(k, profiles::kMinutos)] = std::to_string(phase);
    p[profiles::campoFase(k, profiles::kComentario)] = std::string("Fase a ") + kCadences[k] + " rpm";
    m.MinutosFase[k] = static_cast<std::int16_t>(phase);
    m.VelocidadFase[k] = 36.3 - k;
  }
  m.TablaPerfiles[0][profiles::kCampoDescripcion] = "Prueba de sonido";
  m.MinutosTotal = static_cast<std::int16_t>(minutes);
  return m;
}

// When the tick cues sound, seen from the boxes they go with, so that clicks
// sounding under a beep, tone or chime are left out.
class TickCueWatch : public QObject {
 public:
  explicit TickCueWatch(ui::Rodillo* r) {
    connect(&r->Text2->edit(), &QLineEdit::textChanged, this, [this, r] {
      const double now = ms(Clock::now());
      const QString left = r->Text14->text();
      if (r->entreno().Fase() != lastFase_) masked_.push_back({now - 30, now + 480});
      if (left == "00:02" || left == "00:01" || left == "00:00") masked_.push_back({now - 30, now + 150});
      lastFase_ = r->entreno().Fase();
    });
    connect(&r->Text15->edit(), &QLineEdit::textChanged, this, [this, r] {
      const double now = ms(Clock::now());
      if (r->Text15->text() == QString::fromUtf8(workout::kTomarElPulso))
        masked_.push_back({now - 30, now + 1630});
    });
  }
  bool masks(double t) const {
    return std::any_of(masked_.begin(), masked_.end(),
                       [t](const Span& s) { return t >= s.from && t <= s.to; });
  }

 private:
  struct Span {
    double from, to;
  };
  std::vector<Span> masked_;
  int lastFase_ = 0;
};

// The ticks the coach's sentences are due on, seen where the window shows them:
// the tick that finds s seconds left shows s - 1 in Text2; the end shows
// "Tomar el pulso", and the end's sentence comes after the chime.
class VoiceWatch : public QObject {
 public:
  VoiceWatch(ui::Rodillo* r, const profiles::Module1& m) : sentences_(workout::announcements(m)) {
    connect(&r->Text2->edit(), &QLineEdit::textChanged, this, [this, r] { seen(r->Text2->text()); });
    connect(&r->Text15->edit(), &QLineEdit::textChanged, this, [this, r] {
      if (r->Text15->text() == QString::fromUtf8(workout::kTomarElPulso)) seen(QStringLiteral("end"));
    });
  }
  struct Due {
    std::string words;
    double atMs;  // steady clock; NaN when its tick was not seen
  };
  std::vector<Due> due() const {
    std::vector<Due> out;
    for (const workout::Announcement& a : sentences_) {
      const QString key =
          a.atSecondsLeft == 0
              ? QStringLiteral("end")
              : QString::fromStdString(profiles::formatTime((a.atSecondsLeft - 1) / 86400.0, "nn:ss"));
      const auto it = shown_.find(key);
      // The end's words wait for the chime's last sample and the fall of the sounds under them.
      const double after = a.atSecondsLeft == 0 ? chimeMs_ + sound::kDuckRampMs : 0.0;
      out.push_back({a.words, it == shown_.end() ? NAN : it.value() + after});
    }
    return out;
  }

 private:
  void seen(const QString& text) {
    if (!shown_.contains(text)) shown_[text] = ms(Clock::now());
  }
  std::vector<workout::Announcement> sentences_;
  QMap<QString, double> shown_;
  const double chimeMs_ =
      1000.0 * static_cast<double>(sound::synthesise(workout::Sound::Chime, kRate).size()) / kRate;
};

struct Pause {
  double stopMs, continueMs;
};

// What the ride itself measured.
struct Ride {
  double cpu = 0;
  std::map<std::string, double> threadsStart, threadsEnd;
  double latencyMs = 0;  // mean of what the stream is written ahead
  std::vector<Pause> pauses;
};

// Rides the workout in the window, with the light and the sound on, to the end
// chime; with --pauses pressing Stop and Continuar as the header says.
std::optional<Ride> ride(forms::Application& app, ui::Rodillo* r, const Options& o) {
  Ride out;
  double cpuStart = 0, latencySum = 0;
  int latencyCount = 0;
  QTimer latencyProbe;
  QObject::connect(&latencyProbe, &QTimer::timeout, [&] {
    latencySum += r->sound().latencyMs();
    ++latencyCount;
  });
  // Stop, and Continuar 600 ms later, from 2 s into the workout, each pair 1.7 s
  // after the one before and 137 ms later in the beat.
  std::function<void()> pressStopAndContinuar = [&] {
    const int n = static_cast<int>(out.pauses.size());
    if ((n + 2) * 1700 > (o.seconds - 2) * 1000) return;
    QTimer::singleShot(1700 + (n * 137) % 400, Qt::PreciseTimer, &app, [&] {
      out.pauses.push_back({ms(Clock::now()), 0});
      r->Stop->click();
      QTimer::singleShot(600, Qt::PreciseTimer, &app, [&] {
        out.pauses.back().continueMs = ms(Clock::now());
        r->Continuar->click();
        pressStopAndContinuar();
      });
    });
  };

  // The stream plays nothing for a second or two after it opens: start once it flows.
  QTimer::singleShot(4000, [&] {
    if (r->sound().status() != player::Status::Ready) {
      std::fprintf(stderr, "sound_timing: the sound output is not ready\n");
      QCoreApplication::exit(1);
      return;
    }
    cpuStart = cpuSeconds();
    out.threadsStart = threadCpu();
    r->Iniciar->click();
    latencyProbe.start(100);
    if (o.pauses) pressStopAndContinuar();
    // The end chime comes one second after the last; let it play out, and the end's words after it.
    QTimer::singleShot(o.seconds * 1000 + (o.voice ? 7000 : 3500), Qt::PreciseTimer, &app, [&] {
      out.cpu = cpuSeconds() - cpuStart;
      out.threadsEnd = threadCpu();
      latencyProbe.stop();
      r->Fin->click();
      QCoreApplication::quit();
    });
  });
  if (app.exec() != 0) return std::nullopt;
  out.latencyMs = latencyCount > 0 ? latencySum / latencyCount : 0.0;
  return out;
}

struct Recording {
  std::vector<std::int16_t> samples;
  double startMs = 0;  // steady-clock time of the first sample
};

// A raw recording, 48 kHz mono s16le, its first sample at 0 ms.
std::optional<Recording> readSamples(const QString& file) {
  QFile in(file);
  if (!in.open(QIODevice::ReadOnly)) return std::nullopt;
  Recording rec;
  const QByteArray raw = in.readAll();
  rec.samples.resize(static_cast<std::size_t>(raw.size() / 2));
  std::memcpy(rec.samples.data(), raw.constData(), rec.samples.size() * 2);
  return rec;
}

// The recorder's, its first sample placed on the steady clock.
std::optional<Recording> readRecording(const QString& file) {
  QFile start(file + QStringLiteral(".start"));
  std::optional<Recording> rec = readSamples(file);
  if (!rec || !start.open(QIODevice::ReadOnly)) return std::nullopt;
  rec->startMs = start.readAll().toDouble();
  return rec;
}

double burstMs(const Recording& rec, const Burst& b) {
  return rec.startMs + 1000.0 * static_cast<double>(b.start) / kRate;
}

// The clicks' own band: two band-pass resonators around the click's 2.2 kHz,
// narrow enough (Q 16) that the voice over a click, whose energy there is spread
// thin, stays at half a ducked click's level or less, and the beeps and tones
// fall away.
std::vector<std::int16_t> clickBand(const std::vector<std::int16_t>& x) {
  constexpr double kCentre = 2200, kQ = 16;
  const double w0 = 2 * M_PI * kCentre / kRate, alpha = std::sin(w0) / (2 * kQ), a0 = 1 + alpha;
  const double b0 = alpha / a0, b2 = -alpha / a0, a1 = -2 * std::cos(w0) / a0, a2 = (1 - alpha) / a0;
  std::vector<double> y(x.begin(), x.end());
  for (int stage = 0; stage < 2; ++stage) {
    double x1 = 0, x2 = 0, y1 = 0, y2 = 0;
    for (double& v : y) {
      const double out = b0 * v + b2 * x2 - a1 * y1 - a2 * y2;
      x2 = x1;
      x1 = v;
      y2 = y1;
      y1 = out;
      v = out;
    }
  }
  std::vector<std::int16_t> out(y.size());
  for (std::size_t i = 0; i < y.size(); ++i)
    out[i] = static_cast<std::int16_t>(std::clamp(y[i], -32767.0, 32767.0));
  return out;
}

// Clicks: short bursts in their band, under the voice too (the chime, the
// one other sound there, lasts far longer). Each is timed where it first
// reaches half its own peak, so a ducked click is timed as a full one.
std::vector<double> clicksIn(const Recording& rec) {
  constexpr int kThreshold = 1100;  // a ducked click peaks at about 1600 in the band, a full one at 4600
  const std::vector<std::int16_t> band = clickBand(rec.samples);
  std::vector<double> clicks;
  for (const Burst& b : bursts(band, kThreshold)) {
    if (b.end - b.start >= static_cast<std::size_t>(kRate / 40)) continue;
    int peak = 0;
    for (std::size_t i = b.start; i <= b.end; ++i) peak = std::max(peak, std::abs(static_cast<int>(band[i])));
    std::size_t at = b.start;
    while (2 * std::abs(static_cast<int>(band[at])) < peak) ++at;
    clicks.push_back(rec.startMs + 1000.0 * static_cast<double>(at) / kRate);
  }
  return clicks;
}

// --pauses: anything loud that starts within a pause, from 5 ms after the press.
void reportPauses(const Options& o, const Ride& ride, const Recording& rec, const std::vector<Burst>& loud,
                  const std::vector<double>& clicks) {
  std::size_t heard = 0, pausesHeard = 0, resumed = 0;
  double latest = 0;
  for (const Pause& p : ride.pauses) {
    bool any = false;
    for (const Burst& b : loud) {
      const double at = burstMs(rec, b);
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
  std::printf("sound_timing --pauses: %d s workout at 300 rpm, light and sound on, platform %s\n", o.seconds,
              qPrintable(QGuiApplication::platformName()));
  std::printf("pauses: %zu; sounds heard within them: %zu, in %zu pauses, the latest %.1f ms after Stop\n",
              ride.pauses.size(), heard, pausesHeard, latest);
  std::printf("clicks back within 1 s of Continuar: %zu of %zu pauses\n", resumed, ride.pauses.size());
}

// --analyse: a recording made elsewhere of a steady beat at RPM, with no
// flashes to match: each click numbered by the whole beats since the first,
// its step the change of its place against the first's from the click before.
int analyse(const QString& file, double rpm) {
  const std::optional<Recording> rec = readSamples(file);
  if (!rec || rpm <= 0) {
    std::fprintf(stderr, "sound_timing --analyse: cannot read %s\n", qPrintable(file));
    return 1;
  }
  const std::vector<double> clicks = clicksIn(*rec);
  const double beatMs = 60000.0 / rpm;
  std::vector<double> error;
  std::vector<std::pair<double, double>> steps;  // s after the first click, ms; of 1 ms or more
  double largest = 0, largestAtS = 0, lastPlace = 0;
  long long lastBeat = 0;
  std::size_t extra = 0;
  for (std::size_t i = 1; i < clicks.size(); ++i) {
    const double since = clicks[i] - clicks[0];
    const long long beat = std::llround(since / beatMs);
    if (beat == lastBeat) {  // a second click in the same beat
      ++extra;
      continue;
    }
    const double place = since - static_cast<double>(beat) * beatMs;
    const double step = place - lastPlace;
    error.push_back(std::abs(step));
    if (std::abs(step) > largest) {
      largest = std::abs(step);
      largestAtS = since / 1000.0;
    }
    if (std::abs(step) >= 1.0) steps.push_back({since / 1000.0, step});
    lastPlace = place;
    lastBeat = beat;
  }
  std::printf("sound_timing --analyse: %.1f s recorded at %.0f rpm (%.1f ms a beat)\n",
              static_cast<double>(rec->samples.size()) / kRate, rpm, beatMs);
  std::printf("clicks found: %zu, over %lld beats from the first; %zu more in a beat already heard\n",
              clicks.size() - extra, clicks.empty() ? 0 : lastBeat + 1, extra);
  if (error.empty()) return 1;
  std::printf(
      "click interval error against 60 / cadence: median %.3f ms, p99 %.3f ms, max %.3f ms (%zu intervals)\n",
      percentile(error, 50), percentile(error, 99), percentile(error, 100), error.size());
  std::printf(
      "beat: the largest step from the first click %.3f ms, %.1f s in; the last click %+.3f ms off "
      "the first's beat\n",
      largest, largestAtS, lastPlace);
  std::printf("steps of 1 ms or more:");
  for (const auto& [at, step] : steps) std::printf(" %+.2f ms at %.1f s;", step, at);
  std::printf("%s\n", steps.empty() ? " none" : "");
  return 0;
}

// Each flash's click matched to the recording, and what the matches show.
struct ClickTiming {
  std::size_t expected = 0, found = 0, unmatched = 0;  // unmatched: clicks with no flash near them
  std::vector<double> offset;                          // click - flash, ms, by flash found
  std::vector<double> intervalError;                   // against 60 / cadence, ms
  std::vector<double> underVoice;                      // the same, of the intervals under the words
  double largestStep = 0, largestStepAtS = 0;          // the largest error, s after the first flash
};

ClickTiming matchClicks(const std::vector<LightWatch::Flash>& flashes, const std::vector<double>& clicks,
                        const TickCueWatch& tickCues, const std::vector<std::pair<double, double>>& voice) {
  ClickTiming t;
  // Each flash's click: the nearest onset within 50 ms.
  std::vector<double> onsetOf;  // NaN where none found
  for (const LightWatch::Flash& f : flashes) {
    double best = NAN;
    auto it = std::lower_bound(clicks.begin(), clicks.end(), f.atMs - 50);
    for (; it != clicks.end() && *it <= f.atMs + 50; ++it) {
      if (std::isnan(best) || std::abs(*it - f.atMs) < std::abs(best - f.atMs)) best = *it;
    }
    onsetOf.push_back(best);
    if (tickCues.masks(f.atMs)) continue;
    ++t.expected;
    if (std::isnan(best)) continue;
    ++t.found;
    t.offset.push_back(best - f.atMs);
  }
  for (std::size_t n = 0; n + 1 < flashes.size(); ++n) {
    if (std::isnan(onsetOf[n]) || std::isnan(onsetOf[n + 1])) continue;
    if (tickCues.masks(flashes[n].atMs) || tickCues.masks(flashes[n + 1].atMs)) continue;
    const double error = std::abs(onsetOf[n + 1] - onsetOf[n] - flashes[n].nextMs);
    t.intervalError.push_back(error);
    if (error > t.largestStep) {
      t.largestStep = error;
      t.largestStepAtS = (flashes[n + 1].atMs - flashes[0].atMs) / 1000.0;
    }
    if (std::any_of(voice.begin(), voice.end(), [&](const std::pair<double, double>& v) {
          return onsetOf[n + 1] >= v.first && onsetOf[n] <= v.second;
        }))
      t.underVoice.push_back(error);
  }
  for (double c : clicks) {
    const bool near = std::any_of(flashes.begin(), flashes.end(),
                                  [c](const LightWatch::Flash& f) { return std::abs(c - f.atMs) <= 50; });
    if (!near && !tickCues.masks(c)) ++t.unmatched;
  }
  return t;
}

void reportTiming(const Options& o, const Ride& ride, const Recording& rec, std::size_t flashes,
                  const ClickTiming& t) {
  std::vector<double> absOffset;
  for (double x : t.offset) absOffset.push_back(std::abs(x));
  const std::size_t third = t.offset.size() / 3;
  const double firstThird = mean(t.offset, 0, third);
  const double lastThird = mean(t.offset, t.offset.size() - third, t.offset.size());

  std::printf("sound_timing: %d s workout at %s rpm (one cadence a phase), %s on, platform %s\n", o.seconds,
              "90/137/60/110/75/95/120/300", o.voice ? "light, sound and voice" : "light and sound",
              qPrintable(QGuiApplication::platformName()));
  std::printf("recording: %.1f s; %zu flashes, %zu under a beep, tone or chime left out\n",
              static_cast<double>(rec.samples.size()) / kRate, flashes, flashes - t.expected);
  std::printf("clicks found: %zu of %zu expected; clicks with no flash: %zu\n", t.found, t.expected,
              t.unmatched);
  std::printf(
      "click interval error against 60 / cadence: median %.3f ms, p99 %.3f ms, max %.3f ms (%zu intervals)\n",
      percentile(t.intervalError, 50), percentile(t.intervalError, 99), percentile(t.intervalError, 100),
      t.intervalError.size());
  std::printf("beat: the largest step from the first click %.3f ms, %.1f s in", t.largestStep,
              t.largestStepAtS);
  if (o.voice)
    std::printf("; under the voice %zu intervals, the largest step %.3f ms", t.underVoice.size(),
                percentile(t.underVoice, 100));
  std::printf("\n");
  std::printf("click against its flash: median %+.2f ms, p99 |%.2f| ms, max |%.2f| ms\n",
              percentile(t.offset, 50), percentile(absOffset, 99), percentile(absOffset, 100));
  std::printf("  stream written ahead of hearing (latency accounted for): mean %.1f ms\n", ride.latencyMs);
  std::printf("drift: click - flash mean %+.3f ms in the first third, %+.3f ms in the last: %+.3f ms\n",
              firstThird, lastThird, lastThird - firstThird);
  std::printf("CPU: %.3f s in %d s = %.1f ms per minute of workout = %.3f %% of one core\n", ride.cpu,
              o.seconds, ride.cpu * 1000.0 * 60.0 / o.seconds, 100.0 * ride.cpu / o.seconds);
  std::printf("  by thread:");
  for (const auto& [name, end] : ride.threadsEnd) {
    const auto start = ride.threadsStart.find(name);
    const double before = start == ride.threadsStart.end() ? 0.0 : start->second;
    std::printf(" %s %.1f ms/min;", name.c_str(), (end - before) * 1000.0 * 60.0 / o.seconds);
  }
  std::printf("\n");
}

// Where each sentence starts in the recording: the lag, within 60 ms of its
// tick, at which the recording matches the first 300 ms of the same words best.
struct VoiceTiming {
  std::vector<double> offsetMs;                  // recording - tick, by sentence found
  std::vector<std::pair<double, double>> spans;  // steady ms, each sentence as heard
  std::size_t expected = 0;
};

VoiceTiming findVoice(const Recording& rec, const std::vector<VoiceWatch::Due>& due) {
  VoiceTiming v;
  const sound::SpeechLoad& engine = sound::speech();
  if (engine.speech == nullptr) return v;
  sound::SpeechWorker worker(*engine.speech, kRate);
  for (const VoiceWatch::Due& d : due) worker.request(d.words);
  worker.waitIdle();
  constexpr std::ptrdiff_t kSearch = kRate * 60 / 1000;
  constexpr std::size_t kPiece = kRate * 300 / 1000;
  for (const VoiceWatch::Due& d : due) {
    if (std::isnan(d.atMs)) continue;
    ++v.expected;
    const sound::Pcm pcm = worker.ready(d.words);
    if (!pcm || pcm->size() < kPiece) continue;
    const auto at = static_cast<std::ptrdiff_t>(std::llround((d.atMs - rec.startMs) * kRate / 1000.0));
    double best = -1;
    std::ptrdiff_t bestLag = 0;
    for (std::ptrdiff_t lag = -kSearch; lag <= kSearch; ++lag) {
      const std::ptrdiff_t from = at + lag;
      if (from < 0 ||
          from + static_cast<std::ptrdiff_t>(kPiece) > static_cast<std::ptrdiff_t>(rec.samples.size()))
        continue;
      double dot = 0, energy = 0;
      for (std::size_t i = 0; i < kPiece; ++i) {
        const double x = rec.samples[static_cast<std::size_t>(from) + i];
        dot += x * (*pcm)[i];
        energy += x * x;
      }
      const double score = energy > 0 ? dot / std::sqrt(energy) : 0;
      if (score > best) {
        best = score;
        bestLag = lag;
      }
    }
    if (best <= 0) continue;
    v.offsetMs.push_back(1000.0 * static_cast<double>(bestLag) / kRate);
    const double start = d.atMs + 1000.0 * static_cast<double>(bestLag) / kRate;
    v.spans.push_back({start, start + 1000.0 * static_cast<double>(pcm->size()) / kRate});
  }
  return v;
}

void reportVoice(const VoiceTiming& v) {
  std::vector<double> absOffset;
  for (double x : v.offsetMs) absOffset.push_back(std::abs(x));
  std::printf("voice: %zu of %zu sentences found; start against its tick:", v.offsetMs.size(), v.expected);
  for (double x : v.offsetMs) std::printf(" %+.1f", x);
  std::printf(" ms; max |%.1f| ms\n", percentile(absOffset, 100));
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 4 && std::string(argv[1]) == "--record") {
    QCoreApplication app(argc, argv);
    return record(QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3]));
  }
  if (argc == 4 && std::string(argv[1]) == "--analyse")
    return analyse(QString::fromLocal8Bit(argv[2]), std::atof(argv[3]));
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY") &&
      qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY")) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
  }
  const std::optional<Options> options = parseOptions(argc, argv);
  if (!options) {
    std::fprintf(
        stderr,
        "usage: sound_timing [SECONDS: whole minutes, 60..3540] [--wave FILE.png] [--pauses] [--voice] "
        "[--raw FILE]\n"
        "       sound_timing --analyse FILE.raw RPM\n");
    return 2;
  }

  QTemporaryDir runtime;
  const QString sink = QStringLiteral("zirbel_bench");
  if (!startSoundServer(runtime, sink)) {
    std::fprintf(stderr, "sound_timing: could not start a PulseAudio server\n");
    return 1;
  }
  struct StopServer {
    ~StopServer() { QProcess::execute(QStringLiteral("pulseaudio"), {QStringLiteral("--kill")}); }
  } stopServer;

  forms::Application app(argc, argv);
  const testsupport::OwnHome home;
  if (!home.valid()) {
    std::fprintf(stderr, "sound_timing: no temporary folder\n");
    return 1;
  }
  desktop::setModuleDirs({QStringLiteral(ZIRBEL_PLAYER_DIR)});
  profiles::Module1 m = plan(options->seconds / 60, options->pauses);
  ui::installProgramState(m, profiles::kSpanish);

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
  if (options->voice) {
    r->Check3->setValue(1);
    if (!r->Check3->isEnabled()) {
      std::fprintf(stderr, "sound_timing: no voice: %s\n", sound::speech().why.c_str());
      return 1;
    }
  }
  LightWatch light(r);
  TickCueWatch tickCues(r);
  VoiceWatch voiceTicks(r, m);

  const std::optional<Ride> done = ride(app, r, *options);
  recorder.terminate();
  recorder.waitForFinished(2000);
  if (!done) return 1;
  const std::optional<Recording> rec = readRecording(recordingFile);
  if (!rec) {
    std::fprintf(stderr, "sound_timing: nothing recorded\n");
    return 1;
  }
  if (!options->wave.isEmpty()) drawWave(rec->samples, options->wave);
  if (!options->raw.isEmpty()) {
    QFile::remove(options->raw);
    QFile::copy(recordingFile, options->raw);
  }
  VoiceTiming voice;
  if (options->voice) voice = findVoice(*rec, voiceTicks.due());

  const std::vector<Burst> loud = bursts(rec->samples);
  const std::vector<double> clicks = clicksIn(*rec);
  if (options->pauses) {
    reportPauses(*options, *done, *rec, loud, clicks);
  } else {
    reportTiming(*options, *done, *rec, light.flashes.size(),
                 matchClicks(light.flashes, clicks, tickCues, voice.spans));
    if (options->voice) reportVoice(voice);
  }
  return 0;
}
