// SPDX-FileCopyrightText: 2026 The Zirbel developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Qt Multimedia names the Windows SDK header in the case of a case-insensitive disk.
#include <mfidl.h>
