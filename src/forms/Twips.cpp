#include "forms/Twips.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <cmath>

namespace zirbel::forms {

double logicalDpi(const QWidget* widget, Qt::Orientation axis) {
  const QScreen* screen = widget != nullptr ? widget->screen() : QGuiApplication::primaryScreen();
  if (screen == nullptr) return 96.0;
  return axis == Qt::Horizontal ? screen->logicalDotsPerInchX() : screen->logicalDotsPerInchY();
}

int twipsToPixels(int twips, double dpi) { return static_cast<int>(std::lround(twips * dpi / kTwipsPerInch)); }

int pixelsToTwips(int pixels, double dpi) { return static_cast<int>(std::lround(pixels * kTwipsPerInch / dpi)); }

int twipsToPixels(int twips, const QWidget* widget, Qt::Orientation axis) {
  return twipsToPixels(twips, logicalDpi(widget, axis));
}

int pixelsToTwips(int pixels, const QWidget* widget, Qt::Orientation axis) {
  return pixelsToTwips(pixels, logicalDpi(widget, axis));
}

void place(QWidget* control, int left, int top, int width, int height) {
  control->setGeometry(twipsToPixels(left, control, Qt::Horizontal), twipsToPixels(top, control, Qt::Vertical),
                       twipsToPixels(width, control, Qt::Horizontal), twipsToPixels(height, control, Qt::Vertical));
}

void setClientSize(QWidget* window, int width, int height) {
  window->resize(twipsToPixels(width, window, Qt::Horizontal), twipsToPixels(height, window, Qt::Vertical));
}

void setClientGeometry(QWidget* window, int left, int top, int width, int height) {
  place(window, left, top, width, height);
}

void setMaximized(QWidget* window, bool maximized) {
  const Qt::WindowStates state = window->windowState();
  window->setWindowState(maximized ? (state | Qt::WindowMaximized) : (state & ~Qt::WindowMaximized));
}

void setFixedDialogFrame(QWidget* window) {
  window->setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                         Qt::WindowCloseButtonHint);
  window->setFixedSize(window->size());
}

}  // namespace zirbel::forms
