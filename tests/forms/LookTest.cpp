// SPDX-FileCopyrightText: 2026 The Zirbel developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Twips, colour numbers, fonts and the controls' own behaviour.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QPalette>
#include <QSignalSpy>
#include <QStyle>
#include <QWindow>
#include <QtEndian>
#include <QtTest/QTest>
#include <array>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <ostream>
#include <string>
#include <type_traits>
#include <utility>

#include "GuiTest.h"
#include "Printers.h"
#include "desktop/Pictures.h"
#include "forms/Colours.h"
#include "forms/Controls.h"
#include "forms/DesignScale.h"
#include "forms/Fonts.h"
#include "forms/Form.h"
#include "forms/Twips.h"

namespace zirbel::forms {
namespace {

using desktop::bmpInPlace;
using desktop::loadPicture;

// A twip is 1/1440 of an inch, so the expected pixels are twips * dpi / 1440, rounded.
struct TwipsCase {
  int twips;
  double dpi;
  int pixels;
};

class TwipsToPixels : public ::testing::TestWithParam<TwipsCase> {};

TEST_P(TwipsToPixels, RoundsToTheNearestPixel) {
  EXPECT_EQ(twipsToPixels(GetParam().twips, GetParam().dpi), GetParam().pixels);
}

// The pairs around one half show the rounding: at 96 dpi 7 twips are 0.47 pixels and give 0, while
// 8 are 0.53 and give 1. At 120 dpi 15 twips are 1.25 pixels and give 1.
INSTANTIATE_TEST_SUITE_P(Dpi, TwipsToPixels,
                         ::testing::Values(TwipsCase{15, 96, 1}, TwipsCase{1440, 96, 96},
                                           TwipsCase{10650, 96, 710}, TwipsCase{7, 96, 0},
                                           TwipsCase{8, 96, 1}, TwipsCase{0, 96, 0},
                                           TwipsCase{1440, 120, 120}, TwipsCase{15, 120, 1},
                                           TwipsCase{1440, 192, 192}));

// The reverse is pixels * 1440 / dpi: a pixel is 15 twips at 96 dpi and 12 at 120.
TEST(Twips, PixelsBackToTwips) {
  EXPECT_EQ(pixelsToTwips(1, 96.0), 15);
  EXPECT_EQ(pixelsToTwips(710, 96.0), 10650);
  EXPECT_EQ(pixelsToTwips(1, 120.0), 12);
}

TEST(Twips, PlacesControlsAndClientAreasAt96Dpi) {
  QWidget window;
  // The rectangles below are worked out at 15 twips to the pixel, so another resolution stops the
  // test here.
  ASSERT_DOUBLE_EQ(logicalDpi(&window), 96.0) << "the offscreen screen";
  // 60 / 15 = 4, 345 / 15 = 23, 10650 / 15 = 710 and 7665 / 15 = 511. geometry() leaves out the
  // window's frame, so this is the client area.
  setClientGeometry(&window, 60, 345, 10650, 7665);
  EXPECT_EQ(window.geometry(), QRect(4, 23, 710, 511));
  QWidget control(&window);
  // Position and size are converted the same way, relative to the parent: 120 / 15 = 8 and 5280 /
  // 15 = 352.
  place(&control, 120, 5280, 10455, 2295);
  EXPECT_EQ(control.geometry(), QRect(8, 352, 697, 153));
  setClientSize(&window, 4680, 3195);
  EXPECT_EQ(window.size(), QSize(312, 213));
}

struct ColourCase {
  std::uint32_t value;
  QColor expected;
};

class ColourNumbers : public ::testing::TestWithParam<ColourCase> {};

// The number is laid out as 0xBBGGRR, the reverse of the usual web order. So 33023, which is
// 0x0080FF, has red 255, green 128 and blue 0, and 16711680, which is 0xFF0000, is pure blue.
TEST_P(ColourNumbers, RedInTheLowByte) {
  EXPECT_EQ(colour(GetParam().value), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Rgb, ColourNumbers,
    ::testing::Values(ColourCase{255, QColor(255, 0, 0)}, ColourCase{16711680, QColor(0, 0, 255)},
                      ColourCase{33023, QColor(255, 128, 0)}, ColourCase{0x00FFFF, QColor(255, 255, 0)},
                      ColourCase{0xFFFFFF, QColor(255, 255, 255)}, ColourCase{0, QColor(0, 0, 0)}));

// With the top bit set, the low byte is an index of a system colour and not a colour itself. An
// index without a meaning gives black.
TEST(Colours, SystemColoursComeFromThePalette) {
  QPalette p;
  // Each role gets a red value of its own, so a number looked up in the wrong role shows in the
  // result. Window has different colours in the active and inactive groups because the two border
  // colours are told apart by the group.
  p.setColor(QPalette::Text, QColor(1, 0, 0));
  p.setColor(QPalette::Active, QPalette::Window, QColor(2, 0, 0));
  p.setColor(QPalette::Inactive, QPalette::Window, QColor(3, 0, 0));
  p.setColor(QPalette::Button, QColor(4, 0, 0));
  p.setColor(QPalette::Base, QColor(5, 0, 0));
  p.setColor(QPalette::ButtonText, QColor(6, 0, 0));
  p.setColor(QPalette::Active, QPalette::Highlight, QColor(7, 0, 0));
  const struct {
    std::uint32_t value;
    QColor expected;
  } cases[] = {
      {0x80000008, QColor(1, 0, 0)},  // window text
      {0x8000000A, QColor(2, 0, 0)},  // active border
      {0x8000000B, QColor(3, 0, 0)},  // inactive border
      {0x8000000F, QColor(4, 0, 0)},  // button face
      {0x80000005, QColor(5, 0, 0)},  // window background
      {0x80000012, QColor(6, 0, 0)},  // button text
      {0x8000000D, QColor(7, 0, 0)},  // highlight
      {0x800000FF, QColor(0, 0, 0)},  // no such index
  };
  for (const auto& c : cases) EXPECT_EQ(colour(c.value, p), c.expected) << std::hex << c.value;
}

// A frame paints its background from the Window role and a text box from Base, so setting one role
// for both kinds would leave one of them unchanged.
TEST(Colours, BackAndForeColourGoWhereEachKindPaintsThem) {
  QWidget window;
  QFrame* frame = makeFrame(&window, "Frame1");
  QWidget* inside = makeTextBox(frame, "Text1")->widget();
  // Read before the frame is coloured, because a palette set on a parent can pass to its children;
  // the check below compares with this value.
  const QColor defaultText = inside->palette().color(QPalette::Text);
  setBackColour(frame, 16711680);
  setForeColour(frame, 255);
  EXPECT_EQ(frame->palette().color(QPalette::Window), QColor(0, 0, 255));
  EXPECT_TRUE(frame->autoFillBackground());
  // A frame's text colour is its own: the boxes it holds keep theirs.
  EXPECT_EQ(inside->palette().color(QPalette::Text), defaultText);

  setBackColour(inside, 0x8000000A);
  setForeColour(inside, 0xFFFFFF);
  EXPECT_EQ(inside->palette().color(QPalette::Base), colour(0x8000000A));
  EXPECT_EQ(inside->palette().color(QPalette::Text), QColor(255, 255, 255));

  Label label(&window, "Label1");
  label.setTransparent(true);
  // The colour is set while the label is transparent and must not switch filling on; it takes
  // effect once the transparency is removed.
  setBackColour(&label, 16711680);
  EXPECT_FALSE(label.autoFillBackground()) << "a transparent label paints no background";
  label.setTransparent(false);
  EXPECT_TRUE(label.autoFillBackground());
}

// The flags after the size are bold, italic and underline. "Arial Black" is not kept as a family:
// it becomes Arial with the Black weight.
TEST(Fonts, NamesSizesAndStyles) {
  const QFont arial = font("Arial", 11.25, true);
  EXPECT_EQ(arial.family(), "Arial");
  EXPECT_DOUBLE_EQ(arial.pointSizeF(), 11.25);
  EXPECT_TRUE(arial.bold());
  const QFont pregunta = font("Arial", 48, false, true, true);
  EXPECT_TRUE(pregunta.italic());
  EXPECT_TRUE(pregunta.underline());
  EXPECT_FALSE(pregunta.bold());
  const QFont black = font("Arial Black", 9.75);
  EXPECT_EQ(black.family(), "Arial");
  EXPECT_EQ(black.weight(), QFont::Black);
}

// Letter by letter, as the design had its texts set: kerning would narrow
// "AV" and "To", and a text would no longer take the width of its box.
TEST(Fonts, LatinTextIsSetLetterByLetter) {
  for (const QFont& f :
       {defaultFont(), font("Arial", 48, true, true, true), font("Arial", 14.25, false, true)}) {
    const QFontMetricsF metrics(f);
    for (const QString& text : {QStringLiteral("AV"), QStringLiteral("To"), QStringLiteral("Are You Ready ?"),
                                QStringLiteral("Piñón 1/2 Año")}) {
      SCOPED_TRACE(text.toStdString() + " at " + std::to_string(f.pointSizeF()));
      qreal letters = 0;
      // Each character is measured alone, where it has no neighbour to be drawn closer to. The
      // whole text must then be exactly as wide as the sum.
      for (const QChar c : text) letters += metrics.horizontalAdvance(c);
      EXPECT_DOUBLE_EQ(metrics.horizontalAdvance(text), letters);
    }
  }
}

TEST(Fonts, DesignNamesResolveToLiberationSans) {
  for (const char* name : {"Arial", "MS Sans Serif", "Arial Black"}) {
    // QFont::family() gives back the name asked for, whereas QFontInfo tells which font is really
    // used, so the substitution can be seen only here.
    EXPECT_EQ(QFontInfo(font(name, 10)).family(), "Liberation Sans") << name;
  }
}

// A small window for the font, key and focus tests. The ampersand in the button's caption makes
// Alt+A its access key.
class Plain : public Form {
 public:
  Plain() {
    setObjectName("Plain");
    resize(300, 150);
    label = new Label(this, "Label1", "Cadencia        rpm");
    aceptar = makeButton(this, "Command1", "&Aceptar");
    place(aceptar, 120, 120, 1455, 495);
  }
  Label* label;
  QPushButton* aceptar;
};

TEST(Controls, InheritTheDefaultFont) {
  // The window is used without being shown: the inherited font must be there already.
  Plain* w = form<Plain>().operator->();
  EXPECT_EQ(w->label->font().family(), "MS Sans Serif");
  EXPECT_DOUBLE_EQ(w->label->font().pointSizeF(), 8.25);
  form<Plain>().Unload();
}

TEST(Controls, ButtonAnswersItsAccessKey) {
  form<Plain>().Show();
  Plain* w = form<Plain>().get();
  // Shortcuts and key focus belong to the active window, and activation may come some time after
  // Show, so the keys have to wait for it.
  ASSERT_TRUE(testsupport::waitUntil([w] { return w->isActiveWindow(); }));
  QSignalSpy clicked(w->aceptar, &QPushButton::clicked);
  // Sent to the window and not to the button, so that the key has to find its way by the shortcut.
  QTest::keyClick(w->windowHandle(), Qt::Key_A, Qt::AltModifier);
  EXPECT_TRUE(testsupport::waitUntil([&clicked] { return clicked.count() == 1; }));  // an animated click
  form<Plain>().Unload();
}

TEST(Controls, ReturnAndEnterClickTheFocusedButtonOnly) {
  form<Plain>().Show();
  Plain* w = form<Plain>().get();
  ASSERT_TRUE(testsupport::waitUntil([w] { return w->isActiveWindow(); }));
  // A child added to a window that is already visible stays hidden until it is shown itself. At
  // 900 twips, or 60 pixels, it lies below the button, which ends at 8 + 33 = 41.
  QWidget* box = makeTextBox(w, "Text1")->widget();
  place(box, 120, 900, 1455, 285);
  box->show();
  QSignalSpy clicked(w->aceptar, &QPushButton::clicked);

  w->aceptar->setFocus();
  // The keys go to the window, which hands them to the widget that has the focus; the result
  // therefore depends on setFocus above.
  QTest::keyClick(w->windowHandle(), Qt::Key_Return);
  EXPECT_EQ(clicked.count(), 1);
  // The keypad's Enter is a different key code from Return and has to be handled as well.
  QTest::keyClick(w->windowHandle(), Qt::Key_Enter, Qt::KeypadModifier);
  EXPECT_EQ(clicked.count(), 2);
  QTest::keyClick(w->windowHandle(), Qt::Key_Space);
  EXPECT_EQ(clicked.count(), 3);

  // Return in a text box accepts nothing.
  box->setFocus();
  // The count stays at 3 although the button is in the same window. A default button would be
  // pressed from here, which is why isDefault() is checked too.
  QTest::keyClick(w->windowHandle(), Qt::Key_Return);
  EXPECT_EQ(clicked.count(), 3);
  EXPECT_FALSE(w->aceptar->isDefault());
  form<Plain>().Unload();
}

// Return presses the focused button from the moment a window opens, so the button
// must look focused then, before any key has been used.
TEST(Controls, TheFocusedButtonIsMarkedFromTheStart) {
  for (const bool modal : {false, true}) {
    QImage focused, unfocused;
    auto look = [&] {
      Plain* w = form<Plain>().get();
      // Without this wait the first picture could be taken before the button has the focus, and
      // the two would be equal.
      ASSERT_TRUE(testsupport::waitUntil([w] { return w->aceptar->hasFocus(); }));
      focused = w->aceptar->grab().toImage();
      // The same button is taken again with nothing changed but the focus, so a difference between
      // the pictures is the focus mark.
      w->aceptar->clearFocus();
      unfocused = w->aceptar->grab().toImage();
      // In the modal round this also ends ShowModal, which would otherwise go on waiting.
      form<Plain>().Unload();
    };
    if (modal) {
      // Arranged beforehand, because ShowModal does not return until the window is gone.
      testsupport::whenModal("Plain", [&](QWidget*) { look(); });
      form<Plain>().ShowModal();
    } else {
      form<Plain>().Show();
      look();
    }
    EXPECT_NE(focused, unfocused) << (modal ? "shown modally" : "shown");
  }
}

// QLineEdit's own setText, which leaves the cursor at the end, is out of reach:
// a text box is no QLineEdit to its callers, and what it lends out is const.
static_assert(!std::is_convertible_v<TextBox*, QLineEdit*>);
static_assert(!std::is_convertible_v<TextBox*, QWidget*>);
// The box asked here is not const itself, so even code that may change the box gets a read-only
// view of its line edit.
static_assert(std::is_same_v<decltype(std::declval<TextBox&>().edit()), const QLineEdit&>);

TEST(Controls, ASetTextShowsFromItsStart) {
  QWidget window;
  TextBox* box = makeTextBox(&window, "Text1");
  const QString longText = "Calentamiento suave, cadencia alta y piernas sueltas";
  box->setText(longText);
  EXPECT_EQ(box->text(), longText);
  EXPECT_EQ(box->cursorPosition(), 0) << "the start of a text longer than the box is seen";
  // Moves the cursor away from the start, so that the next setText has something to put right; the
  // check after it makes sure the key worked.
  QTest::keyClick(box->widget(), Qt::Key_End);
  ASSERT_EQ(box->cursorPosition(), longText.size());
  box->setText(longText);  // the same text again, as every workout tick sets it
  // Setting an equal text must still move the cursor, so it cannot be skipped as no change.
  EXPECT_EQ(box->cursorPosition(), 0);
}

TEST(Controls, ArrayNames) {
  EXPECT_EQ(arrayName("Label1", 3), "Label1(3)");
  EXPECT_EQ(arrayName("t1", 40), "t1(40)");
  QWidget window;
  QButtonGroup* group = makeOptionGroup(&window);
  // The index starts at 0 and the caption at 1: "Option1(2)" is the button that reads "Perfil 3".
  // Its object name is what findChild looks for.
  for (int i = 0; i < 4; ++i) makeOption(&window, group, "Option1", i, QString("Perfil %1").arg(i + 1));
  EXPECT_NE(window.findChild<QRadioButton*>("Option1(2)"), nullptr);
}

TEST(Controls, LabelShowsItsCaptionAsPlainText) {
  QWidget window;
  Label label(&window, "Label1", "<b>2000</b>");
  // A QLabel left to guess would take these tags for formatting and show a bold 2000.
  EXPECT_EQ(label.textFormat(), Qt::PlainText);
  EXPECT_EQ(label.text(), "<b>2000</b>");
}

TEST(Controls, MultiLineTextKeepsCrLf) {
  QWidget window;
  MultiLineTextBox box(&window, "Text1");
  box.setText("a\r\nb\r\n");
  EXPECT_EQ(box.text(), "a\r\nb\r\n");
  // The blocks are "a", "b" and the empty one after the last line break. If CR and LF each ended a
  // line there would be 5. The document itself stores no CR LF pairs, so text() has to put them
  // back.
  EXPECT_EQ(box.document()->blockCount(), 3) << "one line each, no blank lines between";
  box.setText("");
  // An empty text must come back empty, not as a lone line break.
  EXPECT_EQ(box.text(), "");
}

TEST(Controls, CheckBoxValue) {
  QWidget window;
  CheckBox check(&window, "Check1", "Habilitar testigo cadencia");
  // The value is a number, 0 for unchecked and 1 for checked, and follows both clicks and
  // setValue.
  EXPECT_EQ(check.value(), 0);
  check.click();
  EXPECT_EQ(check.value(), 1);
  check.setValue(0);
  EXPECT_FALSE(check.isChecked());
}

// Whether any pixel of `image` in `rows` is `colour`.
bool anyPixel(const QImage& image, int firstRow, int lastRow, const QColor& colour) {
  for (int y = firstRow; y <= lastRow; ++y) {
    for (int x = 0; x < image.width(); ++x) {
      if (image.pixelColor(x, y) == colour) return true;
    }
  }
  return false;
}

TEST(Controls, CheckBoxAndOptionPaintTheirBackColourAndTheCaptionWraps) {
  QWidget window;
  window.resize(300, 200);
  CheckBox check(&window, "Check1", "Habilitar testigo cadencia");
  // 1575 by 375 twips are 105 by 25 pixels at 96 dpi, too narrow for the caption on one line.
  place(&check, 0, 0, 1575, 375);
  setBackColour(&check, 16711680);
  setForeColour(&check, 0xFFFFFF);
  QButtonGroup* group = makeOptionGroup(&window);
  QRadioButton* option = makeOption(&window, group, "Option1", 0, "Perfil 1");
  place(option, 0, 600, 975, 255);
  setBackColour(option, 255);

  const QImage checkImage = check.grab().toImage();
  // A point near the upper right corner, away from the indicator at the left, so it shows the
  // background.
  EXPECT_EQ(checkImage.pixelColor(checkImage.width() - 2, 1), QColor(0, 0, 255));
  const QImage optionImage = option->grab().toImage();
  EXPECT_EQ(optionImage.pixelColor(optionImage.width() - 2, 1), QColor(255, 0, 0));

  // The caption does not fit on one line: its second line fills the bottom of the box.
  ASSERT_GT(QFontMetrics(check.font()).horizontalAdvance(check.text()), check.width());
  // For a height of 25 these are rows 18 to 24, the bottom quarter. White is the text colour set
  // above.
  EXPECT_TRUE(anyPixel(checkImage, checkImage.height() * 3 / 4, checkImage.height() - 1, Qt::white));
  // And the click there, on the caption's second line, toggles it.
  QTest::mouseClick(&check, Qt::LeftButton, Qt::NoModifier, QPoint(check.width() - 10, check.height() - 3));
  EXPECT_EQ(check.value(), 1);
}

// A speed box of the editor: its border must stand out from the window on all four sides.
TEST(Controls, FixedSingleBorderShowsOnEverySide) {
  QWidget window;
  window.resize(300, 100);
  Label label(&window, "L1(0)", "19,6");
  place(&label, 0, 0, 615, 255);
  label.setFixedSingleBorder(true);
  const QImage image = label.grab().toImage();
  // The comparison is with the window and not with the label, since the border has to be seen
  // against what surrounds it.
  const int background = window.palette().color(QPalette::Window).lightness();
  const int midX = image.width() / 2, midY = image.height() / 2;
  // The middle of each side in the outermost row or column. At 41 by 17 pixels these are x = 20
  // and y = 8, clear of the corners.
  const struct {
    const char* side;
    QPoint at;
  } edges[] = {{"top", {midX, 0}},
               {"bottom", {midX, image.height() - 1}},
               {"left", {0, midY}},
               {"right", {image.width() - 1, midY}}};
  for (const auto& e : edges) {
    // Lightness runs from 0 to 255. The absolute difference accepts a border darker or lighter
    // than the window.
    EXPECT_GE(std::abs(image.pixelColor(e.at).lightness() - background), 40) << e.side;
  }
}

// The editor's frame: its caption (the file name) on the border line, which runs
// at the same height with or without a caption, above the controls it holds.
TEST(Controls, FrameCaptionSitsOnTheBorderLine) {
  QWidget window;
  window.resize(500, 200);
  const int background = window.palette().color(QPalette::Window).lightness();
  struct Row {
    int line = -1;                    // the border's top line, at three quarters of the width
    int inkTop = -1, inkBottom = -1;  // the caption's letters
  };
  // Above `below`: the controls the frame holds have letters of their own.
  auto rows = [background](QGroupBox* frame, int below) {
    const QImage image = frame->grab().toImage();
    Row r;
    // Stops at the first row that stands out from the background, which is the top line of the
    // border.
    for (int y = 0; y < image.height() && r.line < 0; ++y) {
      if (std::abs(image.pixelColor(image.width() * 3 / 4, y).lightness() - background) >= 40) r.line = y;
    }
    for (int y = 0; y < below; ++y) {
      // Starts at 3 to skip the border's left side, whose dark pixels would otherwise count as
      // letters in many rows.
      for (int x = 3; x < image.width() / 2; ++x) {
        // Only pixels darker than 100 are taken for letters. The border line must be lighter than
        // that, or the frame without a caption would report letters too.
        if (image.pixelColor(x, y).lightness() >= 100) continue;
        if (r.inkTop < 0) r.inkTop = y;
        r.inkBottom = y;
      }
    }
    return r;
  };
  QGroupBox* captioned = makeGroupFrame(&window, "frame", QString());
  place(captioned, 0, 0, 7215, 1000);
  Label* inside = new Label(captioned, "Label30", "Descripción:");
  // 240 twips are 16 pixels, so both scans for letters cover rows 0 to 15 and leave this label
  // out.
  place(inside, 120, 240, 975, 255);  // as high in its frame as the editor's first row
  // Measured before the title is set, on the same frame, so that the caption is the one difference
  // between the two results.
  const Row without = rows(captioned, inside->y());
  captioned->setTitle("entrenos.dat");
  const Row with = rows(captioned, inside->y());

  ASSERT_GE(without.line, 0);
  EXPECT_EQ(without.inkTop, -1) << "no caption, no letters";
  EXPECT_EQ(with.line, without.line) << "a caption does not move the border";
  // Together with the next check this puts letters both above and below the line, so the caption
  // straddles it.
  EXPECT_LT(with.inkTop, with.line) << "the caption sits on the line";
  EXPECT_GT(with.inkBottom, with.line);
  EXPECT_LT(with.line, inside->y()) << "the line runs above the first control";
}

TEST(Controls, OptionButtonsAreOneExclusiveGroup) {
  QWidget window;
  QButtonGroup* group = makeOptionGroup(&window);
  QFrame* frame = makeFrame(&window, "frame");
  QRadioButton* first = makeOption(&window, group, "Option1", 0, "Perfil 1");
  // Qt makes radio buttons exclusive by themselves only among children of one parent. These two
  // have different parents, so the group has to do it.
  QRadioButton* other = makeOption(frame, group, "Option1", 3, "Perfil 4");  // another container
  QSignalSpy clicks(group, &QButtonGroup::idClicked);
  // Checking by code sends no idClicked, so the one signal counted below comes from click().
  first->setChecked(true);
  other->click();
  EXPECT_FALSE(first->isChecked());
  EXPECT_EQ(group->checkedId(), 3);
  ASSERT_EQ(clicks.count(), 1);
  // The id in the group is the index given to makeOption, not the order in which the buttons were
  // added.
  EXPECT_EQ(clicks.at(0).at(0).toInt(), 3);
}

TEST(Controls, DropDownListSelectsNothingWhenFilled) {
  QWidget window;
  DropDownList list(&window, "TipoFichero");
  QSignalSpy changes(&list, &QComboBox::currentIndexChanged);
  list.addEntry("De configuración (*.dat)");
  list.addEntry("Todos (*.*)");
  // A plain QComboBox selects its first entry as soon as it is added. Here the index must stay at
  // -1 and no change may be signalled while the list is filled.
  EXPECT_EQ(list.currentIndex(), -1);
  EXPECT_EQ(changes.count(), 0);
  list.setCurrentIndex(0);
  // Choosing entry 0 is a change from -1, so even the first entry is signalled.
  ASSERT_EQ(changes.count(), 1);
  EXPECT_EQ(changes.at(0).at(0).toInt(), 0);
  EXPECT_FALSE(list.isEditable());
}

TEST(Controls, PictureBoxClickAndUnscaledPicture) {
  QWidget window;
  window.resize(300, 300);
  PictureBox box(&window, "Picture1");
  place(&box, 0, 0, 1500, 1500);
  // Larger than the box, which is 100 by 100 pixels at 96 dpi, so scaling the contents would be a
  // visible change.
  QImage picture(248, 180, QImage::Format_RGB32);
  picture.fill(Qt::red);
  box.setPicture(picture);
  EXPECT_FALSE(box.hasScaledContents());
  QSignalSpy clicks(&box, &PictureBox::clicked);
  QTest::mouseClick(&box, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
  EXPECT_EQ(clicks.count(), 1);
  QTest::mousePress(&box, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
  // x = 500 is far outside the box. A click needs both the press and the release inside, so the
  // count stays at 1.
  QTest::mouseRelease(&box, Qt::LeftButton, Qt::NoModifier, QPoint(500, 5));  // released outside
  EXPECT_EQ(clicks.count(), 1);
}

// The arrows a menu bar or a tool bar shows for entries they have no room
// for: Qt's own pictures, in each of their sizes, whenever they are read.
TEST(Style, ExtensionArrowsAreQtsPictures) {
  const struct {
    QStyle::StandardPixmap arrow;
    std::initializer_list<const char*> pictures;
  } cases[] = {{QStyle::SP_ToolBarHorizontalExtensionButton,
                {"toolbar-ext-h-8", "toolbar-ext-h-16", "toolbar-ext-h-32"}},
               {QStyle::SP_ToolBarVerticalExtensionButton,
                {"toolbar-ext-v-5", "toolbar-ext-v-10", "toolbar-ext-v-20"}}};
  for (const auto& c : cases) {
    const QIcon icon = QApplication::style()->standardIcon(c.arrow);
    ASSERT_FALSE(icon.isNull());
    const QIcon copy = icon;  // as a tool button keeps it
    for (const char* name : c.pictures) {
      SCOPED_TRACE(name);
      // Both sides are brought to the same pixel format, because images of different formats do
      // not compare as equal.
      const QImage expected =
          loadPicture(
              QStringLiteral(":/qt-project.org/styles/commonstyle/images/%1.png").arg(QLatin1String(name)))
              .toImage()
              .convertToFormat(QImage::Format_ARGB32);
      ASSERT_FALSE(expected.isNull());
      // The exact size must be among the icon's own; otherwise the picture compared next could be
      // a scaled one.
      EXPECT_TRUE(copy.availableSizes().contains(expected.size()));
      EXPECT_EQ(copy.pixmap(expected.size()).toImage().convertToFormat(QImage::Format_ARGB32), expected);
    }
  }
}

// A small BMP in 4-byte-aligned storage: 2 x 2 pixels, rows top-down from byte 56.
struct Bmp {
  // Words of 4 bytes give the storage the alignment that the rows need. The 256 bytes are more
  // than the 72 in use, and the unused rest is zero.
  std::array<quint32, 64> words{};
  uchar* bytes() { return reinterpret_cast<uchar*>(words.data()); }
  // Two pixels of 3 bytes make 6, padded to 8, so the whole is 56 + 16 = 72 bytes. The headers end
  // at 14 + 40 = 54, and the rows start 2 bytes later to lie on a multiple of 4.
  qint64 size = 56 + 2 * 8;  // each row of 6 bytes padded to 8

  Bmp() {
    uchar* b = bytes();
    b[0] = 'B';
    b[1] = 'M';
    put32(10, 56);  // where the rows start
    put32(14, 40);  // BITMAPINFOHEADER
    put32(18, 2);   // width
    put32(22, -2);  // height, negative: top-down
    put16(26, 1);   // planes
    put16(28, 24);  // bits per pixel
    put32(30, 0);   // BI_RGB
    // The first row reads red, green and the second blue, white: four different pixels, so swapped
    // rows, columns or channels would show.
    const uchar rows[2][6] = {{0, 0, 255, 0, 255, 0}, {255, 0, 0, 255, 255, 255}};  // B, G, R
    for (int y = 0; y < 2; ++y) std::memcpy(b + 56 + 8 * y, rows[y], 6);
  }
  // Writes the bytes in the file's order on any machine. Offsets such as 10 and 18 are not
  // multiples of 4, so a plain write through a 32-bit pointer would not do.
  void put32(int at, qint32 v) { qToLittleEndian(v, bytes() + at); }
  void put16(int at, quint16 v) { qToLittleEndian(v, bytes() + at); }
};

TEST(Pictures, BmpInPlaceOnlyForTopDown24BitRowsOnAFourByteBoundary) {
  {
    Bmp bmp;
    const QImage image = bmpInPlace(bmp.bytes(), bmp.size);
    ASSERT_FALSE(image.isNull());
    // The same address proves that the image uses these bytes and holds no copy. The storage
    // therefore has to outlive the image, as bmp does in this block.
    EXPECT_EQ(image.constBits(), bmp.bytes() + 56);
    EXPECT_EQ(image.size(), QSize(2, 2));
    EXPECT_EQ(image.pixel(0, 0), qRgb(255, 0, 0));
    EXPECT_EQ(image.pixel(1, 0), qRgb(0, 255, 0));
    EXPECT_EQ(image.pixel(0, 1), qRgb(0, 0, 255));
    EXPECT_EQ(image.pixel(1, 1), qRgb(255, 255, 255));
  }
  // Each case changes one thing in a good file. With 32 bits the rows would still be 8 bytes long
  // and fit, so the depth itself must be refused; an offset of 40 is a multiple of 4, so there it
  // is the overlap with the header. The smallest height has no positive counterpart in 32 bits,
  // and one byte less leaves 71 where 72 are needed.
  const struct {
    const char* why;
    void (*spoil)(Bmp&);
  } cases[] = {
      {"not a BMP", [](Bmp& b) { b.bytes()[1] = 'A'; }},
      {"rows bottom-up", [](Bmp& b) { b.put32(22, 2); }},
      {"the smallest height there is", [](Bmp& b) { b.put32(22, INT32_MIN); }},
      {"no width", [](Bmp& b) { b.put32(18, 0); }},
      {"32 bits per pixel", [](Bmp& b) { b.put16(28, 32); }},
      {"compressed", [](Bmp& b) { b.put32(30, 1); }},
      {"an older, shorter header", [](Bmp& b) { b.put32(14, 12); }},
      {"rows inside the header", [](Bmp& b) { b.put32(10, 40); }},
      {"rows off a 4-byte boundary", [](Bmp& b) { b.put32(10, 54); }},
      {"the last row cut short", [](Bmp& b) { b.size -= 1; }},
      {"rows past the end", [](Bmp& b) { b.put32(10, 0x7FFFFFFF); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.why);
    // Built anew for each case, so that one change is never added to another.
    Bmp bmp;
    c.spoil(bmp);
    EXPECT_TRUE(bmpInPlace(bmp.bytes(), bmp.size).isNull());
  }
  // No data at all gives a null image as well; the pointer must not be read before the size is
  // checked.
  EXPECT_TRUE(bmpInPlace(nullptr, 0).isNull());
}

}  // namespace
}  // namespace zirbel::forms
