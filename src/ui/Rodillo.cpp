// SPDX-FileCopyrightText: 2026 The Zirbel developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/Rodillo.h"

#include <QCloseEvent>
#include <QIcon>
#include <QMouseEvent>
#include <QRubberBand>

#include "forms/Colours.h"
#include "forms/DesignScale.h"
#include "forms/Fonts.h"
#include "forms/Handlers.h"
#include "forms/TimeOfDay.h"
#include "forms/Twips.h"
#include "forms/WindowFrame.h"
#include "profiles/ColourNumbers.h"
#include "ui/Programa.h"
#include "ui/Version.h"
#include "ui/WindowIcon.h"
#include "workout/SoundCues.h"

namespace zirbel::ui {

namespace {

QString text(const std::string& utf8) {
  return QString::fromStdString(utf8);
}

// Far enough ahead to cover the next tick and the device's buffer.
constexpr std::int64_t kSoundAheadMs = 2500;

// A frame the rider can drag by its outline; dropping it moves nothing.
class DragOutlineFrame : public QFrame {
 public:
  DragOutlineFrame(QWidget* parent, const QString& name) : QFrame(parent) {
    setObjectName(name);
    setFrameStyle(QFrame::NoFrame);
  }

 protected:
  void mousePressEvent(QMouseEvent* event) override {
    if (event->button() != Qt::LeftButton) return QFrame::mousePressEvent(event);
    grab_ = event->position().toPoint();
    if (outline_ == nullptr) outline_ = new QRubberBand(QRubberBand::Rectangle, window());
    outline_->setGeometry(QRect(mapTo(window(), QPoint(0, 0)), size()));
    outline_->show();
  }
  void mouseMoveEvent(QMouseEvent* event) override {
    if (outline_ == nullptr || !outline_->isVisible()) return QFrame::mouseMoveEvent(event);
    outline_->move(mapTo(window(), event->position().toPoint() - grab_));
  }
  void mouseReleaseEvent(QMouseEvent* event) override {
    if (outline_ != nullptr) outline_->hide();
    QFrame::mouseReleaseEvent(event);
  }

 private:
  QRubberBand* outline_ = nullptr;
  QPoint grab_;
};

forms::TextBox* textBox(QWidget* parent, const QString& name, int left, int top, int width, int height,
                        const QFont& font) {
  forms::TextBox* box = forms::makeTextBox(parent, name);
  forms::place(box, left, top, width, height);
  box->setFont(font);
  return box;
}

forms::Label* label(QWidget* parent, const QString& name, const QString& caption, int left, int top,
                    int width, int height, const QFont& font, std::uint32_t back, std::uint32_t fore) {
  auto* l = new forms::Label(parent, name, caption);
  forms::place(l, left, top, width, height);
  l->setFont(font);
  forms::setBackColour(l, back);
  forms::setForeColour(l, fore);
  return l;
}

QPushButton* button(QWidget* parent, const QString& name, const QString& caption, int left, int top) {
  QPushButton* b = forms::makeButton(parent, name, caption);
  forms::place(b, left, top, 1455, 615);
  b->setFont(forms::font(QStringLiteral("MS Sans Serif"), 13.5, true));
  return b;
}

forms::Timer* timer(QObject* owner, const QString& name, int interval) {
  auto* t = new forms::Timer(owner, name);
  t->setInterval(interval);
  return t;
}

}  // namespace

Rodillo::Rodillo()
    : entreno_(module1(), separators()),
      light_(separators()),
      screenSaver_(QStringLiteral("Entrenamiento en el rodillo")) {
  setObjectName(QStringLiteral("Rodillo"));
  setWindowTitle(QStringLiteral("%1   -   Rodillo").arg(QLatin1String(kProgramNameAndVersion)));
  setWindowIcon(QIcon(QString::fromLatin1(kWindowIcon)));
  forms::setClientGeometry(this, 60, 345, 10650, 7665);
  forms::setBackColour(this, kBlue);
  forms::setForeColour(this, kBlack);
  buildControls();
  // Readable from the saddle: the design fills the screen, whatever its size.
  forms::scaleDesignToFit(this);
  forms::setMaximized(this);

  sound_ = forms::openSoundOutput();
  connectHandlers();
  followSoundStatus();
}

void Rodillo::connectHandlers() {
  forms::connectHandler(Iniciar, &QPushButton::clicked, this, &Rodillo::Iniciar_Click);
  forms::connectHandler(Stop, &QPushButton::clicked, this, &Rodillo::Stop_Click);
  forms::connectHandler(Continuar, &QPushButton::clicked, this, &Rodillo::Continuar_Click);
  forms::connectHandler(Fin, &QPushButton::clicked, this, &Rodillo::Fin_Click);
  forms::connectHandler(Timer1, &forms::Timer::tick, this, &Rodillo::Timer1_Timer);
  forms::connectHandler(Timer2, &forms::Timer::tick, this, &Rodillo::Timer2_Timer);
  forms::connectHandler(Timer3, &forms::Timer::tick, this, &Rodillo::Timer3_Timer);
  forms::connectHandler(Timer4, &forms::Timer::tick, this, &Rodillo::Timer4_Timer);
  forms::connectHandler(Check2, &QCheckBox::toggled, this, &Rodillo::Check2_Click);
  forms::connectHandler(sound_.get(), &forms::SoundOutput::statusChanged, this, &Rodillo::followSoundStatus);
  space_ = new forms::WindowKey(this, Qt::Key_Space, [this] { spaceKey(); });
}

Rodillo::~Rodillo() = default;

// The controls are made in the design's own order, odd as it looks (Text27 before
// Text21, Label1(7) first): Qt takes the order of creation as the Tab order.
void Rodillo::buildControls() {
  const QFont arial11 = forms::font(QStringLiteral("Arial"), 11.25);
  const QFont arial11Bold = forms::font(QStringLiteral("Arial"), 11.25, true);
  const QFont arial14 = forms::font(QStringLiteral("Arial"), 14.25);
  const QFont arial36Bold = forms::font(QStringLiteral("Arial"), 36, true);

  Frame1 = forms::makeFrame(this, QStringLiteral("Frame1"));
  forms::place(Frame1, 120, 5280, 10455, 2295);
  forms::setBackColour(Frame1, kBlue);
  forms::setForeColour(Frame1, kRed);

  auto comment = [&](const QString& name, int left, int top) {
    forms::TextBox* box = textBox(Frame1, name, left, top, 3975, 375, arial11);
    forms::setBackColour(box, forms::kSystemActiveBorder);
    return box;
  };
  Text1 = textBox(Frame1, QStringLiteral("Text1"), 360, 240, 9135, 345, arial11);
  forms::setBackColour(Text1, forms::kSystemActiveBorder);
  Text27 = comment(QStringLiteral("Text27"), 5520, 1440);
  Text21 = comment(QStringLiteral("Text21"), 360, 720);
  Text22 = comment(QStringLiteral("Text22"), 360, 1080);
  Text23 = comment(QStringLiteral("Text23"), 360, 1440);
  Text24 = comment(QStringLiteral("Text24"), 360, 1800);
  Text25 = comment(QStringLiteral("Text25"), 5520, 720);
  Text26 = comment(QStringLiteral("Text26"), 5520, 1080);
  Text28 = comment(QStringLiteral("Text28"), 5520, 1800);
  comentarios_ = {Text21, Text22, Text23, Text24, Text25, Text26, Text27, Text28};

  // Minutes labels: phases 1 to 4 beside the left column, 5 to 8 beside the right.
  for (int k : {7, 0, 1, 2, 3, 4, 5, 6}) {
    const int left = k < 4 ? 4440 : 9600;
    const int top = 840 + 360 * (k % 4);
    Label1[k] = label(Frame1, forms::arrayName(QStringLiteral("Label1"), k), QString(), left, top, 495, 255,
                      arial11Bold, kBlue, kWhite);
  }

  Timer2 = timer(this, QStringLiteral("Timer2"), 1000);

  Check1 = new forms::CheckBox(this, QStringLiteral("Check1"), QStringLiteral("Habilitar testigo cadencia"));
  forms::place(Check1, 6240, 240, 1575, 375);
  forms::setBackColour(Check1, kBlue);
  forms::setForeColour(Check1, kWhite);
  Check2 = new forms::CheckBox(this, QStringLiteral("Check2"), QStringLiteral("Habilitar sonido"));
  forms::place(Check2, 6240, 720, 1575, 375);
  forms::setBackColour(Check2, kBlue);
  forms::setForeColour(Check2, kWhite);

  Timer4 = timer(this, QStringLiteral("Timer4"), kFlashMs);
  Timer3 = timer(this, QStringLiteral("Timer3"), kFirstBlinkMs);

  Testigo = new DragOutlineFrame(this, QStringLiteral("Testigo"));
  forms::place(Testigo, 6120, 3960, 1455, 255);
  forms::setBackColour(Testigo, ColorReposo);
  forms::setForeColour(Testigo, forms::kSystemWindowText);

  Stop = button(this, QStringLiteral("Stop"), QStringLiteral("Stop"), 2280, 120);
  Continuar = button(this, QStringLiteral("Continuar"), QStringLiteral("Continuar"), 2280, 840);
  Iniciar = button(this, QStringLiteral("Iniciar"), QStringLiteral("Iniciar"), 360, 120);
  Fin = button(this, QStringLiteral("Fin"), QStringLiteral("Salir"), 4200, 120);

  Text15 = textBox(this, QStringLiteral("Text15"), 120, 4320, 10455, 720,
                   forms::font(QStringLiteral("Arial"), 26.25, true));
  Text14 = textBox(this, QStringLiteral("Text14"), 8280, 3000, 2295, 945, arial36Bold);
  Text13 = textBox(this, QStringLiteral("Text13"), 6120, 3000, 1455, 960, arial36Bold);
  Text12 = textBox(this, QStringLiteral("Text12"), 3840, 3000, 1575, 945, arial36Bold);
  Text11 = textBox(this, QStringLiteral("Text11"), 120, 3000, 3015, 960, arial36Bold);

  Timer1 = timer(this, QStringLiteral("Timer1"), 1000);

  Text2 = textBox(this, QStringLiteral("Text2"), 8280, 1560, 2295, 870, arial36Bold);

  Hora = label(this, QStringLiteral("Hora"), QString(), 8520, 120, 2055, 615,
               forms::font(QStringLiteral("Arial"), 24, true), kBlue, kYellow);
  Label6 = label(this, QStringLiteral("Label6"), QStringLiteral("Crono Parcial"), 8520, 2640, 1935, 495,
                 arial14, kBlue, kWhite);
  Label5 = label(this, QStringLiteral("Label5"), QStringLiteral("Cadencia        rpm"), 6240, 2280, 1455, 735,
                 arial14, kBlue, kWhite);
  Label4 = label(this, QStringLiteral("Label4"), QStringLiteral("Velocidad       km/h"), 3960, 2280, 1455,
                 735, arial14, kBlue, kWhite);
  Label3 = label(this, QStringLiteral("Label3"), QString::fromUtf8(" Desarrollo  plato x piño"), 720, 2280,
                 1695, 855, arial14, kBlue, kWhite);
  Label2 = label(this, QStringLiteral("Label2"), QStringLiteral("Crono Total"), 8520, 1200, 1935, 375,
                 arial14, kBlue, kWhite);

  // Labels lie beneath the boxes they overlap (the captions reach into the big boxes' tops).
  for (forms::Label* l : findChildren<forms::Label*>()) l->lower();
}

void Rodillo::Form_Load() {
  Timer1->setEnabled(false);
  Timer2->setEnabled(true);
  Timer3->setEnabled(false);
  Timer4->setEnabled(false);

  const Module1& m = module1();
  Text1->setText(text(m.campo(kCampoDescripcion)));
  for (int k = 0; k < kFases; ++k) {
    comentarios_[k]->setText(text(m.campo(campoFase(k, kComentario))));
    Label1[k]->setText(text(m.campo(campoFase(k, kMinutos))) + QStringLiteral("m."));
  }

  // May throw for minutes outside 0..59; the editor never opens us with such a plan.
  entreno_.Preparar();
}

void Rodillo::apply(const Switches& s) {
  Timer1->setEnabled(s.running);
  setBeat(s.light);
  if (s.clearBold) {
    for (forms::TextBox* box : comentarios_) forms::setBold(box, false);
  }
  followTimer1();
  scheduleSound();
}

void Rodillo::followTimer1() {
  screenSaver_.setInhibited(Timer1->enabled());
}

bool Rodillo::soundOn() const {
  return Check2->value() == 1 && Check2->isEnabled();
}

void Rodillo::setBeat(bool light) {
  Timer3->setEnabled(light || (soundOn() && Timer1->enabled()));
}

void Rodillo::scheduleSound() {
  // What is due by now has been handed over already, the beat or tick being handled included.
  const std::int64_t from = forms::timeSource().nowMs() + 1;
  std::vector<Cue> cues;
  if (soundOn()) {
    const Rhythms rhythms{Timer1->nextTickMs(), Timer3->nextTickMs(), Timer3->interval()};
    cues = cuesBetween(entreno_, rhythms, from, from + kSoundAheadMs, separators());
  }
  sound_->schedule(from, std::move(cues));
}

void Rodillo::followSoundStatus() {
  using Status = forms::SoundOutput::Status;
  const Status status = sound_->status();
  if (status == Status::Unavailable || status == Status::Failed) {
    Check2->setToolTip(status == Status::Unavailable
                           ? QString::fromUtf8("No hay ningún dispositivo de sonido disponible.")
                           : QString::fromUtf8("El dispositivo de sonido ha dejado de funcionar."));
    Check2->setEnabled(false);
    Check2->setValue(0);
    Check2_Click();  // the beat back to the light's, no more cues
  }
}

void Rodillo::Check2_Click() {
  if (!soundOn()) sound_->cut();
  setBeat(entreno_.light());
  scheduleSound();
}

void Rodillo::spaceKey() {
  if (Timer1->enabled()) {
    Stop->click();
  } else {
    Continuar->click();
  }
}

void Rodillo::Iniciar_Click() {
  const Switches s = entreno_.Iniciar();
  // Tick k of a run comes k seconds after the button, also when it was running.
  Timer1->setEnabled(false);
  apply(s);
}

// The stream is written ahead of what is heard: a pause drops what it holds.
void Rodillo::Stop_Click() {
  sound_->cut();
  apply(entreno_.Stop());
}

// A running workout keeps its second: switching an enabled timer on changes nothing.
void Rodillo::Continuar_Click() {
  apply(entreno_.Continuar());
}

void Rodillo::Timer1_Timer() {
  const Tick t = entreno_.Avanzar(Check1->value() == 1);
  setBeat(t.light);
  if (t.ended) {
    Timer1->setEnabled(false);
    setBeat(false);
    Text15->setText(text(t.comment));
    followTimer1();
    scheduleSound();
    return;
  }
  Text11->setText(text(t.gear));
  Text12->setText(text(t.speed));
  Text13->setText(text(t.cadence));
  Text14->setText(text(t.phaseLeft));
  Text15->setText(text(t.comment));
  Text2->setText(text(t.totalLeft));
  if (t.unbold) forms::setBold(comentarios_[*t.unbold], false);
  if (t.bold) forms::setBold(comentarios_[*t.bold], true);
  Timer1->setEnabled(t.running);
  followTimer1();
  scheduleSound();
}

void Rodillo::Timer2_Timer() {
  Hora->setText(forms::timeOfDayText());
}

void Rodillo::Timer3_Timer() {
  if (!entreno_.light()) {
    // The beat runs for the sound alone: its rhythm, no flash.
    if (auto ms = IntervaloTestigo(entreno_.currentCadenceText(), separators())) Timer3->setInterval(*ms);
  } else if (light_.blink(entreno_.currentCadenceText())) {
    Timer3->setInterval(light_.blinkInterval());
    forms::setBackColour(Testigo, light_.color());
    Timer4->setEnabled(light_.flashTimer());
  }
  scheduleSound();
}

void Rodillo::Timer4_Timer() {
  light_.endFlash();
  forms::setBackColour(Testigo, light_.color());
  Timer4->setEnabled(light_.flashTimer());
}

void Rodillo::Fin_Click() {
  sound_->silence();
  Timer1->setEnabled(false);
  Timer2->setEnabled(false);
  followTimer1();
  Hide();
  Unload();
}

void Rodillo::closeEvent(QCloseEvent* event) {
  screenSaver_.setInhibited(false);
  sound_->silence();
  forms::Form::closeEvent(event);
}

}  // namespace zirbel::ui
