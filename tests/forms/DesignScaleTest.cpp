// SPDX-FileCopyrightText: 2026 The Zirbel developers
// SPDX-License-Identifier: GPL-3.0-or-later
// A window that opts in draws its design scaled to its client area; the others do not.
#include <gtest/gtest.h>

#include <QLabel>

#include "FakeTime.h"
#include "GuiTest.h"
#include "forms/Controls.h"
#include "forms/DesignScale.h"
#include "forms/Fonts.h"
#include "forms/Form.h"
#include "forms/Timer.h"

namespace zirbel::forms {
namespace {

using testsupport::FakeTime;
using testsupport::waitUntil;

// 200 x 100 pixels at 96 DPI: a frame holding a text box, and a label of the window's font.
class Tablero : public Form {
 public:
  explicit Tablero(bool scaled) {
    setClientGeometry(this, 0, 0, 3000, 1500);
    Marco = makeFrame(this, "Marco");
    place(Marco, 300, 150, 1500, 750);
    Caja = makeTextBox(Marco, "Caja");
    Caja->setFont(forms::font("Arial", 12));
    place(Caja->widget(), 150, 150, 900, 300);
    Etiqueta = new Label(this, "Etiqueta", "Hola");
    place(Etiqueta, 2100, 150, 600, 300);
    if (scaled) scaleDesignToFit(this);
  }

  // Shown at this client size.
  void showAt(int width, int height) {
    Show();
    resize(width, height);
    EXPECT_TRUE(waitUntil([&] { return size() == QSize(width, height); }));
  }

  QFrame* Marco;
  TextBox* Caja;
  Label* Etiqueta;
};

class Escalado : public Tablero {
 public:
  Escalado() : Tablero(true) { setObjectName("Escalado"); }
};

class Fijo : public Tablero {
 public:
  Fijo() : Tablero(false) { setObjectName("Fijo"); }
};

TEST(DesignScale, ScalesPlacesAndFontsCentredAcross) {
  Escalado* w = form<Escalado>().operator->();
  w->showAt(500, 200);  // factor 2, 50 pixels to spare on each side
  EXPECT_EQ(w->Marco->geometry(), QRect(50 + 40, 20, 200, 100));
  EXPECT_EQ(w->Caja->edit().geometry(), QRect(20, 20, 120, 40));
  EXPECT_EQ(w->Caja->font().pointSizeF(), 24.0);
  EXPECT_EQ(w->Etiqueta->font().pointSizeF(), 16.5);  // the window's 8.25

  w->resize(150, 300);  // factor 0.75, the rest below
  ASSERT_TRUE(waitUntil([&] { return w->width() == 150; }));
  EXPECT_EQ(w->Marco->geometry(), QRect(15, 8, 75, 37));
  EXPECT_EQ(w->Caja->font().pointSizeF(), 9.0);
  form<Escalado>().Unload();
}

TEST(DesignScale, WindowsThatDoNotOptInKeepTheirDesignSize) {
  Fijo* w = form<Fijo>().operator->();
  w->showAt(500, 200);
  EXPECT_EQ(w->Marco->geometry(), QRect(20, 10, 100, 50));
  EXPECT_EQ(w->Caja->edit().geometry(), QRect(10, 10, 60, 20));
  EXPECT_EQ(w->Caja->font().pointSizeF(), 12.0);
  EXPECT_EQ(w->Etiqueta->font().pointSizeF(), 8.25);
  form<Fijo>().Unload();
}

// Bold set on a scaled control keeps its size; a font of a new size, or a control
// placed after the window opted in, is design and scales with the rest.
TEST(DesignScale, FontsAndControlsSetLaterScaleToo) {
  Escalado* w = form<Escalado>().operator->();
  w->showAt(400, 200);  // factor 2
  setBold(w->Caja->widget(), true);
  EXPECT_EQ(w->Caja->font().pointSizeF(), 24.0);
  w->resize(600, 300);  // factor 3
  ASSERT_TRUE(waitUntil([&] { return w->width() == 600; }));
  EXPECT_EQ(w->Caja->font().pointSizeF(), 36.0);
  EXPECT_TRUE(isBold(w->Caja->widget()));

  w->Caja->setFont(font("Arial", 20));
  EXPECT_EQ(w->Caja->font().pointSizeF(), 60.0);

  auto* nueva = new Label(w->Marco, "Nueva", "Nueva");
  place(nueva, 150, 450, 900, 255);
  EXPECT_EQ(nueva->geometry(), QRect(30, 90, 180, 51));
  EXPECT_EQ(nueva->font().pointSizeF(), 8.25 * 3);

  w->resize(200, 100);  // back to the design
  ASSERT_TRUE(waitUntil([&] { return w->width() == 200; }));
  EXPECT_EQ(w->Caja->font().pointSizeF(), 20.0);
  EXPECT_EQ(nueva->font().pointSizeF(), 8.25);
  EXPECT_EQ(nueva->geometry(), QRect(10, 30, 60, 17));
  form<Escalado>().Unload();
}

// Laid out and painted anew just before a tick, a large window would make the tick
// late: a change of size then waits until just after it, but never long.
TEST(DesignScale, ResizeJustBeforeATickWaitsUntilAfterIt) {
  FakeTime clock;
  Escalado* w = form<Escalado>().operator->();
  w->showAt(200, 100);
  auto* ticker = new Timer(w);
  ticker->setInterval(1000);
  ticker->setEnabled(true);
  clock.advance(990);
  w->resize(400, 200);
  ASSERT_TRUE(waitUntil([&] { return w->width() == 400; }));
  EXPECT_EQ(w->Marco->geometry(), QRect(20, 10, 100, 50));
  EXPECT_FALSE(w->updatesEnabled());
  clock.advance(10);  // the tick
  clock.advance(1);
  EXPECT_EQ(w->Marco->geometry(), QRect(40, 20, 200, 100));
  EXPECT_TRUE(w->updatesEnabled());

  // Timers that never leave room.
  auto* busy = new Timer(w);
  busy->setInterval(20);
  busy->setEnabled(true);
  w->resize(600, 300);
  ASSERT_TRUE(waitUntil([&] { return w->width() == 600; }));
  clock.advance(500);
  EXPECT_EQ(w->Marco->geometry(), QRect(60, 30, 300, 150));
  EXPECT_TRUE(w->updatesEnabled());
  form<Escalado>().Unload();
}

}  // namespace
}  // namespace zirbel::forms
