// SPDX-FileCopyrightText: 2026 The Zirbel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Wrapped captions and the widest texts a workout shows must fit their boxes in the
// workout window as it is drawn now (at whatever scale). Labels are measured with the
// texts they show: set the clock to its widest time first.

#include <gtest/gtest.h>

#include <QFontMetrics>
#include <QStyle>
#include <QStyleOptionButton>
#include <string>
#include <vector>

#include "ui/Rodillo.h"

namespace zirbel::testsupport {

inline void expectTextsFit(const ui::Rodillo* r, const std::string& where = std::string()) {
  auto name = [&](const QWidget* w) { return w->objectName().toStdString() + " " + where; };
  // Every label with what it shows now: the captions, the minutes, the clock.
  for (forms::Label* l : r->findChildren<forms::Label*>()) {
    if (l->isHidden()) continue;  // shows nothing
    const QFontMetrics fm(l->font());
    if (fm.horizontalAdvance(l->text()) <= l->contentsRect().width()) {
      // One line, drawn from the top: its ink must lie inside (a line's full height may
      // pass the box by a pixel where no letter reaches down).
      const QRect ink = fm.tightBoundingRect(l->text()).translated(0, fm.ascent());
      EXPECT_TRUE(l->contentsRect().contains(ink))
          << name(l) << " ink " << ink.bottom() << " in " << l->height();
      continue;
    }
    const QRect need = fm.boundingRect(l->contentsRect(), Qt::TextWordWrap, l->text());
    EXPECT_LE(need.height(), l->height()) << name(l);
    EXPECT_LE(need.width(), l->width()) << name(l);
  }
  // The two-line captions break where the blanks are.
  const QFontMetrics label5(r->Label5->font());
  EXPECT_EQ(label5.boundingRect(r->Label5->contentsRect(), Qt::TextWordWrap, r->Label5->text()).height(),
            label5.boundingRect(r->Label5->contentsRect(), 0, QStringLiteral("Cadencia\nrpm")).height())
      << where;

  struct Widest {
    const QLineEdit* box;
    QString text;
  };
  const std::vector<Widest> widest = {{&r->Text11->edit(), "53 x 17"},
                                      {&r->Text12->edit(), "58,8"},
                                      {&r->Text13->edit(), "110"},
                                      {&r->Text14->edit(), "59:59"},
                                      {&r->Text2->edit(), "59:59"}};
  for (const Widest& w : widest) {
    // What a line edit leaves for text: its frame and its fixed margins.
    const int room = w.box->width() - 2 * w.box->style()->pixelMetric(QStyle::PM_DefaultFrameWidth) - 4;
    EXPECT_LE(QFontMetrics(w.box->font()).horizontalAdvance(w.text), room) << name(w.box);
    EXPECT_LE(QFontMetrics(w.box->font()).height(), w.box->height()) << name(w.box);
  }

  // Buttons: the caption within the face, inside the bevel.
  for (QPushButton* b : r->findChildren<QPushButton*>()) {
    QStyleOptionButton opt;
    opt.initFrom(b);
    const QRect face = b->style()->subElementRect(QStyle::SE_PushButtonContents, &opt, b);
    EXPECT_LE(QFontMetrics(b->font()).horizontalAdvance(b->text()), face.width()) << name(b);
    EXPECT_LE(QFontMetrics(b->font()).height(), face.height()) << name(b);
  }

  // Check boxes: indicator, spacing and the caption wrapped beside it.
  for (forms::CheckBox* c : r->findChildren<forms::CheckBox*>()) {
    const QFontMetrics check(c->font());
    EXPECT_TRUE(c->rect().contains(c->indicatorRect())) << name(c);
    const QRect room = c->captionRect();
    EXPECT_GT(room.left(), c->indicatorRect().right()) << name(c);
    const QRect need = check.boundingRect(room, Qt::TextWordWrap, c->text());
    EXPECT_LE(need.width(), room.width()) << name(c);
    EXPECT_LE(need.height(), room.height() + check.leading() + 1) << name(c);
  }
}

}  // namespace zirbel::testsupport
