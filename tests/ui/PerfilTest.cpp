// SPDX-FileCopyrightText: 2026 The Zirbel developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The profile editor on real files in a temporary directory, driven as a rider would.
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QKeySequence>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest/QTest>
#include <array>
#include <functional>
#include <vector>
#ifndef Q_OS_WIN
#include <sys/stat.h>
#endif

#include "FakeTime.h"
#include "MessageRecorder.h"
#include "Plan.h"
#include "WindowTest.h"
#include "forms/Form.h"
#include "forms/MsgBox.h"
#include "forms/Timer.h"
#include "profiles/Calculo.h"
#include "ui/Perfil.h"
#include "ui/Programa.h"
#include "ui/Rodillo.h"

namespace zirbel::ui {
namespace {

using profiles::campoFase;
using profiles::kAvisoMinutos;
using profiles::kCadencia;
using profiles::kCampoDescripcion;
using profiles::kCampoDiametro;
using profiles::kCampos;
using profiles::kComentario;
using profiles::kFases;
using profiles::kMinutos;
using profiles::kPerfiles;
using profiles::kPinon;
using profiles::kPlato;
using profiles::kSpanish;
using profiles::Module1;

using Plan = std::array<std::array<QString, kCampos>, kPerfiles>;

// Every phase 52/14 at 90 rpm on a 700 mm wheel: 44,11 km/h. Profile 0 lasts
// 5 x 7 + 10 = 45 minutes, profile 1 48, profiles 2 and 3 56.
Plan samplePlan(const QString& tag = QStringLiteral("A")) {
  // The tag goes into every comment and description, so that two plans made with different tags
  // cannot be mistaken for each other when a test uses two files.
  const std::string t = tag.toStdString();
  Plan plan;
  for (int p = 0; p < kPerfiles; ++p) {
    // The totals differ between profiles 0, 1 and 2, so a label left over from another profile
    // shows up in a comparison. 45 also leaves room to reach 59 or 60 by changing one box.
    const testsupport::Minutes minutes = p == 0   ? testsupport::Minutes{5, 5, 5, 5, 5, 5, 5, 10}
                                         : p == 1 ? testsupport::Minutes{6, 6, 6, 6, 6, 6, 6, 6}
                                                  : testsupport::Minutes{7, 7, 7, 7, 7, 7, 7, 7};
    // Each comment holds its profile and phase, counted from 1, so a text that lands in the wrong
    // box or profile cannot match by chance.
    const auto fields =
        testsupport::Plan()
            .minutes(minutes)
            .each(kComentario,
                  [&](int k) {
                    return t + " perfil " + std::to_string(p + 1) + " fase " + std::to_string(k + 1);
                  })
            .description("Montaña " + t + " " + std::to_string(p + 1))
            .fields();
    for (int i = 0; i < kCampos; ++i) plan[p][i] = QString::fromStdString(fields[i]);
  }
  return plan;
}

// The file as the program writes it: a quoted record and CR LF per field, one
// byte per character (the texts here are all Latin-1, which Windows-1252 shares).
QByteArray fileBytes(const Plan& plan) {
  QByteArray bytes;
  for (const auto& profile : plan) {
    // Texts are not escaped, so a plan given to this function must hold no double quote and
    // nothing outside Latin-1. A euro sign, for one, exists in Windows-1252 but not in Latin-1,
    // and toLatin1 would lose it.
    for (const QString& text : profile) bytes += '"' + text.toLatin1() + "\"\r\n";
  }
  return bytes;
}

// Every entry below `dir` with its bytes: what a refused or failed save must leave alone.
std::map<QString, QByteArray> snapshot(const QString& dir) {
  // Hidden entries are included so that a temporary file left behind by a save would be noticed.
  // Folders are only marked, not entered: a change inside one does not show here.
  std::map<QString, QByteArray> entries;
  const auto infos = QDir(dir).entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
  for (const QFileInfo& info : infos) {
    entries[info.fileName()] = info.isDir() ? QByteArray("<dir>") : readFile(info.filePath());
  }
  return entries;
}

// The texts come out in box order, the order planTexts uses too, so one comparison covers all the
// boxes of a profile.
QStringList boxTexts(const Perfil& editor) {
  QStringList texts;
  for (const forms::TextBox* box : editor.t1) texts << box->text();
  return texts;
}

QStringList planTexts(const Plan& plan, int profile) {
  QStringList texts;
  for (const QString& t : plan[profile]) texts << t;
  return texts;
}

// One key press per character, carrying the character as its text, as a
// keyboard or an input method delivers it.
void type(forms::TextBox* box, const QString& text) {
  // Going through UTF-32 keeps a character beyond U+FFFF in one key press, with both its
  // surrogates as the text. Split into two presses, the box would be asked about halves that are
  // not characters.
  for (char32_t cp : text.toUcs4()) {
    const QString ch = QString::fromUcs4(&cp, 1);
    // The key code is unknown on purpose, so the box has to judge the text. sendEvent delivers
    // before it returns, which is why the event can live on the stack.
    QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, ch);
    QApplication::sendEvent(box->widget(), &press);
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, ch);
    QApplication::sendEvent(box->widget(), &release);
  }
}

// WindowText is the palette role a QLabel draws its text with, so this is the colour the rider
// sees on the total.
QColor foreground(const QWidget* w) {
  return w->palette().color(QPalette::WindowText);
}

// While it lives, a workout window that opens is a fault: it is closed at once,
// so that the test fails instead of waiting in its modal show.
class NoWorkoutGuard {
 public:
  // The timer keeps firing inside the event loop of a modal show, which is the only place from
  // which a window opened by mistake can still be closed. opened_ records it, because after the
  // unload the form's state no longer tells.
  NoWorkoutGuard() {
    timer_.setInterval(10);
    QObject::connect(&timer_, &QTimer::timeout, [this] {
      if (form<Rodillo>().state() != FormState::LoadedShown) return;
      opened_ = true;
      form<Rodillo>().Unload();
    });
    timer_.start();
  }
  // loaded() also catches a workout window that was loaded but not shown, which the timer ignores.
  ~NoWorkoutGuard() { EXPECT_FALSE(opened_ || form<Rodillo>().loaded()) << "the workout window opened"; }

 private:
  QTimer timer_;
  bool opened_ = false;
};

// Each test gets a new fixture, with its own temporary folder, sample file and program state. The
// forms themselves are reached through form<>() and outlive a test unless they are unloaded.
class PerfilTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir_.isValid());
    installProgramState(m_, kSpanish);
    path_ = dir_.filePath(QStringLiteral("entrenos.dat"));
    writeFile(path_, fileBytes(plan_));
    choose(path_);
  }

  // The forms must go while m_ and the other members still exist. Deferred deletions normally wait
  // for an event loop, which no longer runs here, so they are delivered by hand.
  void TearDown() override {
    forms::unloadAll();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }

  // What the chooser leaves behind on "Aceptar".
  void choose(const QString& path) {
    // The path and the bare name are kept separately: the file is read and saved through the
    // first, and the frame's title shows the second. Setting only one would make the editor show
    // one name and use another file.
    m_.RutaFichero = path.toStdString();
    m_.NombreFichero = QFileInfo(path).fileName().toStdString();
  }

  Perfil& load() {
    form<Perfil>().Load();
    Perfil* editor = form<Perfil>().get();
    // An editor that cannot read its file unloads itself during Load, which leaves a null pointer
    // here. ASSERT needs a function returning void, so a throw ends the test instead.
    if (editor == nullptr) throw std::runtime_error("the editor did not stay loaded");
    return *editor;
  }

  // Loaded and shown (without modality), so that "stays open" can be seen.
  Perfil& open() {
    Perfil& editor = load();
    form<Perfil>().Show();
    return editor;
  }

  static bool stillOpen() { return form<Perfil>().state() == FormState::LoadedShown; }

  // "Iniciar", with the workout window closed by its "Fin" as soon as it shows.
  void startAndFinishWorkout(Perfil& editor, std::function<void()> duringWorkout = {}) {
    // This must be set up before the click: Iniciar opens the workout modally, and click() does
    // not return until that window has closed. duringWorkout runs while it is still open, after
    // the save.
    whenModal(QStringLiteral("Rodillo"), [duringWorkout](QWidget* w) {
      if (duringWorkout) duringWorkout();
      click(w, QStringLiteral("Fin"));
    });
    editor.Iniciar->click();
    EXPECT_FALSE(form<Rodillo>().loaded());
  }

  // Tests that loop make a recorder for each round and pass it to the static form, so that each
  // round counts only its own messages. The others use the fixture's recorder.
  void expectOneMessage(const QString& fragment) { expectOneMessage(messages_, fragment); }
  static void expectOneMessage(const testsupport::MessageRecorder& recorder, const QString& fragment) {
    std::vector<std::string> texts;
    for (const auto& shown : recorder.messages()) texts.push_back(shown.text.toStdString());
    // Exactly one message is required, so a failure reported twice fails too. The assertion leaves
    // the function before messages()[0] is read from an empty list.
    ASSERT_EQ(texts.size(), 1u) << ::testing::PrintToString(texts);
    EXPECT_TRUE(recorder.messages()[0].text.contains(fragment))
        << texts[0] << "\n  lacks: " << fragment.toStdString();
    EXPECT_EQ(recorder.messages()[0].title, QStringLiteral("Zirbel"));
  }

  // The program works on this very object once SetUp has installed it, which is why tests can both
  // plant values in it and read back PerfilActivo and MinutosTotal.
  Module1 m_;
  QTemporaryDir dir_;
  QString path_;
  Plan plan_ = samplePlan();
  testsupport::FakeTime time_;  // the workout window's timers never run on their own
  testsupport::MessageRecorder messages_;
};

TEST_F(PerfilTest, LoadShowsProfileOneComputedUnderTheBareFileName) {
  // The old total must be replaced, not added to: the load has to leave 45, not 122.
  m_.MinutosTotal = 77;  // left by an earlier workout
  Perfil& editor = load();

  EXPECT_EQ(editor.windowTitle(), QStringLiteral("Perfiles "));
  EXPECT_EQ(editor.frame->title(), QStringLiteral("entrenos.dat"));
  EXPECT_TRUE(editor.Option1[0]->isChecked());
  EXPECT_EQ(boxTexts(editor), planTexts(plan_, 0));
  for (int k = 0; k < kFases; ++k) EXPECT_EQ(editor.L1[k]->text(), QStringLiteral("44,11")) << k;
  EXPECT_EQ(editor.Label20->text(), QStringLiteral("45"));
  EXPECT_EQ(foreground(editor.Label20), QColor(0, 0, 0));
  // The distance of the whole plan: 45 minutes are 0,75 hours, and 44,108 km/h x 0,75 = 33,08 km.
  EXPECT_EQ(editor.Label11->text(), QStringLiteral("33,08"));
  EXPECT_EQ(m_.MinutosTotal, 45);
  EXPECT_TRUE(messages_.messages().empty());
}

TEST_F(PerfilTest, AFileNameWithAnAmpersandIsShownWholeAndMakesNoAccessKey) {
  const QString path = dir_.filePath(QStringLiteral("Llanos&subidas.dat"));
  writeFile(path, fileBytes(plan_));
  choose(path);
  Perfil& editor = load();

  const QString caption = editor.frame->title();
  // Qt reads "&s" in a title as the access key Alt+S and hides the ampersand. Doubled, it is drawn
  // as a single one and makes no key, so the check below undoes the doubling before comparing
  // names.
  EXPECT_TRUE(QKeySequence::mnemonic(caption).isEmpty()) << caption.toStdString();
  EXPECT_EQ(QString(caption).replace(QStringLiteral("&&"), QStringLiteral("&")),
            QStringLiteral("Llanos&subidas.dat"));
}

TEST_F(PerfilTest, SelectingAProfileRereadsTheFileAndDropsUnsavedEdits) {
  Perfil& editor = load();
  editor.t1[4]->setText(QStringLiteral("sin guardar"));
  // The minutes of phase 1. Had this edit survived, the total on coming back would be 49, not 45.
  editor.t1[3]->setText(QStringLiteral("9"));

  editor.Option1[1]->click();
  EXPECT_EQ(boxTexts(editor), planTexts(plan_, 1));
  EXPECT_EQ(editor.Label20->text(), QStringLiteral("48"));
  EXPECT_EQ(m_.PerfilActivo, 1);

  editor.Option1[0]->click();
  EXPECT_EQ(boxTexts(editor), planTexts(plan_, 0));
  EXPECT_EQ(editor.Label20->text(), QStringLiteral("45"));
  EXPECT_TRUE(messages_.messages().empty());
}

TEST_F(PerfilTest, ClickingTheSelectedOptionAgainKeepsTheEdits) {
  Perfil& editor = load();
  editor.t1[4]->setText(QStringLiteral("sin guardar"));
  // The option is already checked, so the click changes no profile and must not read the file
  // again, which would throw away the edit.
  editor.Option1[0]->click();
  EXPECT_EQ(editor.t1[4]->text(), QStringLiteral("sin guardar"));
}

TEST_F(PerfilTest, GuardarThenSwitchingBackShowsTheSavedTexts) {
  Perfil& editor = load();
  editor.Option1[2]->click();
  editor.t1[4]->setText(QStringLiteral("guardado, con comas"));
  editor.t1[41]->setText(QStringLiteral(" Descripción nueva "));
  editor.Guardar->click();

  // Going to another profile and back forces a new read, so the texts checked next come from the
  // disk and not from boxes left as they were.
  editor.Option1[0]->click();
  editor.Option1[2]->click();
  EXPECT_EQ(editor.t1[4]->text(), QStringLiteral("guardado, con comas"));
  EXPECT_EQ(editor.t1[41]->text(), QStringLiteral(" Descripción nueva "));

  Plan expected = plan_;
  expected[2][4] = QStringLiteral("guardado, con comas");
  expected[2][41] = QStringLiteral(" Descripción nueva ");
  // Comparing the whole file shows that just two records changed and that the comma and the outer
  // spaces were kept inside the quotes.
  EXPECT_EQ(readFile(path_), fileBytes(expected));
  EXPECT_TRUE(messages_.messages().empty());
}

TEST_F(PerfilTest, ABoxShowsAndSavesALongTextWhole) {
  // 40000 is above the 32767 characters a QLineEdit accepts by default, where it would cut the
  // text without a word and the save would then lose the rest.
  plan_[0][kCampoDescripcion] = QString(40000, u'x');
  plan_[1][kCampoDescripcion] = plan_[0][kCampoDescripcion];
  writeFile(path_, fileBytes(plan_));
  Perfil& editor = load();
  EXPECT_EQ(editor.t1[kCampoDescripcion]->text().size(), 40000);
  EXPECT_EQ(editor.t1[kCampoDescripcion]->cursorPosition(), 0) << "the box shows the text's start";
  editor.Guardar->click();
  EXPECT_EQ(readFile(path_), fileBytes(plan_));
  // Moves the cursor away from the start. The next profile has the same description, so the box
  // gets a text equal to its own and must still go back to position 0.
  QTest::keyClick(editor.t1[kCampoDescripcion]->widget(), Qt::Key_End);
  editor.Option1[1]->click();  // the same text again, from another profile
  EXPECT_EQ(editor.t1[kCampoDescripcion]->cursorPosition(), 0);
}

TEST_F(PerfilTest, FiftyNineMinutesSavesBeforeTheWorkoutOpens) {
  Perfil& editor = load();
  // 59 is the longest total accepted. Together with the test for 60, this fixes both sides of the
  // limit.
  editor.t1[campoFase(7, kMinutos)]->setText(QStringLiteral("24"));  // 35 + 24
  editor.t1[campoFase(7, kComentario)]->setText(QStringLiteral("último tramo"));
  Plan expected = plan_;
  expected[0][campoFase(7, kMinutos)] = QStringLiteral("24");
  expected[0][campoFase(7, kComentario)] = QStringLiteral("último tramo");

  QByteArray onDiskDuringWorkout;
  // The file is read while the workout window is open. A check made after it closed could not tell
  // a save before the workout from one at its end.
  startAndFinishWorkout(editor, [&] { onDiskDuringWorkout = readFile(path_); });

  EXPECT_EQ(onDiskDuringWorkout, fileBytes(expected));
  EXPECT_EQ(editor.Label20->text(), QStringLiteral("59"));
  EXPECT_EQ(foreground(editor.Label20), QColor(0, 0, 0));
  EXPECT_EQ(m_.MinutosTotal, 59);
  EXPECT_TRUE(messages_.messages().empty());
  // Iniciar hides the editor but leaves it loaded, so whoever opens it next for another file has
  // to unload it first.
  EXPECT_EQ(form<Perfil>().state(), FormState::LoadedHidden);
}

TEST_F(PerfilTest, SixtyMinutesWarnsTurnsRedAndLeavesTheFileAlone) {
  for (QString button : {"Calcular", "Guardar", "Iniciar"}) {
    SCOPED_TRACE(button.toStdString());
    // A fresh editor for each button, read again from the file, so that the red total and the
    // edits of the last round are gone.
    form<Perfil>().Unload();
    Perfil& editor = open();
    NoWorkoutGuard guard;
    testsupport::MessageRecorder messages;
    const QByteArray before = readFile(path_);
    // 35 + 25 = 60, the first total refused.
    editor.t1[campoFase(7, kMinutos)]->setText(QStringLiteral("25"));
    editor.t1[4]->setText(QStringLiteral("editado"));

    editor.findChild<QPushButton*>(button)->click();

    expectOneMessage(messages, QString::fromUtf8(kAvisoMinutos));
    EXPECT_EQ(messages.messages()[0].icon, QMessageBox::NoIcon);
    EXPECT_EQ(editor.Label20->text(), QStringLiteral("60"));
    EXPECT_EQ(foreground(editor.Label20), QColor(255, 0, 0));
    // The refusal comes before any write, even for Guardar and Iniciar, and the edits stay in
    // their boxes for the rider to correct.
    EXPECT_EQ(readFile(path_), before);
    EXPECT_EQ(editor.t1[campoFase(7, kMinutos)]->text(), QStringLiteral("25"));
    EXPECT_EQ(editor.t1[4]->text(), QStringLiteral("editado"));
    EXPECT_TRUE(stillOpen());
  }
}

// Just the empty text and exactly "0" are replaced by "1". " 0" and "00" stay, though they also
// mean zero: the comparison is on the text, not on its value. Comments and the description are
// treated like the numeric boxes.
TEST_F(PerfilTest, EmptyAndZeroBoxesBecomeOneOnEveryComputation) {
  for (QString button : {"Calcular", "Guardar", "Iniciar"}) {
    SCOPED_TRACE(button.toStdString());
    form<Perfil>().Unload();
    Perfil& editor = load();
    editor.t1[4]->setText(QString());
    editor.t1[9]->setText(QStringLiteral("0"));
    editor.t1[14]->setText(QStringLiteral(" 0"));
    editor.t1[19]->setText(QStringLiteral("00"));
    editor.t1[41]->setText(QString());
    // The total falls from 45 to 41, which shows that the replacement happens before the sum.
    // Guardar writes these texts to the file, but the next round sets the same boxes again and so
    // gets the same result.
    editor.t1[3]->setText(QString());  // minutes: 5 becomes 1

    // The plan is valid here, so Iniciar does open the workout, which has to be closed for the
    // click to return.
    if (button == QStringLiteral("Iniciar")) {
      startAndFinishWorkout(editor);
    } else {
      editor.findChild<QPushButton*>(button)->click();
    }

    EXPECT_EQ(editor.t1[4]->text(), QStringLiteral("1"));
    EXPECT_EQ(editor.t1[9]->text(), QStringLiteral("1"));
    EXPECT_EQ(editor.t1[14]->text(), QStringLiteral(" 0"));
    EXPECT_EQ(editor.t1[19]->text(), QStringLiteral("00"));
    EXPECT_EQ(editor.t1[41]->text(), QStringLiteral("1"));
    EXPECT_EQ(editor.t1[3]->text(), QStringLiteral("1"));
    EXPECT_EQ(editor.Label20->text(), QStringLiteral("41"));
    EXPECT_TRUE(messages_.messages().empty());
  }
}

struct BadBox {
  int field;
  const char* text;
  const char* message;  // the part that names the box and what is wrong
};

// The rows cover three failures: a zero that "00" brings past the replacement by "1", text that is
// no number, and numbers outside 16 bits. "7OO" is written with two letters O, easily taken for
// 700.
const BadBox kBadBoxes[] = {
    {campoFase(2, kPinon), "00", "el Piño de la fase 3 («00») no puede ser cero"},
    {campoFase(0, kPlato), "abc", "el Plato de la fase 1 («abc») no es un número"},
    {campoFase(4, kCadencia), "rápido", "la cadencia de la fase 5 («rápido») no es un número"},
    {campoFase(7, kMinutos), "40000",
     "el tiempo de la fase 8 («40000») está fuera del intervalo de -32768 a 32767"},
    {kCampoDiametro, "70000", "el diámetro de rueda («70000») está fuera del intervalo de -32768 a 32767"},
    {kCampoDiametro, "7OO", "el diámetro de rueda («7OO») no es un número"},
};

TEST_F(PerfilTest, ABoxThatCannotBeConvertedIsNamedOnceAndNothingHappens) {
  for (const BadBox& bad : kBadBoxes) {
    for (QString button : {"Calcular", "Guardar", "Iniciar"}) {
      SCOPED_TRACE(button.toStdString() + " with box " + std::to_string(bad.field) + " = " + bad.text);
      form<Perfil>().Unload();
      Perfil& editor = open();
      NoWorkoutGuard guard;
      testsupport::MessageRecorder messages;
      // The whole folder is compared, not just the profile file, so an extra file created before
      // the conversion failed would be noticed as well.
      const auto before = snapshot(dir_.path());
      editor.t1[bad.field]->setText(QString::fromUtf8(bad.text));

      editor.findChild<QPushButton*>(button)->click();

      expectOneMessage(messages, QString::fromUtf8(bad.message));
      EXPECT_EQ(editor.t1[bad.field]->text(), QString::fromUtf8(bad.text));
      EXPECT_EQ(snapshot(dir_.path()), before);
      EXPECT_TRUE(stillOpen());
      // After the message the editor has to be usable again, or the rider could not correct the
      // box and retry.
      EXPECT_TRUE(editor.Calcular->isEnabled());
    }
  }
}

// A file that can be read but not calculated is no reason to close the editor, as it is the place
// to correct it. The message comes once at load, and the boxes are filled with the texts as read.
TEST_F(PerfilTest, AFileWithABadBoxStillOpensTheEditorToMendIt) {
  plan_[0][campoFase(2, kPinon)] = QStringLiteral("00");
  writeFile(path_, fileBytes(plan_));

  Perfil& editor = load();

  expectOneMessage(QStringLiteral("el Piño de la fase 3 («00») no puede ser cero"));
  EXPECT_EQ(boxTexts(editor), planTexts(plan_, 0));
  editor.t1[campoFase(2, kPinon)]->setText(QStringLiteral("14"));
  editor.Calcular->click();
  // Still the message from the load: the corrected calculation adds none.
  EXPECT_EQ(messages_.messages().size(), 1u);
  EXPECT_EQ(editor.Label20->text(), QStringLiteral("45"));
}

// The first pair is the phase the message must name. A second pair only brings the total to where
// the check on 60 minutes does not stop the plan first.
struct UnrunnablePlan {
  std::vector<std::pair<int, const char*>> minutes;  // phase index, text
  const char* message;
};

TEST_F(PerfilTest, IniciarRefusesAPlanTheCountdownCannotRunWithoutSaving) {
  // A total under 60 is not enough, since each phase must last from 0 to 59 minutes by itself. In
  // the first row 65 - 41 plus the 35 of the other six phases is 59, so only the check on phases
  // can refuse it.
  const UnrunnablePlan plans[] = {
      {{{0, "65"}, {1, "-41"}}, "la fase 1 dura 65 minutos"},    // total 59
      {{{2, "60"}, {3, "-40"}}, "la fase 3 dura 60 minutos"},    // total 55
      {{{0, "-5"}}, "la fase 1 dura -5 minutos"},                // total 30
      {{{0, "-40"}, {1, "0,4"}}, "la fase 1 dura -40 minutos"},  // total -5
  };
  for (const UnrunnablePlan& plan : plans) {
    SCOPED_TRACE(plan.message);
    form<Perfil>().Unload();
    Perfil& editor = open();
    NoWorkoutGuard guard;
    testsupport::MessageRecorder messages;
    const auto before = snapshot(dir_.path());
    for (const auto& [phase, text] : plan.minutes) editor.t1[campoFase(phase, kMinutos)]->setText(text);

    editor.Iniciar->click();

    expectOneMessage(messages, QString::fromUtf8(plan.message));
    EXPECT_TRUE(messages.messages()[0].text.contains(QStringLiteral("de 0 a 59 minutos")));
    EXPECT_EQ(snapshot(dir_.path()), before);
    EXPECT_TRUE(stillOpen());
    // The refused text stays as typed, so the rider sees what the message is about.
    EXPECT_EQ(editor.t1[campoFase(plan.minutes[0].first, kMinutos)]->text(),
              QString::fromUtf8(plan.minutes[0].second));
  }
}

TEST_F(PerfilTest, AnUnreadableFileAtLoadIsReportedAndTheEditorGoesAway) {
  const QString directory = dir_.filePath(QStringLiteral("carpeta.dat"));
  ASSERT_TRUE(QDir().mkdir(directory));
  struct Case {
    QString path;
    const char* reason;
  };
  std::vector<Case> cases = {
      {dir_.filePath(QStringLiteral("no-existe.dat")), "no existe"},
      {directory, "es un directorio"},
  };
#ifndef Q_OS_WIN  // Windows has no named pipes in the file system
  const QString fifo = dir_.filePath(QStringLiteral("tuberia.dat"));
  // Opening a FIFO for reading waits until something opens it for writing. The editor has to
  // recognise it beforehand, or this round would hang.
  ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
  cases.push_back({fifo, "es una tubería (FIFO), no un fichero"});
#endif
  for (const auto& c : cases) {
    SCOPED_TRACE(c.reason);
    choose(c.path);
    testsupport::MessageRecorder messages;
    // Should ShowModal show the editor after all, close it so that the test fails instead of hanging.
    bool shown = false;
    QTimer watchdog;
    watchdog.setInterval(10);
    QObject::connect(&watchdog, &QTimer::timeout, [&] {
      if (form<Perfil>().state() != FormState::LoadedShown) return;
      shown = true;
      form<Perfil>().Unload();
    });
    watchdog.start();

    // Loading happens inside this call. When it fails, the call must return without showing
    // anything and leave the form unloaded.
    form<Perfil>().ShowModal();

    EXPECT_FALSE(shown);
    EXPECT_EQ(form<Perfil>().state(), FormState::NotLoaded);
    expectOneMessage(messages, QStringLiteral("No se puede leer el fichero de perfiles"));
    EXPECT_TRUE(messages.messages()[0].text.contains(c.path));
    EXPECT_TRUE(messages.messages()[0].text.contains(QString::fromUtf8(c.reason)));
    // Unloading finishes later, through the event loop. Waiting here keeps the end of one round's
    // unload from reaching the editor of the next.
    EXPECT_TRUE(waitUntil([] { return forms::unloadsPending() == 0; }));
  }
}

TEST_F(PerfilTest, AnUnreadableFileOnSelectionKeepsWhatTheEditorShowed) {
  Perfil& editor = open();
  editor.t1[4]->setText(QStringLiteral("editado"));
  // The file was read when the editor opened, so the failure can only come from the read that
  // choosing another profile causes.
  ASSERT_TRUE(QFile::remove(path_));

  editor.Option1[1]->click();

  expectOneMessage(QStringLiteral("No se puede leer el fichero de perfiles"));
  EXPECT_TRUE(messages_.messages()[0].text.contains(QStringLiteral("no existe")));
  EXPECT_EQ(editor.t1[4]->text(), QStringLiteral("editado"));
  // The click has already checked the second option, so the editor must put the mark back.
  // Otherwise the texts of profile 1 would stand under option 2 and be saved there.
  EXPECT_TRUE(editor.Option1[0]->isChecked());
  EXPECT_FALSE(editor.Option1[1]->isChecked());
  EXPECT_TRUE(stillOpen());

  // Saving now must store the shown texts as profile 1 and leave profile 2 as read.
  editor.Guardar->click();
  Plan expected = plan_;
  expected[0][4] = QStringLiteral("editado");
  // The file is gone, so this save creates it with all four profiles. The three not shown come
  // from what was read at load.
  EXPECT_EQ(readFile(path_), fileBytes(expected));
  EXPECT_EQ(messages_.messages().size(), 1u);
}

TEST_F(PerfilTest, AFailedSaveIsReportedAndLeavesTheDiskAsItWas) {
  for (QString button : {"Guardar", "Iniciar"}) {
    SCOPED_TRACE(button.toStdString());
    form<Perfil>().Unload();
    // The previous round removed the file, so it is written again before the editor reads it.
    writeFile(path_, fileBytes(plan_));
    Perfil& editor = open();
    NoWorkoutGuard guard;
    testsupport::MessageRecorder messages;
    // The file has been replaced by a directory since it was read.
    ASSERT_TRUE(QFile::remove(path_));
    // A folder under the file's own name makes the write fail, while the editor still holds what
    // it read before.
    ASSERT_TRUE(QDir().mkdir(path_));
    const auto before = snapshot(dir_.path());
    editor.t1[4]->setText(QStringLiteral("editado"));

    editor.findChild<QPushButton*>(button)->click();

    expectOneMessage(messages, QStringLiteral("No se puede guardar el fichero de perfiles"));
    EXPECT_TRUE(messages.messages()[0].text.contains(path_));
    EXPECT_EQ(snapshot(dir_.path()), before);
    EXPECT_EQ(editor.t1[4]->text(), QStringLiteral("editado"));
    EXPECT_TRUE(stillOpen());
    // Frees the name so that the next round can write its file. rmdir removes only empty folders,
    // so it also shows that the failed save put nothing inside, which snapshot would not see.
    ASSERT_TRUE(QDir().rmdir(path_));
  }
}

TEST_F(PerfilTest, CharactersTheFileCannotStayOutOfTheBoxes) {
  Perfil& editor = open();
  forms::TextBox* box = editor.t1[4];
  // A key press that cannot be stored is dropped alone and the ones around it go in. The euro sign
  // stays because Windows-1252 has it, though Latin-1 does not.
  const struct {
    QString typed;
    QString kept;
  } cases[] = {
      {QStringLiteral("a\"b"), QStringLiteral("ab")},
      {QStringLiteral("señal €5 ó"), QStringLiteral("señal €5 ó")},
      {QStringLiteral("x\u0151y"), QStringLiteral("xy")},  // ő is not in Windows-1252
      {QStringLiteral("x\U0001F6B2y"), QStringLiteral("xy")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed.toStdString());
    box->clear();
    type(box, c.typed);
    EXPECT_EQ(box->text(), c.kept);
  }

  // Pasting is typing too: text with a line break or a quote does not go in.
  for (QString pasted : {"uno\r\ndos", "uno\ndos", "di \"hola\""}) {
    SCOPED_TRACE(pasted.toStdString());
    box->setText(QStringLiteral("antes"));
    QTest::keyClick(box->widget(), Qt::Key_End);
    QApplication::clipboard()->setText(pasted);
    // If the clipboard did not take the text, the paste would do nothing and the check below would
    // pass without testing anything. Unlike typing, a paste with a forbidden character is refused
    // whole, not filtered.
    ASSERT_EQ(QApplication::clipboard()->text(), pasted);
    QTest::keyClick(box->widget(), Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(box->text(), QStringLiteral("antes"));
  }
  // Shows that pasting works at all. The box still holds "antes" with the cursor at its end from
  // the last round, so the text is added there.
  QApplication::clipboard()->setText(QStringLiteral("pegado"));
  QTest::keyClick(box->widget(), Qt::Key_V, Qt::ControlModifier);
  EXPECT_EQ(box->text(), QStringLiteral("antespegado"));
  form<Perfil>().Unload();
}

TEST_F(PerfilTest, GuardarAndIniciarNameTheCharactersTheFileCannotStoreAndTheirBox) {
  Perfil& editor = open();
  NoWorkoutGuard guard;
  const auto before = snapshot(dir_.path());
  editor.Option1[1]->click();
  // setText goes past the filter on typing, so the save itself has to find these characters. The ó
  // exists in Windows-1252 and is therefore missing from the list in the message.
  editor.t1[9]->setText(QStringLiteral("Łódź → subida"));
  const QString expected = QStringLiteral(
      "El comentario de la fase 2 del Perfil 2 contiene los caracteres «Ł» (U+0141), «ź» (U+017A) y «→» "
      "(U+2192), que el "
      "fichero de perfiles no puede guardar.\nNo se ha guardado nada.");
  // The second button meets the same box after the first refusal, which shows that a refused save
  // neither alters the text nor blocks the next attempt.
  for (QPushButton* button : {editor.Guardar, editor.Iniciar}) {
    SCOPED_TRACE(button->text().toStdString());
    testsupport::MessageRecorder messages;
    button->click();
    ASSERT_EQ(messages.messages().size(), 1u);
    EXPECT_EQ(messages.messages()[0].text, expected);
    EXPECT_EQ(snapshot(dir_.path()), before);
    EXPECT_TRUE(stillOpen());
    EXPECT_EQ(editor.t1[9]->text(), QStringLiteral("Łódź → subida"));
  }
}

TEST_F(PerfilTest, AQuoteFromAHandEditedFileIsKeptAndRefusedOnlyWhereItCannotBeStored) {
  // Unquoted records keep a double quote as a character, in the shown profile and in another.
  QByteArray bytes = fileBytes(plan_);
  // The pattern includes the record's own quotes, so the replacement leaves a record without them,
  // as a text editor might.
  bytes.replace("\"A perfil 1 fase 1\"", "Sube \"fuerte\"");
  bytes.replace("\"A perfil 2 fase 1\"", "12\" rueda");
  writeFile(path_, bytes);
  Perfil& editor = open();
  forms::TextBox* box = editor.t1[4];
  ASSERT_EQ(box->text(), QStringLiteral("Sube \"fuerte\""));

  // Edits of the shown profile reach the disk; both quotes stay as read.
  editor.t1[9]->setText(QStringLiteral("editado"));
  editor.Guardar->click();
  EXPECT_TRUE(messages_.messages().empty());
  QByteArray saved = bytes;
  // The edited box is written in quotes like any other. The two records holding a quote are
  // written back without quotes around them, exactly as they were read.
  saved.replace("\"A perfil 1 fase 2\"", "\"editado\"");
  EXPECT_EQ(readFile(path_), saved);

  // A comma beside the quote cannot be stored: the save names the box.
  box->setFocus();
  QTest::keyClick(box->widget(), Qt::Key_End);
  // A comma alone can be saved inside quotes, and a quote alone in an unquoted record. Together
  // they fit neither form, so this addition is what makes the save fail.
  type(box, QStringLiteral(", ya"));
  ASSERT_EQ(box->text(), QStringLiteral("Sube \"fuerte\", ya"));
  editor.Guardar->click();
  expectOneMessage(QStringLiteral("El comentario de la fase 1 del Perfil 1 contiene unas comillas"));
  EXPECT_EQ(readFile(path_), saved);

  // The box stays editable: the quotes can be deleted, and then none can be typed.
  for (int i = 0; i < 5; ++i) QTest::keyClick(box->widget(), Qt::Key_Backspace);
  // Five Backspaces have removed the closing quote and ", ya", leaving Sube "fuerte. From the
  // start, five steps right pass "Sube " and Delete takes the opening quote.
  QTest::keyClick(box->widget(), Qt::Key_Home);
  for (int i = 0; i < 5; ++i) QTest::keyClick(box->widget(), Qt::Key_Right);
  QTest::keyClick(box->widget(), Qt::Key_Delete);
  EXPECT_EQ(box->text(), QStringLiteral("Sube fuerte"));
  // A box that came with quotes from the file accepts no new one once they are gone.
  type(box, QStringLiteral("\""));
  EXPECT_EQ(box->text(), QStringLiteral("Sube fuerte"));

  editor.Guardar->click();
  EXPECT_EQ(messages_.messages().size(), 1u);
  // Without a quote inside, the text goes back to the usual quoted record.
  saved.replace("Sube \"fuerte\"", "\"Sube fuerte\"");
  EXPECT_EQ(readFile(path_), saved);
  form<Perfil>().Unload();
}

TEST_F(PerfilTest, TabWalksTheButtonsTheOptionsSalirThenTheBoxesInOrder) {
  QStringList walk;
  whenModal(QStringLiteral("Perfil"), [&](QWidget* w) {
    walk << QApplication::focusWidget()->objectName();
    // A full round is 5 stops, 42 boxes and the return to Calcular, 48 names in all. The walk
    // takes 51, and only the first 48 are compared. Just the checked option appears, because a
    // group of options is a single Tab stop.
    for (int i = 0; i < 8 + kCampos; ++i) {
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
      walk << QApplication::focusWidget()->objectName();
    }
    click(w, QStringLiteral("Salir"));
  });
  form<Perfil>().ShowModal();

  QStringList expected = {"Calcular", "Guardar", "Iniciar", "Option1(0)", "Salir"};
  for (int i = 0; i < kCampos; ++i) expected << QStringLiteral("t1(%1)").arg(i);
  expected << QStringLiteral("Calcular");
  EXPECT_EQ(walk.mid(0, expected.size()), expected);
}

TEST_F(PerfilTest, SalirAndTheCloseBoxUnloadTheEditor) {
  whenModal(QStringLiteral("Perfil"), [](QWidget* w) { click(w, QStringLiteral("Salir")); });
  form<Perfil>().ShowModal();
  EXPECT_EQ(form<Perfil>().state(), FormState::NotLoaded);

  whenModal(QStringLiteral("Perfil"), [](QWidget* w) { w->close(); });
  form<Perfil>().ShowModal();
  EXPECT_EQ(form<Perfil>().state(), FormState::NotLoaded);
}

TEST_F(PerfilTest, AfterAWorkoutTheNextFileIsShownAndSavedNotTheFirst) {
  whenModal(QStringLiteral("Perfil"), [&](QWidget* w) {
    auto* editor = static_cast<Perfil*>(w);
    editor->Option1[1]->click();
    editor->t1[4]->setText(QStringLiteral("antes del entreno"));
    // This runs inside the editor's own modal show, so the workout is a second modal window on top
    // of it. When it closes, the editor hides and the outer ShowModal returns.
    startAndFinishWorkout(*editor);
  });
  form<Perfil>().ShowModal();
  ASSERT_EQ(form<Perfil>().state(), FormState::LoadedHidden);
  const QByteArray firstFile = readFile(path_);

  // The chooser accepts another file: it unloads the hidden editor and opens it again.
  const QString other = dir_.filePath(QStringLiteral("otro.dat"));
  // The tag "B" makes each comment and description differ from the first file's, so texts left
  // over from it cannot pass for the new ones.
  const Plan otherPlan = samplePlan(QStringLiteral("B"));
  writeFile(other, fileBytes(otherPlan));
  choose(other);
  // The hidden editor still holds the first file's texts and profile 2. Without this unload,
  // ShowModal would have no reason to load the new file.
  form<Perfil>().Unload();
  whenModal(QStringLiteral("Perfil"), [&](QWidget* w) {
    auto* editor = static_cast<Perfil*>(w);
    EXPECT_EQ(QApplication::focusWidget(), editor->Calcular);
    EXPECT_EQ(editor->frame->title(), QStringLiteral("otro.dat"));
    // The new editor starts at profile 1, although the last one was left at profile 2.
    EXPECT_TRUE(editor->Option1[0]->isChecked());
    EXPECT_EQ(boxTexts(*editor), planTexts(otherPlan, 0));
    editor->t1[4]->setText(QStringLiteral("del segundo"));
    click(w, QStringLiteral("Guardar"));
    click(w, QStringLiteral("Salir"));
  });
  form<Perfil>().ShowModal();

  // The save through the new editor must go to the new path alone, with nothing of the first file
  // carried over.
  EXPECT_EQ(readFile(path_), firstFile);
  Plan expected = otherPlan;
  expected[0][4] = QStringLiteral("del segundo");
  EXPECT_EQ(readFile(other), fileBytes(expected));
  EXPECT_TRUE(messages_.messages().empty());
}

}  // namespace
}  // namespace zirbel::ui
