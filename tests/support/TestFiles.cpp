// SPDX-FileCopyrightText: 2026 The Zirbel developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "TestFiles.h"

#include <gtest/gtest.h>

#include <QFile>

namespace zirbel::testsupport {

// Reads and writes whole files in binary mode, so line endings stay as they are.
QByteArray readFile(const QString& path) {
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly)) return QByteArray("<unreadable>");
  return f.readAll();
}

void writeFile(const QString& path, const QByteArray& bytes) {
  QFile f(path);
  // A failed assertion leaves only this function; the calling test carries on unless it checks for
  // the failure.
  ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
  ASSERT_EQ(f.write(bytes), bytes.size()) << path.toStdString();
}

}  // namespace zirbel::testsupport
