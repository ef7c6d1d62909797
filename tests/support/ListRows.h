// SPDX-FileCopyrightText: 2026 The Zirbel developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// The rows of a list control (a file, directory or drive list), read and
// clicked as the rider does.

#include <gtest/gtest.h>

#include <QListWidget>
#include <QStringList>
#include <QtTest/QTest>

namespace zirbel::testsupport {

inline QStringList entries(const QListWidget& list) {
  QStringList texts;
  for (int row = 0; row < list.count(); ++row) texts << list.item(row)->text();
  return texts;
}

inline void clickRow(QListWidget& list, int row) {
  ASSERT_GE(row, 0);
  QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, list.visualItemRect(list.item(row)).center());
}

inline void doubleClickRow(QListWidget& list, int row) {
  ASSERT_GE(row, 0);
  QTest::mouseDClick(list.viewport(), Qt::LeftButton, {}, list.visualItemRect(list.item(row)).center());
}

}  // namespace zirbel::testsupport
