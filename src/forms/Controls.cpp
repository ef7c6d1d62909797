// SPDX-FileCopyrightText: 2026 The Zirbel developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "forms/Controls.h"

#include <qdrawutil.h>

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QRegion>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QStyleOptionButton>
#include <QStyleOptionFocusRect>
#include <QStylePainter>
#include <cmath>

#include "forms/DesignScale.h"
#include "forms/Fonts.h"
#include "forms/Twips.h"

namespace zirbel::forms {

// Adapts Qt's widgets to the windows' controls: constructors set the object name and fixed looks,
// and overridden handlers change painting, clicking and keys. CheckBox and Frame paint themselves
// whole, while PictureBox lets QLabel draw the border and adds its picture on top.
// CheckBox::paintEvent() takes its places from indicatorRect() and captionRect(), so what is drawn
// agrees with what callers can ask. The factories at the end create objects under the parent or
// owner passed in, which then deletes them.
QString arrayName(const QString& base, int index) {
  return QStringLiteral("%1(%2)").arg(base).arg(index);
}

namespace {

void setSunkenBorder(QFrame* frame, bool on, QFrame::Shape shape) {
  frame->setFrameStyle(on ? (shape | QFrame::Sunken) : QFrame::NoFrame);
  frame->setLineWidth(1);
}

}  // namespace

// ---- Label ----

Label::Label(QWidget* parent, const QString& name, const QString& caption) : QLabel(parent) {
  setObjectName(name);
  setTextFormat(Qt::PlainText);
  setAlignment(Qt::AlignLeft | Qt::AlignTop);
  setWordWrap(true);
  setText(caption);
}

// setBackColour() reads the flag too, so a back colour set later does not turn the filling on
// again. Passing false turns it on at once, with whatever Window colour the palette then holds.
void Label::setTransparent(bool transparent) {
  transparent_ = transparent;
  setAutoFillBackground(!transparent);
}

// The style's own panel: a sunken panel's light edges vanish on a light window.
void Label::setFixedSingleBorder(bool on) {
  setSunkenBorder(this, on, QFrame::StyledPanel);
}

// ---- TextBox ----

TextBox::TextBox(QWidget* parent, const QString& name) : QLineEdit(parent) {
  setObjectName(name);
}

void TextBox::setText(const QString& text) {
  QLineEdit::setText(text);
  setCursorPosition(0);
}

// ---- MultiLineTextBox ----

MultiLineTextBox::MultiLineTextBox(QWidget* parent, const QString& name) : QPlainTextEdit(parent) {
  setObjectName(name);
  setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setLineWrapMode(QPlainTextEdit::WidgetWidth);
  setTabChangesFocus(true);
}

// The document holds a single LF between lines, so the result is longer than the document's own
// text: "a" and "b" on two lines are 3 characters there and 4 here. Positions in one do not fit
// the other.
QString MultiLineTextBox::text() const {
  QString t = toPlainText();
  t.replace(u'\n', QLatin1String("\r\n"));
  return t;
}

// The reverse of text(): what was set with CR LF reads back the same, while a lone LF comes back
// as CR LF.
void MultiLineTextBox::setText(const QString& text) {
  QString t = text;
  t.replace(QLatin1String("\r\n"), QLatin1String("\n"));
  setPlainText(t);
}

// ---- CheckBox ----

CheckBox::CheckBox(QWidget* parent, const QString& name, const QString& caption)
    : QCheckBox(caption, parent) {
  setObjectName(name);
}

bool CheckBox::hitButton(const QPoint& pos) const {
  return rect().contains(pos);
}

QRect CheckBox::indicatorRect() const {
  QStyleOptionButton opt;
  initStyleOption(&opt);
  const QRect plain = style()->subElementRect(QStyle::SE_CheckBoxIndicator, &opt, this);
  const double scale = designScale(this);
  // Unscaled windows keep the style's own rectangle, vertical place included.
  if (scale == 1.0) return plain;
  QRect r(0, 0, static_cast<int>(std::lround(plain.width() * scale)),
          static_cast<int>(std::lround(plain.height() * scale)));
  // The size grows first, then the indicator is centred in the box's real height. A 13 pixel
  // indicator at scale 1.5 becomes 20 (19.5 rounded), and in a box 30 high its top is at 5.
  r.moveTopLeft(QPoint(static_cast<int>(std::lround(plain.left() * scale)), (height() - r.height()) / 2));
  return r;
}

QRect CheckBox::captionRect() const {
  QStyleOptionButton opt;
  initStyleOption(&opt);
  const int spacing = static_cast<int>(
      std::lround(style()->pixelMetric(QStyle::PM_CheckBoxLabelSpacing, &opt, this) * designScale(this)));
  QRect r = rect();
  // QRect::right() is the last column inside, hence the 1. An indicator 20 wide at column 0 ends
  // at 19; with a spacing of 9 the caption starts at 29. The right edge stays that of the box.
  r.setLeft(indicatorRect().right() + 1 + spacing);
  return r;
}

// QCheckBox keeps its caption on one line and cuts it at the box's edge.
void CheckBox::paintEvent(QPaintEvent*) {
  QStylePainter p(this);
  QStyleOptionButton opt;
  initStyleOption(&opt);
  const QString caption = opt.text;
  opt.text.clear();
  QStyleOptionButton indicator = opt;
  indicator.rect = indicatorRect();
  p.drawPrimitive(QStyle::PE_IndicatorCheckBox, indicator);

  const QRect textRect = captionRect();
  const int flags = Qt::AlignLeft | Qt::AlignVCenter | Qt::TextWordWrap | Qt::TextShowMnemonic;
  style()->drawItemText(&p, textRect, flags, palette(), isEnabled(), caption, QPalette::WindowText);
  if (hasFocus()) {
    QStyleOptionFocusRect focus;
    focus.initFrom(this);
    // Measured with the flags used for drawing, so the rectangle follows the caption's wrapped
    // lines, with one pixel more at either side.
    focus.rect = p.fontMetrics().boundingRect(textRect, flags, caption).adjusted(-1, 0, 1, 0);
    p.drawPrimitive(QStyle::PE_FrameFocusRect, focus);
  }
}

// ---- Frame ----

Frame::Frame(QWidget* parent, const QString& name, const QString& caption) : QGroupBox(caption, parent) {
  setObjectName(name);
}

// The style's group box would put its border below the caption's line, and only
// when there is a caption.
void Frame::paintEvent(QPaintEvent*) {
  QPainter p(this);
  const QFontMetrics fm(font());
  // With a font 14 pixels high the border's top is at row 7, also when there is no caption.
  const QRect border = rect().adjusted(0, fm.height() / 2, 0, 0);
  const QString caption = title();
  QRect captionRect;
  if (!caption.isEmpty()) {
    constexpr int kPadding = 2;
    const int left = twipsToPixels(90, this);
    const int width = fm.size(Qt::TextShowMnemonic, caption).width() + 2 * kPadding;
    // The caption is cut as far from the right edge as it starts from the left. At 96 dpi, 90
    // twips are 6 pixels, so in a frame 100 wide it may fill columns 6 to 93.
    captionRect = QRect(left, 0, width, fm.height()) & rect().adjusted(0, 0, -left, 0);
    // The gap in the border comes from clipping, not from painting over the line, so the
    // background behind the caption stays as it is.
    p.setClipRegion(QRegion(rect()) - QRegion(captionRect));
  }
  qDrawShadeRect(&p, border, palette(), true, 1, 0);  // etched, as a window frame
  // Also empty when the frame is too narrow for both margins; the border then runs unbroken.
  if (captionRect.isEmpty()) return;
  p.setClipping(false);
  style()->drawItemText(&p, captionRect, Qt::AlignCenter | Qt::TextShowMnemonic, palette(), isEnabled(),
                        caption, foregroundRole());
}

// ---- DropDownList ----

DropDownList::DropDownList(QWidget* parent, const QString& name) : QComboBox(parent) {
  setObjectName(name);
  setEditable(false);
}

// QComboBox selects the first entry put into an empty list, moving the index from -1 to 0; the old
// index is put back. Signals are blocked throughout, so neither move is announced. The entry goes
// to the end, so the saved index still means the same entry.
void DropDownList::addEntry(const QString& text) {
  const int index = currentIndex();
  QSignalBlocker block(this);
  addItem(text);
  setCurrentIndex(index);
}

// ---- PictureBox ----

PictureBox::PictureBox(QWidget* parent, const QString& name) : QLabel(parent) {
  setObjectName(name);
  setAlignment(Qt::AlignLeft | Qt::AlignTop);
  setScaledContents(false);
  setFocusPolicy(Qt::StrongFocus);
}

void PictureBox::setPicture(const QImage& picture) {
  picture_ = picture;
  update();
}

void PictureBox::paintEvent(QPaintEvent* event) {
  QLabel::paintEvent(event);  // the border
  if (picture_.isNull()) return;
  QPainter painter(this);
  const QRect area = contentsRect();
  // Keeps a picture larger than the box from covering the border just drawn.
  painter.setClipRect(area);
  painter.drawImage(area.topLeft(), picture_);
}

// A plain panel: the photograph's dark edge, as the design draws it.
void PictureBox::setFixedSingleBorder(bool on) {
  setSunkenBorder(this, on, QFrame::Panel);
}

void PictureBox::mousePressEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton) pressed_ = true;
  QLabel::mousePressEvent(event);
}

void PictureBox::mouseReleaseEvent(QMouseEvent* event) {
  // The press must have begun here with the left button, and the release must fall inside.
  // Releasing another button in between clears pressed_ as well, so the left release after it is
  // no click.
  const bool click =
      pressed_ && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint());
  pressed_ = false;
  QLabel::mouseReleaseEvent(event);
  // Emitted last, when pressed_ is reset and QLabel has finished, so a slot finds the box at rest.
  if (click) emit clicked();
}

// ---- CommandButton ----

CommandButton::CommandButton(QWidget* parent, const QString& name, const QString& caption)
    : QPushButton(caption, parent) {
  setObjectName(name);
  // An auto-default button would become the default of a dialog it is put in.
  setAutoDefault(false);
}

// QPushButton answers Return only as a default button.
void CommandButton::keyPressEvent(QKeyEvent* event) {
  const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
  // Enter on the number pad carries KeypadModifier, which must not count as a modifier here.
  // Shift+Return and the like go on to QPushButton.
  if (enter && (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
    event->accept();
    // A held key clicks once. Its repeats are still accepted, so they do not travel on to the
    // parent.
    if (!event->isAutoRepeat()) click();
    return;
  }
  QPushButton::keyPressEvent(event);
}

// ---- factories ----

TextBox* makeTextBox(QWidget* parent, const QString& name) {
  return new TextBox(parent, name);
}

QPushButton* makeButton(QWidget* parent, const QString& name, const QString& caption, bool bold) {
  auto* button = new CommandButton(parent, name, caption);
  if (bold) setBold(button, true);
  return button;
}

QFrame* makeFrame(QWidget* parent, const QString& name) {
  auto* frame = new QFrame(parent);
  frame->setObjectName(name);
  frame->setFrameStyle(QFrame::NoFrame);
  return frame;
}

QGroupBox* makeGroupFrame(QWidget* parent, const QString& name, const QString& caption) {
  return new Frame(parent, name, caption);
}

QButtonGroup* makeOptionGroup(QObject* owner) {
  auto* group = new QButtonGroup(owner);
  group->setExclusive(true);
  return group;
}

// The index is also the button's id in the group, so it must not be -1, for which QButtonGroup
// picks an id of its own. The group does not own the option; its parent widget does.
QRadioButton* makeOption(QWidget* parent, QButtonGroup* group, const QString& base, int index,
                         const QString& caption) {
  auto* option = new QRadioButton(caption, parent);
  option->setObjectName(arrayName(base, index));
  group->addButton(option, index);
  return option;
}

}  // namespace zirbel::forms
