// SPDX-FileCopyrightText: 2026 The Zirbel developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "forms/Colours.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPalette>
#include <QRadioButton>
#include <QWidget>
#include <array>

#include "forms/Controls.h"

namespace zirbel::forms {

namespace {

struct SystemColour {
  QPalette::ColorGroup group;
  QPalette::ColorRole role;
};

// System colour index -> the closest role of Qt's palette.
constexpr std::array<SystemColour, 25> kSystemColours{{
    {QPalette::Active, QPalette::Button},             // 0 scroll bar
    {QPalette::Active, QPalette::Dark},               // 1 desktop
    {QPalette::Active, QPalette::Highlight},          // 2 active title bar
    {QPalette::Inactive, QPalette::Highlight},        // 3 inactive title bar
    {QPalette::Active, QPalette::Window},             // 4 menu
    {QPalette::Active, QPalette::Base},               // 5 window background
    {QPalette::Active, QPalette::Shadow},             // 6 window frame
    {QPalette::Active, QPalette::WindowText},         // 7 menu text
    {QPalette::Active, QPalette::Text},               // 8 window text
    {QPalette::Active, QPalette::HighlightedText},    // 9 title bar text
    {QPalette::Active, QPalette::Window},             // 10 active border
    {QPalette::Inactive, QPalette::Window},           // 11 inactive border
    {QPalette::Active, QPalette::Mid},                // 12 application workspace
    {QPalette::Active, QPalette::Highlight},          // 13 highlight
    {QPalette::Active, QPalette::HighlightedText},    // 14 highlighted text
    {QPalette::Active, QPalette::Button},             // 15 button face
    {QPalette::Active, QPalette::Dark},               // 16 button shadow
    {QPalette::Disabled, QPalette::Text},             // 17 grey text
    {QPalette::Active, QPalette::ButtonText},         // 18 button text
    {QPalette::Inactive, QPalette::HighlightedText},  // 19 inactive title bar text
    {QPalette::Active, QPalette::Light},              // 20 button highlight
    {QPalette::Active, QPalette::Shadow},             // 21 3D dark shadow
    {QPalette::Active, QPalette::Midlight},           // 22 3D light
    {QPalette::Active, QPalette::ToolTipText},        // 23 tooltip text
    {QPalette::Active, QPalette::ToolTipBase},        // 24 tooltip background
}};

bool paintsField(const QWidget* w) {
  return qobject_cast<const QLineEdit*>(w) != nullptr ||
         qobject_cast<const QAbstractScrollArea*>(w) != nullptr;
}

bool isPushButton(const QWidget* w) {
  return qobject_cast<const QAbstractButton*>(w) != nullptr && qobject_cast<const QCheckBox*>(w) == nullptr &&
         qobject_cast<const QRadioButton*>(w) == nullptr;
}

}  // namespace

QColor colour(std::uint32_t value, const QPalette& palette) {
  if (isSystemColour(value)) {
    const std::uint32_t index = value & 0xFFu;
    // Like the system, an unknown index gives black.
    if (index >= kSystemColours.size()) return QColor(0, 0, 0);
    return palette.color(kSystemColours[index].group, kSystemColours[index].role);
  }
  return QColor(static_cast<int>(value & 0xFFu), static_cast<int>((value >> 8) & 0xFFu),
                static_cast<int>((value >> 16) & 0xFFu));
}

QColor colour(std::uint32_t value) {
  return colour(value, QApplication::palette());
}

void setBackColour(QWidget* widget, std::uint32_t value) {
  const QColor c = colour(value);
  QPalette p = widget->palette();
  if (paintsField(widget)) {
    p.setColor(QPalette::Base, c);
  } else if (qobject_cast<QComboBox*>(widget) != nullptr) {
    p.setColor(QPalette::Base, c);
    p.setColor(QPalette::Button, c);
  } else if (isPushButton(widget)) {
    p.setColor(QPalette::Button, c);
  } else {
    // Check boxes and option buttons fill from the Button role unless told otherwise.
    if (qobject_cast<QAbstractButton*>(widget) != nullptr) widget->setBackgroundRole(QPalette::Window);
    p.setColor(QPalette::Window, c);
    auto* label = qobject_cast<Label*>(widget);
    widget->setAutoFillBackground(label == nullptr || !label->transparent());
  }
  widget->setPalette(p);
}

void setForeColour(QWidget* widget, std::uint32_t value) {
  const QColor c = colour(value);
  QPalette p = widget->palette();
  if (paintsField(widget)) {
    p.setColor(QPalette::Text, c);
  } else if (qobject_cast<QComboBox*>(widget) != nullptr) {
    p.setColor(QPalette::Text, c);
    p.setColor(QPalette::ButtonText, c);
  } else if (isPushButton(widget)) {
    p.setColor(QPalette::ButtonText, c);
  } else {
    p.setColor(QPalette::WindowText, c);
  }
  widget->setPalette(p);
}

}  // namespace zirbel::forms
