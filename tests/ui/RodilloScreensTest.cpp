// SPDX-FileCopyrightText: 2026 The Zirbel developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The workout window on screens of every common size, one offscreen screen each:
// its design fills the screen at one uniform scale, centred across, all in view.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFontInfo>
#include <QGuiApplication>
#include <QImage>
#include <QScreen>
#include <QTemporaryFile>
#include <QtGlobal>
#include <algorithm>
#include <map>
#include <string>

#include "FakeTime.h"
#include "GuiTest.h"
#include "Plan.h"
#include "RodilloFits.h"
#include "forms/DesignScale.h"
#include "forms/Form.h"
#include "forms/Timer.h"
#include "forms/Twips.h"
#include "forms/WindowFrame.h"
#include "ui/Programa.h"
#include "ui/Rodillo.h"

namespace zirbel::ui {
namespace {

using profiles::kCadencia;
using profiles::kComentario;
using profiles::kPinon;
using profiles::kPlato;
using profiles::kSpanish;
using profiles::Module1;

struct Screen {
  const char* name;
  int width;
  int height;
};
constexpr Screen kScreens[] = {
    {"800x600", 800, 600},     {"1366x768", 1366, 768}, {"1920x1080", 1920, 1080},
    {"3840x2160", 3840, 2160}, {"600x1024", 600, 1024},  // taller than wide, and narrower than the design
    {"640x480", 640, 480},                               // smaller than the design both ways
};

// The design client area at 96 DPI, in pixels.
constexpr double kDesignWidth = 10650 / 15.0;
constexpr double kDesignHeight = 7665 / 15.0;

// The offscreen platform takes its screens from a file named in the platform argument;
// the test main keeps a platform that is already set.
class ScreensConfiguration {
 public:
  ScreensConfiguration() : file_(QDir::tempPath() + QStringLiteral("/zirbel-screens-XXXXXX.json")) {
    std::string json = R"({"windowFrameMargins": false, "screens": [)";
    int x = 0;
    for (const Screen& s : kScreens) {
      if (x > 0) json += ",";
      json += std::string(R"({"name": ")") + s.name + R"(", "x": )" + std::to_string(x) +
              R"(, "y": 0, "width": )" + std::to_string(s.width) + R"(, "height": )" +
              std::to_string(s.height) + R"(, "logicalDpi": 96})";
      x += s.width;
    }
    json += "]}";
    if (file_.open()) {
      file_.write(json.c_str());
      file_.close();
    }
#ifdef Q_OS_WIN
    // Colons separate the platform's arguments: the file is named without its
    // drive, from its own drive.
    QDir::setCurrent(QDir::tempPath());
    const QString name = QDir::fromNativeSeparators(file_.fileName()).mid(2);
#else
    const QString name = file_.fileName();
#endif
    qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + QFile::encodeName(name));
  }

 private:
  QTemporaryFile file_;
};
const ScreensConfiguration screensConfiguration;

QScreen* screenNamed(const char* name) {
  for (QScreen* s : QGuiApplication::screens()) {
    if (s->name() == QLatin1String(name)) return s;
  }
  return nullptr;
}

// Every control the design places, with its design rectangle from the window's corner.
std::map<QWidget*, QRect> designRects(const QWidget* window) {
  std::map<QWidget*, QRect> rects;
  for (QWidget* c : window->findChildren<QWidget*>()) {
    std::optional<QRect> r = forms::designRect(c);
    if (!r) continue;
    for (QWidget* p = c->parentWidget(); p != window; p = p->parentWidget()) {
      r->translate(forms::designRect(p)->topLeft());
    }
    rects[c] = *r;
  }
  return rects;
}

class RodilloScreens : public ::testing::Test {
 protected:
  void SetUp() override {
    testsupport::Plan()
        .all(kPlato, "53")
        .each(kPinon, [](int k) { return std::to_string(12 + k); })
        .all(kCadencia, "110")
        .minutes(7)
        .each(kComentario, [](int k) { return "Fase " + std::to_string(k + 1); })
        .speeds([](int k) { return 58.8 - k; })
        .description("Prueba de pantallas")
        .into(m, 0);
    installProgramState(m, kSpanish);
  }

  Module1 m;
  testsupport::FakeTime clock;
};

TEST_F(RodilloScreens, DesignScaledUniformlyToFitEachScreenAndCentredAcross) {
  Rodillo* r = forms::form<Rodillo>().operator->();
  ASSERT_EQ(r->logicalDpiX(), 96);
  // Loaded and not yet shown, the window has its design size.
  const std::map<QWidget*, QRect> design = designRects(r);
  std::map<QWidget*, double> designPoints;
  for (const auto& [c, rect] : design) designPoints[c] = c->font().pointSizeF();
  ASSERT_EQ(designPoints.at(r->Text14->widget()), 36.0);
  ASSERT_EQ(designPoints.at(r->Check1), 8.25);
  const QSize designIndicator = r->Check1->indicatorRect().size();

  forms::form<Rodillo>().Show();
  // The real sound output, with no sound server to play through (GuiTestMain):
  // the window says so in words, which every screen below must fit too.
  ASSERT_TRUE(testsupport::waitUntil([r] { return !r->Check2->isEnabled(); }));
  EXPECT_TRUE(r->AvisoSonido->isVisible());
  EXPECT_EQ(r->AvisoSonido->text(), QStringLiteral("Sin sonido. ") + r->Check2->toolTip());
  ASSERT_TRUE(testsupport::click(r, "Iniciar"));
  clock.setTimeOfDay(QTime(23, 58, 0));
  clock.advance(59'000);
  ASSERT_EQ(r->Hora->text(), QStringLiteral("23:58:59"));

  for (const Screen& s : kScreens) {
    SCOPED_TRACE(s.name);
    QScreen* screen = screenNamed(s.name);
    ASSERT_NE(screen, nullptr) << "no offscreen screen " << s.name;
    // Moved to the screen and maximized there, as a window manager does.
    r->setScreen(screen);
    forms::setMaximized(r, false);
    forms::setMaximized(r);
    ASSERT_TRUE(testsupport::waitUntil([&] { return r->geometry() == screen->geometry(); }))
        << r->width() << "x" << r->height();

    const double f = std::min(s.width / kDesignWidth, s.height / kDesignHeight);
    const double offset = (s.width - kDesignWidth * f) / 2;
    for (const auto& [c, twips] : design) {
      const std::string name = c->objectName().toStdString();
      const QRect shown(c->mapTo(r, QPoint(0, 0)), c->size());
      const double left = offset + twips.left() / 15.0 * f;
      const double top = twips.top() / 15.0 * f;
      EXPECT_NEAR(shown.x(), left, 1.0) << name;
      EXPECT_NEAR(shown.y(), top, 1.0) << name;
      EXPECT_NEAR(shown.x() + shown.width(), left + twips.width() / 15.0 * f, 1.0) << name;
      EXPECT_NEAR(shown.y() + shown.height(), top + twips.height() / 15.0 * f, 1.0) << name;
      EXPECT_NEAR(QFontInfo(c->font()).pixelSize(), designPoints.at(c) * 96 / 72 * f, 1.0) << name;
    }
    // The style draws the indicator at a fixed size: it grows with the rest.
    for (const forms::CheckBox* c : {r->Check1, r->Check2}) {
      EXPECT_NEAR(c->indicatorRect().width(), designIndicator.width() * f, 1.0)
          << c->objectName().toStdString();
      EXPECT_NEAR(c->indicatorRect().height(), designIndicator.height() * f, 1.0)
          << c->objectName().toStdString();
    }
    testsupport::expectTextsFit(r, s.name);

    // Blue where the design leaves room: beside it, or under it.
    const QPoint spare = offset >= 2
                             ? QPoint(static_cast<int>(offset / 2), s.height / 2)
                             : QPoint(s.width / 2, (s.height + static_cast<int>(kDesignHeight * f)) / 2);
    if (spare.y() < s.height - 1) {
      EXPECT_EQ(r->grab(QRect(spare, QSize(1, 1))).toImage().pixelColor(0, 0), QColor(0, 0, 255));
    }
  }

  // The workout went on through every move.
  clock.advance(1000);
  EXPECT_EQ(r->Text2->text(), QStringLiteral("55:00"));
  forms::form<Rodillo>().Unload();
}

}  // namespace
}  // namespace zirbel::ui
