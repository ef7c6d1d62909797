// SPDX-FileCopyrightText: 2026 The Zirbel developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// A window's frame and state: maximized, or a fixed dialog border.

class QWidget;

namespace zirbel::forms {

// Applied at once when shown, or when the window is next shown. A window shown
// maximized also takes the screen's available area, for where no window manager
// maximizes it; restoring it gives back the geometry it had before.
void setMaximized(QWidget* window, bool maximized = true);
// A fixed dialog border: title bar with system menu and close button only, and the
// current client size fixed. Call after setClientSize(). Shown, such a window is
// owned by the window beneath it (Form::ShowModal), which keeps it off the taskbar.
void setFixedDialogFrame(QWidget* window);

}  // namespace zirbel::forms
