// SPDX-FileCopyrightText: 2026 The Zirbel developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// Controls. Each control's object name is exactly its design name ("Text14"), and
// a member of a control array is named base(index): arrayName("Label1", 3) is
// "Label1(3)". Controls inherit the window's font (MS Sans Serif 8.25) unless set.
//
// Plain Qt widgets are used where they already behave as the windows need
// (factories below); small subclasses cover what Qt does differently.

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QString>

class QKeyEvent;
class QMouseEvent;

namespace zirbel::forms {

QString arrayName(const QString& base, int index);

// A label: plain text (never read as HTML), top-left aligned, wrapping at blanks.
// Shows the parent's background until a back colour is set; setTransparent(true)
// keeps it so, whatever the back colour.
class Label : public QLabel {
  Q_OBJECT
 public:
  Label(QWidget* parent, const QString& name, const QString& caption = QString());
  void setTransparent(bool transparent);
  bool transparent() const { return transparent_; }
  void setFixedSingleBorder(bool on);

 private:
  bool transparent_ = false;
};

// A single-line text box. Its setText puts the cursor before the first
// character, so that a text longer than the box shows its start; QLineEdit's
// leaves the cursor at the end and the box then shows only the tail. The line
// edit is a private base so that no caller reaches QLineEdit's setText: a window
// places, focuses and connects the box through widget() and edit().
class TextBox : private QLineEdit {
  Q_OBJECT
 public:
  TextBox(QWidget* parent, const QString& name);
  void setText(const QString& text);

  QWidget* widget() { return this; }
  const QWidget* widget() const { return this; }
  // Everything but changing the text: reading it, its looks, its signals.
  const QLineEdit& edit() const { return *this; }

  using QLineEdit::clear;
  using QLineEdit::cursorPosition;
  using QLineEdit::setMaxLength;
  using QLineEdit::setValidator;
  using QLineEdit::text;
  using QWidget::font;
  using QWidget::objectName;
  using QWidget::setFocus;
  using QWidget::setFont;
};

// A multi-line text box with a vertical scroll bar. Its text holds CR LF between
// lines, as written and read by the windows.
class MultiLineTextBox : public QPlainTextEdit {
  Q_OBJECT
 public:
  MultiLineTextBox(QWidget* parent, const QString& name);
  QString text() const;
  void setText(const QString& text);
};

// A check box whose value is 0 or 1. Its caption wraps at blanks within its box,
// beside the vertically centred indicator, and the whole box takes the click.
class CheckBox : public QCheckBox {
  Q_OBJECT
 public:
  CheckBox(QWidget* parent, const QString& name, const QString& caption);
  int value() const { return isChecked() ? 1 : 0; }
  void setValue(int value) { setChecked(value != 0); }
  // Where the indicator and the caption are drawn: the style's indicator and spacing,
  // grown with the window's design scale so that they keep to the scaled caption.
  QRect indicatorRect() const;
  QRect captionRect() const;

 protected:
  bool hitButton(const QPoint& pos) const override;
  void paintEvent(QPaintEvent* event) override;
};

// A frame with a caption. Its border runs through the middle of the caption's
// line, at the same height with or without a caption, and the caption sits on it
// near its left end, so the controls it holds below stay clear of both.
class Frame : public QGroupBox {
  Q_OBJECT
 public:
  Frame(QWidget* parent, const QString& name, const QString& caption = QString());

 protected:
  void paintEvent(QPaintEvent* event) override;
};

// A drop-down list the user can only choose from. Unlike QComboBox, adding an
// entry never selects one: the index stays -1 until set. currentIndexChanged is
// the index-changed event; it comes for the user's choice and for setCurrentIndex.
class DropDownList : public QComboBox {
  Q_OBJECT
 public:
  DropDownList(QWidget* parent, const QString& name);
  void addEntry(const QString& text);
};

// A picture box or image: shows its picture unscaled from the top-left corner and
// emits clicked() for a press and release on it. Takes the focus by clicks and Tab
// unless given Qt::NoFocus (an image).
class PictureBox : public QLabel {
  Q_OBJECT
 public:
  PictureBox(QWidget* parent, const QString& name);
  // Drawn as it is: a picture over a resource's bytes stays there, uncopied.
  void setPicture(const QImage& picture);
  const QImage& picture() const { return picture_; }
  void setFixedSingleBorder(bool on);

 signals:
  void clicked();

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  QImage picture_;
  bool pressed_ = false;
};

// A command button. Space and Return/Enter click it while it has the focus; no
// button is ever a window's default, so Return elsewhere clicks nothing.
class CommandButton : public QPushButton {
  Q_OBJECT
 public:
  CommandButton(QWidget* parent, const QString& name, const QString& caption);

 protected:
  void keyPressEvent(QKeyEvent* event) override;
};

// A TextBox.
TextBox* makeTextBox(QWidget* parent, const QString& name);
// A CommandButton; "&" marks its access key (Alt+letter).
QPushButton* makeButton(QWidget* parent, const QString& name, const QString& caption, bool bold = false);
// A borderless frame that holds other controls; colour it with setBackColour.
QFrame* makeFrame(QWidget* parent, const QString& name);
// A Frame.
QGroupBox* makeGroupFrame(QWidget* parent, const QString& name, const QString& caption);
// Option buttons of one group: exactly one is checked; the group's idClicked(index)
// is the click event of the array. Each is named arrayName(base, index).
QButtonGroup* makeOptionGroup(QObject* owner);
QRadioButton* makeOption(QWidget* parent, QButtonGroup* group, const QString& base, int index,
                         const QString& caption);

}  // namespace zirbel::forms
