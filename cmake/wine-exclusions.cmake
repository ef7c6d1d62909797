# SPDX-FileCopyrightText: 2026 The Zirbel developers
# SPDX-License-Identifier: GPL-3.0-or-later

# Tests left out of the Windows suite under Wine, by test program, as
# GoogleTest filters, each with why; the README lists the same. GoogleTest
# prints the filter when the program starts, so nothing is left out unseen.

# Text widths: without a display, Qt on Windows measures with FreeType's full
# hinting on the Liberation fonts, which makes some texts 2 px wider than on
# Linux; a real Windows measures the real Arial through DirectWrite.
set(ZIRBEL_WINE_EXCLUDED_test_ui_ppal PpalTest.EveryTextFitsItsBox)
# The same widths decide where a check box's caption wraps.
set(ZIRBEL_WINE_EXCLUDED_test_forms Controls.CheckBoxAndOptionPaintTheirBackColourAndTheCaptionWraps)
set(ZIRBEL_WINE_EXCLUDED_test_ui_ayuda HelpTest.EveryTextFitsItsBoxOnOneLine)

# Moving a ride to the recycle bin goes through the shell's IFileOperation,
# which Wine 8 does not carry out: the ride stays where it was.
set(ZIRBEL_WINE_EXCLUDED_test_ui_historial HistorialTest.DeleteAsksAndMovesTheRideIntoTheTrash)

