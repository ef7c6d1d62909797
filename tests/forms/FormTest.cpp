// SPDX-FileCopyrightText: 2026 The Zirbel developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Window operations: load, modal show, hide, unload (also from handlers below on
// the stack), the close box, application modality and the end of the program.
#include <gtest/gtest.h>

#include <QAction>
#include <QLineEdit>
#include <QMenuBar>
#include <QPointer>
#include <QPushButton>
#include <QWindow>
#include <QtTest/QTest>
#include <string>
#include <vector>

#include "FakeTime.h"
#include "GuiTest.h"
#include "MessageRecorder.h"
#include "forms/Controls.h"
#include "forms/DesignScale.h"
#include "forms/Form.h"
#include "forms/MsgBox.h"
#include "forms/Timer.h"
#include "forms/WindowFrame.h"

namespace zirbel::forms {
namespace {

using testsupport::click;
using testsupport::FakeTime;
using testsupport::MessageRecorder;
using testsupport::whenModal;

std::vector<std::string> trail;  // what the handlers did, in order

// A window with a button whose handler each test sets, a variable, a text box and a timer.
class Win : public Form {
 public:
  explicit Win(const char* name) {
    setObjectName(name);
    resize(200, 120);
    boton = makeButton(this, "Boton", "Boton");
    place(boton, 150, 150, 1200, 375);
    texto = makeTextBox(this, "Texto");
    place(texto->widget(), 150, 600, 1200, 285);
    reloj = new Timer(this, "Reloj");
    reloj->setInterval(1000);
    connect(boton, &QPushButton::clicked, this, [this] {
      if (onClick) onClick();
    });
  }
  void Form_Load() override {
    ++loads;
    texto->setText("cargado");
  }
  std::function<void()> onClick;
  QPushButton* boton;
  TextBox* texto;
  Timer* reloj;
  int loads = 0;
  int variable = 0;
};

struct A : Win {
  A() : Win("A") {}
};
struct B : Win {
  B() : Win("B") {}
};
struct C : Win {
  C() : Win("C") {}
};

// A window's own show() and hide() would bypass its modality: they do not compile.
template <class W>
concept QtShow = requires(W& w) {
  w.show();
};
template <class W>
concept QtHide = requires(W& w) {
  w.hide();
};
static_assert(!QtShow<Win> && !QtHide<Win>);
static_assert(QtShow<QWidget> && QtHide<QWidget>);

class FormOps : public ::testing::Test {
 protected:
  void SetUp() override { trail.clear(); }
};

TEST_F(FormOps, LoadRunsFormLoadOnceAndLoadingALoadedWindowDoesNothing) {
  form<A>().Load();
  A* first = form<A>().get();
  ASSERT_NE(first, nullptr);
  first->variable = 7;
  first->texto->setText("editado");
  form<A>().Load();
  EXPECT_EQ(form<A>().get(), first);
  EXPECT_EQ(first->loads, 1);
  EXPECT_EQ(first->variable, 7);
  EXPECT_EQ(first->texto->text(), "editado");
  EXPECT_EQ(form<A>().state(), FormState::LoadedHidden);
  form<A>().Unload();
}

TEST_F(FormOps, ReloadAfterUnloadStartsFresh) {
  form<A>()->variable = 7;
  QPointer<QWidget> oldBox = form<A>()->texto->widget();
  form<A>()->texto->setText("editado");
  form<A>().Unload();
  EXPECT_EQ(form<A>().state(), FormState::NotLoaded);
  EXPECT_TRUE(oldBox.isNull()) << "controls of an unloaded window are destroyed";

  A* fresh = form<A>().operator->();  // referring to the window loads it again
  EXPECT_EQ(fresh->loads, 1);
  EXPECT_EQ(fresh->variable, 0);
  EXPECT_EQ(fresh->texto->text(), "cargado");
  form<A>().Unload();
}

TEST_F(FormOps, StatesThroughModalShowAndHide) {
  EXPECT_EQ(form<A>().state(), FormState::NotLoaded);
  form<A>().Load();
  EXPECT_EQ(form<A>().state(), FormState::LoadedHidden);
  whenModal("A", [](QWidget* w) {
    trail.push_back(form<A>().state() == FormState::LoadedShown ? "shown" : "not shown");
    trail.push_back(w->windowModality() == Qt::ApplicationModal ? "app modal" : "not app modal");
    form<A>().Hide();
  });
  form<A>().ShowModal();
  trail.push_back("returned");
  EXPECT_EQ(trail, (std::vector<std::string>{"shown", "app modal", "returned"}));
  EXPECT_EQ(form<A>().state(), FormState::LoadedHidden)
      << "hide ends the modal show, the window stays loaded";
  EXPECT_EQ(form<A>()->loads, 1);
  form<A>().Unload();
}

// As the chooser does when the editor cannot read the file: A's handler hides A,
// says why, and shows A modally again before it returns. A stays in the show that
// waits below, which goes on instead of ending or nesting a second one.
TEST_F(FormOps, HiddenAndShownAgainByItsHandlerTheWindowStaysInItsModalShow) {
  MessageRecorder messages(MessageRecorder::Mode::ShowForReal);
  form<A>()->onClick = [] {
    form<A>().Hide();
    MsgBox("no existe");
    form<A>().ShowModal();
    trail.push_back("handler returns");
  };
  whenModal("A", [](QWidget* w) {
    whenModal("MsgBox", [](QWidget* box) { testsupport::answerOk(box); });
    click(w, "Boton");
    whenModal("A", [](QWidget* again) {
      trail.push_back(form<A>().state() == FormState::LoadedShown ? "shown" : "not shown");
      trail.push_back(again->windowModality() == Qt::ApplicationModal ? "app modal" : "not app modal");
      form<A>().Hide();
    });
  });
  form<A>().ShowModal();
  trail.push_back("returned");
  EXPECT_EQ(trail, (std::vector<std::string>{"handler returns", "shown", "app modal", "returned"}));
  EXPECT_EQ(form<A>().state(), FormState::LoadedHidden);
  form<A>().Unload();
}

// A hides itself and opens B, which hides itself and opens C; C's "Salir" hides and
// unloads C. Every waiting handler then returns in turn, and A's show ends too.
TEST_F(FormOps, NestedChainOfThreeUnwindsWhenTheTopCloses) {
  form<A>()->onClick = [] {
    form<A>().Hide();
    form<B>().ShowModal();
    trail.push_back("A handler returns");
  };
  form<B>()->onClick = [] {
    form<B>().Hide();
    form<C>().ShowModal();
    trail.push_back("B handler returns");
  };
  form<C>()->onClick = [] {
    trail.push_back(QApplication::activeModalWidget() == form<C>().get() ? "C on top" : "C not on top");
    form<C>().Hide();
    form<C>().Unload();
  };
  whenModal("A", [](QWidget* shownA) {
    whenModal("B", [](QWidget* shownB) {
      whenModal("C", [](QWidget* shownC) { click(shownC, "Boton"); });
      click(shownB, "Boton");
    });
    click(shownA, "Boton");
  });
  form<A>().ShowModal();
  trail.push_back("A show returns");
  EXPECT_EQ(trail, (std::vector<std::string>{"C on top", "B handler returns", "A handler returns",
                                             "A show returns"}));
  EXPECT_EQ(form<A>().state(), FormState::LoadedHidden);
  EXPECT_EQ(form<B>().state(), FormState::LoadedHidden);
  EXPECT_EQ(form<C>().state(), FormState::NotLoaded);
}

// As the help windows do: B's handler unloads B and then A, while A's handler still
// waits in B's modal show. A must live until its handler is off the stack.
TEST_F(FormOps, UnloadingAWindowWhoseHandlerWaitsBelow) {
  QPointer<A> a = form<A>().operator->();
  QPointer<B> b;
  a->onClick = [&b] {
    form<B>().Load();
    b = form<B>().get();
    form<B>().ShowModal();
    // Still inside A's handler: the instance is unloaded but alive.
    trail.push_back(form<A>().state() == FormState::NotLoaded ? "A unloaded" : "A loaded");
    trail.push_back(b.isNull() ? "B destroyed" : "B alive");
  };
  form<B>()->onClick = [] {
    form<B>().Hide();
    form<B>().Unload();
    form<A>().Hide();
    form<A>().Unload();
    trail.push_back("B handler ends");
  };
  whenModal("A", [](QWidget* shownA) {
    whenModal("B", [](QWidget* shownB) { click(shownB, "Boton"); });
    click(shownA, "Boton");
  });
  form<A>().ShowModal();
  trail.push_back("A show returns");
  EXPECT_EQ(trail,
            (std::vector<std::string>{"B handler ends", "A unloaded", "B destroyed", "A show returns"}));
  EXPECT_TRUE(a.isNull()) << "A is destroyed once its last frame has returned";
  EXPECT_EQ(unloadsPending(), 0);
  EXPECT_EQ(form<A>().state(), FormState::NotLoaded);
  EXPECT_EQ(form<B>().state(), FormState::NotLoaded);
}

TEST_F(FormOps, UnloadFromOwnHandlerDefersDestructionAndStopsTimersAtOnce) {
  FakeTime clock;
  QPointer<A> a = form<A>().operator->();
  int ticks = 0;
  QObject::connect(a->reloj, &Timer::tick, [&ticks] { ++ticks; });
  a->reloj->setEnabled(true);
  a->onClick = [&] {
    form<A>().Unload();
    trail.push_back(a.isNull() ? "destroyed in handler" : "alive in handler");
    clock.advance(5000);
    trail.push_back("ticks " + std::to_string(ticks));
  };
  whenModal("A", [](QWidget* w) { click(w, "Boton"); });
  form<A>().ShowModal();
  EXPECT_EQ(trail, (std::vector<std::string>{"alive in handler", "ticks 0"}));
  EXPECT_TRUE(a.isNull());
}

TEST_F(FormOps, CloseBoxUnloads) {
  FakeTime clock;
  QPointer<A> a = form<A>().operator->();
  int ticks = 0;
  QObject::connect(a->reloj, &Timer::tick, [&ticks] { ++ticks; });
  a->reloj->setEnabled(true);
  whenModal("A", [](QWidget* w) { w->windowHandle()->close(); });
  form<A>().ShowModal();
  EXPECT_EQ(form<A>().state(), FormState::NotLoaded);
  EXPECT_TRUE(a.isNull());
  clock.advance(3000);
  EXPECT_EQ(ticks, 0);
}

// The main window, shown non-modally, with a button and a Ctrl+E menu entry.
class Principal : public Form {
 public:
  Principal() {
    setObjectName("Principal");
    resize(300, 200);
    auto* bar = new QMenuBar(this);
    auto* menu = bar->addMenu("&Archivo");
    abrir = menu->addAction("S&eleccionar fichero");
    abrir->setShortcut(QKeySequence("Ctrl+E"));
    connect(abrir, &QAction::triggered, this, [this] { ++shortcuts; });
    boton = makeButton(this, "Boton", "Boton");
    place(boton, 300, 900, 1500, 450);
    connect(boton, &QPushButton::clicked, this, [this] { ++clicks; });
  }
  QAction* abrir;
  QPushButton* boton;
  int clicks = 0;
  int shortcuts = 0;
};

void pressCtrlE(QWidget* window) {
  QTest::keyClick(window->windowHandle(), Qt::Key_E, Qt::ControlModifier);
}

TEST_F(FormOps, WindowsBeneathAModalTakeNoInput) {
  form<Principal>().Show();
  Principal* main = form<Principal>().get();
  ASSERT_TRUE(testsupport::waitUntil([main] { return main->isActiveWindow(); }));
  // Without a modal the input arrives, so the checks below are not vacuous.
  click(main, "Boton");
  pressCtrlE(main);
  ASSERT_EQ(main->clicks, 1);
  ASSERT_EQ(main->shortcuts, 1);

  whenModal("A", [main](QWidget*) {
    click(main, "Boton");
    pressCtrlE(main);
    trail.push_back("clicks " + std::to_string(main->clicks) + ", shortcuts " +
                    std::to_string(main->shortcuts));
    form<A>().Unload();
  });
  form<A>().ShowModal();
  EXPECT_EQ(trail, (std::vector<std::string>{"clicks 1, shortcuts 1"}));
  EXPECT_TRUE(testsupport::waitUntil([main] { return main->isActiveWindow(); }))
      << "the window beneath gets the input back";
  click(main, "Boton");
  EXPECT_EQ(main->clicks, 2);
  form<Principal>().Unload();
}

// Fixed dialogs are owned by the window they open over, which keeps them off the taskbar.
TEST_F(FormOps, ADialogIsOwnedByTheWindowItOpensOver) {
  form<Principal>().Show();
  setFixedDialogFrame(form<A>().operator->());
  setFixedDialogFrame(form<B>().operator->());
  form<A>()->onClick = [] { form<B>().ShowModal(); };
  whenModal("A", [](QWidget* a) {
    trail.push_back(a->windowHandle()->transientParent() == form<Principal>()->windowHandle()
                        ? "A over Principal"
                        : "A not owned");
    whenModal("B", [](QWidget* b) {
      trail.push_back(b->windowHandle()->transientParent() == form<A>()->windowHandle() ? "B over A"
                                                                                        : "B not owned");
      form<B>().Unload();
    });
    click(a, "Boton");
    form<A>().Unload();
  });
  form<A>().ShowModal();
  EXPECT_EQ(trail, (std::vector<std::string>{"A over Principal", "B over A"}));
  form<Principal>().Unload();
}

TEST_F(FormOps, ShowKeepsTheMaximizedState) {
  setMaximized(form<Principal>().operator->());
  form<Principal>().Show();
  EXPECT_TRUE(form<Principal>()->isMaximized());
  EXPECT_EQ(form<Principal>().state(), FormState::LoadedShown);
  form<Principal>().Unload();
}

TEST_F(FormOps, EndProgramFromDeepInAChainEndsEverything) {
  testsupport::EndProgramCatcher ended;
  FakeTime clock;
  int ticks = 0;
  form<Principal>().Show();
  QObject::connect(form<A>()->reloj, &Timer::tick, [&ticks] { ++ticks; });
  form<A>()->reloj->setEnabled(true);
  form<A>()->onClick = [] {
    form<B>().ShowModal();
    trail.push_back("A handler returns");
  };
  form<B>()->onClick = [] {
    EndProgram();
    trail.push_back(programEnded() ? "ended" : "running");
  };
  whenModal("A", [](QWidget* shownA) {
    whenModal("B", [](QWidget* shownB) { click(shownB, "Boton"); });
    click(shownA, "Boton");
  });
  form<A>().ShowModal();
  trail.push_back("A show returns");
  EXPECT_EQ(ended.count(), 1);
  EXPECT_EQ(trail, (std::vector<std::string>{"ended", "A handler returns", "A show returns"}));
  EXPECT_EQ(form<Principal>().state(), FormState::NotLoaded);
  EXPECT_EQ(form<A>().state(), FormState::NotLoaded);
  EXPECT_EQ(form<B>().state(), FormState::NotLoaded);

  // Nothing runs any more.
  clock.advance(5000);
  EXPECT_EQ(ticks, 0);
  form<C>().Load();
  EXPECT_EQ(form<C>().state(), FormState::NotLoaded);
  form<C>().ShowModal();  // returns at once
  EXPECT_EQ(form<C>().state(), FormState::NotLoaded);
  {
    MessageRecorder seen(MessageRecorder::Mode::ShowForReal);
    EXPECT_EQ(MsgBox("tarde"), MsgBoxResult::Ok);
    EXPECT_TRUE(seen.messages().empty());
  }
  EndProgram();
  EXPECT_EQ(ended.count(), 1) << "the program ends once";
}

}  // namespace
}  // namespace zirbel::forms
