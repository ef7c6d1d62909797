// SPDX-FileCopyrightText: 2026 The Zirbel developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// Whole files for GUI tests that check what the program reads and writes.

#include <QByteArray>
#include <QString>

namespace zirbel::testsupport {

// The file's bytes; "<unreadable>" when it cannot be opened, so that a missing
// file never passes for an empty one.
QByteArray readFile(const QString& path);

// Replaces the file's contents with `bytes`; a failure fails the running test.
void writeFile(const QString& path, const QByteArray& bytes);

}  // namespace zirbel::testsupport
