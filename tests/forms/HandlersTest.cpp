// SPDX-FileCopyrightText: 2026 The Zirbel developers
// SPDX-License-Identifier: GPL-3.0-or-later

// A failure in a handler is caught where the handler is entered and shown to
// the rider; the program, and the window unless its load failed, go on.
#include <gtest/gtest.h>

#include <QApplication>
#include <QPushButton>
#include <QTemporaryDir>
#include <functional>
#include <map>
#include <new>
#include <stdexcept>
#include <string>
#include <vector>

#include "FakeTime.h"
#include "GuiTest.h"
#include "MessageRecorder.h"
#include "forms/Controls.h"
#include "forms/DesignScale.h"
#include "forms/Form.h"
#include "forms/Handlers.h"
#include "forms/MsgBox.h"
#include "forms/Timer.h"
#include "forms/lists/DirList.h"

namespace zirbel::forms {
namespace {

using testsupport::FakeTime;
using testsupport::MessageRecorder;

// An error the program knows: the installed words name it.
struct KnownError : std::runtime_error {
  KnownError() : std::runtime_error("known") {}
};
// One whose words cannot be made.
struct WordlessError : std::runtime_error {
  WordlessError() : std::runtime_error("wordless") {}
};

// The expected text when the installed words return an empty string, throw themselves, or are not
// installed at all.
const QString kGeneric = QString::fromUtf8("Error inesperado: la operación no se ha completado.");

// Rethrows the failure to sort it by type. Its three outcomes are the ones the caller must cope
// with: a text to show, an exception of its own, or an empty string for a failure it does not
// know, which makes the generic text appear.
QString words(std::exception_ptr failure) {
  try {
    std::rethrow_exception(failure);
  } catch (const KnownError&) {
    return QStringLiteral("Un error conocido.");
  } catch (const WordlessError&) {
    throw std::bad_alloc();
  } catch (...) {
    return QString();
  }
}

// Shared by the windows and the tests, because the handlers run inside windows that form<>()
// creates. A key never entered reads as 0.
std::map<std::string, int> entered;  // handler -> times entered
std::string failingIn;               // the handler that throws
// Called only when failingIn names the handler being entered, so a leftover from an earlier case
// does no harm once failingIn is empty.
std::function<void()> failure;       // what it throws

void enter(const std::string& handler) {
  // Counted before the throw, so a handler that fails still counts as entered once.
  ++entered[handler];
  if (handler == failingIn) failure();
}

class Probe : public Form {
 public:
  Probe() {
    setObjectName("Probe");
    resize(300, 300);
    Boton = makeButton(this, "Boton", "Boton");
    place(Boton, 150, 150, 1200, 375);
    Lista = new DirList(this, "Lista");
    place(Lista, 150, 600, 2400, 1500);
    Reloj = new Timer(this, "Reloj");
    Reloj->setInterval(1000);
    // The three handlers are joined through connectHandler, the entry at which a failure has to be
    // caught; Form_Load is a virtual override and is reached by loading the window.
    connectHandler(Boton, &QPushButton::clicked, this, &Probe::Boton_Click);
    connectHandler(Lista, &DirList::changed, this, &Probe::Lista_Change);
    connectHandler(Reloj, &Timer::tick, this, &Probe::Reloj_Timer);
  }
  void Form_Load() override { enter("load"); }
  void Boton_Click() {
    enter("click");
    // Changing the path runs Lista_Change nested inside this click. If that inner handler throws,
    // the failure must stop at its own entry, or the line after this would not be reached.
    if (!listFrom.isEmpty()) Lista->setPath(listFrom);
    entered["click done"]++;
  }
  void Lista_Change() { enter("list"); }
  void Reloj_Timer() { enter("tick"); }

  QString listFrom;  // a click that changes the list, as a drive change does
  QPushButton* Boton;
  DirList* Lista;
  Timer* Reloj;
};

class HandlersTest : public ::testing::Test {
 protected:
  void SetUp() override {
    entered.clear();
    failingIn.clear();
    // The words are a setting that outlives the test, so the replaced ones are kept and put back
    // in TearDown.
    previous_ = setFailureText(words);
    ASSERT_TRUE(QDir(dir_.path()).mkdir("sub"));
  }
  void TearDown() override {
    setFailureText(previous_);
    failingIn.clear();
  }
  QTemporaryDir dir_;
  FakeTime clock;
  FailureText previous_;
};

TEST_F(HandlersTest, AFailureIsReportedWhereTheHandlerIsEnteredAndTheProgramGoesOn) {
  const QString sub = dir_.path() + "/sub";
  struct Case {
    const char* name;
    std::string failingIn;
    std::function<void()> failure;
    std::function<void(Probe*)> trigger;  // the window is loaded and shown before, unless it is the load
    QString message;
  };
  const std::vector<Case> cases = {
      {"click", "click", [] { throw KnownError(); },
       [](Probe* p) { ASSERT_TRUE(testsupport::click(p, "Boton")); }, "Un error conocido."},
      {"list change", "list", [] { throw std::bad_alloc(); }, [&](Probe* p) { p->Lista->setPath(sub); },
       kGeneric},
      {"list change inside a click", "list", [] { throw KnownError(); },
       [&](Probe* p) {
         p->listFrom = sub;
         ASSERT_TRUE(testsupport::click(p, "Boton"));
         // Both handlers were entered here, but only the inner one failed, so the click still gets
         // to its own count.
         EXPECT_EQ(entered["click done"], 1) << "the click goes on past the list's failure";
       },
       "Un error conocido."},
      {"timer tick", "tick", [] { throw std::runtime_error("tick"); },
       [&](Probe* p) {
         p->Reloj->setEnabled(true);
         // Five intervals of 1000 pass. If the timer stayed on after its first failure, the tick
         // count checked below would be more than 1.
         clock.advance(5000);
         EXPECT_FALSE(p->Reloj->enabled()) << "a failed tick switches its timer off";
       },
       kGeneric},
      {"words that fail too", "click", [] { throw WordlessError(); },
       [](Probe* p) { ASSERT_TRUE(testsupport::click(p, "Boton")); }, kGeneric},
      {"load", "load", [] { throw KnownError(); }, [](Probe*) { form<Probe>().Load(); },
       "Un error conocido."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    entered.clear();
    failingIn.clear();
    // A new recorder for each case, so the counts below start from zero.
    MessageRecorder messages;
    Probe* p = nullptr;
    // The load case must start without a loaded window, since its trigger has to be what runs
    // Form_Load.
    if (c.failingIn != "load") {
      form<Probe>().Show();
      p = form<Probe>().get();
      ASSERT_NE(p, nullptr);
    }
    // Set after Show, so that opening the window is not itself disturbed.
    failingIn = c.failingIn;
    failure = c.failure;
    c.trigger(p);
    // Cleared before the closing checks, so the second click below runs without a failure.
    failingIn.clear();
    EXPECT_EQ(entered[c.failingIn], 1);
    ASSERT_EQ(messages.messages().size(), 1u);
    EXPECT_EQ(messages.messages()[0].text, c.message);
    EXPECT_EQ(messages.messages()[0].style, MsgBoxStyle::Exclamation);

    if (c.failingIn == "load") {
      EXPECT_FALSE(form<Probe>().loaded()) << "a window whose load failed stays unloaded";
      // The test is not inside an event loop here, so deferred deletions are delivered by hand
      // before the pending unloads are counted.
      QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
      EXPECT_EQ(unloadsPending(), 0);
    } else {
      EXPECT_EQ(form<Probe>().get(), p) << "the window stays as it was";
    }
    // Nothing of it is left broken: the window loads and its button works.
    ASSERT_TRUE(testsupport::click(form<Probe>().operator->(), "Boton"));
    // Counts finished clicks. In the "click" case the first one threw before its count, leaving 1
    // from the click above; in the nested case the first also finished, so 1 + 1 = 2. The
    // std::string makes this compare the characters and not two pointers.
    EXPECT_EQ(entered["click done"], c.name == std::string("list change inside a click") ? 2 : 1);
    EXPECT_EQ(messages.messages().size(), 1u);
    // The next case needs a fresh Probe, without this one's listFrom or its stopped timer.
    form<Probe>().Unload();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
}

// Opens Probe as the menu handlers open their windows: load, then show modally.
class Opener : public Form {
 public:
  Opener() {
    setObjectName("Opener");
    resize(200, 120);
    Abrir = makeButton(this, "Abrir", "Abrir");
    place(Abrir, 150, 150, 1200, 375);
    connectHandler(Abrir, &QPushButton::clicked, this, &Opener::Abrir_Click);
  }
  void Abrir_Click() {
    // A failure is reported inside this call and does not come out of it, so the show below runs
    // even when there is no loaded window.
    form<Probe>().Load();
    if (modal) {
      form<Probe>().ShowModal();
    } else {
      form<Probe>().Show();
    }
  }
  QPushButton* Abrir;
  bool modal = true;
};

TEST_F(HandlersTest, ALoadThatFailedIsReportedOnceAndNotTriedAgainByTheShowAfterIt) {
  for (const bool modal : {true, false}) {
    SCOPED_TRACE(modal ? "ShowModal" : "Show");
    entered.clear();
    MessageRecorder messages;
    form<Opener>().Show();
    form<Opener>()->modal = modal;
    // Opener never calls enter(), so this affects just the Probe that its button opens.
    failingIn = "load";
    failure = [] { throw KnownError(); };
    ASSERT_TRUE(testsupport::click(form<Opener>().get(), "Abrir"));
    // The click asks for the window twice, by Load and by the show after it, yet Form_Load may run
    // once.
    EXPECT_EQ(entered["load"], 1);
    EXPECT_EQ(messages.messages().size(), 1u);
    EXPECT_FALSE(form<Probe>().loaded());

    // The next click is another attempt.
    ASSERT_TRUE(testsupport::click(form<Opener>().get(), "Abrir"));
    // The counts add up over the two clicks: one load and one message for each.
    EXPECT_EQ(entered["load"], 2);
    EXPECT_EQ(messages.messages().size(), 2u);
    failingIn.clear();
    form<Opener>().Unload();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
}

// Without the program's words, or for a failure they do not know.
TEST(FailureText, GenericWhenNoneIsInstalledOrItKnowsNothing) {
  // Removes the installed words and keeps them for the last line, as this test has no fixture to
  // restore them.
  const FailureText previous = setFailureText(nullptr);
  EXPECT_EQ(failureText(std::make_exception_ptr(KnownError())), kGeneric);
  setFailureText(words);
  EXPECT_EQ(failureText(std::make_exception_ptr(std::logic_error("x"))), kGeneric);
  // A thrown int is no std::exception, so the words must not rely on that base class; their
  // catch-all returns the empty string.
  EXPECT_EQ(failureText(std::make_exception_ptr(42)), kGeneric);
  setFailureText(previous);
}

}  // namespace
}  // namespace zirbel::forms
