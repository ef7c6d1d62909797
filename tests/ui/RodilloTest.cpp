// SPDX-FileCopyrightText: 2026 The Zirbel developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include <gtest/gtest.h>

#include <QApplication>
#include <QFontMetrics>
#include <QMouseEvent>
#include <QPointer>
#include <QRubberBand>
#include <QScreen>
#include <QWindow>
#include <QtTest/QTest>
#include <functional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "CuePrinter.h"
#include "FakeTime.h"
#include "GuiTest.h"
#include "MessageRecorder.h"
#include "Plan.h"
#include "Printers.h"
#include "RodilloFits.h"
#include "StreamSound.h"
#include "desktop/ScreenSaver.h"
#include "forms/Colours.h"
#include "forms/DesignScale.h"
#include "forms/Fonts.h"
#include "forms/MsgBox.h"
#include "forms/Timer.h"
#include "player/SoundOutput.h"
#include "ui/Programa.h"
#include "ui/Rodillo.h"
#include "workout/SoundCues.h"

namespace zirbel::ui {
namespace {

using forms::form;
using profiles::campoFase;
using profiles::kCadencia;
using profiles::kCampoDescripcion;
using profiles::kComentario;
using profiles::kFases;
using profiles::kMinutos;
using profiles::kPinon;
using profiles::kPlato;
using profiles::kSpanish;
using profiles::Module1;
using testsupport::click;
using testsupport::FakeTime;
using workout::ColorDestello;
using workout::ColorReposo;
using workout::Cue;
using workout::kFirstBlinkMs;
using workout::kFlashMs;
using workout::Sound;

QString u(const char* utf8) {
  return QString::fromUtf8(utf8);
}

void flushDeletes() {
  QCoreApplication::sendPostedEvents();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

bool orange(const Rodillo* r) {
  return r->Testigo->palette().color(QPalette::Window) == forms::colour(ColorDestello);
}
bool blue(const Rodillo* r) {
  return r->Testigo->palette().color(QPalette::Window) == forms::colour(ColorReposo);
}

std::vector<int> boldPhases(const Rodillo* r) {
  std::vector<int> bold;
  for (int k = 0; k < kFases; ++k) {
    if (forms::isBold(r->comentario(k)->widget())) bold.push_back(k);
  }
  return bold;
}

// What every load shows: empty workout boxes, no bold, the light at rest, Check1 off.
void expectAsOpened(const Rodillo* r) {
  for (const QLineEdit* box : {&r->Text11->edit(), &r->Text12->edit(), &r->Text13->edit(), &r->Text14->edit(),
                               &r->Text15->edit(), &r->Text2->edit()}) {
    EXPECT_TRUE(box->text().isEmpty()) << box->objectName().toStdString();
  }
  EXPECT_TRUE(boldPhases(r).empty());
  EXPECT_TRUE(blue(r));
  EXPECT_EQ(r->Check1->value(), 0);
  EXPECT_EQ(r->Check2->value(), 0);
  EXPECT_EQ(r->Check3->value(), 0);
}

// Eight one-minute phases on profile 2, each with its own gear and comment.
class RodilloTest : public ::testing::Test {
 protected:
  static constexpr int kPerfil = 2;
  static const char* comment(int k) {
    static const char* const comments[kFases] = {"Calentar suave", "Cadencia alta", "Subida en piñón grande",
                                                 "Recuperar",      "Sprint corto",  "Llano constante",
                                                 "Última subida",  "Soltar piernas"};
    return comments[k];
  }

  void SetUp() override {
    testsupport::Plan()
        .each(kPlato, [](int k) { return std::to_string(40 + k); })
        .each(kPinon, [](int k) { return std::to_string(12 + k); })
        .minutes(1)
        .each(kComentario, comment)
        .speeds([](int k) { return 30.5 + k; })
        .description("Rodillo de prueba, ñandú")
        .into(m, kPerfil);
    // Another profile's texts must never show.
    m.TablaPerfiles[0].fill("otro perfil");
    installProgramState(m, kSpanish);
    previousSound = player::setSoundOutputFactory([this] {
      auto out = std::make_unique<testsupport::StreamSound>(soundStatus, &silences);
      sound = out.get();
      return out;
    });
  }

  void TearDown() override {
    forms::unloadAll();
    flushDeletes();
    player::setSoundOutputFactory(previousSound);
  }

  // Shown maximized, as the rider sees it.
  Rodillo* open() {
    form<Rodillo>().Show();
    Rodillo* r = form<Rodillo>().get();
    EXPECT_TRUE(
        testsupport::waitUntil([r] { return r->frameGeometry() == r->screen()->availableGeometry(); }));
    return r;
  }

  // Advances 1 ms at a time up to `untilMs` and returns each orange stretch as [start, end).
  std::vector<std::pair<std::int64_t, std::int64_t>> flashesUntil(const Rodillo* r, std::int64_t untilMs) {
    std::vector<std::pair<std::int64_t, std::int64_t>> flashes;
    bool lit = orange(r);
    while (clock.nowMs() < untilMs) {
      clock.advance(1);
      if (orange(r) != lit) {
        lit = !lit;
        if (lit) {
          flashes.push_back({clock.nowMs(), -1});
        } else if (!flashes.empty()) {
          flashes.back().second = clock.nowMs();
        }
      }
    }
    return flashes;
  }

  Module1 m;
  FakeTime clock;
  player::Status soundStatus = player::Status::Ready;
  testsupport::StreamSound* sound = nullptr;  // the open window's
  int silences = 0;                           // of every window's
  player::SoundOutputFactory previousSound;
};

TEST_F(RodilloTest, OpensWithEmptyBoxesBlueLightAndTheClockAfterOneSecond) {
  Rodillo* r = open();
  expectAsOpened(r);
  EXPECT_EQ(r->Text1->text(), u("Rodillo de prueba, ñandú"));
  for (int k = 0; k < kFases; ++k) {
    EXPECT_EQ(r->comentario(k)->text(), u(comment(k))) << k;
    EXPECT_EQ(r->Label1[k]->text(), QStringLiteral("1m.")) << k;
  }

  clock.setTimeOfDay(QTime(7, 5, 9));
  EXPECT_TRUE(r->Hora->text().isEmpty());
  clock.advance(999);
  EXPECT_TRUE(r->Hora->text().isEmpty());
  clock.advance(1);
  EXPECT_EQ(r->Hora->text(), QStringLiteral("7:05:10"));
  clock.advance(1000);
  EXPECT_EQ(r->Hora->text(), QStringLiteral("7:05:11"));
  // Nothing runs before Iniciar: no tick, no flash.
  clock.advance(5000);
  EXPECT_TRUE(r->Text2->text().isEmpty());
  EXPECT_TRUE(blue(r));
}

TEST_F(RodilloTest, MinutesLabelsShowTheFieldAsTyped) {
  const std::vector<std::pair<std::string, QString>> cases = {
      {"05", "05m."}, {"1", "1m."}, {"12", "12m."}, {"5,0", "5,0m."}};
  for (const auto& [typed, shown] : cases) {
    m.TablaPerfiles[kPerfil][campoFase(4, kMinutos)] = typed;
    Rodillo* r = open();
    EXPECT_EQ(r->Label1[4]->text(), shown) << typed;
    form<Rodillo>().Unload();
    flushDeletes();
  }
}

// Opened without the editor's checks, a phase the countdown cannot hold is
// reported where the load runs, and the window is left unloaded.
TEST_F(RodilloTest, ALoadThatFailsIsReportedAndLeavesTheWindowUnloaded) {
  m.MinutosFase[3] = 75;
  testsupport::MessageRecorder messages;
  form<Rodillo>().Load();
  EXPECT_FALSE(form<Rodillo>().loaded());
  ASSERT_EQ(messages.messages().size(), 1u);
  EXPECT_TRUE(
      messages.messages()[0].text.startsWith(u("No se puede calcular el perfil: el tiempo de la fase 4")))
      << messages.messages()[0].text.toStdString();
  flushDeletes();
  for (forms::Timer* t : forms::allTimers()) EXPECT_FALSE(t->enabled()) << t->objectName().toStdString();
  EXPECT_EQ(desktop::ScreenSaverInhibitor::activeCount(), 0);
  clock.advance(3000);  // nothing of it ticks on
  EXPECT_EQ(messages.messages().size(), 1u);

  m.MinutosFase[3] = 1;
  expectAsOpened(open());
}

TEST_F(RodilloTest, WindowAsDesigned) {
  Rodillo* r = open();
  EXPECT_EQ(r->windowTitle(), QStringLiteral("Zirbel V1.2   -   Rodillo"));
  EXPECT_TRUE(r->isMaximized());
  EXPECT_EQ(r->palette().color(QPalette::Window), QColor(0, 0, 255));
  EXPECT_FALSE(r->windowIcon().isNull());

  struct Caption {
    QString name;
    QString text;
  };
  const std::vector<Caption> captions = {
      {"Check1", "Habilitar testigo cadencia"},
      {"Check2", "Habilitar sonido"},
      {"Check3", "Anunciar fases"},
      {"Stop", "Stop"},
      {"Continuar", "Continuar"},
      {"Iniciar", "Iniciar"},
      {"Fin", "Salir"},
      {"Label6", "Crono Parcial"},
      {"Label5", "Cadencia        rpm"},
      {"Label4", "Velocidad       km/h"},
      {"Label3", u(" Desarrollo  plato x piño")},
      {"Label2", "Crono Total"},
  };
  for (const Caption& c : captions) {
    QWidget* w = testsupport::child(r, c.name);
    ASSERT_NE(w, nullptr);
    const QString shown = w->property("text").toString();
    EXPECT_EQ(shown, c.text) << c.name.toStdString();
  }

  // Inside Frame1, placed from its corner.
  EXPECT_EQ(r->Text21->edit().parentWidget(), r->Frame1);
  EXPECT_EQ(r->Label1[7]->parentWidget(), r->Frame1);
  EXPECT_EQ(r->Label1[7]->objectName(), QStringLiteral("Label1(7)"));
  EXPECT_EQ(forms::designRect(r->Label1[6]), QRect(9600, 1560, 495, 255));
  EXPECT_EQ(forms::designRect(r->Text27->widget()), QRect(5520, 1440, 3975, 375));
  // The light sits under the cadence box, as wide as it.
  EXPECT_EQ(r->Testigo->x(), r->Text13->edit().x());
  EXPECT_EQ(r->Testigo->width(), r->Text13->edit().width());
  EXPECT_EQ(r->Testigo->frameShape(), QFrame::NoFrame);
  // The captions reach into the tops of the big boxes and lie beneath them.
  for (const QLineEdit* box : {&r->Text11->edit(), &r->Text14->edit()}) {
    EXPECT_EQ(r->childAt(box->geometry().center().x(), box->y() + 2), box) << box->objectName().toStdString();
  }
  // White on the window's blue, not on a button face; the sound box under the
  // light's, the voice's under the sound's.
  for (forms::CheckBox* box : {r->Check1, r->Check2, r->Check3}) {
    const QImage check = box->grab().toImage();
    EXPECT_EQ(check.pixelColor(check.width() - 2, 1), QColor(0, 0, 255)) << box->objectName().toStdString();
    EXPECT_EQ(box->palette().color(QPalette::WindowText), QColor(255, 255, 255));
    EXPECT_TRUE(box->isEnabled());
  }
  EXPECT_EQ(forms::designRect(r->Check2), QRect(6240, 720, 1575, 375));
  EXPECT_EQ(r->Check2->x(), r->Check1->x());
  EXPECT_EQ(r->Check2->size(), r->Check1->size());
  EXPECT_EQ(forms::designRect(r->Check3), QRect(6240, 1200, 1575, 375));
  EXPECT_EQ(r->Check3->x(), r->Check1->x());
  EXPECT_EQ(r->Check3->size(), r->Check1->size());
  EXPECT_EQ(r->Check3->font(), r->Check2->font());

  for (const char* name : {"Timer1", "Timer2", "Timer3", "Timer4"}) {
    EXPECT_NE(r->findChild<forms::Timer*>(QString::fromLatin1(name)), nullptr) << name;
  }
  EXPECT_EQ(r->Timer3->interval(), kFirstBlinkMs);
  EXPECT_EQ(r->Timer4->interval(), kFlashMs);
}

// Wrapped captions and the widest texts a workout shows must fit their boxes.
TEST_F(RodilloTest, EveryTextFitsItsBox) {
  // Also the words that say why there is no sound.
  for (const player::Status status :
       {player::Status::Ready, player::Status::Unavailable, player::Status::Missing}) {
    soundStatus = status;
    Rodillo* r = open();
    clock.setTimeOfDay(QTime(23, 58, 58));
    clock.advance(1000);
    ASSERT_EQ(r->Hora->text(), QStringLiteral("23:58:59"));
    testsupport::expectTextsFit(r, r->AvisoSonido->text().toStdString());
    form<Rodillo>().Unload();
    flushDeletes();
  }
}

// A comment longer than its box shows its start, also when every tick sets it again.
TEST_F(RodilloTest, LongCommentShowsItsStart) {
  m.TablaPerfiles[kPerfil][campoFase(0, kComentario)] = "Calentar suave, cadencia alta y piernas muy sueltas";
  m.TablaPerfiles[kPerfil][kCampoDescripcion] =
      "Rodillo de prueba: una descripción tan larga que no cabe entera en su caja, ni con la letra pequeña";
  Rodillo* r = open();
  ASSERT_TRUE(click(r, "Iniciar"));
  clock.advance(1000);
  clock.advance(1000);
  for (const QLineEdit* box : {&r->Text15->edit(), &r->Text1->edit(), &r->Text21->edit()}) {
    const std::string name = box->objectName().toStdString();
    ASSERT_GT(QFontMetrics(box->font()).horizontalAdvance(box->text()), box->width()) << name;
    EXPECT_EQ(box->cursorPosition(), 0) << name;
  }
}

TEST_F(RodilloTest, CheckBoxCaptionTakesTheClickAndTheLightOnlyDragsAnOutline) {
  Rodillo* r = open();
  // The second line of the wrapped caption.
  QTest::mouseClick(r->Check1, Qt::LeftButton, Qt::NoModifier,
                    QPoint(r->Check1->width() / 2, r->Check1->height() - 3));
  EXPECT_EQ(r->Check1->value(), 1);

  const QPoint before = r->Testigo->pos();
  QTest::mousePress(r->Testigo, Qt::LeftButton, Qt::NoModifier, QPoint(10, 5));
  QTest::mouseMove(r->Testigo, QPoint(60, 35));
  auto* outline = r->findChild<QRubberBand*>();
  ASSERT_NE(outline, nullptr);
  EXPECT_TRUE(outline->isVisible());
  EXPECT_EQ(outline->geometry(), QRect(before + QPoint(50, 30), r->Testigo->size()));
  QTest::mouseRelease(r->Testigo, Qt::LeftButton, Qt::NoModifier, QPoint(60, 35));
  EXPECT_FALSE(outline->isVisible());
  EXPECT_EQ(r->Testigo->pos(), before);
}

TEST_F(RodilloTest, WholeWorkoutMovesTheBoldBoxToBoxAndEndsWithTakingThePulse) {
  Rodillo* r = open();
  ASSERT_TRUE(click(r, "Iniciar"));
  EXPECT_EQ(desktop::ScreenSaverInhibitor::activeCount(), 1);
  clock.advance(999);
  EXPECT_TRUE(r->Text2->text().isEmpty());  // nothing until the first tick

  for (int tick = 1; tick <= 8 * 60; ++tick) {
    clock.advance(tick == 1 ? 1 : 1000);
    const int k = (tick - 1) / 60;
    const int left = 8 * 60 - tick;
    const int leftInPhase = 60 * (k + 1) - tick;
    ASSERT_EQ(boldPhases(r), std::vector<int>{k}) << "tick " << tick;
    ASSERT_EQ(r->Text15->text(), u(comment(k))) << "tick " << tick;
    ASSERT_EQ(r->Text2->text(), QString::asprintf("%02d:%02d", left / 60, left % 60)) << "tick " << tick;
    ASSERT_EQ(r->Text14->text(), QString::asprintf("00:%02d", leftInPhase)) << "tick " << tick;
    ASSERT_EQ(r->Text11->text(), QStringLiteral("%1 x %2").arg(40 + k).arg(12 + k)) << "tick " << tick;
    ASSERT_EQ(r->Text12->text(), QStringLiteral("%1,5").arg(30 + k)) << "tick " << tick;
    ASSERT_EQ(r->Text13->text(), QStringLiteral("90"));
  }
  EXPECT_TRUE(r->Timer1->enabled());
  clock.advance(1000);  // tick 481
  EXPECT_EQ(r->Text15->text(), QStringLiteral("Tomar el pulso"));
  EXPECT_EQ(r->Text2->text(), QStringLiteral("00:00"));
  EXPECT_EQ(r->Text14->text(), QStringLiteral("00:00"));
  EXPECT_EQ(boldPhases(r), std::vector<int>{7});
  EXPECT_FALSE(r->Timer1->enabled());
  EXPECT_FALSE(r->Timer3->enabled());
  EXPECT_EQ(desktop::ScreenSaverInhibitor::activeCount(), 0);

  // The window stays, the clock runs on, and nothing else moves.
  clock.advance(5000);
  EXPECT_EQ(r->Text15->text(), QStringLiteral("Tomar el pulso"));
  EXPECT_EQ(r->Hora->text(), QStringLiteral("12:08:06"));
}

TEST_F(RodilloTest, LightFlashesTwoHundredMillisecondsOnTheNinetyRpmRhythm) {
  Rodillo* r = open();
  r->Check1->setValue(1);
  ASSERT_TRUE(click(r, "Iniciar"));
  const auto flashes = flashesUntil(r, 20'000);
  // The first flash comes after Timer3's first 1000 ms; then one every 667 ms
  // from the previous one's scheduled time, with no drift.
  ASSERT_EQ(flashes.size(), 29u);
  for (std::size_t n = 0; n < flashes.size(); ++n) {
    EXPECT_EQ(flashes[n].first, 1000 + 667 * static_cast<std::int64_t>(n)) << n;
    EXPECT_EQ(flashes[n].second - flashes[n].first, 200) << n;
  }
}

TEST_F(RodilloTest, LightRhythmFollowsThePhaseOneFlashLater) {
  m.TablaPerfiles[kPerfil][campoFase(1, kCadencia)] = "60";
  Rodillo* r = open();
  r->Check1->setValue(1);
  ASSERT_TRUE(click(r, "Iniciar"));
  const auto flashes = flashesUntil(r, 64'000);
  // Phase 2 is current from tick 61 (at 61 s); the flash after that still comes
  // 667 ms after the one before, and sets 1000 ms from there on.
  std::size_t first = 0;
  while (first < flashes.size() && flashes[first].first <= 61'000) ++first;
  ASSERT_GE(flashes.size(), first + 3);
  EXPECT_EQ(flashes[first].first - flashes[first - 1].first, 667);
  EXPECT_EQ(flashes[first + 1].first - flashes[first].first, 1000);
  EXPECT_EQ(flashes[first + 2].first - flashes[first + 1].first, 1000);
}

TEST_F(RodilloTest, WithTheBoxOffTheNextTickSwitchesTheLightOff) {
  m.TablaPerfiles[kPerfil][campoFase(0, kCadencia)] = "120";  // 500 ms, once Timer3 has set it
  Rodillo* r = open();
  r->Check1->setValue(1);
  ASSERT_TRUE(click(r, "Iniciar"));
  clock.advance(3000);
  r->Check1->setValue(0);
  const auto flashes = flashesUntil(r, 8000);
  // Iniciar switched it on; the tick at 4000 ms switched it off.
  ASSERT_FALSE(flashes.empty());
  EXPECT_LE(flashes.back().first, 4000);
  EXPECT_TRUE(blue(r));
}

TEST_F(RodilloTest, StopMidFlashEndsItBlueAndFreezesTheTexts) {
  Rodillo* r = open();
  r->Check1->setValue(1);
  ASSERT_TRUE(click(r, "Iniciar"));
  clock.advance(1700);  // a flash began at 1667
  ASSERT_TRUE(orange(r));
  ASSERT_TRUE(click(r, "Stop"));
  EXPECT_EQ(desktop::ScreenSaverInhibitor::activeCount(), 0);
  clock.advance(166);
  EXPECT_TRUE(orange(r));
  clock.advance(1);
  EXPECT_TRUE(blue(r));
  const QString frozen = r->Text2->text();
  EXPECT_EQ(frozen, QStringLiteral("07:59"));
  EXPECT_TRUE(flashesUntil(r, 10'000).empty());
  EXPECT_EQ(r->Text2->text(), frozen);

  // Continuar goes on from the same second, one second after the press.
  ASSERT_TRUE(click(r, "Continuar"));
  EXPECT_EQ(desktop::ScreenSaverInhibitor::activeCount(), 1);
  clock.advance(999);
  EXPECT_EQ(r->Text2->text(), frozen);
  clock.advance(1);
  EXPECT_EQ(r->Text2->text(), QStringLiteral("07:58"));
}

// While Stop holds a workout the window says so, in large letters clear of
// every designed control; nothing that does not stand shows it.
TEST_F(RodilloTest, AStoppedWorkoutSaysEnPausaUntilItGoesOnStartsOverOrEnds) {
  Rodillo* r = open();
  const QLabel* note = r->findChild<QLabel*>(QStringLiteral("EnPausa"));
  ASSERT_NE(note, nullptr);
  EXPECT_EQ(note->text(), QStringLiteral("En pausa"));
  EXPECT_EQ(note->accessibleName(), QStringLiteral("En pausa"));
  EXPECT_GE(note->font().pointSizeF(), r->Hora->font().pointSizeF());
  for (const QWidget* w : r->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
    if (w != note && !w->isWindow()) {
      EXPECT_FALSE(w->geometry().intersects(note->geometry())) << w->objectName().toStdString();
    }
  }

  const struct {
    const char* press;  // a button, or "end": the whole workout's time
    bool paused;
  } steps[] = {
      {"Stop", false},  // before Iniciar nothing stands
      {"Iniciar", false}, {"Stop", true},     {"Stop", true}, {"Continuar", false},
      {"Stop", true},     {"Iniciar", false}, {"end", false}, {"Stop", false},
  };
  for (const auto& step : steps) {
    SCOPED_TRACE(step.press);
    if (std::string(step.press) == "end") {
      clock.advance((8 * 60 + 1) * 1000);
      ASSERT_EQ(r->Text15->text(), QStringLiteral("Tomar el pulso"));
    } else {
      ASSERT_TRUE(click(r, step.press));
    }
    EXPECT_EQ(note->isVisible(), step.paused);
  }
}

// Continuar keeps a running workout's second and starts a stopped one afresh;
// with the box off the light gives at most the one flash before the next tick.
TEST_F(RodilloTest, ContinuarTicksOnTheWorkoutsOwnSecond) {
  m.TablaPerfiles[kPerfil][campoFase(0, kCadencia)] = "120";  // 500 ms once the light has flashed
  // Runs with the light on long enough for its rhythm to be set, then clears the box.
  auto runWithLight = [this](Rodillo* r, std::int64_t ms) {
    r->Check1->setValue(1);
    ASSERT_TRUE(click(r, "Iniciar"));
    clock.advance(ms);
    r->Check1->setValue(0);
  };
  struct Case {
    const char* state;
    std::function<void(Rodillo*)> reach;
    // The box the next tick writes: after the end only Text15 is written again.
    forms::TextBox* Rodillo::*watched;
    std::int64_t nextChangeMs;
  };
  const std::vector<Case> cases = {
      {"Prepared", [this](Rodillo*) { clock.advance(300); }, &Rodillo::Text2, 1000},
      {"Paused",
       [&](Rodillo* r) {
         runWithLight(r, 3400);
         ASSERT_TRUE(click(r, "Stop"));
         clock.advance(2000);
       },
       &Rodillo::Text2, 1000},
      {"Ended",
       [&](Rodillo* r) {
         runWithLight(r, 3400);
         clock.advance(8 * 60'000);
         ASSERT_EQ(r->Text15->text(), QStringLiteral("Tomar el pulso"));
         r->Text15->clear();  // as a rider may type over it
       },
       &Rodillo::Text15, 1000},
      {"Running, 400 ms into a second", [&](Rodillo* r) { runWithLight(r, 3400); }, &Rodillo::Text2, 600},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.state);
    Rodillo* r = open();
    c.reach(r);
    const QLineEdit* box = &(r->*c.watched)->edit();
    const QString before = box->text();
    ASSERT_TRUE(click(r, "Continuar"));
    const std::int64_t pressed = clock.nowMs();
    std::int64_t changed = -1;
    int flashes = 0;
    bool lit = orange(r);
    while (clock.nowMs() < pressed + 5000) {
      clock.advance(1);
      if (changed < 0 && box->text() != before) changed = clock.nowMs() - pressed;
      if (orange(r) && !lit) ++flashes;
      lit = orange(r);
    }
    EXPECT_EQ(changed, c.nextChangeMs);
    EXPECT_LE(flashes, 1);
    form<Rodillo>().Unload();
    flushDeletes();
  }
}

// Pressed faster than once a second, Continuar neither holds the countdown nor,
// with the box off, lets the light flash more than once between two ticks.
TEST_F(RodilloTest, ContinuarPressedEverySixTenthsOfASecondLetsTheCountdownRun) {
  m.TablaPerfiles[kPerfil][campoFase(0, kCadencia)] = "120";
  Rodillo* r = open();
  r->Check1->setValue(1);
  ASSERT_TRUE(click(r, "Iniciar"));
  clock.advance(2000);
  r->Check1->setValue(0);
  int flashesSinceTick = 0;
  bool lit = orange(r);
  QString shown = r->Text2->text();
  for (int press = 0; press < 10; ++press) {
    ASSERT_TRUE(click(r, "Continuar"));
    for (int ms = 0; ms < 600; ++ms) {
      clock.advance(1);
      if (r->Text2->text() != shown) {
        shown = r->Text2->text();
        flashesSinceTick = 0;
      }
      if (orange(r) && !lit) ++flashesSinceTick;
      lit = orange(r);
      ASSERT_LE(flashesSinceTick, 1) << "at " << clock.nowMs() << " ms";
    }
  }
  EXPECT_EQ(r->Text2->text(), QStringLiteral("07:52"));  // 8 ticks in the 8 s since Iniciar
}

TEST_F(RodilloTest, IniciarMidWorkoutStartsOverOneSecondAfterThePress) {
  Rodillo* r = open();
  ASSERT_TRUE(click(r, "Iniciar"));
  clock.advance(61'500);  // 61 ticks: phase 2 bold
  ASSERT_EQ(boldPhases(r), std::vector<int>{1});
  ASSERT_TRUE(click(r, "Iniciar"));
  EXPECT_TRUE(boldPhases(r).empty());
  clock.advance(999);
  EXPECT_EQ(r->Text2->text(), QStringLiteral("06:59"));
  clock.advance(1);
  EXPECT_EQ(r->Text2->text(), QStringLiteral("07:59"));
  EXPECT_EQ(r->Text14->text(), QStringLiteral("00:59"));
  EXPECT_EQ(boldPhases(r), std::vector<int>{0});
}

TEST_F(RodilloTest, SalirEndsTheWorkoutAndUnloads) {
  testsupport::whenModal("Rodillo", [this](QWidget* w) {
    auto* r = static_cast<Rodillo*>(w);
    r->Check1->setValue(1);
    click(r, "Iniciar");
    clock.advance(5100);
    EXPECT_EQ(desktop::ScreenSaverInhibitor::activeCount(), 1);
    click(r, "Fin");
  });
  form<Rodillo>().ShowModal();  // as the editor opens it
  EXPECT_FALSE(form<Rodillo>().loaded());
  EXPECT_EQ(desktop::ScreenSaverInhibitor::activeCount(), 0);
  flushDeletes();
  for (forms::Timer* t : forms::allTimers()) EXPECT_FALSE(t->enabled()) << t->objectName().toStdString();

  // A new load starts afresh.
  Rodillo* r = open();
  expectAsOpened(r);
  EXPECT_EQ(r->Timer3->interval(), kFirstBlinkMs);
  EXPECT_FALSE(r->Timer1->enabled());
  EXPECT_TRUE(r->Hora->text().isEmpty());
  ASSERT_TRUE(click(r, "Iniciar"));
  clock.advance(1000);
  EXPECT_EQ(r->Text2->text(), QStringLiteral("07:59"));
}

TEST_F(RodilloTest, CloseBoxUnloadsAndReleasesTheScreen) {
  QPointer<Rodillo> r = open();
  r->Check1->setValue(1);
  ASSERT_TRUE(click(r, "Iniciar"));
  clock.advance(1700);  // mid-flash
  ASSERT_EQ(desktop::ScreenSaverInhibitor::activeCount(), 1);
  r->windowHandle()->close();
  EXPECT_FALSE(form<Rodillo>().loaded());
  EXPECT_EQ(desktop::ScreenSaverInhibitor::activeCount(), 0);
  flushDeletes();
  EXPECT_TRUE(r.isNull());
  for (forms::Timer* t : forms::allTimers()) EXPECT_FALSE(t->enabled()) << t->objectName().toStdString();
  clock.advance(3000);  // nothing of it ticks on
}

// ---- sound ----

std::vector<std::int64_t> flashStarts(const std::vector<std::pair<std::int64_t, std::int64_t>>& flashes) {
  std::vector<std::int64_t> starts;
  for (const auto& f : flashes) starts.push_back(f.first);
  return starts;
}

// One rhythm, two outputs: with both boxes on, every flash has its click in the
// same millisecond and no click comes without its flash.
TEST_F(RodilloTest, EachClickComesWithItsFlash) {
  struct Case {
    const char* cadence;
    std::int64_t firstGap;  // between the first two clicks
  };
  // Flashes closer than the 200 ms they last run into one another and cannot be told apart.
  const Case cases[] = {{"60", 1000}, {"90", 667}, {"137", 438}, {"250", 240}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.cadence);
    for (int k = 0; k < kFases; ++k) m.TablaPerfiles[kPerfil][campoFase(k, kCadencia)] = c.cadence;
    m.TablaPerfiles[kPerfil][campoFase(1, kCadencia)] = "75";  // the rhythm changes at 61 s
    Rodillo* r = open();
    r->Check1->setValue(1);
    r->Check2->setValue(1);
    ASSERT_TRUE(click(r, "Iniciar"));
    const std::int64_t start = clock.nowMs();
    const auto flashes = flashStarts(flashesUntil(r, start + 70'000));
    const std::vector<std::int64_t> clicks = sound->heard(Sound::Click);
    EXPECT_EQ(clicks, flashes);
    ASSERT_FALSE(clicks.empty());
    EXPECT_EQ(clicks[0], start + 1000);
    ASSERT_GE(clicks.size(), 2u);
    EXPECT_EQ(clicks[1] - clicks[0], c.firstGap);
    form<Rodillo>().Unload();
    flushDeletes();
  }
}

TEST_F(RodilloTest, WithTheLightOffTheClicksKeepTheRhythmAndTheLightStaysDark) {
  Rodillo* r = open();
  r->Check2->setValue(1);
  ASSERT_TRUE(click(r, "Iniciar"));
  const auto flashes = flashesUntil(r, 20'000);
  // As without sound: Iniciar lets the light on until the first tick, whose
  // 1000 ms beat comes after it; none after.
  EXPECT_TRUE(flashes.empty());
  const std::vector<std::int64_t> clicks = sound->heard(Sound::Click);
  ASSERT_EQ(clicks.size(), 29u);
  for (std::size_t n = 0; n < clicks.size(); ++n)
    EXPECT_EQ(clicks[n], 1000 + 667 * static_cast<std::int64_t>(n));

  // Clearing the sound box leaves the beat to the light, which is off: silence.
  r->Check2->setValue(0);
  clock.advance(10'000);
  EXPECT_EQ(sound->heard(Sound::Click).size(), 29u);
  EXPECT_FALSE(r->Timer3->enabled());
}

TEST_F(RodilloTest, PhaseEndsBeepAndToneAndTheEndChimes) {
  m.TablaPerfiles[kPerfil][campoFase(2, kMinutos)] = "00";
  m.MinutosFase[2] = 0;
  m.MinutosTotal = 7;
  Rodillo* r = open();
  r->Check2->setValue(1);
  ASSERT_TRUE(click(r, "Iniciar"));
  std::vector<std::int64_t> beepsShowing;  // tick times at which Text14 shows 00:02..00:00
  for (int tick = 1; tick <= 7 * 60 + 1; ++tick) {
    clock.advance(1000);
    const QString shown = r->Text14->text();
    if (tick <= 7 * 60 && (shown == "00:02" || shown == "00:01" || shown == "00:00"))
      beepsShowing.push_back(clock.nowMs());
  }
  EXPECT_EQ(r->Text15->text(), QStringLiteral("Tomar el pulso"));
  EXPECT_EQ(sound->heard(Sound::Beep), beepsShowing);
  EXPECT_EQ(beepsShowing.size(), 7u * 3);
  // A tone as each next phase begins; the zero-minute phase 3 is skipped.
  EXPECT_EQ(sound->heard(Sound::Tone),
            (std::vector<std::int64_t>{61'000, 121'000, 181'000, 241'000, 301'000, 361'000}));
  EXPECT_EQ(sound->heard(Sound::Chime), std::vector<std::int64_t>{421'000});
  // The beat ends with the workout.
  EXPECT_LE(sound->heard(Sound::Click).back(), 421'000);
  clock.advance(5000);
  EXPECT_LE(sound->heard(Sound::Click).back(), 421'000);
}

TEST_F(RodilloTest, NothingSoundsBeforeIniciarWhilePausedOrWithTheBoxCleared) {
  Rodillo* r = open();
  r->Check2->setValue(1);
  clock.advance(5000);
  EXPECT_TRUE(sound->heard().empty());  // before Iniciar

  ASSERT_TRUE(click(r, "Iniciar"));
  const std::int64_t start = clock.nowMs();
  clock.advance(58'500);
  ASSERT_TRUE(click(r, "Stop"));
  const std::size_t before = sound->heard().size();
  ASSERT_EQ(sound->heard(Sound::Beep), std::vector<std::int64_t>{start + 58'000});
  clock.advance(30'000);
  EXPECT_EQ(sound->heard().size(), before);

  // Continuar goes on from the same second: the next beeps come 1 and 2 s after the press.
  ASSERT_TRUE(click(r, "Continuar"));
  const std::int64_t pressed = clock.nowMs();
  clock.advance(4000);
  EXPECT_EQ(sound->heard(Sound::Beep),
            (std::vector<std::int64_t>{start + 58'000, pressed + 1000, pressed + 2000}));
  EXPECT_EQ(sound->heard(Sound::Tone), std::vector<std::int64_t>{pressed + 3000});

  // Iniciar again starts over, one second after the press.
  ASSERT_TRUE(click(r, "Iniciar"));
  const std::int64_t restarted = clock.nowMs();
  clock.advance(60'000);
  EXPECT_EQ(sound->heard(Sound::Beep).back(), restarted + 60'000);

  r->Check2->setValue(0);
  const std::size_t cleared = sound->heard().size();
  clock.advance(10'000);
  EXPECT_EQ(sound->heard().size(), cleared);
}

// A real stream holds what is written ahead of hearing: a pause or a cleared
// box must not let the cues already in it sound. (With the voice on, a cleared
// box keeps the stream for the words: RodilloVoiceTest.)
TEST_F(RodilloTest, StopAndTheClearedBoxDropWhatTheStreamHoldsAhead) {
  const struct {
    const char* action;
    std::function<void(Rodillo*)> act;
    std::int64_t lastMs;  // after the action, at most this far on
  } cases[] = {
      {"Stop", [](Rodillo* r) { ASSERT_TRUE(click(r, "Stop")); }, 0},
      {"the sound box cleared", [](Rodillo* r) { r->Check2->setValue(0); }, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.action);
    Rodillo* r = open();
    sound->aheadMs = 300;
    r->Check2->setValue(1);
    ASSERT_TRUE(click(r, "Iniciar"));
    // 100 ms before the third click: it is in the stream already.
    clock.advance(1000 + 2 * 667 - 100);
    ASSERT_EQ(sound->heard(Sound::Click).size(), 2u);
    c.act(r);
    const std::int64_t at = clock.nowMs();
    clock.advance(5000);
    for (const Cue& cue : sound->heard()) EXPECT_LE(cue.atMs, at + c.lastMs);
    form<Rodillo>().Unload();
    flushDeletes();
  }
}

TEST_F(RodilloTest, WithTheSoundBoxClearedNothingIsEverScheduled) {
  Rodillo* r = open();
  r->Check1->setValue(1);
  ASSERT_TRUE(click(r, "Iniciar"));
  clock.advance(8 * 60 * 1000 + 2000);
  EXPECT_EQ(r->Text15->text(), QStringLiteral("Tomar el pulso"));
  EXPECT_TRUE(sound->heard().empty());
}

TEST_F(RodilloTest, BadCadenceGivesNoClickAndTheWorkoutGoesOn) {
  for (const char* cadence : {"abc", "0", "-90", "0,5"}) {
    SCOPED_TRACE(cadence);
    for (int k = 0; k < kFases; ++k) m.TablaPerfiles[kPerfil][campoFase(k, kCadencia)] = cadence;
    Rodillo* r = open();
    r->Check1->setValue(1);
    r->Check2->setValue(1);
    ASSERT_TRUE(click(r, "Iniciar"));
    const std::int64_t start = clock.nowMs();
    clock.advance(62'000);
    EXPECT_TRUE(sound->heard(Sound::Click).empty());
    EXPECT_EQ(sound->heard(Sound::Tone), std::vector<std::int64_t>{start + 61'000});
    EXPECT_EQ(r->Text2->text(), QStringLiteral("06:58"));
    EXPECT_TRUE(blue(r));
    form<Rodillo>().Unload();
    flushDeletes();
  }
}

TEST_F(RodilloTest, SalirAndTheCloseBoxSilenceAtOnce) {
  for (bool closeBox : {false, true}) {
    SCOPED_TRACE(closeBox ? "close box" : "Salir");
    Rodillo* r = open();
    r->Check2->setValue(1);
    ASSERT_TRUE(click(r, "Iniciar"));
    clock.advance(5100);
    silences = 0;
    if (closeBox) {
      r->windowHandle()->close();
    } else {
      ASSERT_TRUE(click(r, "Fin"));
    }
    EXPECT_FALSE(form<Rodillo>().loaded());
    EXPECT_EQ(silences, 1);
    flushDeletes();
  }
}

// Space: Stop while the workout runs, Continuar otherwise, whatever has the
// focus; the focused control itself gets nothing.
TEST_F(RodilloTest, SpaceStopsOrContinuesWhateverHasTheFocus) {
  struct Case {
    const char* state;
    const char* focus;
    bool runningAfter;
  };
  const Case cases[] = {
      {"prepared", "Iniciar", true}, {"running", "Iniciar", false}, {"paused", "Fin", true},
      {"running", "Text1", false},   {"paused", "Text1", true},     {"running", "Check1", false},
      {"ended", "Continuar", true},  {"running", "Stop", false},    {"paused", "Stop", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.state) + " / " + c.focus);
    Rodillo* r = open();
    QApplication::setActiveWindow(r);
    const std::string state = c.state;
    if (state != "prepared") {
      r->Iniciar_Click();
      clock.advance(state == "ended" ? 8 * 60 * 1000 + 1000 : 2000);
      if (state == "paused") r->Stop_Click();
    }
    QWidget* focus = testsupport::child(r, QString::fromLatin1(c.focus));
    ASSERT_NE(focus, nullptr);
    focus->setFocus();
    const QString text1 = r->Text1->text();
    const QString crono = r->Text2->text();
    QTest::keyClick(focus, Qt::Key_Space);
    EXPECT_EQ(r->Timer1->enabled(), c.runningAfter);
    EXPECT_EQ(r->Text1->text(), text1);  // no blank typed
    EXPECT_EQ(r->Check1->value(), 0);    // not toggled
    EXPECT_EQ(r->Text2->text(), crono);  // Iniciar not clicked: nothing started over
    if (state == "ended") {
      clock.advance(1000);
      EXPECT_EQ(r->Text15->text(), QStringLiteral("Tomar el pulso"));
      EXPECT_FALSE(r->Timer1->enabled());
    }
    form<Rodillo>().Unload();
    flushDeletes();
  }
}

TEST_F(RodilloTest, ReturnStillPressesTheFocusedButton) {
  Rodillo* r = open();
  QApplication::setActiveWindow(r);
  r->Iniciar->setFocus();
  QTest::keyClick(r->Iniciar, Qt::Key_Return);
  EXPECT_TRUE(r->Timer1->enabled());
  r->Stop->setFocus();
  QTest::keyClick(r->Stop, Qt::Key_Return);
  EXPECT_FALSE(r->Timer1->enabled());
}

TEST_F(RodilloTest, NoDeviceDisablesTheBoxAndAFailingOneStopsTheSoundOnly) {
  struct Case {
    player::Status status;
    const char* tooltip;
  };
  const Case silent[] = {
      {player::Status::Unavailable, "No hay ningún dispositivo de sonido disponible."},
      {player::Status::Missing, "No se ha encontrado el módulo de sonido."},
  };
  for (const Case& c : silent) {
    soundStatus = c.status;
    Rodillo* r = open();
    EXPECT_FALSE(r->Check2->isEnabled());
    EXPECT_EQ(r->Check2->toolTip(), u(c.tooltip));
    // Said in words on the window too, not only in the box's tooltip.
    EXPECT_TRUE(r->AvisoSonido->isVisible());
    EXPECT_EQ(r->AvisoSonido->text(), u("Sin sonido. ") + u(c.tooltip));
    EXPECT_EQ(r->AvisoSonido->accessibleName(), r->AvisoSonido->text());
    // The workout itself runs as ever.
    ASSERT_TRUE(click(r, "Iniciar"));
    clock.advance(1000);
    EXPECT_EQ(r->Text2->text(), QStringLiteral("07:59"));
    form<Rodillo>().Unload();
    flushDeletes();
  }

  soundStatus = player::Status::Ready;
  Rodillo* r = open();
  EXPECT_FALSE(r->AvisoSonido->isVisible());
  r->Check1->setValue(1);
  r->Check2->setValue(1);
  ASSERT_TRUE(click(r, "Iniciar"));
  const std::int64_t start = clock.nowMs();
  clock.advance(10'000);
  const std::size_t clicks = sound->heard(Sound::Click).size();
  ASSERT_GT(clicks, 0u);
  sound->fail();
  EXPECT_FALSE(r->Check2->isEnabled());
  EXPECT_EQ(r->Check2->value(), 0);
  EXPECT_EQ(r->Check2->toolTip(), u("El dispositivo de sonido ha dejado de funcionar."));
  EXPECT_TRUE(r->AvisoSonido->isVisible());
  EXPECT_EQ(r->AvisoSonido->text(), u("Sin sonido. El dispositivo de sonido ha dejado de funcionar."));
  // The light and the countdown go on as before; no further cue.
  const auto flashes = flashStarts(flashesUntil(r, start + 20'000));
  EXPECT_EQ(flashes.size(), 15u);
  EXPECT_EQ(r->Text2->text(), QStringLiteral("07:40"));
  EXPECT_LE(sound->heard(Sound::Click).size(), clicks + 1);  // one may be in the stream already
}

}  // namespace
}  // namespace zirbel::ui
