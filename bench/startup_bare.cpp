// SPDX-FileCopyrightText: 2026 The Zirbel developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The yardstick: a bare Qt Widgets window, shown maximized.
#include <QApplication>
#include <QWidget>

#include "FirstPaint.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  zirbel::bench::reportFirstPaint();
  QWidget window;
  window.setWindowTitle(QStringLiteral("bare"));
  window.showMaximized();
  return app.exec();
}
