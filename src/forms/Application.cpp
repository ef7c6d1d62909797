// SPDX-FileCopyrightText: 2026 The Zirbel developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "forms/Application.h"

#include <QEvent>

#include "desktop/Style.h"
#include "forms/Fonts.h"
#include "forms/FormBase.h"

namespace zirbel::forms {

namespace {

// Sets up the application's look, then passes each event through notify, which finds the form
// owning the receiver and holds a FormFrame for it during delivery. Once the program has ended,
// the event types listed here are swallowed for forms.
bool isInput(QEvent::Type type) {
  switch (type) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::Wheel:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::Shortcut:
    case QEvent::ShortcutOverride:
    case QEvent::ContextMenu:
    case QEvent::Close:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
      return true;
    default:
      return false;
  }
}

}  // namespace

Application::Application(int& argc, char** argv) : QApplication(argc, argv) {
  setStyle(new desktop::Style);
  installFontSubstitutes();
  setLatinTextUnshaped();
}

bool Application::notify(QObject* receiver, QEvent* event) {
  // A deferred delete is delivered without a frame, so the deletion does not run inside one of its
  // own form.
  if (receiver == nullptr || event->type() == QEvent::DeferredDelete)
    return QApplication::notify(receiver, event);
  FormBase* form = owningForm(receiver);
  if (form == nullptr) return QApplication::notify(receiver, event);
  // True reports the event as handled: a KeyPress stops here, while a Paint is still delivered.
  if (programEnded() && isInput(event->type())) return true;
  FormFrame frame(form);
  return QApplication::notify(receiver, event);
}

}  // namespace zirbel::forms
