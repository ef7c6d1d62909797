// SPDX-FileCopyrightText: 2026 The Zirbel developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Qt Multimedia includes Qt's class header under a name that exists only on a case-insensitive disk.
#include <QtCore/qurl.h>
