// SPDX-FileCopyrightText: 2026 The Zirbel developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/Perfil.h"

#include <QRect>
#include <QSignalBlocker>
#include <QValidator>
#include <limits>

#include "forms/Colours.h"
#include "forms/DesignScale.h"
#include "forms/Fonts.h"
#include "forms/Handlers.h"
#include "forms/MsgBox.h"
#include "profiles/Calculo.h"
#include "profiles/Cp1252.h"
#include "profiles/Errors.h"
#include "profiles/Fichero.h"
#include "profiles/Patterns.h"
#include "profiles/Tabla.h"
#include "ui/Mensajes.h"
#include "ui/Programa.h"
#include "ui/Rodillo.h"

namespace zirbel::ui {

namespace {

// Window places of controls held by the frame are given in window coordinates;
// the frame's client origin is at 120, 480.
constexpr int kFrameLeft = 120;
constexpr int kFrameTop = 480;

bool storable(char32_t cp) {
  return cp != U'"' && cp != U'\r' && cp != U'\n' && profiles::cp1252FromCodePoint(cp) >= 0;
}

// Keeps out of a box what the profile file cannot store. A box that holds a
// double quote already (a hand-edited file) stays editable: QLineEdit only
// undoes an edit that turns acceptable text into invalid text, so the rider can
// still delete it. The save keeps such a quote as read, and names the box if an
// edit has made the text one the file cannot give back.
class StorableTextValidator : public QValidator {
 public:
  using QValidator::QValidator;
  State validate(QString& input, int&) const override {
    for (char32_t cp : input.toUcs4()) {
      if (!storable(cp)) return Invalid;
    }
    return Acceptable;
  }
};

// `place` in window coordinates, for a control the frame holds.
void placeInFrame(QWidget* control, const QRect& place) {
  forms::place(control, place.left() - kFrameLeft, place.top() - kFrameTop, place.width(), place.height());
}

// The labels outside the phase grid, in the design's order; places in window coordinates.
struct LabelDesign {
  forms::Label* Perfil::*control;
  const char* name;
  const char* caption;
  int left, top, width, height;
};
constexpr LabelDesign kFrameLabels[] = {
    {&Perfil::Label30, "Label30", "Descripción:", 240, 720, 975, 255},
    {&Perfil::Label7, "Label7", "Diametro de rueda", 240, 1080, 735, 375},
    {&Perfil::Label8, "Label8", "milimetros", 1800, 1200, 735, 255},
    {&Perfil::Label2, "Label2", "Cadencia        rpm", 2640, 1440, 735, 495},
    {&Perfil::Label4, "Label4", "Tiempo     min", 3480, 1440, 615, 495},
    {&Perfil::Label6, "Label6", "Fase", 240, 1680, 615, 255},
    {&Perfil::Plato, "Plato", "Plato", 840, 1680, 495, 255},
    {&Perfil::Label1, "Label1", "Piño", 1440, 1680, 375, 255},
    {&Perfil::Label10, "Label10", "Km/h", 2040, 1680, 495, 255},
    {&Perfil::Label5, "Label5", "Comentarios", 4200, 1680, 1095, 255},
    {&Perfil::Label11, "Label11", "Total", 2040, 4800, 495, 255},
    {&Perfil::Label3, "Label3", "Km", 2520, 4800, 375, 255},
    {&Perfil::Label20, "Label20", "Total", 3480, 4800, 495, 255},
    {&Perfil::Label9, "Label9", "Minutos", 3960, 4800, 735, 255},
};

// The phase grid: one row per phase, 360 twips apart; the columns of a phase's fields.
constexpr int kGridTop = 1920;
constexpr int kRowHeight = 360;
constexpr int kColumnLeft[profiles::kCamposFase] = {840, 1440, 2880, 3480, 4080};
constexpr int kColumnWidth[profiles::kCamposFase] = {375, 375, 375, 375, 2895};
constexpr int kBoxHeight = 285;

// The design holds these boxes in the window, not in the frame they lie over,
// and the window draws them in front of it: they are made after the frame.
// Their places are window coordinates like all the others.
constexpr bool heldByWindow(int i) {
  return i == 1 || (i >= 10 && i <= 24) || i >= profiles::kCampoDiametro;
}

QRect boxPlace(int i) {
  if (i == profiles::kCampoDescripcion) return {1200, 720, 5775, kBoxHeight};
  if (i == profiles::kCampoDiametro) return {1200, 1200, 495, kBoxHeight};
  const profiles::FaseRol f = profiles::faseRol(i);
  return {kColumnLeft[f.rol], kGridTop + kRowHeight * f.fase0, kColumnWidth[f.rol], kBoxHeight};
}

struct ButtonDesign {
  QPushButton* Perfil::*control;
  const char* name;
  int left, width;
  void (Perfil::*click)();
};
constexpr int kButtonTop = 5280;
constexpr int kButtonHeight = 375;
constexpr ButtonDesign kButtons[] = {
    {&Perfil::Calcular, "Calcular", 120, 975, &Perfil::Calcular_Click},
    {&Perfil::Guardar, "Guardar", 1200, 1095, &Perfil::Guardar_Click},
    {&Perfil::Iniciar, "Iniciar", 3600, 975, &Perfil::Iniciar_Click},
    {&Perfil::Salir, "Salir", 6240, 1095, &Perfil::Salir_Click},
};

}  // namespace

Perfil::Perfil() {
  setObjectName(QStringLiteral("Perfil"));
  setWindowTitle(QStringLiteral("Perfiles "));
  forms::setClientGeometry(this, 2085, 1125, 7575, 5730);
  buildControls();
  connectHandlers();
}

Perfil::~Perfil() = default;

void Perfil::buildControls() {
  Label29 = new forms::Label(this, QStringLiteral("Label29"), QStringLiteral("Seleccionar Perfil:"));
  forms::place(Label29, 240, 120, 1455, 255);

  Option1Group = forms::makeOptionGroup(this);
  for (int j = 0; j < profiles::kPerfiles; ++j) {
    Option1[j] = forms::makeOption(this, Option1Group, QStringLiteral("Option1"), j,
                                   QStringLiteral("Perfil %1").arg(j + 1));
    forms::place(Option1[j], 1920 + 1080 * j, 120, 975, 255);
  }
  Option1[0]->setChecked(true);

  frame = forms::makeGroupFrame(this, QStringLiteral("frame"), QString());
  forms::place(frame, kFrameLeft, kFrameTop, 7215, 4635);
  for (const LabelDesign& d : kFrameLabels) {
    this->*d.control = new forms::Label(frame, QLatin1String(d.name), QString::fromUtf8(d.caption));
    placeInFrame(this->*d.control, QRect(d.left, d.top, d.width, d.height));
  }
  forms::setForeColour(Label20, profiles::kBlack);

  buildPhaseGrid();
  buildTextBoxes();
  for (const ButtonDesign& d : kButtons) {
    this->*d.control = forms::makeButton(this, QLatin1String(d.name), QLatin1String(d.name), true);
    forms::place(this->*d.control, d.left, kButtonTop, d.width, kButtonHeight);
  }
  setKeyboardOrder();
}

void Perfil::buildPhaseGrid() {
  forms::Label** numbers[profiles::kFases] = {&Label21, &Label22, &Label23, &Label24,
                                              &Label25, &Label26, &Label27, &Label28};
  for (int k = 0; k < profiles::kFases; ++k) {
    const int top = kGridTop + kRowHeight * k;
    *numbers[k] = new forms::Label(frame, QStringLiteral("Label%1").arg(21 + k), QString::number(k + 1));
    placeInFrame(*numbers[k], QRect(360, top, (k == 5 || k == 6) ? 375 : 255, 255));
    L1[k] = new forms::Label(frame, forms::arrayName(QStringLiteral("L1"), k));
    L1[k]->setFixedSingleBorder(true);
    placeInFrame(L1[k], QRect(2040, top, 615, 255));
  }
}

void Perfil::buildTextBoxes() {
  for (int i = 0; i < profiles::kCampos; ++i) {
    QWidget* parent = heldByWindow(i) ? static_cast<QWidget*>(this) : frame;
    t1[i] = forms::makeTextBox(parent, forms::arrayName(QStringLiteral("t1"), i));
    QWidget* box = t1[i]->widget();
    t1[i]->setMaxLength(std::numeric_limits<int>::max());  // Qt's default cuts at 32767
    t1[i]->setValidator(new StorableTextValidator(box));
    const QRect place = boxPlace(i);
    if (parent == frame) {
      placeInFrame(box, place);
    } else {
      forms::place(box, place.left(), place.top(), place.width(), place.height());
    }
  }
}

void Perfil::setKeyboardOrder() {
  QWidget* order[] = {Calcular, Guardar, Iniciar, Option1[0], Option1[1], Option1[2], Option1[3], Salir};
  QWidget* previous = nullptr;
  for (QWidget* w : order) {
    if (previous != nullptr) setTabOrder(previous, w);
    previous = w;
  }
  for (forms::TextBox* box : t1) {
    setTabOrder(previous, box->widget());
    previous = box->widget();
  }
  Calcular->setFocus();
}

void Perfil::connectHandlers() {
  // Selecting another option rereads the file; a click on the option already
  // selected selects nothing and keeps the rider's edits.
  for (int j = 0; j < profiles::kPerfiles; ++j) {
    forms::connectHandler(Option1[j], &QRadioButton::toggled, this, [this, j](bool on) {
      if (on) Option1_Click(j);
    });
  }
  for (const ButtonDesign& d : kButtons)
    forms::connectHandler(this->*d.control, &QPushButton::clicked, this, d.click);
}

// ---- handlers ----

void Perfil::Form_Load() {
  profiles::Module1& m = module1();
  m.MinutosTotal = 0;
  // The caption is a file name, not a label with an access key: "&" stays as typed.
  frame->setTitle(QString::fromStdString(m.NombreFichero).replace(u'&', QStringLiteral("&&")));
  // Nothing to edit without the file: back to the window the rider came from.
  if (!cargar()) Unload();
}

void Perfil::Option1_Click(int) {
  if (cargar()) return;
  // The boxes still show the profile read before: so must the options, or a
  // save would store that profile's texts under another one.
  QRadioButton* back = Option1[shownProfile_];
  QSignalBlocker block(back);
  back->setChecked(true);
}

void Perfil::Calcular_Click() {
  calcular();
}

void Perfil::Guardar_Click() {
  guardar();
}

void Perfil::Iniciar_Click() {
  profiles::Module1& m = module1();
  if (!calcular()) return;
  if (m.MinutosTotal > profiles::kMaxMinutes) return;  // the calculation has warned
  // Refused before saving, so that "Iniciar" either saves and starts or does neither.
  if (!planRunnable()) return;
  if (!guardar()) return;
  profiles::LeerPerfilActivo(m, *this);
  Hide();
  forms::form<Rodillo>().ShowModal();
}

void Perfil::Salir_Click() {
  Hide();
  Unload();
}

// ---- steps ----

bool Perfil::cargar() {
  profiles::Module1& m = module1();
  try {
    CargarFichero(m, *this, separators());
  } catch (const files::FileError& e) {
    forms::MsgBox(fileMessage(e), forms::MsgBoxStyle::Exclamation);
    return false;
  } catch (const profiles::ConversionError& e) {
    // The boxes are filled: the rider can mend the box and compute again.
    shownProfile_ = m.PerfilActivo;
    conversionFailed(e);
    return true;
  }
  shownProfile_ = m.PerfilActivo;
  return true;
}

bool Perfil::calcular() {
  try {
    CalcularPerfil(module1(), *this, separators());
  } catch (const profiles::ConversionError& e) {
    conversionFailed(e);
    return false;
  }
  return true;
}

bool Perfil::guardar() {
  try {
    GuardarFichero(module1(), *this, separators());
  } catch (const profiles::ConversionError& e) {
    conversionFailed(e);
    return false;
  } catch (const profiles::UnstorableTextError& e) {
    forms::MsgBox(unstorableTextMessage(e), forms::MsgBoxStyle::Exclamation);
    return false;
  } catch (const files::FileError& e) {
    forms::MsgBox(fileMessage(e), forms::MsgBoxStyle::Exclamation);
    return false;
  }
  return module1().MinutosTotal <= profiles::kMaxMinutes;
}

bool Perfil::planRunnable() {
  // The countdown counts each phase as a time of 0 to kMaxMinutes minutes; with
  // every phase in that range the total cannot be negative either.
  const profiles::Module1& m = module1();
  for (int k = 0; k < profiles::kFases; ++k) {
    const int minutes = m.MinutosFase[k];
    if (minutes >= 0 && minutes <= profiles::kMaxMinutes) continue;
    forms::MsgBox(QStringLiteral("No se puede iniciar el entrenamiento: la fase %1 dura %2 minutos.\n\n"
                                 "Cada fase debe durar de 0 a %3 minutos.")
                      .arg(k + 1)
                      .arg(minutes)
                      .arg(profiles::kMaxMinutes),
                  forms::MsgBoxStyle::Exclamation);
    return false;
  }
  return true;
}

void Perfil::conversionFailed(const profiles::ConversionError& e) {
  const int field = e.field();
  const QString text = (field >= 0 && field < profiles::kCampos) ? t1[field]->text() : QString();
  forms::MsgBox(conversionMessage(e, text), forms::MsgBoxStyle::Exclamation);
}

// ---- VistaPerfil ----

std::string Perfil::readField(int i) const {
  return t1[i]->text().toStdString();
}

void Perfil::writeField(int i, const std::string& text) {
  t1[i]->setText(QString::fromStdString(text));
}

bool Perfil::optionSelected(int j) const {
  return Option1[j]->isChecked();
}

void Perfil::showSpeed(int phase, const std::string& text) {
  L1[phase - 1]->setText(QString::fromStdString(text));
}

void Perfil::showTotalMinutes(const std::string& text, std::uint32_t colour) {
  Label20->setText(QString::fromStdString(text));
  forms::setForeColour(Label20, colour);
}

void Perfil::showTotalDistance(const std::string& text) {
  Label11->setText(QString::fromStdString(text));
}

void Perfil::warn(const std::string& message) {
  forms::MsgBox(QString::fromStdString(message));
}

}  // namespace zirbel::ui
