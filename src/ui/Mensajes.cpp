// SPDX-FileCopyrightText: 2026 The Zirbel developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/Mensajes.h"

#include <QDir>
#include <QStringList>
#include <new>
#include <utility>

#include "forms/lists/ListError.h"
#include "player/PlayerModule.h"
#include "profiles/FieldReader.h"
#include "profiles/Module1.h"

namespace zirbel::ui {

namespace {

// Turns error objects, error codes and status values into Spanish text for the user, without
// showing any of it. Small helpers name a field, a profile, a character or a system reason, and
// the message functions build whole sentences from them. failureMessage is the general way in: it
// takes a caught exception, finds its type and passes it to the matching function. No state is
// kept between calls, and an empty string means that there is nothing to say or that the value is
// not one known here.
QString capitalised(QString text) {
  if (!text.isEmpty()) text[0] = text[0].toUpper();
  return text;
}

// Tells the fields limited to -32768 to 32767, the wheel diameter and the minutes of a phase, from
// the rest; conversionMessage words an overflow accordingly. The range test comes before faseRol
// so that it is asked about phase fields alone.
bool isWholeField(int field) {
  return field == profiles::kCampoDiametro || (field >= 0 && field < profiles::kCampoDiametro &&
                                               profiles::faseRol(field).rol == profiles::kMinutos);
}

// "65 536": groups of three digits apart, with blanks that do not break.
QString grouped(std::size_t n) {
  QString digits = QString::number(n);
  // Works from the right, so an inserted blank does not shift the places still to come: 1234567
  // gets one at 4 and then one at 1, giving "1 234 567". Numbers under 10000 stay ungrouped, as in
  // "9999".
  for (qsizetype i = digits.size() - 3; i > 0 && n >= 10000; i -= 3) digits.insert(i, QChar(0x00A0));
  return digits;
}

// "el comentario de la fase 2 del Perfil 1"
QString boxName(int profile, int field) {
  QString where = fieldName(field);
  const QString inProfile = profileName(profile);
  // A profile number out of range yields an empty name, and the field is then named alone, without
  // a trailing blank.
  if (!inProfile.isEmpty()) where += QLatin1Char(' ') + inProfile;
  return where;
}

// A character as the rider can find it in the box: «Ł» (U+0141). One that
// shows nothing by itself (a mark, a space, a control) by its number alone.
QString characterName(char32_t cp) {
  // At least four hexadecimal digits, padded with zeros: 0xE9 gives U+00E9, while 0x1F600 keeps
  // its five digits as U+1F600.
  const QString code = QStringLiteral("U+%1").arg(static_cast<uint>(cp), 4, 16, QLatin1Char('0')).toUpper();
  switch (QChar::category(cp)) {
    case QChar::Mark_NonSpacing:
    case QChar::Mark_SpacingCombining:
    case QChar::Mark_Enclosing:
    case QChar::Separator_Space:
    case QChar::Separator_Line:
    case QChar::Separator_Paragraph:
    case QChar::Other_Control:
    case QChar::Other_Format:
    case QChar::Other_Surrogate:
    case QChar::Other_PrivateUse:
    case QChar::Other_NotAssigned:
      return code;
    default:
      // fromUcs4 makes a surrogate pair where the character needs one, which a single QChar could
      // not hold.
      return QStringLiteral("«%1» (%2)").arg(QString::fromUcs4(&cp, 1), code);
  }
}

// "el carácter «Ł» (U+0141)", "los caracteres «Ł» (U+0141) y «→» (U+2192)";
// past a handful, how many more.
QString charactersPhrase(const std::u32string& characters) {
  // Keeps the sentence whole when the error lists no characters, and protects the accesses below
  // from an empty string.
  if (characters.empty()) return QStringLiteral("un carácter no admitido");
  if (characters.size() == 1) return QStringLiteral("el carácter ") + characterName(characters[0]);
  constexpr std::size_t kShown = 5;
  QStringList names;
  for (std::size_t k = 0; k < characters.size() && k < kShown; ++k) names << characterName(characters[k]);
  // The final part after "y" is either a count or the last name. Five characters give four names,
  // "y" and the fifth; seven give five names and "y 2 más".
  QString last;
  if (characters.size() > kShown)
    last = QStringLiteral("%1 más").arg(characters.size() - kShown);
  else
    last = names.takeLast();
  // Both parts go into one arg call, so a percent sign among the characters is not taken for a
  // place to fill.
  return QStringLiteral("los caracteres %1 y %2").arg(names.join(QStringLiteral(", ")), last);
}

}  // namespace

QString fieldName(int field) {
  // The diameter and the description are not part of a phase, so they are answered before faseRol
  // is asked. A number outside 0 to kCampos - 1 becomes "un valor" and does not reach the role
  // table.
  if (field == profiles::kCampoDiametro) return QStringLiteral("el diámetro de rueda");
  if (field == profiles::kCampoDescripcion) return QStringLiteral("la descripción");
  if (field < 0 || field >= profiles::kCampos) return QStringLiteral("un valor");
  static const char* const roles[profiles::kCamposFase] = {"el Plato", "el Piño", "la cadencia", "el tiempo",
                                                           "el comentario"};
  const profiles::FaseRol f = profiles::faseRol(field);
  // The roles are listed in the order of the rol numbers. fase0 counts from zero, so phase 0 is
  // shown as "fase 1".
  return QStringLiteral("%1 de la fase %2").arg(QString::fromUtf8(roles[f.rol])).arg(f.fase0 + 1);
}

QString profileName(int profile) {
  // The empty result is a signal to boxName to leave the profile out.
  if (profile < 0 || profile >= profiles::kPerfiles) return QString();
  return QStringLiteral("del Perfil %1").arg(profile + 1);
}

QString fileReason(std::error_code code) {
  // The core reports errno values; compare through std::errc so either category matches.
  static const std::pair<std::errc, const char*> reasons[] = {
      {std::errc::no_such_file_or_directory, "no existe"},
      {std::errc::permission_denied, "permiso denegado"},
      {std::errc::operation_not_permitted, "permiso denegado"},
      {std::errc::is_a_directory, "es un directorio"},
      {std::errc::not_a_directory, "una parte de la ruta no es un directorio"},
      {std::errc::no_space_on_device, "disco lleno"},
      {std::errc::read_only_file_system, "el disco es de solo lectura"},
      {std::errc::filename_too_long, "el nombre es demasiado largo"},
      {std::errc::too_many_symbolic_link_levels, "demasiados enlaces simbólicos en la ruta"},
      {std::errc::file_too_large, "el fichero es demasiado grande"},
      {std::errc::io_error, "error de lectura o escritura en el disco"},
      {std::errc::device_or_resource_busy, "el fichero está en uso"},
      {std::errc::text_file_busy, "el fichero está en uso"},
      {std::errc::too_many_files_open, "hay demasiados ficheros abiertos"},
      {std::errc::too_many_files_open_in_system, "hay demasiados ficheros abiertos"},
      {std::errc::no_such_device, "el dispositivo no está disponible"},
      {std::errc::no_such_device_or_address, "el dispositivo no está disponible"},
      {std::errc::invalid_argument, "el nombre no es válido"},
      {std::errc::not_enough_memory, "no queda memoria"},
  };
  for (const auto& [errc, reason] : reasons) {
    // Several codes share one text where the user could do nothing different about them, for
    // example both kinds of permission error.
    if (code == errc) return QString::fromUtf8(reason);
  }
  // A bare number means different things in different categories, so the category is checked
  // before the value is read as a FileFault.
  if (code.category() == files::fileFaultCategory()) {
    switch (static_cast<files::FileFault>(code.value())) {
      case files::FileFault::Fifo:
        return QStringLiteral("es una tubería (FIFO), no un fichero");
      case files::FileFault::Device:
        return QStringLiteral("es un dispositivo, no un fichero");
      case files::FileFault::Socket:
        return QStringLiteral("es un socket, no un fichero");
      case files::FileFault::NotRegular:
        return QStringLiteral("no es un fichero normal");
      case files::FileFault::FieldTooLong:
        return QStringLiteral("un campo tiene más de %1 caracteres; no parece un fichero de perfiles")
            .arg(grouped(profiles::kMaxFieldBytes));
      case files::FileFault::NoStateHome:
        return QStringLiteral(
            "no hay ninguna carpeta para la copia de seguridad del contenido anterior "
            "(ni HOME ni XDG_STATE_HOME indican una)");
    }
  }
  // The last resort for codes found in neither table: the number at least lets the user report or
  // look up the problem.
  return QStringLiteral("error del sistema número %1").arg(code.value());
}

QString conversionMessage(const profiles::ConversionError& error, const QString& text) {
  QString what;
  switch (error.kind()) {
    case profiles::ConversionKind::TypeMismatch:
      what = QStringLiteral("no es un número");
      break;
    case profiles::ConversionKind::Overflow:
      // Whole-number fields have a fixed range that can be quoted; for the other fields the value
      // was too large for the calculation and no limit is given.
      what = isWholeField(error.field()) ? QStringLiteral("está fuera del intervalo de -32768 a 32767")
                                         : QStringLiteral("es demasiado grande para el cálculo");
      break;
    case profiles::ConversionKind::DivisionByZero:
      what = QStringLiteral("no puede ser cero");
      break;
  }
  QString box = fieldName(error.field());
  // Null and empty differ here. A null text means the caller did not pass what was typed, so
  // nothing is quoted, while an empty box is shown as («»).
  if (!text.isNull()) box += QStringLiteral(" («%1»)").arg(text);
  // The box name holds what the user typed, so it goes in together with the reason in one arg
  // call; typed text such as "%2" is left alone.
  return QStringLiteral("No se puede calcular el perfil: %1 %2.\n\nCorríjalo y vuelva a intentarlo.")
      .arg(box, what);
}

QString fileMessage(const files::FileError& error) {
  const bool reading = error.operation() == files::FileOperation::Read;
  QString message = reading ? QStringLiteral("No se puede leer el fichero de perfiles:")
                            : QStringLiteral("No se puede guardar el fichero de perfiles:");
  // A save creates the file when it is missing: what does not exist is its folder.
  QString reason = !reading && error.code() == std::errc::no_such_file_or_directory
                       ? QStringLiteral("la carpeta no existe")
                       : fileReason(error.code());
  // record counts fields across all profiles, so division gives the profile and the remainder the
  // field: 2 * kCampos + 3 is field 3 of profile 2, shown as "Perfil 3". A negative record means
  // the place is unknown, and the general reason from fileReason stays.
  if (error.code() == files::FileFault::FieldTooLong && error.record() >= 0)
    reason = QStringLiteral("%1 tiene más de %2 caracteres; no parece un fichero de perfiles")
                 .arg(boxName(error.record() / profiles::kCampos, error.record() % profiles::kCampos),
                      grouped(profiles::kMaxFieldBytes));
  message += QStringLiteral("\n%1\n\nMotivo: %2.").arg(QString::fromStdString(error.path()), reason);
  // When saving fails, the backup path tells how far it got. With one, the file itself may be half
  // written and the user learns where the old content is; without one, the file was not touched. A
  // failed read adds neither sentence.
  if (!reading && !error.backup().empty())
    message += QStringLiteral(
                   "\nEl fichero puede haber quedado incompleto. Su contenido anterior se conserva en la "
                   "copia\n%1\ny se volverá a poner en el fichero la próxima vez que se abra.")
                   .arg(QString::fromStdString(error.backup()));
  else if (!reading)
    message += QStringLiteral("\nEl fichero no se ha modificado.");
  return message;
}

QString rideSaveMessage(const rides::RideSaveError& error) {
  // Gives the folder and not a file name, since the folder is what the user can put right before
  // the next start.
  return QStringLiteral(
             "No se puede guardar la salida en la carpeta de salidas:\n%1\n\nMotivo: %2.\n"
             "La salida no se pierde: queda anotada y Zirbel volverá a guardarla la próxima vez que se abra.")
      .arg(QString::fromStdString(error.folder()), fileReason(error.code()));
}

QString recoveredRideMessage(const QString& when) {
  return QString::fromUtf8("Se ha recuperado la salida de %1, que quedó sin terminar").arg(when);
}

QString exportedMessage(const QString& path) {
  return QStringLiteral("Se ha exportado la salida a\n%1").arg(path);
}

QString unstorableTextMessage(const profiles::UnstorableTextError& error) {
  // The name opens the sentence in both messages below, so its first letter is raised: "el
  // comentario de la fase 2" becomes "El comentario de la fase 2".
  const QString where = capitalised(boxName(error.profile(), error.field()));
  // Handled first because this message needs the length and the limit, where the others name the
  // offending characters.
  if (error.problem() == profiles::TextProblem::TooLong)
    return QStringLiteral(
               "%1 tiene %2 caracteres, más de los %3 que el fichero de perfiles puede guardar en un "
               "campo.\nNo se ha guardado nada.")
        .arg(where, grouped(error.length()), grouped(profiles::kMaxFieldBytes));
  QString what;
  switch (error.problem()) {
    case profiles::TextProblem::DoubleQuote:
      what = QStringLiteral("unas comillas (\")");
      break;
    case profiles::TextProblem::LineBreak:
      what = QStringLiteral("un salto de línea");
      break;
    case profiles::TextProblem::NotInCodePage:
    // TooLong has returned above, so of these two only NotInCodePage arrives here.
    case profiles::TextProblem::TooLong:
      what = charactersPhrase(error.characters());
      break;
  }
  return QStringLiteral(
             "%1 contiene %2, que el fichero de perfiles no puede guardar.\nNo se ha guardado nada.")
      .arg(where, what);
}

QString offersText(unsigned offers) {
  // offers is a set of bits, tested one by one in a fixed order. Cadence and pulse together give
  // "cadencia, pulso", and no known bit gives an empty string.
  QStringList kinds;
  if (offers & bluetooth::kCadence) kinds << QStringLiteral("cadencia");
  if (offers & bluetooth::kSpeed) kinds << QStringLiteral("velocidad");
  if (offers & bluetooth::kPulse) kinds << QStringLiteral("pulso");
  return kinds.join(QStringLiteral(", "));
}

QString scanMessage(bluetooth::ScanState state, int found) {
  using bluetooth::ScanState;
  // found is used in the Finished state alone, where none, one and several sensors need different
  // wording.
  switch (state) {
    case ScanState::Scanning:
      return QStringLiteral("Buscando sensores...");
    case ScanState::Finished:
      if (found == 0) {
        return QStringLiteral(
            "No se ha encontrado ningún sensor. Despiértelos (gire la biela, póngase la banda) y pulse "
            "Buscar.");
      }
      return found == 1 ? QStringLiteral("Búsqueda terminada: un sensor.")
                        : QStringLiteral("Búsqueda terminada: %1 sensores.").arg(found);
    case ScanState::NoAdapter:
      return QStringLiteral("No se encuentra ningún adaptador Bluetooth.");
    case ScanState::PoweredOff:
      return QStringLiteral("El adaptador Bluetooth está apagado. Enciéndalo y pulse Buscar.");
    case ScanState::Failed:
      return QStringLiteral(
          "El adaptador Bluetooth no ha podido buscar sensores. Pulse Buscar para intentarlo de nuevo.");
    case ScanState::Missing:
      return QStringLiteral(
          "Falta el módulo de Bluetooth del programa (zirbel_bluetooth): no se pueden usar sensores.");
    case ScanState::Unsupported:
      return QStringLiteral("Los sensores Bluetooth no están disponibles en esta versión para Windows.");
  }
  // Reached when state holds a value that no case above covers.
  return QString();
}

QString sensorChoiceMessage(const QString& where) {
  return QStringLiteral("No se pudo guardar la elección de sensores en\n%1")
      .arg(QDir::toNativeSeparators(where));
}

QString listMessage(const forms::ListError& error) {
  const QString shown = QDir::toNativeSeparators(error.path());
  const std::error_code code = error.code();
  // The codes are compared through std::errc, so a code from the system category matches as well
  // as one from the generic category.
  if (code == std::errc::no_such_file_or_directory) {
    return QStringLiteral("No se encontró la ruta de acceso «%1».").arg(shown);
  }
  if (code == std::errc::not_a_directory) return QStringLiteral("«%1» no es un directorio.").arg(shown);
  // The system can refuse access with either code, and for the user they mean the same.
  if (code == std::errc::permission_denied || code == std::errc::operation_not_permitted) {
    return QStringLiteral("No tiene permiso para abrir el directorio «%1».").arg(shown);
  }
  if (code == std::errc::no_such_device || code == std::errc::io_error) {
    return QStringLiteral("El dispositivo de «%1» no está disponible.").arg(shown);
  }
  return QStringLiteral("No se puede abrir el directorio «%1» (error del sistema %2).")
      .arg(shown)
      .arg(code.value());
}

QString soundFaultMessage(player::Status status) {
  switch (status) {
    case player::Status::Opening:
    // Opening and Ready are not faults; they leave the switch and return an empty string, by which
    // a caller can tell that there is nothing to report.
    case player::Status::Ready:
      break;
    case player::Status::Unavailable:
      return QString::fromUtf8("No hay ningún dispositivo de sonido disponible.");
    case player::Status::Failed:
      return QString::fromUtf8("El dispositivo de sonido ha dejado de funcionar.");
    case player::Status::Missing:
      return QString::fromUtf8("No se ha encontrado el módulo de sonido.");
  }
  return {};
}

QString soundOffNotice(const QString& why) {
  // why is expected to be a full sentence, such as one from soundFaultMessage, since it is added
  // unchanged after the full stop.
  return QString::fromUtf8("Sin sonido. ") + why;
}

QString failureMessage(std::exception_ptr failure) {
  try {
    // Rethrowing is how the type held in an exception_ptr is recovered. failure must not be null,
    // as rethrowing a null pointer is undefined.
    std::rethrow_exception(failure);
  } catch (const profiles::ConversionError& e) {
    // The exception does not bring the typed text along to this point, so the message names the
    // field without quoting its content.
    return conversionMessage(e);
  } catch (const files::FileError& e) {
    return fileMessage(e);
  } catch (const profiles::UnstorableTextError& e) {
    return unstorableTextMessage(e);
  } catch (const forms::ListError& e) {
    return listMessage(e);
  } catch (const std::bad_alloc&) {
    return QStringLiteral("No queda memoria: la operación no se ha completado.");
  } catch (...) {
    // An unknown exception is swallowed here and comes back as a null string, so the caller has to
    // check for that before showing a message.
    return QString();
  }
}

}  // namespace zirbel::ui
