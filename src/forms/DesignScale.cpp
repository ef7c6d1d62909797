// SPDX-FileCopyrightText: 2026 The Zirbel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "forms/DesignScale.h"

#include <QEvent>
#include <QPointer>
#include <QScreen>
#include <QVariant>
#include <QWidget>
#include <QWindow>
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <optional>

#include "forms/Timer.h"
#include "forms/Twips.h"

namespace zirbel::forms {

namespace {

// Kept on the widgets themselves, so nothing outlives them.
constexpr char kDesignRect[] = "zirbelDesignTwips";
constexpr char kDesignClient[] = "zirbelDesignClientTwips";
constexpr char kDesignPoints[] = "zirbelDesignPoints";
constexpr char kAppliedPoints[] = "zirbelAppliedPoints";

int rounded(double v) {
  return static_cast<int>(std::lround(v));
}

// After a change of size the window is laid out and painted afresh into a new
// buffer, which takes tens of milliseconds on a large screen: just before a timer
// falls due it would make that tick late. So a change of size is laid out and
// painted, if need be, once no timer falls due soon (the window shows what it
// showed meanwhile), but never much later.
constexpr int kQuietMs = 80;
constexpr int kLongestWaitMs = 400;

class Scaler : public QObject {
 public:
  explicit Scaler(QWidget* window) : QObject(window), window_(window), retry_(new Timer(this)) {
    connect(retry_, &Timer::tick, this, [this] {
      retry_->setEnabled(false);
      rescaleWhenQuiet();
    });
    window->installEventFilter(this);
    track(window);
    followScreen();
    rescale();
  }

  static Scaler* of(const QWidget* window) {
    if (window == nullptr) return nullptr;
    for (QObject* child : window->children()) {
      if (auto* scaler = dynamic_cast<Scaler*>(child)) return scaler;
    }
    return nullptr;
  }

  // Now, or once no timer falls due within kQuietMs.
  void rescaleWhenQuiet() {
    const std::int64_t now = timeSource().nowMs();
    if (!waiting_) {
      waiting_ = true;
      waitingSince_ = now;
    }
    std::optional<std::int64_t> soon;
    for (const Timer* t : allTimers()) {
      if (t == retry_) continue;
      const std::optional<std::int64_t> due = t->nextTickMs();
      if (due && *due - now < kQuietMs && (!soon || *due < *soon)) soon = due;
    }
    if (!soon || now - waitingSince_ >= kLongestWaitMs) {
      rescale();
      return;
    }
    holdPainting(true);
    // Just after that tick, or at the end of the longest wait.
    const std::int64_t at = std::min(*soon + 1, waitingSince_ + kLongestWaitMs);
    retry_->setEnabled(false);
    retry_->setInterval(static_cast<int>(std::max<std::int64_t>(1, at - now)));
    retry_->setEnabled(true);
  }

  void rescale() {
    waiting_ = false;
    retry_->setEnabled(false);
    layOut();
    holdPainting(false);
  }

  double factor() const { return factor_; }

  // A control placed after the window opted in.
  void placeOne(QWidget* control) {
    Applying applying(this);
    track(control);
    applyFont(control);
    control->setGeometry(scaled(control));
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched == window_) {
      if (event->type() == QEvent::Resize) {
        rescaleWhenQuiet();
      } else if (event->type() == QEvent::Show) {
        followScreen();
      }
    }
    if (event->type() == QEvent::FontChange && !applying_) fontSet(static_cast<QWidget*>(watched));
    return false;
  }

 private:
  class Applying {
   public:
    explicit Applying(Scaler* s) : s_(s), was_(s->applying_) { s_->applying_ = true; }
    ~Applying() { s_->applying_ = was_; }

   private:
    Scaler* s_;
    bool was_;
  };

  void layOut() {
    const QSize design = window_->property(kDesignClient).toSize();
    const double perTwipX = logicalDpi(window_, Qt::Horizontal) / kTwipsPerInch;
    const double perTwipY = logicalDpi(window_, Qt::Vertical) / kTwipsPerInch;
    const double designWidth = design.width() * perTwipX;
    const double designHeight = design.height() * perTwipY;
    const QSize client = window_->size();
    if (designWidth <= 0 || designHeight <= 0 || client.isEmpty()) return;

    factor_ = std::min(client.width() / designWidth, client.height() / designHeight);
    kx_ = factor_ * perTwipX;
    ky_ = factor_ * perTwipY;
    offsetX_ = (client.width() - designWidth * factor_) / 2;

    const QList<QWidget*> all = window_->findChildren<QWidget*>();
    Applying applying(this);
    // Every design size is read before any font changes: a font passed down from a
    // parent must not be taken for a control's own.
    for (QWidget* control : all) {
      if (designRect(control)) track(control);
    }
    applyFont(window_);
    for (QWidget* control : all) {
      if (!designRect(control)) continue;
      applyFont(control);
      control->setGeometry(scaled(control));
    }
  }

  static bool tracked(const QWidget* w) { return w->property(kDesignPoints).isValid(); }

  // Takes the control's present font size as its design size; a control that sets no
  // font of its own has its parent's design size.
  void track(QWidget* w) {
    if (tracked(w)) return;
    double points = w->font().pointSizeF();
    if (w != window_) {
      QWidget* parent = w->parentWidget();
      if (parent != nullptr && parent != window_ && designRect(parent)) track(parent);
      if (!w->testAttribute(Qt::WA_SetFont)) {
        for (QWidget* p = parent; p != nullptr; p = p->parentWidget()) {
          if (tracked(p)) {
            points = p->property(kDesignPoints).toDouble();
            break;
          }
          if (p == window_) break;
        }
      }
      w->installEventFilter(this);
    }
    w->setProperty(kDesignPoints, points);
  }

  void applyFont(QWidget* w) {
    const double design = w->property(kDesignPoints).toDouble();
    if (design <= 0) return;  // a font in pixels: left as it is
    const double points = std::max(1.0, design * factor_);
    w->setProperty(kAppliedPoints, points);
    QFont f = w->font();
    if (f.pointSizeF() == points && w->testAttribute(Qt::WA_SetFont)) return;
    f.setPointSizeF(points);
    w->setFont(f);
  }

  // Someone set a font: one of the size applied here only changed its style (bold);
  // one of another size is a new design font.
  void fontSet(QWidget* w) {
    if (!tracked(w)) return;
    const double points = w->font().pointSizeF();
    if (points <= 0 || std::abs(points - w->property(kAppliedPoints).toDouble()) < 1e-6) return;
    w->setProperty(kDesignPoints, points);
    Applying applying(this);
    applyFont(w);
  }

  // Design edges of `control` taken from the window's corner, each rounded once, so that
  // a control keeps within half a pixel of its place also inside a frame.
  QRect scaled(const QWidget* control) const {
    const QRect r = *designRect(control);
    QPoint origin = r.topLeft();
    bool fromWindow = true;
    for (const QWidget* p = control->parentWidget(); p != nullptr && p != window_; p = p->parentWidget()) {
      const std::optional<QRect> pr = designRect(p);
      if (!pr) {
        fromWindow = false;
        break;
      }
      origin += pr->topLeft();
    }
    if (!fromWindow) {
      return QRect(rounded(r.x() * kx_), rounded(r.y() * ky_), rounded(r.width() * kx_),
                   rounded(r.height() * ky_));
    }
    auto x = [this](int twips) { return rounded(offsetX_ + twips * kx_); };
    auto y = [this](int twips) { return rounded(twips * ky_); };
    const QPoint parentOrigin = origin - r.topLeft();
    const bool inWindow = control->parentWidget() == window_;
    const int parentLeft = inWindow ? 0 : x(parentOrigin.x());
    const int parentTop = inWindow ? 0 : y(parentOrigin.y());
    const int left = x(origin.x());
    const int top = y(origin.y());
    return QRect(left - parentLeft, top - parentTop, x(origin.x() + r.width()) - left,
                 y(origin.y() + r.height()) - top);
  }

  void holdPainting(bool hold) {
    if (hold == holding_) return;
    holding_ = hold;
    window_->setUpdatesEnabled(!hold);  // enabling repaints it all
  }

  void followScreen() {
    QWindow* handle = window_->windowHandle();
    if (handle == nullptr || handle == handle_) return;
    handle_ = handle;
    connect(handle, &QWindow::screenChanged, this, [this](QScreen* screen) {
      followDpi(screen);
      rescaleWhenQuiet();
    });
    followDpi(handle->screen());
  }

  void followDpi(QScreen* screen) {
    disconnect(dpi_);
    if (screen != nullptr) {
      dpi_ = connect(screen, &QScreen::logicalDotsPerInchChanged, this, &Scaler::rescaleWhenQuiet);
    }
  }

  QWidget* window_;
  Timer* retry_;
  bool waiting_ = false;
  bool holding_ = false;
  std::int64_t waitingSince_ = 0;
  QPointer<QWindow> handle_;
  QMetaObject::Connection dpi_;
  double factor_ = 1.0;
  double kx_ = 1.0;
  double ky_ = 1.0;
  double offsetX_ = 0.0;
  bool applying_ = false;
};

}  // namespace

void scaleDesignToFit(QWidget* window) {
  if (Scaler::of(window) == nullptr) new Scaler(window);
}

double designScale(const QWidget* widget) {
  const Scaler* scaler = widget != nullptr ? Scaler::of(widget->window()) : nullptr;
  return scaler != nullptr ? scaler->factor() : 1.0;
}

std::optional<QRect> designRect(const QWidget* control) {
  const QVariant v = control->property(kDesignRect);
  if (!v.isValid()) return std::nullopt;
  return v.toRect();
}

void place(QWidget* control, int left, int top, int width, int height) {
  const QRect twips(left, top, width, height);
  if (control->isWindow()) {
    control->setProperty(kDesignClient, twips.size());
  } else {
    control->setProperty(kDesignRect, twips);
    if (Scaler* scaler = Scaler::of(control->window())) {
      scaler->placeOne(control);
      return;
    }
  }
  control->setGeometry(twipsToPixels(twips.x(), control, Qt::Horizontal),
                       twipsToPixels(twips.y(), control, Qt::Vertical),
                       twipsToPixels(twips.width(), control, Qt::Horizontal),
                       twipsToPixels(twips.height(), control, Qt::Vertical));
}

void setClientSize(QWidget* window, int width, int height) {
  window->setProperty(kDesignClient, QSize(width, height));
  window->resize(twipsToPixels(width, window, Qt::Horizontal), twipsToPixels(height, window, Qt::Vertical));
}

void setClientGeometry(QWidget* window, int left, int top, int width, int height) {
  place(window, left, top, width, height);
}

}  // namespace zirbel::forms
