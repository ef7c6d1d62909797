// SPDX-FileCopyrightText: 2026 The Zirbel developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Renders every window of Zirbel to PNG, headless, for the README's pictures:
//   render_windows OUTDIR
// The windows show the sample profile file and help text, a workout seven and a
// half minutes in at 1920 x 1080 (again with sensors, on a stand-in hub, and
// settings of its own), twelve weeks of made-up rides in the history,
// on a fixed clock and the Spanish locale, so the pictures come out the same on
// every run.

#include <QDir>
#include <QFile>
#include <QLocale>
#include <QTemporaryDir>
#include <QWidget>
#include <QtTest/QTest>
#include <cstdio>
#include <memory>
#include <vector>

#include "FakeSensorHub.h"
#include "FakeTime.h"
#include "OwnHome.h"
#include "RideMaker.h"
#include "desktop/Modules.h"
#include "desktop/RidePlaces.h"
#include "forms/Application.h"
#include "forms/Form.h"
#include "forms/Timer.h"
#include "forms/WindowFrame.h"
#include "player/SoundOutput.h"
#include "ui/Acerca.h"
#include "ui/Ajuda.h"
#include "ui/Broma.h"
#include "ui/Historial.h"
#include "ui/Perfil.h"
#include "ui/Ppal.h"
#include "ui/Programa.h"
#include "ui/Rodillo.h"
#include "ui/Selecfichero.h"
#include "ui/SensorChoice.h"

namespace {

using zirbel::forms::form;

// The workout window's sound box as on a machine with a sound device, played through none.
class SilentSound : public zirbel::player::SoundOutput {
 public:
  SilentSound() { setStatus(Status::Ready); }
  void schedule(std::int64_t, std::vector<zirbel::workout::Cue>) override {}
  void cut() override {}
  void cutCues() override {}
  void silence() override {}
};

// Three or four rides a week for twelve weeks before `now`, of 30 to 59 minutes
// at 24 to 32 km/h, the same on every run.
void makeRides(const QString& folder, const QDateTime& now) {
  const QString plans[] = {QStringLiteral("Llano suave"), QStringLiteral("Puerto largo"),
                           QStringLiteral("Series cortas"), QStringLiteral("Recuperación")};
  unsigned seed = 12;
  auto next = [&seed](unsigned n) {
    seed = seed * 1103515245u + 12345u;
    return (seed >> 16) % n;
  };
  QDate day = now.date().addDays(-83);
  int k = 0;
  while (day < now.date()) {
    const QDateTime start(day, QTime(18 + static_cast<int>(next(3)), static_cast<int>(next(60)), 5));
    const int minutes = 30 + static_cast<int>(next(30));
    const double kmh = 24 + next(80) / 10.0;
    zirbel::testsupport::writeRideFile(folder, start, minutes * 60, kmh * minutes / 60 * 1000,
                                       plans[k++ % 4]);
    day = day.addDays(1 + static_cast<int>(next(3)));
  }
}

void putLittleEndian(std::vector<std::uint8_t>& out, std::uint32_t v, int bytes) {
  for (int i = 0; i < bytes; ++i) out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}

// A speed and cadence frame after `second` s at 87 rpm in 53 x 15.
std::vector<std::uint8_t> pedalling(int second) {
  const auto crank = static_cast<std::uint32_t>(second * 87 / 60);
  const auto ticks = static_cast<std::uint32_t>(crank * 60 * 1024 / 87);
  std::vector<std::uint8_t> out{0x03};
  putLittleEndian(out, crank * 53 / 15, 4);
  putLittleEndian(out, ticks, 2);
  putLittleEndian(out, crank, 2);
  putLittleEndian(out, ticks, 2);
  return out;
}

bool saveShot(QWidget* window, const QString& outDir, const char* name) {
  // Let the window system settle the size and paint once.
  QTest::qWait(50);
  const QString path = QDir(outDir).filePath(QString::fromLatin1(name) + QStringLiteral(".png"));
  if (!window->grab().save(path)) {
    std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
    return false;
  }
  std::printf("%s\n", qPrintable(path));
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  zirbel::forms::Application app(argc, argv);
  if (argc != 2) {
    std::fprintf(stderr, "usage: render_windows OUTDIR\n");
    return 2;
  }
  const QString outDir = QDir(QString::fromLocal8Bit(argv[1])).absolutePath();
  QDir().mkpath(outDir);
  // Settings and rides of its own: no sensor chosen, unless it chooses one.
  const zirbel::testsupport::OwnHome home;
  QLocale::setDefault(QLocale(QLocale::Spanish, QLocale::Spain));

  // A working directory like the one scripts/run prepares.
  // The chooser shows its path: a fixed name keeps its picture the same on every
  // run. Someone else's directory of that name is left alone.
  QTemporaryDir fallback(QDir::tempPath() + QStringLiteral("/zirbel-XXXXXX"));
  QString work = QDir::temp().filePath(QStringLiteral("zirbel"));
  const bool ownWork = QDir().mkdir(work);
  if (!ownWork) work = fallback.path();
  for (const char* file : {"Ayuda.txt", "entrenos.dat"}) {
    QFile::copy(QStringLiteral(ZIRBEL_DATA_DIR "/") + QString::fromLatin1(file),
                QDir(work).filePath(QString::fromLatin1(file)));
  }
  QDir::setCurrent(work);

#ifdef ZIRBEL_MODULE_DIR
  zirbel::desktop::setModuleDirs({QStringLiteral(ZIRBEL_MODULE_DIR)});
#endif
  zirbel::testsupport::FakeTime clock;
  clock.setTimeOfDay(QTime(18, 30, 0));
  static zirbel::profiles::Module1 state;
  zirbel::ui::installProgramState(state, zirbel::profiles::kSpanish);
  using namespace zirbel::ui;
  bool ok = true;

  form<Ppal>().Show();
  form<Ppal>()->Picture1_Click();
  ok &= saveShot(form<Ppal>().get(), outDir, "ppal");

  form<Selecfichero>().Show();
  {
    Selecfichero* chooser = form<Selecfichero>().get();
    chooser->File1->selectFile(QStringLiteral("entrenos.dat"));
    chooser->File1_Click();
  }
  ok &= saveShot(form<Selecfichero>().get(), outDir, "selecfichero");
  form<Selecfichero>().Hide();

  // The history of the rides folder of its own home.
  const QDateTime now(QDate(2026, 12, 22), QTime(19, 30));
  QDir().mkpath(zirbel::desktop::ridesFolder());
  makeRides(zirbel::desktop::ridesFolder(), now);
  Historial::clock() = [now] { return now; };
  form<Historial>().Show();
  ok &= saveShot(form<Historial>().get(), outDir, "historial");
  form<Historial>().Unload();

  state.RutaFichero = QDir(work).filePath(QStringLiteral("entrenos.dat")).toStdString();
  state.NombreFichero = "entrenos.dat";
  form<Perfil>().Show();
  ok &= saveShot(form<Perfil>().get(), outDir, "perfil");
  form<Perfil>().Hide();

  zirbel::player::setSoundOutputFactory([] { return std::make_unique<SilentSound>(); });
  // As on a full-HD screen, whatever the offscreen one is.
  auto showWorkout = [&ok] {
    form<Rodillo>().Show();
    Rodillo* workout = form<Rodillo>().get();
    zirbel::forms::setMaximized(workout, false);
    workout->resize(1920, 1080);
    ok &= QTest::qWaitFor([workout] { return workout->size() == QSize(1920, 1080); });
  };
  showWorkout();
  form<Rodillo>()->Check1->setValue(1);
  form<Rodillo>()->Check2->setValue(1);
  form<Rodillo>()->Iniciar_Click();
  clock.advance((7 * 60 + 30) * 1000);
  ok &= saveShot(form<Rodillo>().get(), outDir, "rodillo");
  form<Rodillo>().Unload();

  // The same with a speed and cadence sensor and a heart-rate strap.
  auto hub = std::make_shared<zirbel::testsupport::FakeSensorHub::State>();
  zirbel::bluetooth::setSensorHubFactory(zirbel::testsupport::FakeSensorHub::factory(hub));
  const QString velo = QStringLiteral("C0:FF:EE:00:00:01"), banda = QStringLiteral("C0:FF:EE:00:00:02");
  ok &= chooseSensor(sensor::kCadencia, {velo, QStringLiteral("Velo")}, nullptr) &&
        chooseSensor(sensor::kVelocidad, {velo, QStringLiteral("Velo")}, nullptr) &&
        chooseSensor(sensor::kPulso, {banda, QStringLiteral("Banda")}, nullptr);
  showWorkout();
  form<Rodillo>()->Check1->setValue(1);
  form<Rodillo>()->Iniciar_Click();
  for (int second = 0; second < 7 * 60 + 30; ++second) {
    hub->link.notified(
        {velo.toStdString(), zirbel::bluetooth::Measurement::SpeedCadence, pedalling(second), 0});
    hub->link.notified({banda.toStdString(),
                        zirbel::bluetooth::Measurement::HeartRate,
                        {0x00, static_cast<std::uint8_t>(110 + second / 15)},
                        0});
    clock.advance(1000);
  }
  ok &= saveShot(form<Rodillo>().get(), outDir, "rodillo-sensores");
  form<Rodillo>().Unload();

  form<Ajuda>().Show();
  ok &= saveShot(form<Ajuda>().get(), outDir, "ajuda");
  form<Broma>().Show();
  ok &= saveShot(form<Broma>().get(), outDir, "broma");
  form<Broma>().Unload();
  form<Ajuda>().Unload();

  form<Acerca>().Show();
  ok &= saveShot(form<Acerca>().get(), outDir, "acerca");

  zirbel::forms::unloadAll();
  QDir::setCurrent(QDir::rootPath());
  if (ownWork) QDir(work).removeRecursively();
  return ok ? 0 : 1;
}
