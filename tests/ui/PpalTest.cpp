// SPDX-FileCopyrightText: 2026 The Zirbel developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QFontMetrics>
#include <QImageReader>
#include <QKeySequence>
#include <QResource>
#include <QtTest/QTest>

#include "WindowTest.h"
#include "desktop/QtTexts.h"
#include "forms/Form.h"
#include "forms/Twips.h"
#include "ui/Acerca.h"
#include "ui/Ajuda.h"
#include "ui/Ppal.h"
#include "ui/Programa.h"
#include "ui/Selecfichero.h"

namespace zirbel::ui {
namespace {

using profiles::kSpanish;
using profiles::Module1;

class PpalTest : public ::testing::Test {
 protected:
  void SetUp() override {
    installProgramState(state, kSpanish);
    form<Ppal>().Show();
    ppal = form<Ppal>().get();
    ASSERT_TRUE(waitUntil([this] { return ppal->isActiveWindow(); }));
  }

  void TearDown() override { form<Ppal>().Unload(); }

  Module1 state;
  Ppal* ppal = nullptr;
};

TEST_F(PpalTest, PhotographClickShowsTheDedicationForGood) {
  EXPECT_FALSE(ppal->Label1->isVisible());
  EXPECT_FALSE(ppal->Label1->isEnabled());
  for (int clicks = 1; clicks <= 2; ++clicks) {
    click(ppal, QStringLiteral("Picture1"));
    EXPECT_TRUE(ppal->Label1->isVisible()) << "after click " << clicks;
    EXPECT_TRUE(ppal->Label1->isEnabled()) << "after click " << clicks;
  }
  // Clicks elsewhere change nothing.
  click(ppal, QStringLiteral("Pregunta"));
  EXPECT_TRUE(ppal->Label1->isVisible());
}

// Its pictures and the menu bar's own are read without Qt's image plugins,
// which a start would otherwise load, with the libraries behind them.
TEST_F(PpalTest, TheMainWindowLoadsNoImagePlugin) {
  ASSERT_FALSE(ppal->Picture1->picture().isNull());
  QFile maps(QStringLiteral("/proc/self/maps"));
  ASSERT_TRUE(maps.open(QIODevice::ReadOnly));
  EXPECT_FALSE(maps.readAll().contains("/imageformats/"));
}

// The photograph is drawn from the program's own bytes, where they lie: no
// decoded copy of it is made, and it shows as a decoder reads the file.
TEST_F(PpalTest, PhotographIsDrawnFromTheResourceAsItIs) {
  const QResource resource(QStringLiteral(":/ppal/foto.bmp"));
  ASSERT_TRUE(resource.isValid());
  const QImage& shown = ppal->Picture1->picture();
  EXPECT_GE(shown.constBits(), resource.data());
  EXPECT_LE(shown.constBits() + shown.sizeInBytes(), resource.data() + resource.size());

  QImageReader reader(QStringLiteral(":/ppal/foto.bmp"), "bmp");
  const QImage decoded = reader.read();
  ASSERT_FALSE(decoded.isNull()) << reader.errorString().toStdString();
  EXPECT_EQ(shown.convertToFormat(QImage::Format_RGB32), decoded.convertToFormat(QImage::Format_RGB32));

  // On the screen, inside the border, from its top-left corner.
  const QImage grabbed = ppal->Picture1->grab().toImage().convertToFormat(QImage::Format_RGB32);
  const QRect inside = ppal->Picture1->contentsRect();
  const QRect visible = inside.intersected(QRect(inside.topLeft(), shown.size()));
  EXPECT_EQ(grabbed.copy(visible),
            decoded.convertToFormat(QImage::Format_RGB32).copy(visible.translated(-inside.topLeft())));
}

TEST_F(PpalTest, CaptionAndMenuNameTheProgramAndItsVersion) {
  EXPECT_EQ(ppal->windowTitle(), QStringLiteral("Zirbel V1.2     -    Entrenamientos en rodillos"));
  EXPECT_EQ(ppal->Acerca_de->text(), QStringLiteral("Acerca de &Zirbel"));
}

TEST_F(PpalTest, PictureIsTheOnlyControlThatTakesTheFocus) {
  EXPECT_TRUE(waitUntil([this] { return QApplication::focusWidget() == ppal->Picture1; }));
  for (QWidget* w : ppal->findChildren<QWidget*>()) {
    if (w == ppal->Picture1) continue;
    EXPECT_EQ(w->focusPolicy() & Qt::TabFocus, 0) << w->objectName().toStdString();
  }
  EXPECT_EQ(ppal->Picture1->picture().size(), QSize(248, 180));
}

TEST_F(PpalTest, EveryTextFitsItsBox) {
  for (forms::Label* label : {ppal->Pregunta, ppal->Label1, ppal->Nombre, ppal->Año}) {
    SCOPED_TRACE(label->objectName().toStdString());
    const QFontMetrics metrics(label->font());
    if (label->wordWrap()) {
      EXPECT_LE(label->heightForWidth(label->width()), label->height());
    } else {
      EXPECT_LE(metrics.horizontalAdvance(label->text()), label->width());
      EXPECT_LE(metrics.height(), label->height());
    }
  }
  EXPECT_EQ(ppal->Label1->text().size(), 344);
  EXPECT_EQ(ppal->Nombre->text().size(), 11);
}

TEST_F(PpalTest, RestoredClientAreaIsTheDesignedOne) {
  ppal->showNormal();
  // The window system restores the size some events later.
  const auto clientTwips = [this] {
    return QSize(forms::pixelsToTwips(ppal->client->width(), ppal),
                 forms::pixelsToTwips(ppal->client->height(), ppal, Qt::Vertical));
  };
  waitUntil([&] { return clientTwips() == QSize(4680, 3195); });
  EXPECT_EQ(clientTwips(), QSize(4680, 3195));
  EXPECT_FALSE(ppal->isMaximized());
}

// Each shortcut opens its window modally; the window is closed again by its own button.
TEST_F(PpalTest, ShortcutsOpenTheirWindows) {
  struct Case {
    Qt::Key key;
    const char* window;
    const char* closeButton;
    FormState (*state)();
  };
  const Case cases[] = {
      {Qt::Key_E, "Selecfichero", "Cancelar", [] { return form<Selecfichero>().state(); }},
      {Qt::Key_M, "Ajuda", nullptr, [] { return form<Ajuda>().state(); }},
      {Qt::Key_C, "Acerca", "Command1", [] { return form<Acerca>().state(); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.window);
    bool shown = false;
    whenModal(QString::fromLatin1(c.window), [&](QWidget* w) {
      shown = c.state() == FormState::LoadedShown;
      if (c.closeButton != nullptr)
        click(w, QString::fromLatin1(c.closeButton));
      else
        w->close();
    });
    ASSERT_TRUE(waitUntil([this] { return ppal->isActiveWindow(); }));
    QTest::keyClick(ppal, c.key, Qt::ControlModifier);
    EXPECT_TRUE(shown);
    EXPECT_EQ(c.state(), FormState::NotLoaded);
  }
}

// The menu writes each entry's shortcut as the key sequence's native text; Qt's
// Spanish texts, as the program installs them, would make Ctrl "Control".
TEST_F(PpalTest, MenuShowsTheShortcutsWithCtrl) {
  desktop::QtTexts texts;
  ASSERT_TRUE(texts.spanish()) << "Qt's Spanish texts are missing on this machine";
  const struct {
    const QAction* entry;
    const char* shown;
  } cases[] = {{ppal->Selec_sesion, "Ctrl+E"},
               {ppal->Fin, "Ctrl+S"},
               {ppal->Temas_Ayuda, "Ctrl+M"},
               {ppal->Acerca_de, "Ctrl+C"}};
  for (const auto& c : cases) {
    EXPECT_EQ(c.entry->shortcut().toString(QKeySequence::NativeText).toStdString(), c.shown)
        << c.entry->objectName().toStdString();
  }
  // The other key names stay as Qt's Spanish has them.
  EXPECT_EQ(QKeySequence(Qt::SHIFT | Qt::Key_Delete).toString(QKeySequence::NativeText).toStdString(),
            "Mayúsculas+Suprimir");
}

TEST_F(PpalTest, AccessKeysReachTheMenuEntries) {
  bool opened = false;
  whenModal(QStringLiteral("Ajuda"), [&](QWidget* w) {
    opened = true;
    w->close();
  });
  QTest::keyClick(ppal, Qt::Key_Y, Qt::AltModifier);
  ASSERT_TRUE(waitUntil([this] { return ppal->Ayuda->isVisible(); }));
  QTest::keyClick(ppal->Ayuda, Qt::Key_M);
  EXPECT_TRUE(waitUntil([&] { return opened; }));
}

TEST_F(PpalTest, ShortcutsDoNothingWhileAWindowIsModal) {
  testsupport::EndProgramCatcher ends;
  bool checked = false;
  whenModal(QStringLiteral("Acerca"), [&](QWidget* acerca) {
    // Wherever the keys land: the modal window has the focus, the main window is beneath.
    for (QWidget* target : {acerca, static_cast<QWidget*>(ppal)}) {
      for (Qt::Key key : {Qt::Key_E, Qt::Key_M, Qt::Key_C, Qt::Key_S}) {
        QTest::keyClick(target, key, Qt::ControlModifier);
      }
    }
    checked = true;
    EXPECT_EQ(form<Selecfichero>().state(), FormState::NotLoaded);
    EXPECT_EQ(form<Ajuda>().state(), FormState::NotLoaded);
    EXPECT_EQ(ends.count(), 0);
    click(acerca, QStringLiteral("Command1"));
  });
  QTest::keyClick(ppal, Qt::Key_C, Qt::ControlModifier);
  EXPECT_TRUE(checked);
  EXPECT_EQ(ends.count(), 0);
}

TEST_F(PpalTest, SalirEndsTheProgram) {
  testsupport::EndProgramCatcher ends;
  QTest::keyClick(ppal, Qt::Key_S, Qt::ControlModifier);
  EXPECT_EQ(ends.count(), 1);
  EXPECT_EQ(form<Ppal>().state(), FormState::NotLoaded);
}

// The chooser left hidden by an accept must not keep the program running with no window.
TEST_F(PpalTest, CloseBoxEndsTheProgramWithHiddenWindowsLoaded) {
  testsupport::EndProgramCatcher ends;
  form<Selecfichero>().Load();
  ASSERT_EQ(form<Selecfichero>().state(), FormState::LoadedHidden);
  ppal->close();
  EXPECT_EQ(ends.count(), 1);
  EXPECT_EQ(form<Selecfichero>().state(), FormState::NotLoaded);
  EXPECT_EQ(form<Ppal>().state(), FormState::NotLoaded);
}

}  // namespace
}  // namespace zirbel::ui
