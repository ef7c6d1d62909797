// SPDX-FileCopyrightText: 2026 The Zirbel developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/Historial.h"

#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QHeaderView>
#include <QShortcut>
#include <QStandardPaths>
#include <QUrl>
#include <algorithm>
#include <filesystem>
#include <system_error>

#include "desktop/RidePlaces.h"
#include "files/FileError.h"
#include "forms/Colours.h"
#include "forms/DesignScale.h"
#include "forms/Fonts.h"
#include "forms/Handlers.h"
#include "forms/MsgBox.h"
#include "forms/Question.h"
#include "forms/Twips.h"
#include "forms/WindowFrame.h"
#include "profiles/ColourNumbers.h"
#include "rides/History.h"
#include "rides/RideFolder.h"
#include "rides/RideStats.h"
#include "rides/RideTexts.h"
#include "ui/Mensajes.h"
#include "ui/Programa.h"
#include "ui/Version.h"

namespace zirbel::ui {

namespace {

// Reads the rides folder into rides_ and derives the whole display from that vector: list rows,
// totals, chart, note and button states. Row n of the list stands for rides_[n], which is how a
// selection leads back to a ride, so a fresh read has to be followed by fillList. Static tables
// with member pointers describe the labels and buttons, and the build and connect steps walk them.
// Deleting a ride rereads the folder and refills every view, whereas exporting leaves them as they
// are.
struct LabelDesign {
  forms::Label* Historial::*control;
  const char* name;
  const char* caption;
  int left, top, width, height;
};
// Label2's caption here is just its first text; showSelection replaces it whenever the selection
// is shown.
constexpr LabelDesign kLabels[] = {
    {&Historial::Label1, "Label1", "Salidas, la más reciente primero:", 120, 120, 4815, 255},
    {&Historial::Label2, "Label2", rides::kEstimatedNote, 120, 3780, 10560, 255},
    {&Historial::Label3, "Label3", "Salidas", 1380, 4200, 855, 255},
    {&Historial::Label4, "Label4", "Horas", 2295, 4200, 855, 255},
    {&Historial::Label5, "Label5", "Km", 3210, 4200, 855, 255},
    {&Historial::Label6, "Label6", "Esta semana", 120, 4500, 1215, 255},
    {&Historial::Label7, "Label7", "Este mes", 120, 4800, 1215, 255},
    {&Historial::Label8, "Label8", "Todas", 120, 5100, 1215, 255},
};
// The totals' grid: the column heads' places, the rows' tops.
constexpr int kTotalLeft[3] = {1380, 2295, 3210};
constexpr int kTotalWidth = 855;
// These tops repeat those of Label6 to Label8 above, and kTotalLeft repeats the lefts of Label3 to
// Label5; move a label and its numbers must move with it.
constexpr int kTotalTop[3] = {4500, 4800, 5100};
constexpr int kTotalHeight = 255;

struct ButtonDesign {
  QPushButton* Historial::*control;
  const char* name;
  const char* caption;
  int left, width;
  // Connected to the button's clicked signal in connectHandlers, so a new row in kButtons gets
  // both its control and its handler.
  void (Historial::*click)();
};
constexpr int kButtonTop = 6960;
constexpr int kButtonHeight = 375;
constexpr ButtonDesign kButtons[] = {
    {&Historial::Exportar, "Exportar", "&Exportar TCX...", 120, 1695, &Historial::Exportar_Click},
    {&Historial::AbrirCarpeta, "AbrirCarpeta", "&Abrir carpeta", 1935, 1695, &Historial::AbrirCarpeta_Click},
    {&Historial::Borrar, "Borrar", "&Borrar", 3750, 1215, &Historial::Borrar_Click},
    {&Historial::Cerrar, "Cerrar", "&Cerrar", 9465, 1215, &Historial::Cerrar_Click},
};

// The list's columns: heads and widths in twips; the numbers to the right.
struct ColumnDesign {
  const char* head;
  int width;
  bool number;
};
// The entries must stay in the order of the Column enum, because fillList writes cells by enum
// value while heads, widths and alignment come from here by index. The widths add up to 9915 twips
// inside a list 10560 wide.
constexpr ColumnDesign kColumnDesign[Historial::kColumns] = {
    {"Fecha", 2055, false}, {"Perfil", 4215, false},    {"Tiempo", 1095, true},
    {"Km", 1215, true},     {"Km/h media", 1335, true},
};

// Where a TCX file goes first: the documents folder, else the home folder.
QString exportFolder() {
  // Qt may return an empty string or a folder that does not exist, so both are checked before the
  // path is used.
  const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
  return !documents.isEmpty() && QFileInfo(documents).isDir() ? documents : QDir::homePath();
}

QString text(const std::string& utf8) {
  return QString::fromStdString(utf8);
}

QString rideTitle(const rides::ListedRide& ride) {
  // The date and description go into one arg call, which fills both places in a single pass; a
  // "%1" typed in a description therefore stays as it is. A ride without a description is named by
  // its date alone.
  const rides::RideRow row = rides::rideRow(ride, separators());
  return row.description.empty() ? text(row.date)
                                 : QStringLiteral("%1 (%2)").arg(text(row.date), text(row.description));
}

}  // namespace

std::function<QDateTime()>& Historial::clock() {
  // One function object shared by all windows. The caller gets a reference, so assigning to it
  // changes the time that fillTotals and fillChart see from then on.
  static std::function<QDateTime()> now = [] { return QDateTime::currentDateTime(); };
  return now;
}

Historial::Historial() {
  setObjectName(QStringLiteral("Historial"));
  setWindowTitle(QStringLiteral("Historial de salidas"));
  forms::setClientGeometry(this, 1500, 900, 10800, 7455);
  forms::setFixedDialogFrame(this);
  buildControls();
  connectHandlers();
}

void Historial::buildControls() {
  for (const LabelDesign& d : kLabels) {
    // d.control names a member of Historial, so this assignment fills Label1 to Label8 in turn;
    // the lines after the loop rely on them being set.
    this->*d.control = new forms::Label(this, QLatin1String(d.name), QString::fromUtf8(d.caption));
    forms::place(this->*d.control, d.left, d.top, d.width, d.height);
  }
  for (forms::Label* head : {Label3, Label4, Label5}) head->setAlignment(Qt::AlignRight | Qt::AlignTop);

  Lista = new QTreeWidget(this);
  Lista->setObjectName(QStringLiteral("Lista"));
  Lista->setAccessibleName(QStringLiteral("Salidas"));
  forms::place(Lista, 120, 360, 10560, 3360);
  Lista->setColumnCount(kColumns);
  Lista->setRootIsDecorated(false);
  Lista->setUniformRowHeights(true);
  Lista->setAllColumnsShowFocus(true);
  Lista->setSelectionMode(QAbstractItemView::SingleSelection);
  Lista->header()->setSectionsMovable(false);
  Lista->header()->setStretchLastSection(false);
  QStringList heads;
  for (int c = 0; c < kColumns; ++c) {
    heads << QString::fromUtf8(kColumnDesign[c].head);
    // Twips are converted for this widget, since the column width is wanted in pixels.
    Lista->setColumnWidth(c, forms::twipsToPixels(kColumnDesign[c].width, this));
  }
  Lista->setHeaderLabels(heads);
  for (int c = 0; c < kColumns; ++c) {
    if (kColumnDesign[c].number) Lista->headerItem()->setTextAlignment(c, Qt::AlignRight | Qt::AlignVCenter);
  }
  Label1->setBuddy(Lista);

  buildTotals();
  buildChart();

  for (const ButtonDesign& d : kButtons) {
    this->*d.control = forms::makeButton(this, QLatin1String(d.name), QString::fromUtf8(d.caption));
    forms::place(this->*d.control, d.left, kButtonTop, d.width, kButtonHeight);
  }

  QWidget* order[] = {Lista, Exportar, AbrirCarpeta, Borrar, Cerrar};
  // Links each control to the one before it, giving the Tab order list, export, folder, delete,
  // close whatever the order of creation.
  for (std::size_t i = 1; i < std::size(order); ++i) setTabOrder(order[i - 1], order[i]);
  Lista->setFocus();
}

void Historial::buildTotals() {
  const QString rows[3] = {QStringLiteral("esta semana"), QStringLiteral("este mes"),
                           QStringLiteral("todas")};
  const QString columns[3] = {QStringLiteral("Salidas"), QStringLiteral("Horas"), QStringLiteral("Km")};
  for (int r = 0; r < 3; ++r) {
    for (int c = 0; c < 3; ++c) {
      // A reference to the array slot, so the new label lands in Totales itself. Row 1 and column
      // 2 give index 5, the kilometres of this month.
      forms::Label*& total = Totales[r * 3 + c];
      total = new forms::Label(this, forms::arrayName(QStringLiteral("Totales"), r * 3 + c));
      forms::place(total, kTotalLeft[c], kTotalTop[r], kTotalWidth, kTotalHeight);
      total->setAlignment(Qt::AlignRight | Qt::AlignTop);
      total->setWordWrap(false);
      // A screen reader reads the number with what it counts.
      total->setAccessibleName(QStringLiteral("%1 %2").arg(columns[c], rows[r]));
    }
  }
}

void Historial::buildChart() {
  Grafico = new WeekChart(this, QStringLiteral("Grafico"));
  forms::place(Grafico, 4200, 4140, 6480, 2700);
}

void Historial::connectHandlers() {
  for (const ButtonDesign& d : kButtons)
    forms::connectHandler(this->*d.control, &QPushButton::clicked, this, d.click);
  // Any change of selection, by mouse, keyboard or fillList, refreshes the note and the buttons
  // through the same method.
  forms::connectHandler(Lista, &QTreeWidget::itemSelectionChanged, this, [this] { showSelection(); });
  // Escape closes the history as "Cerrar" does, and Supr deletes the selected ride.
  auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
  forms::connectHandler(escape, &QShortcut::activated, this, &Historial::Cerrar_Click);
  auto* del = new QShortcut(QKeySequence(Qt::Key_Delete), this);
  // The shortcut calls the handler directly, without passing through the button, so a disabled
  // Borrar does not hold it back; the check for a null ride in Borrar_Click does.
  forms::connectHandler(del, &QShortcut::activated, this, &Historial::Borrar_Click);
}

// ---- what the window shows ----

void Historial::readFolder() {
  // Replaces the whole vector, so a pointer obtained from selectedRide before this call must not
  // be used after it.
  rides_ = rides::readRideFolder(desktop::ridePlaces().rides, desktop::rideCachePath());
}

void Historial::fillList(int select) {
  // The old rows go first; rides_ may already hold a new reading that no longer matches them.
  Lista->clear();
  QList<QTreeWidgetItem*> items;
  items.reserve(static_cast<qsizetype>(rides_.size()));
  const QColor unreadable = palette().color(QPalette::Disabled, QPalette::Text);
  for (const rides::ListedRide& ride : rides_) {
    auto* item = new QTreeWidgetItem;
    if (ride.readable()) {
      const rides::RideRow row = rides::rideRow(ride, separators());
      item->setText(kFecha, text(row.date));
      item->setText(kPerfil, text(row.description));
      item->setText(kTiempo, text(row.time));
      item->setText(kDistancia, text(row.distance));
      item->setText(kVelocidad, text(row.speed));
    } else {
      // A file that could not be read still gets a row, so that it can be seen and deleted: its
      // name stands in the date column, the error in the profile column, and the number columns
      // stay blank.
      item->setText(kFecha, text(ride.fileName));
      item->setText(kPerfil, text(ride.error));
      for (int c = 0; c < kColumns; ++c) item->setForeground(c, unreadable);
    }
    for (int c = 0; c < kColumns; ++c) {
      if (kColumnDesign[c].number) item->setTextAlignment(c, Qt::AlignRight | Qt::AlignVCenter);
    }
    items.append(item);
  }
  // Added in the order of rides_, one item for each ride, which selectedRide depends on.
  Lista->addTopLevelItems(items);
  if (!items.isEmpty()) {
    // Clamped to the last row. After deleting row 4 of five rides, four are left and select is
    // still 4, so row 3 is chosen. select must not be negative.
    const int row = std::min(select, static_cast<int>(items.size()) - 1);
    Lista->setCurrentItem(items[row]);
  }
  // Called outright because an empty list selects nothing, and the buttons must still be disabled
  // and the note updated.
  showSelection();
}

void Historial::fillTotals() {
  // The totals are worked out from rides_ as last read and the current clock, so the folder is not
  // read again here.
  const rides::HistoryTotals totals = rides::historyTotals(rides_, clock()().toSecsSinceEpoch());
  const rides::RideTotal* rows[3] = {&totals.week, &totals.month, &totals.all};
  for (int r = 0; r < 3; ++r) {
    Totales[r * 3]->setText(text(rides::decimalText(rows[r]->rides, 0, separators())));
    // The cast keeps the fraction of an hour: 5400 seconds become 1.5, not 1.
    Totales[r * 3 + 1]->setText(
        text(rides::decimalText(static_cast<double>(rows[r]->seconds) / 3600, 1, separators())));
    Totales[r * 3 + 2]->setText(text(rides::decimalText(rows[r]->metres / 1000, 1, separators())));
  }
}

void Historial::fillChart() {
  Grafico->setWeeks(rides::weeklyDistance(rides_, clock()().toSecsSinceEpoch()));
}

void Historial::showSelection() {
  const rides::ListedRide* ride = selectedRide();
  // Export needs a ride that could be read, while deletion works on the file and so accepts an
  // unreadable one too.
  Exportar->setEnabled(ride != nullptr && ride->readable());
  Borrar->setEnabled(ride != nullptr);
  // rideNote also receives the null pointer when nothing is selected, and its answer is shown in
  // that case as well.
  Label2->setText(text(rides::rideNote(ride)));
}

const rides::ListedRide* Historial::selectedRide() const {
  const QTreeWidgetItem* item = Lista->currentItem();
  // The current item can be one the user has deselected, so being current is not enough. Without
  // this test the buttons would act on a row that is not highlighted.
  if (item == nullptr || !item->isSelected()) return nullptr;
  // The cast is there because Qt's lookup takes a non-const pointer; the item is not changed.
  const int row = Lista->indexOfTopLevelItem(const_cast<QTreeWidgetItem*>(item));
  // Guards the index into rides_; an item that is not a top-level row gives -1.
  if (row < 0 || static_cast<std::size_t>(row) >= rides_.size()) return nullptr;
  return &rides_[static_cast<std::size_t>(row)];
}

QString Historial::pathOf(const rides::ListedRide& ride) const {
  // Depends on folder_, which is empty until Form_Load has set it.
  return QDir(folder_).filePath(text(ride.fileName));
}

// ---- handlers ----

void Historial::Form_Load() {
  folder_ = desktop::ridesFolder();
  // The list, the totals and the chart all draw on rides_, so the reading comes before the three
  // of them. The list then opens with the newest ride selected.
  readFolder();
  fillList(0);
  fillTotals();
  fillChart();
}

void Historial::Exportar_Click() {
  const rides::ListedRide* ride = selectedRide();
  if (ride == nullptr || !ride->readable()) return;
  // The source path and the proposed name are made before the dialog runs its own event loop, so
  // the ride pointer is not needed once it has closed.
  const QString fit = pathOf(*ride);
  // completeBaseName drops just the last suffix: "a.b.fit" is proposed as "a.b.tcx".
  const QString proposed = QFileInfo(text(ride->fileName)).completeBaseName() + QStringLiteral(".tcx");
  QFileDialog dialog(this, QStringLiteral("Exportar TCX"), QDir(exportFolder()).filePath(proposed),
                     QStringLiteral("TCX (*.tcx)"));
  dialog.setObjectName(QStringLiteral("ExportarTCX"));
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.setDefaultSuffix(QStringLiteral("tcx"));
  dialog.setWindowModality(Qt::ApplicationModal);
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return;
  const QString tcx = dialog.selectedFiles().constFirst();
  try {
    rides::exportTcx(fit.toStdString(), tcx.toStdString());
    forms::MsgBox(exportedMessage(QDir::toNativeSeparators(tcx)), forms::MsgBoxStyle::Information);
  } catch (const files::FileError& e) {
    // Export both reads the ride and writes the TCX file, and either can raise a FileError. The
    // operation decides which of the two paths the message shows.
    const bool reading = e.operation() == files::FileOperation::Read;
    // A save creates the file when it is missing: what does not exist is its folder.
    const QString why = !reading && e.code() == std::errc::no_such_file_or_directory
                            ? QStringLiteral("la carpeta no existe")
                            : fileReason(e.code());
    forms::MsgBox((reading ? QStringLiteral("No se pudo leer la salida\n%1\n\nMotivo: %2.")
                           : QStringLiteral("No se pudo exportar la salida a\n%1\n\nMotivo: %2."))
                      .arg(QDir::toNativeSeparators(reading ? fit : tcx), why),
                  forms::MsgBoxStyle::Exclamation);
  } catch (const rides::FitError& e) {
    // Here the ride's content is at fault and not a file operation, so the message names the FIT
    // file and takes its reason from razonFit.
    forms::MsgBox(
        QStringLiteral("No se pudo exportar la salida\n%1\n\n%2")
            .arg(QDir::toNativeSeparators(fit), QString::fromStdString(rides::razonFit(e.problem()))),
        forms::MsgBoxStyle::Exclamation);
  }
}

void Historial::AbrirCarpeta_Click() {
  // The file manager opens nothing for a folder that is not there yet.
  QDir().mkpath(folder_);
  // A false result means the desktop could not open the folder, and the message then gives its
  // path so that the user can go there by hand.
  if (!QDesktopServices::openUrl(QUrl::fromLocalFile(folder_))) {
    forms::MsgBox(QStringLiteral("No se pudo abrir la carpeta de las salidas:\n%1")
                      .arg(QDir::toNativeSeparators(folder_)),
                  forms::MsgBoxStyle::Exclamation);
  }
}

void Historial::Borrar_Click() {
  const rides::ListedRide* ride = selectedRide();
  if (ride == nullptr) return;
  // The row number outlives the refill below, unlike the item and the ride pointer, and brings the
  // selection back to the same place.
  const int row = Lista->indexOfTopLevelItem(Lista->currentItem());
  const QString path = pathOf(*ride);
  const QString what = ride->readable() ? QStringLiteral("la salida del %1").arg(rideTitle(*ride))
                                        : QStringLiteral("el fichero %1").arg(text(ride->fileName));
  const QString title = QLatin1String(kProgramName);
  if (!forms::AskYesNo(
          QStringLiteral("¿Borrar %1?\nIrá a la papelera, de donde se puede recuperar.").arg(what), title))
    return;
  // A failed move matters only while the file is still there. If something else removed it
  // meanwhile, both questions are over and the list is simply read again.
  if (!QFile::moveToTrash(path) && QFileInfo::exists(path)) {
    if (!forms::AskYesNo(QStringLiteral("No hay papelera para %1.\n¿Borrarlo para siempre?")
                             .arg(QDir::toNativeSeparators(path)),
                         title))
      return;
    std::error_code code;
    // remove also returns false, with no error code, when the file does not exist; that counts as
    // deleted, so a message needs a code as well. The path is built from UTF-16 so that accented
    // names do not depend on the narrow encoding of the platform.
    if (!std::filesystem::remove(std::filesystem::path(path.toStdU16String()), code) && code) {
      forms::MsgBox(QStringLiteral("No se pudo borrar %1.\n\nMotivo: %2.")
                        .arg(QDir::toNativeSeparators(path), fileReason(code)),
                    forms::MsgBoxStyle::Exclamation);
    }
  }
  // Reached after a failed removal too, so the list shows what is really in the folder. Answering
  // no to either question returns earlier and leaves everything as it was.
  readFolder();
  fillList(row);
  fillTotals();
  fillChart();
}

void Historial::Cerrar_Click() {
  Hide();
  Unload();
}

}  // namespace zirbel::ui
