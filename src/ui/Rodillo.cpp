// SPDX-FileCopyrightText: 2026 The Zirbel developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/Rodillo.h"

#include <QCloseEvent>
#include <QIcon>
#include <QMouseEvent>
#include <QRubberBand>
#include <algorithm>
#include <cmath>

#include "desktop/Pictures.h"
#include "desktop/RidePlaces.h"
#include "forms/Colours.h"
#include "forms/DesignScale.h"
#include "forms/Fonts.h"
#include "forms/Handlers.h"
#include "forms/MsgBox.h"
#include "forms/TimeOfDay.h"
#include "forms/WindowFrame.h"
#include "profiles/ColourNumbers.h"
#include "profiles/Numbers.h"
#include "rides/PlanRide.h"
#include "sensors/Reading.h"
#include "sensors/Recovery.h"
#include "ui/Mensajes.h"
#include "ui/Programa.h"
#include "ui/RiderSensors.h"
#include "ui/Version.h"
#include "ui/WindowIcon.h"
#include "workout/Prompts.h"
#include "workout/SoundCues.h"

namespace zirbel::ui {

namespace {

QString text(const std::string& utf8) {
  return QString::fromStdString(utf8);
}

QString noVoice() {
  return QString::fromUtf8("No se encuentra la voz española del sintetizador espeak-ng.");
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

// A control's place and size in twips, from the top left of its window or frame.
struct Place {
  int left, top, width, height;
};

forms::TextBox* textBox(QWidget* parent, const char* name, const Place& p, const QFont& font) {
  forms::TextBox* box = forms::makeTextBox(parent, QLatin1String(name));
  forms::place(box->widget(), p.left, p.top, p.width, p.height);
  box->setFont(font);
  return box;
}

forms::Label* label(QWidget* parent, const QString& name, const QString& caption, const Place& p,
                    const QFont& font, std::uint32_t back, std::uint32_t fore) {
  auto* l = new forms::Label(parent, name, caption);
  forms::place(l, p.left, p.top, p.width, p.height);
  l->setFont(font);
  forms::setBackColour(l, back);
  forms::setForeColour(l, fore);
  return l;
}

struct TimerDesign {
  forms::Timer* Rodillo::*control;
  const char* name;
  int interval;
};
constexpr TimerDesign kTimers[] = {
    {&Rodillo::Timer2, "Timer2", 1000},
    {&Rodillo::Timer4, "Timer4", workout::kFlashMs},
    {&Rodillo::Timer3, "Timer3", workout::kFirstBlinkMs},
    {&Rodillo::Timer1, "Timer1", 1000},
};

struct BoxDesign {
  forms::TextBox* Rodillo::*control;
  const char* name;
  Place place;
};
// In Frame1: the description, then the phase comments.
constexpr BoxDesign kFrameBoxes[] = {
    {&Rodillo::Text1, "Text1", {360, 240, 9135, 345}},
    {&Rodillo::Text27, "Text27", {5520, 1440, 3975, 375}},
    {&Rodillo::Text21, "Text21", {360, 720, 3975, 375}},
    {&Rodillo::Text22, "Text22", {360, 1080, 3975, 375}},
    {&Rodillo::Text23, "Text23", {360, 1440, 3975, 375}},
    {&Rodillo::Text24, "Text24", {360, 1800, 3975, 375}},
    {&Rodillo::Text25, "Text25", {5520, 720, 3975, 375}},
    {&Rodillo::Text26, "Text26", {5520, 1080, 3975, 375}},
    {&Rodillo::Text28, "Text28", {5520, 1800, 3975, 375}},
};
// The workout's large boxes, made after the comment line Text15.
constexpr BoxDesign kLargeBoxes[] = {
    {&Rodillo::Text14, "Text14", {8280, 3000, 2295, 945}},
    {&Rodillo::Text13, "Text13", {6120, 3000, 1455, 960}},
    {&Rodillo::Text12, "Text12", {3840, 3000, 1575, 945}},
    {&Rodillo::Text11, "Text11", {120, 3000, 3015, 960}},
    {&Rodillo::Text2, "Text2", {8280, 1560, 2295, 870}},
};

struct CaptionDesign {
  forms::Label* Rodillo::*control;
  const char* name;
  const char* caption;
  Place place;
};
// The captions over the large boxes, blanks as designed: the labels wrap them.
constexpr CaptionDesign kCaptions[] = {
    {&Rodillo::Label6, "Label6", "Crono Parcial", {8520, 2640, 1935, 495}},
    {&Rodillo::Label5, "Label5", "Cadencia        rpm", {6240, 2280, 1455, 735}},
    {&Rodillo::Label4, "Label4", "Velocidad       km/h", {3960, 2280, 1455, 735}},
    {&Rodillo::Label3, "Label3", " Desarrollo  plato x piño", {720, 2280, 1695, 855}},
    {&Rodillo::Label2, "Label2", "Crono Total", {8520, 1200, 1935, 375}},
};

struct CheckDesign {
  forms::CheckBox* Rodillo::*control;
  const char* name;
  const char* caption;
  Place place;
};
constexpr CheckDesign kChecks[] = {
    {&Rodillo::Check1, "Check1", "Habilitar testigo cadencia", {6240, 240, 1575, 375}},
    {&Rodillo::Check2, "Check2", "Habilitar sonido", {6240, 720, 1575, 375}},
    {&Rodillo::Check3, "Check3", "Anunciar fases", {6240, 1200, 1575, 375}},
};

struct ButtonDesign {
  QPushButton* Rodillo::*control;
  const char* name;
  const char* caption;
  int left, top;
};
constexpr int kButtonWidth = 1455;
constexpr int kButtonHeight = 615;
constexpr ButtonDesign kButtons[] = {
    {&Rodillo::Stop, "Stop", "Stop", 2280, 120},
    {&Rodillo::Continuar, "Continuar", "Continuar", 2280, 840},
    {&Rodillo::Iniciar, "Iniciar", "Iniciar", 360, 120},
    {&Rodillo::Fin, "Fin", "Salir", 4200, 120},
};

static_assert(kMeasuredKinds == kSensorKinds);

// Beside the design, clear of every control and of the notes of the pause and
// of the sound: the cadence under Iniciar, the speed under the check boxes,
// the pulse under the clock with its caption before it; in SensorKind's order.
struct MeasuredDesign {
  const char* caption;  // also the value's accessible name
  Place captionPlace;
  Place valuePlace;
};
constexpr MeasuredDesign kMeasured[kSensorKinds] = {
    {"Cadencia medida", {120, 780, 2040, 270}, {120, 1050, 2040, 465}},
    {"Velocidad medida", {6240, 1590, 1960, 240}, {6240, 1830, 1960, 435}},
    {"Pulso", {7860, 810, 640, 270}, {8520, 765, 2055, 420}},
};
// Under the gear and speed boxes, over the comment line.
constexpr Place kRecovery{120, 3975, 5880, 330};

std::string whole(double v) {
  return profiles::wholeToText(std::lround(v));
}

std::string tenths(double v, const profiles::Separators& seps) {
  const long t = std::lround(v * 10);
  return profiles::wholeToText(t / 10) + seps.decimal + profiles::wholeToText(t % 10);
}

QString measuredText(std::optional<double> v, SensorKind kind) {
  if (!v) return QString::fromUtf8(sensors::kSinSenal);
  return text(kind == sensor::kVelocidad ? tenths(*v, separators()) : whole(*v));
}

QString recoveryText(const sensors::Recovery& r, bool minuteOver) {
  QString t = QStringLiteral("Pulso al final: %1").arg(*r.atEnd);
  if (r.drop && *r.drop >= 0) return t + QString::fromUtf8(" · bajó %1 en un minuto").arg(*r.drop);
  if (r.drop) return t + QString::fromUtf8(" · subió %1 en un minuto").arg(-*r.drop);
  if (minuteOver) return t + QString::fromUtf8(" · al minuto, ") + QString::fromUtf8(sensors::kSinSenal);
  return t;
}

}  // namespace

Rodillo::Rodillo()
    : entreno_(module1(), separators()),
      light_(separators()),
      screenSaver_(QStringLiteral("Entrenamiento en el rodillo")) {
  setObjectName(QStringLiteral("Rodillo"));
  const SensorChoice choice = readSensorChoice();
  if (std::any_of(choice.begin(), choice.end(), [](const ChosenSensor& c) { return c.chosen(); })) {
    rider_ = std::make_unique<RiderSensors>(choice, sensors::wheelCircumference(module1()),
                                            [this] { showMeasured(); });
  }
  setWindowTitle(QStringLiteral("%1   -   Rodillo").arg(QLatin1String(kProgramNameAndVersion)));
  setWindowIcon(desktop::loadIcon(QString::fromLatin1(kWindowIcon)));
  forms::setClientGeometry(this, 60, 345, 10650, 7665);
  forms::setBackColour(this, profiles::kBlue);
  forms::setForeColour(this, profiles::kBlack);
  buildControls();
  // Readable from the saddle: the design fills the screen, whatever its size.
  forms::scaleDesignToFit(this);
  forms::setMaximized(this);

  sound_ = player::openSoundOutput();
  Check3->setVisible(sound::speechBuiltIn());
  if (sound::speechMissing()) disableVoice(noVoice());
  recorder_ = std::make_unique<rides::Recorder>(desktop::ridePlaces());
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
  forms::connectHandler(Check3, &QCheckBox::toggled, this, &Rodillo::Check3_Click);
  forms::connectHandler(sound_.get(), &player::SoundOutput::statusChanged, this, &Rodillo::followSoundStatus);
  space_ = new forms::WindowKey(this, Qt::Key_Space, [this] { spaceKey(); });
}

Rodillo::~Rodillo() = default;

// The controls are made in the design's own order, odd as it looks (Text27 before
// Text21, Label1(7) first): Qt takes the order of creation as the Tab order.
// Timers take no part in it.
void Rodillo::buildControls() {
  buildTimers();
  buildFrame();
  buildChecks();
  buildLight();
  buildButtons();
  buildLargeBoxes();
  buildCaptions();
  buildPauseNote();
  buildSoundNotice();
  buildMeasured();
  // Labels lie beneath the boxes they overlap (the captions reach into the big boxes' tops).
  for (forms::Label* l : findChildren<forms::Label*>()) l->lower();
}

void Rodillo::buildTimers() {
  for (const TimerDesign& d : kTimers) {
    this->*d.control = new forms::Timer(this, QLatin1String(d.name));
    (this->*d.control)->setInterval(d.interval);
  }
}

// The description, the phase comments and their minutes.
void Rodillo::buildFrame() {
  Frame1 = forms::makeFrame(this, QStringLiteral("Frame1"));
  forms::place(Frame1, 120, 5280, 10455, 2295);
  forms::setBackColour(Frame1, profiles::kBlue);
  forms::setForeColour(Frame1, profiles::kRed);

  const QFont arial11 = forms::font(QStringLiteral("Arial"), 11.25);
  for (const BoxDesign& d : kFrameBoxes) {
    this->*d.control = textBox(Frame1, d.name, d.place, arial11);
    forms::setBackColour((this->*d.control)->widget(), forms::kSystemActiveBorder);
  }
  comentarios_ = {Text21, Text22, Text23, Text24, Text25, Text26, Text27, Text28};

  // Minutes labels: phases 1 to 4 beside the left column, 5 to 8 beside the right.
  const QFont arial11Bold = forms::font(QStringLiteral("Arial"), 11.25, true);
  for (int k : {7, 0, 1, 2, 3, 4, 5, 6}) {
    const Place p{k < 4 ? 4440 : 9600, 840 + 360 * (k % 4), 495, 255};
    Label1[k] = label(Frame1, forms::arrayName(QStringLiteral("Label1"), k), QString(), p, arial11Bold,
                      profiles::kBlue, profiles::kWhite);
  }
}

void Rodillo::buildChecks() {
  for (const CheckDesign& d : kChecks) {
    auto* box = new forms::CheckBox(this, QLatin1String(d.name), QString::fromUtf8(d.caption));
    forms::place(box, d.place.left, d.place.top, d.place.width, d.place.height);
    forms::setBackColour(box, profiles::kBlue);
    forms::setForeColour(box, profiles::kWhite);
    this->*d.control = box;
  }
}

void Rodillo::buildLight() {
  Testigo = new DragOutlineFrame(this, QStringLiteral("Testigo"));
  forms::place(Testigo, 6120, 3960, 1455, 255);
  forms::setBackColour(Testigo, workout::ColorReposo);
  forms::setForeColour(Testigo, forms::kSystemWindowText);
}

void Rodillo::buildButtons() {
  const QFont font = forms::font(QStringLiteral("MS Sans Serif"), 13.5, true);
  for (const ButtonDesign& d : kButtons) {
    QPushButton* b = forms::makeButton(this, QLatin1String(d.name), QLatin1String(d.caption));
    forms::place(b, d.left, d.top, kButtonWidth, kButtonHeight);
    b->setFont(font);
    this->*d.control = b;
  }
}

void Rodillo::buildLargeBoxes() {
  Text15 =
      textBox(this, "Text15", {120, 4320, 10455, 720}, forms::font(QStringLiteral("Arial"), 26.25, true));
  const QFont arial36Bold = forms::font(QStringLiteral("Arial"), 36, true);
  for (const BoxDesign& d : kLargeBoxes) this->*d.control = textBox(this, d.name, d.place, arial36Bold);
}

void Rodillo::buildCaptions() {
  Hora = label(this, QStringLiteral("Hora"), QString(), {8520, 120, 2055, 615},
               forms::font(QStringLiteral("Arial"), 24, true), profiles::kBlue, profiles::kYellow);
  const QFont arial14 = forms::font(QStringLiteral("Arial"), 14.25);
  for (const CaptionDesign& d : kCaptions) {
    this->*d.control = label(this, QLatin1String(d.name), QString::fromUtf8(d.caption), d.place, arial14,
                             profiles::kBlue, profiles::kWhite);
  }
}

// Right of Continuar and under Salir, clear of every designed control; as large
// and as yellow as the clock, to be read from the saddle.
void Rodillo::buildPauseNote() {
  const QString caption = QStringLiteral("En pausa");
  EnPausa = label(this, QStringLiteral("EnPausa"), caption, {3840, 1080, 2280, 615},
                  forms::font(QStringLiteral("Arial"), 24, true), profiles::kBlue, profiles::kYellow);
  EnPausa->setAccessibleName(caption);
  EnPausa->setVisible(false);
}

// Not in the design: the words that say the sound is off when the box alone
// would turn grey. In the free row under the buttons and "En pausa", hidden
// while sound may play.
void Rodillo::buildSoundNotice() {
  AvisoSonido = label(this, QStringLiteral("AvisoSonido"), QString(), {360, 1710, 5295, 570},
                      forms::font(QStringLiteral("Arial"), 11.25, true), profiles::kBlue, profiles::kYellow);
  AvisoSonido->setWordWrap(true);
  AvisoSonido->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  AvisoSonido->hide();
}

void Rodillo::buildMeasured() {
  if (!rider_) return;
  const QFont caption = forms::font(QStringLiteral("Arial"), 11.25);
  const QFont value = forms::font(QStringLiteral("Arial"), 20, true);
  for (int k = 0; k < kSensorKinds; ++k) {
    if (!rider_->chosen(static_cast<SensorKind>(k))) continue;
    const MeasuredDesign& d = kMeasured[k];
    const QString name = QString::fromUtf8(d.caption);
    TituloMedida[k] = label(this, forms::arrayName(QStringLiteral("TituloMedida"), k), name, d.captionPlace,
                            caption, profiles::kBlue, profiles::kWhite);
    Medida[k] =
        label(this, forms::arrayName(QStringLiteral("Medida"), k), QString::fromUtf8(sensors::kSinSenal),
              d.valuePlace, value, profiles::kBlue, profiles::kYellow);
    Medida[k]->setAccessibleName(name);
  }
  if (rider_->chosen(sensor::kPulso)) {
    Recuperacion = label(this, QStringLiteral("Recuperacion"), QString(), kRecovery,
                         forms::font(QStringLiteral("Arial"), 12), profiles::kBlue, profiles::kYellow);
    Recuperacion->setAccessibleName(QString::fromUtf8("Recuperación del pulso"));
  }
}

void Rodillo::Form_Load() {
  Timer1->setEnabled(false);
  Timer2->setEnabled(true);
  Timer3->setEnabled(false);
  Timer4->setEnabled(false);

  const profiles::Module1& m = module1();
  Text1->setText(text(m.campo(profiles::kCampoDescripcion)));
  for (int k = 0; k < profiles::kFases; ++k) {
    comentarios_[k]->setText(text(m.campo(profiles::campoFase(k, profiles::kComentario))));
    Label1[k]->setText(text(m.campo(profiles::campoFase(k, profiles::kMinutos))) + QStringLiteral("m."));
  }

  // May throw for minutes outside 0..59; the editor never opens us with such a plan.
  entreno_.Preparar();
  if (rider_) rider_->follow();
}

void Rodillo::apply(const workout::Switches& s) {
  Timer1->setEnabled(s.running);
  setBeat(s.light);
  if (s.clearBold) {
    for (forms::TextBox* box : comentarios_) forms::setBold(box->widget(), false);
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
  std::vector<workout::Cue> cues;
  if (soundOn()) {
    const workout::Rhythms rhythms{Timer1->nextTickMs(), Timer3->nextTickMs(), Timer3->interval()};
    cues = workout::cuesBetween(entreno_, rhythms, from, from + kSoundAheadMs, separators());
  }
  sound_->schedule(from, std::move(cues));
  std::vector<sound::Spoken> words;
  if (voiceOn()) words = coach_->due(entreno_, Timer1->nextTickMs(), from, from + kSoundAheadMs);
  sound_->scheduleSpeech(from, std::move(words));
}

bool Rodillo::voiceOn() const {
  return coach_ != nullptr && Check3->value() == 1 && Check3->isEnabled();
}

void Rodillo::disableVoice(const QString& why) {
  Check3->setToolTip(why);
  Check3->setEnabled(false);
  Check3->setValue(0);
}

// The engine is loaded the first time the box is ticked, never before.
void Rodillo::Check3_Click() {
  if (Check3->value() == 1 && coach_ == nullptr) {
    const sound::SpeechLoad& speech = sound::speech();
    if (speech.speech == nullptr) return disableVoice(noVoice());
    // Words made after a schedule are handed over at once, from this thread.
    coach_ = std::make_unique<sound::Coach>(module1(), *speech.speech, sound_->sampleRate(), [this] {
      QMetaObject::invokeMethod(
          this, [this] { scheduleSound(); }, Qt::QueuedConnection);
    });
    if (rider_) coach_->measuresRider();
  }
  if (!voiceOn()) sound_->cutSpeech();
  scheduleSound();
}

void Rodillo::followSoundStatus() {
  const QString why = soundFaultMessage(sound_->status());
  if (why.isEmpty()) return;
  AvisoSonido->setText(soundOffNotice(why));
  AvisoSonido->setAccessibleName(AvisoSonido->text());
  AvisoSonido->show();
  Check2->setToolTip(why);
  Check2->setEnabled(false);
  Check2->setValue(0);
  Check2_Click();     // the beat back to the light's, no more cues
  disableVoice(why);  // the voice plays in the same stream
}

// Without the voice the stream is dropped with what it holds ahead, so not a
// click more sounds; with it, the stream stays for the words and only what it
// holds ahead of the cues may still sound.
void Rodillo::Check2_Click() {
  if (!soundOn()) {
    if (voiceOn()) {
      sound_->cutCues();
    } else {
      sound_->cut();
    }
  }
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
  EnPausa->setVisible(false);
  endRide();
  endedAtMs_.reset();
  showMeasured();
  const workout::Switches s = entreno_.Iniciar();
  if (coach_) coach_->restart();
  // Tick k of a run comes k seconds after the button, also when it was running.
  Timer1->setEnabled(false);
  apply(s);
  rideFromNow();
}

// The stream is written ahead of what is heard: a pause drops what it holds.
void Rodillo::Stop_Click() {
  // Only a workout under way stands still: before Iniciar and after the end none is.
  if (Timer1->enabled()) EnPausa->setVisible(true);
  sound_->cut();
  apply(entreno_.Stop());
  recorder_->pause();
}

// A running workout keeps its second: switching an enabled timer on changes nothing.
void Rodillo::Continuar_Click() {
  EnPausa->setVisible(false);
  const bool wasRunning = Timer1->enabled();
  apply(entreno_.Continuar());
  if (!wasRunning) rideFromNow();
}

void Rodillo::rideFromNow() {
  if (!Timer1->enabled()) return;
  recorder_->run(forms::timeSource().utcMs(), rides::originOf(module1()));
  if (rider_) rider_->rideFromNow();
}

void Rodillo::endRide() {
  try {
    recorder_->end();
  } catch (const rides::RideSaveError& e) {
    forms::MsgBox(rideSaveMessage(e), forms::MsgBoxStyle::Exclamation);
  }
}

void Rodillo::Timer1_Timer() {
  if (coach_) coach_->ticked(entreno_.secondsLeft());
  const workout::Tick t = entreno_.Avanzar(Check1->value() == 1);
  setBeat(t.light);
  if (t.ended) {
    EnPausa->setVisible(false);
    Timer1->setEnabled(false);
    setBeat(false);
    Text15->setText(text(t.comment));
    followTimer1();
    scheduleSound();
    endRide();
    // A tick after the end, by Continuar, ends nothing new.
    if (rider_ && !endedAtMs_) {
      endedAtMs_ = forms::timeSource().nowMs();
      recoveryKept_ = false;
    }
    showMeasured();
    return;
  }
  Text11->setText(text(t.gear));
  Text12->setText(text(t.speed));
  Text13->setText(text(t.cadence));
  Text14->setText(text(t.phaseLeft));
  Text15->setText(text(t.comment));
  Text2->setText(text(t.totalLeft));
  if (t.unbold) forms::setBold(comentarios_[*t.unbold]->widget(), false);
  if (t.bold) forms::setBold(comentarios_[*t.bold]->widget(), true);
  recordTick();
  Timer1->setEnabled(t.running);
  followTimer1();
  coachRider();
  scheduleSound();
}

void Rodillo::recordTick() {
  rides::SensorsNow measured;
  if (rider_) {
    if (recorder_->ride() == nullptr) rider_->newRide();
    measured = rider_->riding(forms::timeSource().nowMs());
    for (const rides::SensorUsed& u : rider_->heard(measured)) recorder_->useSensor(u);
  }
  recorder_->tick(rides::phaseNow(module1(), entreno_.Fase(), separators()), measured);
}

void Rodillo::coachRider() {
  const std::optional<std::int64_t> next = Timer1->nextTickMs();
  if (!rider_ || !voiceOn() || !next) return;
  // A prompt would be said from the next tick: the phase then is the plan to follow.
  const std::optional<workout::Entreno::PhaseAt> then = entreno_.phaseAt(entreno_.secondsLeft());
  if (!then) return;
  const std::int64_t now = forms::timeSource().nowMs();
  const sensors::Sensors& s = rider_->sensors();
  const profiles::Module1& m = module1();
  const profiles::Separators& seps = separators();
  const int fase = then->fase;
  workout::Riding r{*next,
                    fase,
                    sensors::shown(s.cadence(now), now),
                    workout::planNumber(m, fase, profiles::kCadencia, seps),
                    {}};
  const std::optional<double> chainring = workout::planNumber(m, fase, profiles::kPlato, seps);
  const std::optional<double> sprocket = workout::planNumber(m, fase, profiles::kPinon, seps);
  if (chainring && sprocket) {
    if (std::optional<sensors::GearSeen> g = s.gear(now, *chainring, *sprocket)) r.plansGear = g->plans;
  }
  coach_->rider(r);
}

void Rodillo::showMeasured() {
  if (!rider_) return;
  const std::int64_t now = forms::timeSource().nowMs();
  const sensors::Sensors& s = rider_->sensors();
  const sensors::Reading readings[kSensorKinds] = {s.cadence(now), s.speed(now), s.pulse()};
  for (int k = 0; k < kSensorKinds; ++k) {
    if (Medida[k] != nullptr)
      Medida[k]->setText(measuredText(sensors::shown(readings[k], now), static_cast<SensorKind>(k)));
  }
  if (Recuperacion == nullptr) return;
  if (!endedAtMs_) return Recuperacion->setText(QString());
  const sensors::Recovery r = sensors::recovery(s.pulses(), *endedAtMs_, now);
  const bool minuteOver = now >= *endedAtMs_ + sensors::kRecoveryOverMs;
  Recuperacion->setText(r.atEnd ? recoveryText(r, minuteOver) : QString());
  if (minuteOver && !recoveryKept_) {
    recoveryKept_ = true;
    if (r.atEnd && r.drop) keepRecovery(r);
  }
}

// The ride was saved at the end: its file is written again with the recovery.
void Rodillo::keepRecovery(const sensors::Recovery& r) {
  try {
    recorder_->keepRecovery({*r.atEnd, *r.drop});
  } catch (const rides::RideSaveError& e) {
    forms::MsgBox(rideSaveMessage(e), forms::MsgBoxStyle::Exclamation);
  }
}

void Rodillo::Timer2_Timer() {
  Hora->setText(forms::timeOfDayText());
  showMeasured();
}

void Rodillo::Timer3_Timer() {
  if (!entreno_.light()) {
    // The beat runs for the sound alone: its rhythm, no flash.
    if (auto ms = workout::IntervaloTestigo(entreno_.currentCadenceText(), separators()))
      Timer3->setInterval(*ms);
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
  endRide();
  Timer1->setEnabled(false);
  Timer2->setEnabled(false);
  followTimer1();
  Hide();
  Unload();
}

void Rodillo::closeEvent(QCloseEvent* event) {
  screenSaver_.setInhibited(false);
  sound_->silence();
  endRide();
  forms::Form::closeEvent(event);
}

}  // namespace zirbel::ui
