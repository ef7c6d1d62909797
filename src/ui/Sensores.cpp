// SPDX-FileCopyrightText: 2026 The Zirbel developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/Sensores.h"

#include <QShortcut>

#include "bluetooth/SensorsLoader.h"
#include "forms/DesignScale.h"
#include "forms/Handlers.h"
#include "forms/MsgBox.h"
#include "forms/WindowFrame.h"
#include "ui/Mensajes.h"

namespace zirbel::ui {

namespace {

struct LabelDesign {
  // A pointer to member lets each table row say which field of the window its control goes into,
  // so that one loop in buildControls can make them all.
  forms::Label* Sensores::*control;
  const char* name;
  const char* caption;
  int left, top, width, height;
};
constexpr LabelDesign kLabels[] = {
    {&Sensores::Label1, "Label1", "Sensores &encontrados:", 120, 120, 5295, 255},
    {&Sensores::Estado, "Estado", "", 120, 2820, 5295, 495},
    {&Sensores::Label2, "Label2", "Cadencia:", 120, 3420, 1095, 255},
    {&Sensores::Label3, "Label3", "Velocidad:", 120, 3720, 1095, 255},
    {&Sensores::Label4, "Label4", "Pulso:", 120, 4020, 1095, 255},
};
// The chosen sensors, beside their kinds' labels.
constexpr int kChosenLeft = 1260;
constexpr int kChosenWidth = 6690;
// The tops repeat those of Label2, Label3 and Label4 in kLabels and are indexed by SensorKind;
// moving a caption means changing both.
constexpr int kChosenTop[kSensorKinds] = {3420, 3720, 4020};
constexpr int kChosenHeight = 255;

struct ButtonDesign {
  QPushButton* Sensores::*control;
  const char* name;
  const char* caption;
  int left, top, width;
  void (Sensores::*click)();
};
constexpr int kButtonHeight = 375;
constexpr ButtonDesign kButtons[] = {
    {&Sensores::Buscar, "Buscar", "&Buscar", 5535, 360, 2415, &Sensores::Buscar_Click},
    {&Sensores::UsarCadencia, "UsarCadencia", "Usar para &cadencia", 5535, 840, 2415,
     &Sensores::UsarCadencia_Click},
    {&Sensores::UsarVelocidad, "UsarVelocidad", "Usar para &velocidad", 5535, 1320, 2415,
     &Sensores::UsarVelocidad_Click},
    {&Sensores::UsarPulso, "UsarPulso", "Usar para &pulso", 5535, 1800, 2415, &Sensores::UsarPulso_Click},
    {&Sensores::Olvidar, "Olvidar", "&Olvidar", 5535, 2280, 2415, &Sensores::Olvidar_Click},
    {&Sensores::Cerrar, "Cerrar", "Cerrar", 6735, 4440, 1215, &Sensores::Cerrar_Click},
};

// What each kind needs of a sensor.
constexpr unsigned kKindOffer[kSensorKinds] = {bluetooth::kCadence, bluetooth::kSpeed, bluetooth::kPulse};

QString displayName(const QString& name, const QString& address) {
  return name.isEmpty() ? address : name;
}

}  // namespace

Sensores::Sensores() {
  setObjectName(QStringLiteral("Sensores"));
  setWindowTitle(QStringLiteral("Sensores"));
  forms::setClientGeometry(this, 1500, 1200, 8070, 4935);
  forms::setFixedDialogFrame(this);
  buildControls();
  connectHandlers();
}

// The scan ends with the window.
Sensores::~Sensores() = default;

void Sensores::buildControls() {
  for (const LabelDesign& d : kLabels) {
    this->*d.control = new forms::Label(this, QLatin1String(d.name), QString::fromUtf8(d.caption));
    forms::place(this->*d.control, d.left, d.top, d.width, d.height);
  }
  const QString kinds[kSensorKinds] = {QStringLiteral("Sensor de cadencia"),
                                       QStringLiteral("Sensor de velocidad"),
                                       QStringLiteral("Sensor de pulso")};
  for (int k = 0; k < kSensorKinds; ++k) {
    Elegido[k] = new forms::Label(this, forms::arrayName(QStringLiteral("Elegido"), k));
    forms::place(Elegido[k], kChosenLeft, kChosenTop[k], kChosenWidth, kChosenHeight);
    Elegido[k]->setWordWrap(false);
    // The label's text is just a device or "ninguno", so the accessible name tells a screen reader
    // which kind it stands for.
    Elegido[k]->setAccessibleName(kinds[k]);
  }

  Lista = new QListWidget(this);
  Lista->setObjectName(QStringLiteral("Lista"));
  Lista->setAccessibleName(QStringLiteral("Sensores encontrados"));
  Lista->setSelectionMode(QAbstractItemView::SingleSelection);
  forms::place(Lista, 120, 360, 5295, 2400);
  // The buddy makes the "&" shortcut in the caption of Label1 move the focus to the list, since a
  // label takes none itself.
  Label1->setBuddy(Lista);

  for (const ButtonDesign& d : kButtons) {
    this->*d.control = forms::makeButton(this, QLatin1String(d.name), QString::fromUtf8(d.caption));
    forms::place(this->*d.control, d.left, d.top, d.width, kButtonHeight);
  }

  QWidget* order[] = {Lista, Buscar, UsarCadencia, UsarVelocidad, UsarPulso, Olvidar, Cerrar};
  // setTabOrder links two widgets at a time, so the seven in the array need six calls, each
  // starting from the widget the last one ended on.
  for (std::size_t i = 1; i < std::size(order); ++i) setTabOrder(order[i - 1], order[i]);
  Lista->setFocus();
}

void Sensores::connectHandlers() {
  for (const ButtonDesign& d : kButtons)
    forms::connectHandler(this->*d.control, &QPushButton::clicked, this, d.click);
  forms::connectHandler(Lista, &QListWidget::itemSelectionChanged, this, &Sensores::Lista_Click);
  // Escape closes the window as "Cerrar" does.
  auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
  forms::connectHandler(escape, &QShortcut::activated, this, &Sensores::Cerrar_Click);
}

// ---- what the window shows ----

// Chosen sensors are listed before the scan finds them, so that one that is
// gone for good can still be forgotten.
void Sensores::addChosenRows() {
  for (int k = 0; k < kSensorKinds; ++k) {
    const ChosenSensor& c = choice_[k];
    if (!c.chosen()) continue;
    // One row for each address, however many kinds it serves. A device chosen for cadence and
    // speed is added with kCadence at k = 0 and gains kSpeed at k = 1.
    auto it = std::find_if(rows_.begin(), rows_.end(), [&](const Row& r) { return r.address == c.address; });
    if (it == rows_.end()) {
      // Row i of rows_ and item i of Lista describe the same device. Each row added needs its list
      // item at once, before showRow looks the item up by that index.
      rows_.push_back({c.address, c.name, kKindOffer[k], false});
      Lista->addItem(QString());
      showRow(rows_.size() - 1);
    } else {
      it->offers |= kKindOffer[k];
      showRow(static_cast<std::size_t>(it - rows_.begin()));
    }
  }
}

void Sensores::showRow(std::size_t row) {
  const Row& r = rows_[row];
  QString text = QStringLiteral("%1: %2").arg(displayName(r.name, r.address), offersText(r.offers));
  if (!r.found) text += QStringLiteral(" (sin encontrar)");
  QListWidgetItem* item = Lista->item(static_cast<int>(row));
  item->setText(text);
  item->setToolTip(r.address);
}

void Sensores::showChoice() {
  for (int k = 0; k < kSensorKinds; ++k) {
    const ChosenSensor& c = choice_[k];
    Elegido[k]->setText(c.chosen() ? QStringLiteral("%1 (%2)").arg(displayName(c.name, c.address), c.address)
                                   : QStringLiteral("ninguno"));
  }
}

void Sensores::updateButtons() {
  const Row* row = selectedRow();
  // Without a selection offers is 0, which disables all three "Usar" buttons. A device offering
  // cadence and speed enables the first two and leaves UsarPulso disabled.
  const unsigned offers = row != nullptr ? row->offers : 0;
  UsarCadencia->setEnabled(offers & bluetooth::kCadence);
  UsarVelocidad->setEnabled(offers & bluetooth::kSpeed);
  UsarPulso->setEnabled(offers & bluetooth::kPulse);
  bool chosen = false;
  // "Olvidar" needs a selected device that is chosen for at least one kind; one merely found has
  // nothing to forget.
  for (const ChosenSensor& c : choice_) chosen = chosen || (row != nullptr && c.address == row->address);
  Olvidar->setEnabled(chosen);
  Buscar->setEnabled(scan_ != bluetooth::ScanState::Missing && scan_ != bluetooth::ScanState::Unsupported);
}

const Sensores::Row* Sensores::selectedRow() const {
  const int row = Lista->currentRow();
  // The current item of a list can be unselected, so currentRow() alone is not enough. The range
  // is checked before item() is used, which gives null for a row that does not exist. The result
  // points into rows_ and should be used before rows are added.
  if (row < 0 || static_cast<std::size_t>(row) >= rows_.size() || !Lista->item(row)->isSelected())
    return nullptr;
  return &rows_[static_cast<std::size_t>(row)];
}

int Sensores::foundCount() const {
  return static_cast<int>(std::count_if(rows_.begin(), rows_.end(), [](const Row& r) { return r.found; }));
}

void Sensores::use(SensorKind kind) {
  const Row* row = selectedRow();
  // The check is repeated here, apart from the buttons' enabled state, so that a kind is never
  // saved for a device that does not offer it.
  if (row == nullptr || !(row->offers & kKindOffer[kind])) return;
  const ChosenSensor sensor{row->address, row->name};
  QString where;
  // The settings are written before choice_ changes. On failure the window goes on showing the
  // earlier choice.
  if (!chooseSensor(kind, sensor, &where)) {
    forms::MsgBox(sensorChoiceMessage(where), forms::MsgBoxStyle::Exclamation);
    return;
  }
  choice_[kind] = sensor;
  showChoice();
  updateButtons();
}

// ---- handlers ----

void Sensores::Form_Load() {
  // The saved choice comes first because addChosenRows builds its rows from it, and the hub must
  // be open before Buscar_Click uses hub_.
  choice_ = readSensorChoice();
  showChoice();
  addChosenRows();
  hub_ = bluetooth::openSensorHub();
  Buscar_Click();
}

void Sensores::Buscar_Click() {
  // Rows from an earlier search stay in the list with their marks; only the state and its message
  // start again.
  scan_ = bluetooth::ScanState::Scanning;
  Estado->setText(scanMessage(scan_, 0));
  updateButtons();
  // The hub's events come from the event loop: they enter the window as its handlers do.
  auto handled = [this](auto handler) {
    // Wraps either handler in the form's frame and runHandler. The inner parameter is generic
    // because one handler takes a FoundSensor and the other a ScanState. The callbacks hold this
    // window's pointer, so they must not be called once it is gone.
    return [this, handler](const auto& value) {
      forms::FormFrame frame(this);
      forms::runHandler([&] { (this->*handler)(value); });
    };
  };
  hub_->scan(kScanSeconds, {handled(&Sensores::Bluetooth_Encontrado), handled(&Sensores::Bluetooth_Estado)});
}

void Sensores::UsarCadencia_Click() {
  use(sensor::kCadencia);
}

void Sensores::UsarVelocidad_Click() {
  use(sensor::kVelocidad);
}

void Sensores::UsarPulso_Click() {
  use(sensor::kPulso);
}

void Sensores::Olvidar_Click() {
  const Row* row = selectedRow();
  if (row == nullptr) return;
  QString where;
  // Forgetting works by address: a device chosen for both cadence and speed loses both at once.
  // The copy in choice_ is cleared only after the settings are written. The row stays in the list,
  // so the device can be chosen again.
  if (!forgetSensor(row->address, &where)) {
    forms::MsgBox(sensorChoiceMessage(where), forms::MsgBoxStyle::Exclamation);
    return;
  }
  for (ChosenSensor& c : choice_) {
    if (c.address == row->address) c = {};
  }
  showChoice();
  updateButtons();
}

void Sensores::Cerrar_Click() {
  Hide();
  Unload();
}

void Sensores::Lista_Click() {
  updateButtons();
}

void Sensores::Bluetooth_Encontrado(const bluetooth::FoundSensor& sensor) {
  const QString address = QString::fromStdString(sensor.address);
  auto it = std::find_if(rows_.begin(), rows_.end(), [&](const Row& r) { return r.address == address; });
  if (it == rows_.end()) {
    rows_.push_back({address, {}, 0, false});
    Lista->addItem(QString());
    // push_back can invalidate the iterator, so it is taken again before the fields are filled in
    // below.
    it = rows_.end() - 1;
  }
  it->name = QString::fromStdString(sensor.name);
  // The scan's report replaces the offers, including those addChosenRows assumed from the saved
  // choice. The buttons are updated afterwards because this may be the selected row.
  it->offers = sensor.offers;
  it->found = true;
  showRow(static_cast<std::size_t>(it - rows_.begin()));
  // While scanning, the message is left alone. A device reported after the state has changed
  // raises the count, so the text is made again.
  if (scan_ != bluetooth::ScanState::Scanning) Estado->setText(scanMessage(scan_, foundCount()));
  updateButtons();
}

void Sensores::Bluetooth_Estado(bluetooth::ScanState state) {
  // The state is stored before updateButtons, which reads scan_ to decide whether "Buscar" can be
  // pressed.
  scan_ = state;
  Estado->setText(scanMessage(state, foundCount()));
  updateButtons();
}

}  // namespace zirbel::ui
