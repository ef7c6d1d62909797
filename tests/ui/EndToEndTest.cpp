// SPDX-FileCopyrightText: 2026 The Zirbel developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The whole way through the program, as a rider goes it, over a temporary
// working directory: chooser, editor, workout, back at the main window, the
// help chain, About, and the end. After every step the loaded and hidden
// windows must be those the navigation promises.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest/QTest>
#include <array>

#include "FakeTime.h"
#include "WindowTest.h"
#include "forms/Form.h"
#include "forms/Timer.h"
#include "ui/Acerca.h"
#include "ui/Ajuda.h"
#include "ui/Broma.h"
#include "ui/Perfil.h"
#include "ui/Ppal.h"
#include "ui/Programa.h"
#include "ui/Rodillo.h"
#include "ui/Selecfichero.h"

namespace zirbel::ui {
namespace {

using profiles::campoFase;
using profiles::kFases;
using profiles::kMinutos;
using profiles::kSpanish;
using profiles::Module1;

constexpr FormState No = FormState::NotLoaded;
constexpr FormState Hidden = FormState::LoadedHidden;
constexpr FormState Shown = FormState::LoadedShown;

// Selecfichero, Perfil, Rodillo, Ajuda, Broma, Acerca.
using States = std::array<FormState, 6>;

States states() {
  return {form<Selecfichero>().state(), form<Perfil>().state(), form<Rodillo>().state(),
          form<Ajuda>().state(),        form<Broma>().state(),  form<Acerca>().state()};
}

std::string describe(const States& s) {
  static const char* const names[] = {"Selecfichero", "Perfil", "Rodillo", "Ajuda", "Broma", "Acerca"};
  std::string out;
  for (std::size_t i = 0; i < s.size(); ++i) {
    out += names[i];
    out += s[i] == No ? ": not loaded  " : s[i] == Hidden ? ": hidden  " : ": shown  ";
  }
  return out;
}

#define EXPECT_STATES(step, ...) \
  EXPECT_EQ(describe(states()), describe(States{__VA_ARGS__})) << "after: " << (step)

// A click on the named file of the chooser's file list, as the rider makes it.
void clickFile(Selecfichero* chooser, const QString& name) {
  const auto items = chooser->File1->findItems(name, Qt::MatchExactly);
  ASSERT_EQ(items.size(), 1) << name.toStdString();
  const QRect at = chooser->File1->visualItemRect(items.front());
  QTest::mouseClick(chooser->File1->viewport(), Qt::LeftButton, Qt::NoModifier, at.center());
}

class EndToEnd : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir.isValid());
    before = QDir::currentPath();
    QDir::setCurrent(dir.path());
    QFile::copy(QStringLiteral(ZIRBEL_DATA_DIR "/entrenos.dat"),
                dir.filePath(QStringLiteral("entrenos.dat")));
    writeFile(dir.filePath(QStringLiteral("Ayuda.txt")), "a\r\nb");
    installProgramState(state, kSpanish);
  }
  void TearDown() override { QDir::setCurrent(before); }

  // Presses Ctrl+key on the main window once it has the input back.
  void shortcut(Qt::Key key) {
    ASSERT_TRUE(waitUntil([] { return form<Ppal>().get() != nullptr && form<Ppal>()->isActiveWindow(); }));
    QTest::keyClick(form<Ppal>().get(), key, Qt::ControlModifier);
  }

  QTemporaryDir dir;
  QString before;
  testsupport::FakeTime clock;
  Module1 state;
};

TEST_F(EndToEnd, TheWholeWay) {
  testsupport::EndProgramCatcher ends;
  form<Ppal>().Show();
  EXPECT_STATES("start", No, No, No, No, No, No);
  EXPECT_TRUE(form<Ppal>()->isMaximized());

  // Ctrl+E, choose the sample file, Aceptar: the editor. Every phase made one
  // minute long, Iniciar: the workout, run to its end, Salir.
  bool workoutEnded = false;
  whenModal(QStringLiteral("Selecfichero"), [&](QWidget* w) {
    EXPECT_STATES("Ctrl+E", Shown, No, No, No, No, No);
    auto* chooser = static_cast<Selecfichero*>(w);
    clickFile(chooser, QStringLiteral("entrenos.dat"));
    whenModal(QStringLiteral("Perfil"), [&](QWidget* p) {
      EXPECT_STATES("Aceptar in the chooser", Hidden, Shown, No, No, No, No);
      auto* editor = static_cast<Perfil*>(p);
      EXPECT_EQ(editor->frame->title(), QStringLiteral("entrenos.dat"));
      for (int phase = 0; phase < kFases; ++phase)
        editor->t1[campoFase(phase, kMinutos)]->setText(QStringLiteral("1"));
      // Shortcuts of the main window do nothing while the editor is modal.
      QTest::keyClick(form<Ppal>().get(), Qt::Key_M, Qt::ControlModifier);
      QTest::keyClick(p, Qt::Key_M, Qt::ControlModifier);
      EXPECT_EQ(form<Ajuda>().state(), No);
      whenModal(QStringLiteral("Rodillo"), [&](QWidget* r) {
        EXPECT_STATES("Iniciar in the editor", Hidden, Hidden, Shown, No, No, No);
        auto* workout = static_cast<Rodillo*>(r);
        click(r, QStringLiteral("Iniciar"));
        clock.advance(8 * 60 * 1000 + 1000);
        workoutEnded = workout->Text15->text() == QStringLiteral("Tomar el pulso");
        click(r, QStringLiteral("Fin"));
      });
      click(p, QStringLiteral("Iniciar"));
    });
    click(w, QStringLiteral("Aceptar"));
  });
  shortcut(Qt::Key_E);
  EXPECT_TRUE(workoutEnded);
  EXPECT_STATES("Salir in the workout", Hidden, Hidden, No, No, No, No);
  EXPECT_TRUE(waitUntil([] { return form<Ppal>()->isActiveWindow(); }));
  // Iniciar saved the edits before the workout: record 4 is phase 1's minutes.
  EXPECT_EQ(readFile(dir.filePath(QStringLiteral("entrenos.dat"))).split('\n').value(3),
            QByteArray("\"1\"\r"));

  // The chooser comes back as it was left; Aceptar again shows the editor on the
  // chosen file, whose Salir returns to the main window.
  whenModal(QStringLiteral("Selecfichero"), [&](QWidget* w) {
    EXPECT_STATES("Ctrl+E again", Shown, Hidden, No, No, No, No);
    EXPECT_EQ(static_cast<Selecfichero*>(w)->NomFichero->text(), QStringLiteral("entrenos.dat"));
    clickFile(static_cast<Selecfichero*>(w), QStringLiteral("entrenos.dat"));
    whenModal(QStringLiteral("Perfil"), [&](QWidget* p) {
      EXPECT_STATES("Aceptar again", Hidden, Shown, No, No, No, No);
      EXPECT_EQ(static_cast<Perfil*>(p)->t1[campoFase(0, kMinutos)]->text(), QStringLiteral("1"));
      click(p, QStringLiteral("Salir"));
    });
    click(w, QStringLiteral("Aceptar"));
  });
  shortcut(Qt::Key_E);
  EXPECT_STATES("Salir in the editor", Hidden, No, No, No, No, No);

  whenModal(QStringLiteral("Selecfichero"), [&](QWidget* w) { click(w, QStringLiteral("Cancelar")); });
  shortcut(Qt::Key_E);
  EXPECT_STATES("Salir in the chooser", No, No, No, No, No, No);

  // The help chain: Ajuda, its Aceptar opens Broma over it, Broma's closes both.
  whenModal(QStringLiteral("Ajuda"), [&](QWidget* a) {
    EXPECT_STATES("Ctrl+M", No, No, No, Shown, No, No);
    whenModal(QStringLiteral("Broma"), [&](QWidget* b) {
      EXPECT_STATES("Aceptar in Ajuda", No, No, No, Shown, Shown, No);
      EXPECT_EQ(static_cast<Broma*>(b)->Text1->text(), QStringLiteral("a\r\nb\r\n"));
      click(b, QStringLiteral("Command1"));
    });
    click(a, QStringLiteral("Command1"));
  });
  shortcut(Qt::Key_M);
  EXPECT_STATES("Aceptar in Broma", No, No, No, No, No, No);

  // About, closed with Alt+A; the main window's shortcuts wait meanwhile.
  whenModal(QStringLiteral("Acerca"), [&](QWidget* w) {
    EXPECT_STATES("Ctrl+C", No, No, No, No, No, Shown);
    for (Qt::Key key : {Qt::Key_E, Qt::Key_M, Qt::Key_S}) QTest::keyClick(w, key, Qt::ControlModifier);
    EXPECT_STATES("shortcuts over About", No, No, No, No, No, Shown);
    EXPECT_EQ(ends.count(), 0);
    QTest::keyClick(w, Qt::Key_A, Qt::AltModifier);
  });
  shortcut(Qt::Key_C);
  EXPECT_STATES("Alt+A in About", No, No, No, No, No, No);

  // Ctrl+S ends the program at once.
  shortcut(Qt::Key_S);
  EXPECT_EQ(ends.count(), 1);
  EXPECT_EQ(form<Ppal>().state(), No);
}

}  // namespace
}  // namespace zirbel::ui
