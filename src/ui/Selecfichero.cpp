// SPDX-FileCopyrightText: 2026 The Zirbel developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/Selecfichero.h"

#include <QApplication>
#include <QDir>
#include <QIcon>
#include <QPainter>
#include <QProxyStyle>
#include <QStyle>
#include <QStyleOptionComplex>

#include "desktop/Pictures.h"
#include "forms/DesignScale.h"
#include "forms/Handlers.h"
#include "forms/MsgBox.h"
#include "forms/lists/ListError.h"
#include "ui/Mensajes.h"
#include "ui/Perfil.h"
#include "ui/Programa.h"
#include "ui/WindowIcon.h"

namespace zirbel::ui {

namespace {

// The designed width of TipoFichero leaves "De configuración (*.dat)" a few
// pixels short next to the style's wide arrow; a narrower arrow lets it fit.
class NarrowArrowStyle : public QProxyStyle {
 public:
  // The base style is made anew from the application style's name: a proxy built on the QStyle
  // pointer itself would take ownership of the style the whole program draws with. That
  // constructor takes no parent, so setParent supplies one. The parent then deletes this object,
  // which QWidget::setStyle does not do.
  explicit NarrowArrowStyle(QObject* parent) : QProxyStyle(QApplication::style()->name()) {
    setParent(parent);
  }

  QRect subControlRect(ComplexControl control, const QStyleOptionComplex* option, SubControl sub,
                       const QWidget* widget) const override {
    // Pixels move from the arrow to the text. setLeft keeps the right edge, so an arrow spanning
    // 100 to 119 becomes 105 to 119, and the edit field grows 5 to the right into the freed space
    // and 1 to the left, 6 in all. The two adjustments belong together: widening the field alone
    // would run the text under the arrow.
    QRect r = QProxyStyle::subControlRect(control, option, sub, widget);
    if (control != CC_ComboBox) return r;
    if (sub == SC_ComboBoxArrow) r.setLeft(r.left() + kNarrower);
    if (sub == SC_ComboBoxEditField) r.adjust(-1, 0, kNarrower, 0);
    return r;
  }

 private:
  static constexpr int kNarrower = 5;
};

}  // namespace

QString PathLabel::shownText() const {
  // Eliding on the left keeps the end of the path. The width is measured at each call, so the
  // result follows the label's present size and font and nothing has to be stored.
  return fontMetrics().elidedText(text(), Qt::ElideLeft, contentsRect().width());
}

void PathLabel::paintEvent(QPaintEvent* event) {
  const QString shown = shownText();
  // A path that fits is left to the base label. Only a shortened one is drawn here, with the
  // label's own alignment, palette and enabled state so that both look alike. The text is not
  // replaced with the short form, since text() must stay the whole path.
  if (shown == text()) return forms::Label::paintEvent(event);
  QPainter painter(this);
  style()->drawItemText(&painter, contentsRect(), static_cast<int>(alignment()), palette(), isEnabled(),
                        shown, foregroundRole());
}

Selecfichero::Selecfichero() {
  setObjectName(QStringLiteral("Selecfichero"));
  setWindowTitle(QStringLiteral("Seleccionar Fichero"));
  setWindowIcon(desktop::loadIcon(QString::fromLatin1(kWindowIcon)));
  forms::setClientGeometry(this, 2085, 960, 7425, 2880);
  // The handlers are connected to the controls' pointers, which are null until buildControls has
  // run.
  buildControls();
  connectHandlers();
}

void Selecfichero::buildControls() {
  Label1 = new forms::Label(this, QStringLiteral("Label1"), QStringLiteral("Nombre del Fichero"));
  // Positions are left, top, width and height in the design's units, not pixels. File1, for
  // example, ends at 480 + 2055 = 2535, just short of the second column at 2640.
  forms::place(Label1, 480, 120, 1575, 255);
  NomFichero = forms::makeTextBox(this, QStringLiteral("NomFichero"));
  forms::place(NomFichero->widget(), 480, 360, 1695, 285);
  File1 = new forms::FileList(this, QStringLiteral("File1"));
  forms::place(File1, 480, 840, 2055, 1065);
  Label3 = new forms::Label(this, QStringLiteral("Label3"), QStringLiteral("Tipo de fichero"));
  forms::place(Label3, 480, 2160, 1455, 255);
  TipoFichero = new forms::DropDownList(this, QStringLiteral("TipoFichero"));
  // The style is set on this one list only, and the list is also its parent, so the two are
  // destroyed together.
  TipoFichero->setStyle(new NarrowArrowStyle(TipoFichero));
  forms::place(TipoFichero, 480, 2400, 2055, 315);
  NomDir = new PathLabel(this, QStringLiteral("NomDir"), QStringLiteral("Directorio:"));
  forms::place(NomDir, 2640, 120, 1455, 255);
  // One line: a path wrapped at a "/" would show only a parent directory.
  NomDir->setWordWrap(false);
  Dir1 = new forms::DirList(this, QStringLiteral("Dir1"));
  forms::place(Dir1, 2640, 360, 2415, 1665);
  Label2 = new forms::Label(this, QStringLiteral("Label2"), QStringLiteral("Unidad de disco"));
  forms::place(Label2, 2640, 2160, 1455, 255);
  Drive1 = new forms::DriveList(this, QStringLiteral("Drive1"));
  forms::place(Drive1, 2640, 2400, 2415, 315);
  Aceptar = forms::makeButton(this, QStringLiteral("Aceptar"), QStringLiteral("Aceptar"));
  forms::place(Aceptar, 5760, 360, 1215, 375);
  Cancelar = forms::makeButton(this, QStringLiteral("Cancelar"), QStringLiteral("Salir"));
  forms::place(Cancelar, 5760, 960, 1215, 375);

  // The labels take no focus; the rest in the designed order.
  setTabOrder(NomFichero->widget(), Drive1);
  setTabOrder(Drive1, Dir1);
  setTabOrder(Dir1, File1);
  setTabOrder(File1, TipoFichero);
  setTabOrder(TipoFichero, Cancelar);
  setTabOrder(Cancelar, Aceptar);
}

void Selecfichero::connectHandlers() {
  // The lists feed each other through these signals: Drive1 sets the path of Dir1, and Dir1 sets
  // the path of File1 and the text of NomDir. The clicks only record in Modo what Aceptar_Click is
  // to act on.
  forms::connectHandler(TipoFichero, &QComboBox::currentIndexChanged, this, &Selecfichero::TipoFichero_Click);
  forms::connectHandler(Drive1, &forms::DriveList::changed, this, &Selecfichero::Drive1_Change);
  forms::connectHandler(Dir1, &forms::DirList::changed, this, &Selecfichero::Dir1_Change);
  forms::connectHandler(Dir1, &forms::DirList::clicked, this, &Selecfichero::Dir1_Click);
  forms::connectHandler(Dir1, &forms::DirList::openFailed, this, &Selecfichero::Dir1_OpenFailed);
  forms::connectHandler(File1, &forms::FileList::clicked, this, &Selecfichero::File1_Click);
  forms::connectHandler(File1, &forms::FileList::doubleClicked, this, &Selecfichero::File1_DblClick);
  forms::connectHandler(Cancelar, &QPushButton::clicked, this, &Selecfichero::Cancelar_Click);
  forms::connectHandler(Aceptar, &QPushButton::clicked, this, &Selecfichero::Aceptar_Click);
}

void Selecfichero::Form_Load() {
  NomFichero->setText(QString());
  // RutaFichero is shared with the rest of the program through module1(). Cleared here, it lets
  // Aceptar_Click tell that nothing has been chosen since the load.
  module1().RutaFichero.clear();
  TipoFichero->addEntry(QStringLiteral("De configuración (*.dat)"));
  TipoFichero->addEntry(QStringLiteral("Todos (*.*)"));
  TipoFichero->setCurrentIndex(0);
  // Apart from this line only Dir1_Change writes NomDir, so the starting directory has to be shown
  // here, in place of the caption given at construction.
  NomDir->setText(Dir1->path());
  NomFichero->setFocus();
}

void Selecfichero::TipoFichero_Click() {
  switch (TipoFichero->currentIndex()) {
    case 0:
      File1->setPattern(QStringLiteral("*.dat"));
      break;
    case 1:
      File1->setPattern(QStringLiteral("*.*"));
      break;
    // An index of -1, a combo box without a current entry, leaves the pattern as it was.
    default:
      break;
  }
}

void Selecfichero::Drive1_Change() {
  try {
    // Only Dir1 is set here; Dir1_Change passes the new directory on. A drive that cannot be read
    // throws ListError, which is answered with a message instead of leaving the handler.
    Dir1->setPath(Drive1->drive());
  } catch (const forms::ListError&) {
    forms::MsgBox(QStringLiteral("Error: Unidad no preparada"), forms::MsgBoxStyle::Exclamation,
                  QStringLiteral("Error"));
  }
}

void Selecfichero::Dir1_Change() {
  File1->setPath(Dir1->path());
  NomDir->setText(Dir1->path());
}

void Selecfichero::Dir1_Click() {
  // A click only highlights a directory; Aceptar_Click opens it. The name is emptied so that a
  // file picked earlier no longer shows as the choice.
  Modo = Choice::Directory;
  NomFichero->setText(QString());
}

void Selecfichero::Dir1_OpenFailed(const forms::ListError& error) {
  // A directory opened inside the list reports its failure by signal, whereas a call to setPath
  // throws; both carry a ListError and get their text from listMessage.
  forms::MsgBox(listMessage(error));
}

void Selecfichero::File1_Click() {
  NomFichero->setText(File1->fileName());
  Modo = Choice::File;
}

void Selecfichero::File1_DblClick() {}

void Selecfichero::Cancelar_Click() {
  Hide();
  Unload();
}

void Selecfichero::Aceptar_Click() {
  Aceptar->setFocus();
  profiles::Module1& m = module1();
  try {
    switch (Modo) {
      case Choice::Typed:
        m.RutaFichero = NomFichero->text().toStdString();
        break;
      case Choice::File: {
        const QString name = File1->fileName();
        // The path is built from the selected name first and kept only while the box still shows
        // that name. With "monte.dat" selected and "/tmp/otro.dat" typed over it, the result is
        // "/tmp/otro.dat", without the directory of Dir1.
        QString ruta = forms::pathInDirectory(Dir1->path(), name, QDir::separator());
        // A name typed or changed after the selection stands on its own.
        if (NomFichero->text() != name) ruta = NomFichero->text();
        m.RutaFichero = ruta.toStdString();
        break;
      }
      case Choice::Directory:
        // The highlighted directory may differ from the open one, path(). Opening it can throw,
        // which the catch below reports.
        Dir1->setPath(Dir1->highlightedPath());
        break;
    }
  } catch (const forms::ListError& e) {
    forms::MsgBox(listMessage(e));
  }
  m.NombreFichero = File1->fileName().toStdString();
  Modo = Choice::Typed;

  if (m.RutaFichero.empty()) {
    forms::MsgBox(QStringLiteral("no ha seleccionado fichero"));
    return;
  }
  // Hidden first: what the editor says while it loads is not said over the choice.
  Hide();
  auto& editor = forms::form<Perfil>();
  // Left loaded and hidden by a workout, it still holds the earlier file.
  if (editor.loaded()) editor.Unload();
  editor.Load();
  if (!editor.loaded()) {
    // It could not read the file and has said why: back to the choice as it was.
    ShowModal();
    return;
  }
  editor.ShowModal();
}

}  // namespace zirbel::ui
