// SPDX-FileCopyrightText: 2026 The Zirbel developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The CPU a workout costs with two Bluetooth sensors notifying once a second,
// against the same workout without sensors. Each run is a process of its own:
// the real workout window on the real clock, 90 rpm, the light on, the ride
// recorded into a temporary folder. With sensors, the real Bluetooth module
// follows a speed-and-cadence sensor and a heart-rate strap of the fake BlueZ
// (tests/support/fake_bluez.py on a private system bus), both chosen in
// settings of the run's own; the run's CPU is counted from the first
// measurement shown, and covers the module's thread too. The two kinds of run
// take turns, so that a change in the machine's load meets both.
//
//   sensors_cpu [SECONDS] [PAIRS]      (default 60 s, 3 pairs)

#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonObject>
#include <QProcess>
#include <QTimer>
#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "FakeBluez.h"
#include "Figures.h"
#include "OwnHome.h"
#include "desktop/Modules.h"
#include "forms/Application.h"
#include "forms/Form.h"
#include "ui/Programa.h"
#include "ui/Rodillo.h"
#include "ui/SensorChoice.h"

using namespace zirbel;

namespace {

const char kVelo[] = "C0:FF:EE:00:00:01";
const char kBanda[] = "C0:FF:EE:00:00:02";

QString hex(const std::vector<std::uint32_t>& fields, const std::vector<int>& bytes) {
  QByteArray out;
  for (std::size_t i = 0; i < fields.size(); ++i)
    for (int b = 0; b < bytes[i]; ++b) out.append(static_cast<char>(fields[i] >> (8 * b)));
  return QString::fromLatin1(out.toHex());
}

// Once a second: the counts of 90 rpm in 53 x 15, and a pulse about 140.
QJsonObject scenario(int frames) {
  QJsonArray csc, hr;
  for (int s = 1; s <= frames; ++s) {
    const auto crank = static_cast<std::uint32_t>(s * 3 / 2);
    const auto ticks = static_cast<std::uint32_t>(crank * 1024 * 60 / 90);
    csc.append(hex({0x03, crank * 53 / 15, ticks, crank, ticks}, {1, 4, 2, 2, 2}));
    hr.append(hex({0x00, static_cast<std::uint32_t>(135 + s % 10)}, {1, 1}));
  }
  QJsonObject velo{
      {"address", kVelo}, {"name", "Velo"}, {"service", "1816"}, {"feature", "0300"}, {"frames", csc}};
  QJsonObject banda{{"address", kBanda}, {"name", "Banda"}, {"service", "180d"}, {"frames", hr}};
  return {{"intervalMs", 1000}, {"sensors", QJsonArray{velo, banda}}};
}

// One run: prints "cpu PERCENT" of one core, or why it could not run.
int ride(int argc, char** argv, int seconds, bool withSensors) {
  forms::Application app(argc, argv);
  const testsupport::OwnHome home;

  std::unique_ptr<testsupport::FakeBluez> fake;
  if (withSensors) {
    QString why;
    if (!testsupport::startPrivateSystemBus(&why)) {
      std::fprintf(stderr, "no private system bus: %s\n", qPrintable(why));
      return 1;
    }
    fake = std::make_unique<testsupport::FakeBluez>(scenario(seconds + 120));
    if (!fake->ready()) {
      std::fprintf(stderr, "no fake BlueZ: %s\n", qPrintable(fake->error()));
      return 1;
    }
    desktop::setModuleDirs({QStringLiteral(ZIRBEL_BLUETOOTH_DIR)});
    for (ui::SensorKind kind : {ui::sensor::kCadencia, ui::sensor::kVelocidad})
      ui::chooseSensor(kind, {QLatin1String(kVelo), QStringLiteral("Velo")}, nullptr);
    ui::chooseSensor(ui::sensor::kPulso, {QLatin1String(kBanda), QStringLiteral("Banda")}, nullptr);
  }

  const int phaseMinutes = (seconds + 180 + 60 * profiles::kFases - 1) / (60 * profiles::kFases);
  profiles::Module1 m;
  for (int k = 0; k < profiles::kFases; ++k) {
    auto& p = m.TablaPerfiles[0];
    p[profiles::campoFase(k, zirbel::profiles::kPlato)] = "53";
    p[profiles::campoFase(k, zirbel::profiles::kPinon)] = "15";
    p[profiles::campoFase(k, zirbel::profiles::kCadencia)] = "90";
    p[profiles::campoFase(k, zirbel::profiles::kMinutos)] = std::to_string(phaseMinutes);
    p[profiles::campoFase(k, zirbel::profiles::kComentario)] = "Fase " + std::to_string(k + 1);
    m.MinutosFase[k] = static_cast<std::int16_t>(phaseMinutes);
    m.VelocidadFase[k] = 36.3;
  }
  m.MinutosTotal = profiles::kFases * phaseMinutes;
  m.DiametroRueda = 0.7f;
  m.Pi = 3.14159265f;
  ui::installProgramState(m, profiles::kSpanish);

  forms::form<ui::Rodillo>().Show();
  ui::Rodillo* r = forms::form<ui::Rodillo>().get();
  r->Check1->setValue(1);
  r->Iniciar->click();

  int result = 1;
  double cpuStart = 0;
  auto measure = [&] {
    cpuStart = bench::cpuSeconds();
    QTimer::singleShot(seconds * 1000, Qt::PreciseTimer, &app, [&] {
      const double cpu = bench::cpuSeconds() - cpuStart;
      const bool heard =
          !withSensors || r->Medida[ui::sensor::kPulso]->text() != QString::fromUtf8("sin señal");
      std::printf("cpu %.4f\n", 100.0 * cpu / seconds);
      if (!heard) std::fprintf(stderr, "the sensors fell silent during the run\n");
      result = heard ? 0 : 1;
      forms::form<ui::Rodillo>().Unload();
      QCoreApplication::quit();
    });
  };
  if (!withSensors) {
    QTimer::singleShot(500, &app, measure);
  } else {
    // Connecting takes a few seconds: the run starts with the first measurement on screen.
    auto* wait = new QTimer(&app);
    int waited = 0;
    QObject::connect(wait, &QTimer::timeout, &app, [&, wait] {
      if (r->Medida[ui::sensor::kPulso]->text() != QString::fromUtf8("sin señal")) {
        wait->stop();
        measure();
      } else if (++waited > 600) {
        std::fprintf(stderr, "no measurement shown after 60 s\n");
        QCoreApplication::exit(1);
      }
    });
    wait->start(100);
  }
  const int rc = app.exec();
  return rc != 0 ? rc : result;
}

// Runs this program for one ride; its CPU percentage, or a negative number.
double child(const char* self, int seconds, bool withSensors) {
  QProcess p;
  p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
  p.start(QString::fromLocal8Bit(self),
          {QStringLiteral("--ride"), withSensors ? QStringLiteral("sensors") : QStringLiteral("none"),
           QString::number(seconds)});
  if (!p.waitForFinished((seconds + 120) * 1000) || p.exitCode() != 0) return -1;
  const QByteArray out = p.readAllStandardOutput();
  const int at = out.indexOf("cpu ");
  return at < 0 ? -1 : out.mid(at + 4).trimmed().toDouble();
}

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY") &&
      qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY")) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
  }
  if (argc == 4 && std::strcmp(argv[1], "--ride") == 0)
    return ride(argc, argv, std::atoi(argv[3]), std::strcmp(argv[2], "sensors") == 0);

  int seconds = 60, pairs = 3;
  if (argc > 1) seconds = std::atoi(argv[1]);
  if (argc > 2) pairs = std::atoi(argv[2]);
  if (argc > 3 || seconds < 5 || seconds > 3000 || pairs < 1) {
    std::fprintf(stderr, "usage: sensors_cpu [SECONDS 5..3000] [PAIRS]\n");
    return 2;
  }
  QCoreApplication app(argc, argv);
  std::vector<double> without, with, differences;
  for (int i = 0; i < pairs; ++i) {
    const double a = child(argv[0], seconds, false);
    const double b = child(argv[0], seconds, true);
    if (a < 0 || b < 0) {
      std::fprintf(stderr, "a run failed\n");
      return 1;
    }
    without.push_back(a);
    with.push_back(b);
    differences.push_back(b - a);
    std::printf("pair %d: without sensors %.3f %%, with two at 1 Hz %.3f %% of one core (%+.3f points)\n",
                i + 1, a, b, b - a);
  }
  std::printf("sensors_cpu: %d pairs of %d s, 90 rpm, light on, platform %s\n", pairs, seconds,
              qPrintable(qEnvironmentVariable("QT_QPA_PLATFORM")));
  std::printf("CPU of one core: without sensors median %.3f %%, with them median %.3f %%\n",
              bench::percentile(without, 50), bench::percentile(with, 50));
  std::printf("the sensors' cost: median %+.3f points (each pair: min %+.3f, max %+.3f)\n",
              bench::percentile(differences, 50), *std::min_element(differences.begin(), differences.end()),
              *std::max_element(differences.begin(), differences.end()));
  return 0;
}
