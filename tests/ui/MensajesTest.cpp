// SPDX-FileCopyrightText: 2026 The Zirbel developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The wording of the core's errors.
#include <gtest/gtest.h>

#include <QDir>
#include <cerrno>
#include <new>
#include <stdexcept>

#include "forms/lists/ListError.h"
#include "ui/Mensajes.h"

namespace zirbel::ui {
namespace {

using profiles::ConversionError;
using profiles::ConversionKind;
using profiles::TextProblem;
using profiles::UnstorableTextError;

// An errno value in the category the system reports it in: system_category
// holds errno values on POSIX, but Win32 codes on Windows, where the core
// reports errno values in generic_category.
std::error_code errnoAsTheSystemGivesIt(int value) {
#ifdef _WIN32
  return std::error_code(value, std::generic_category());
#else
  return std::error_code(value, std::system_category());
#endif
}

// A message as the system shows it: the path in its separators, its own errno numbers.
QString shown(const char* text) {
  // Replacing the path as a whole leaves any other slash in the text alone. %ELOOP% is a
  // placeholder because platforms number that error differently, so the expected text cannot hold
  // a fixed figure.
  return QString::fromUtf8(text)
      .replace(QString::fromUtf8("/datos/año"), QDir::toNativeSeparators(QString::fromUtf8("/datos/año")))
      .replace(QStringLiteral("%ELOOP%"), QString::number(ELOOP));
}

// Boxes are numbered from 0, five to a phase in the order Plato, Piño, cadence, time, comment. So
// 22 = 4 x 5 + 2 is the cadence of phase 5, and 38 = 7 x 5 + 3 is the time of phase 8. The wheel
// and the description follow the eight phases as 40 and 41, and -1 gets a general word instead of
// a box.
TEST(Mensajes, FieldNamesAreTheRidersBoxes) {
  const struct {
    int field;
    const char* name;
  } cases[] = {
      {0, "el Plato de la fase 1"},
      {11, "el Piño de la fase 3"},
      {22, "la cadencia de la fase 5"},
      {38, "el tiempo de la fase 8"},
      {39, "el comentario de la fase 8"},
      {40, "el diámetro de rueda"},
      {41, "la descripción"},
      {-1, "un valor"},
  };
  for (const auto& c : cases) EXPECT_EQ(fieldName(c.field), QString::fromUtf8(c.name)) << c.field;
}

// The same condition can arrive as a generic code, as a system code or as one of the program's own
// FileFault values, and the wording must not depend on which. ENOENT is therefore tried in both
// standard categories. EDOM has no wording of its own and falls back to its number.
TEST(Mensajes, FileReasonsInSpanishWhateverTheCategory) {
  const struct {
    std::error_code code;
    const char* reason;
  } cases[] = {
      {std::make_error_code(std::errc::no_such_file_or_directory), "no existe"},
      {errnoAsTheSystemGivesIt(ENOENT), "no existe"},
      {errnoAsTheSystemGivesIt(EACCES), "permiso denegado"},
      {std::error_code(EPERM, std::generic_category()), "permiso denegado"},
      {errnoAsTheSystemGivesIt(EISDIR), "es un directorio"},
      {errnoAsTheSystemGivesIt(ENOSPC), "disco lleno"},
      {errnoAsTheSystemGivesIt(EROFS), "el disco es de solo lectura"},
      {errnoAsTheSystemGivesIt(EDOM), "error del sistema número 33"},
      {files::FileFault::Fifo, "es una tubería (FIFO), no un fichero"},
      {files::FileFault::Device, "es un dispositivo, no un fichero"},
      {files::FileFault::Socket, "es un socket, no un fichero"},
      {files::FileFault::NotRegular, "no es un fichero normal"},
      {files::FileFault::FieldTooLong,
       "un campo tiene más de 65\u00A0536 caracteres; no parece un fichero de perfiles"},
      {files::FileFault::NoStateHome,
       "no hay ninguna carpeta para la copia de seguridad del contenido anterior (ni HOME ni XDG_STATE_HOME "
       "indican una)"},
  };
  // The code's own message labels a failing row. It comes from the library and may be in another
  // language, so it is never compared.
  for (const auto& c : cases) EXPECT_EQ(fileReason(c.code), QString::fromUtf8(c.reason)) << c.code.message();
}

// Errors about the whole file carry only an operation, a path and a code. A record index adds the
// box to the reason: 50 = 42 + 8 lands in the second profile, and 8 = 5 + 3 is the time of its
// phase 2. A copy's path changes what a failed save says about the file's state.
TEST(Mensajes, FileMessagesGivePathReasonAndWhetherTheFileChanged) {
  const QString read = fileMessage(files::FileError(files::FileOperation::Read, "/datos/mañana.dat",
                                                    std::make_error_code(std::errc::permission_denied)));
  EXPECT_EQ(read,
            QStringLiteral(
                "No se puede leer el fichero de perfiles:\n/datos/mañana.dat\n\nMotivo: permiso denegado."));

  // Without a copy's path, a failed write states that the file is unchanged. A read makes no such
  // statement, since it cannot change the file.
  const QString write = fileMessage(files::FileError(files::FileOperation::Write, "/datos/a.dat",
                                                     std::make_error_code(std::errc::no_space_on_device)));
  EXPECT_EQ(write, QStringLiteral(
                       "No se puede guardar el fichero de perfiles:\n/datos/a.dat\n\nMotivo: disco lleno.\n"
                       "El fichero no se ha modificado."));

  // A write that failed and could not put the old contents back either.
  const QString torn = fileMessage(files::FileError(files::FileOperation::Write, "/datos/a.dat",
                                                    std::make_error_code(std::errc::file_too_large), -1,
                                                    "/home/ana/.local/state/zirbel/copias/00ff-a.dat"));
  // The -1 only fills the record position so that the copy's path can follow it, and the message
  // names no box. The path is what turns the last sentence from "not modified" into "may be
  // incomplete", with the place of the old contents.
  EXPECT_EQ(torn, QStringLiteral(
                      "No se puede guardar el fichero de perfiles:\n/datos/a.dat\n\nMotivo: el fichero es "
                      "demasiado grande.\nEl fichero puede haber quedado incompleto. Su contenido anterior "
                      "se conserva en la copia\n/home/ana/.local/state/zirbel/copias/00ff-a.dat\ny se "
                      "volverá a poner en el fichero la próxima vez que se abra."));

  // A save makes a missing file; only a missing folder stops it.
  const QString noFolder = fileMessage(
      files::FileError(files::FileOperation::Write, "/datos/a.dat", errnoAsTheSystemGivesIt(ENOENT)));
  // fileReason gives plain "no existe" for this code. The operation decides here: for a write, the
  // missing thing is the folder.
  EXPECT_TRUE(noFolder.contains(QStringLiteral("Motivo: la carpeta no existe."))) << noFolder.toStdString();

  // Record 50 is field 8 of the second profile.
  EXPECT_EQ(
      fileMessage(
          files::FileError(files::FileOperation::Read, "/datos/b.dat", files::FileFault::FieldTooLong, 50)),
      QStringLiteral(
          "No se puede leer el fichero de perfiles:\n/datos/b.dat\n\nMotivo: el tiempo de la fase 2 del "
          "Perfil 2 tiene más de 65\u00A0536 caracteres; no parece un fichero de perfiles."));
}

// A ConversionError can come without a profile and field, and then the text speaks of "un valor".
// With a place, the box is named, and the text passed as second argument is quoted after it.
TEST(Mensajes, ConversionMessageWithoutAPlace) {
  EXPECT_EQ(
      conversionMessage(ConversionError(ConversionKind::TypeMismatch)),
      QStringLiteral(
          "No se puede calcular el perfil: un valor no es un número.\n\nCorríjalo y vuelva a intentarlo."));
  // A cadence can overflow only through the calculation: no 16-bit range to quote.
  EXPECT_EQ(
      conversionMessage(ConversionError(ConversionKind::Overflow, 0, 2), QStringLiteral("1e308")),
      QStringLiteral(
          "No se puede calcular el perfil: la cadencia de la fase 1 («1e308») es demasiado grande para el "
          "cálculo.\n\nCorríjalo y vuelva a intentarlo."));
}

// The first number is the profile and the second the box, both from 0: (2, 9) is Perfil 3, and 9 =
// 5 + 4 is the comment of phase 2. The box name opens the sentence here, so it takes a capital
// that fieldName does not give.
TEST(Mensajes, UnstorableTextNamesBoxProfileAndCharacter) {
  EXPECT_EQ(
      unstorableTextMessage(UnstorableTextError(2, 9, TextProblem::LineBreak)),
      QStringLiteral(
          "El comentario de la fase 2 del Perfil 3 contiene un salto de línea, que el fichero de perfiles "
          "no puede guardar.\nNo se ha guardado nada."));
  // With no characters listed, the message must still make sense, so it speaks of "un carácter no
  // admitido". Only the start is compared, because the box and this wording are the point.
  EXPECT_TRUE(
      unstorableTextMessage(UnstorableTextError(0, 41, TextProblem::NotInCodePage))
          .startsWith(QStringLiteral("La descripción del Perfil 1 contiene un carácter no admitido")));

  const QString tail =
      QStringLiteral(", que el fichero de perfiles no puede guardar.\nNo se ha guardado nada.");
  // One character takes the singular, several are joined by commas with "y" before the last. At
  // most five are named and the rest are counted, so seven Greek letters give five names and "2
  // más". The characters are UTF-32, which makes the bicycle one entry, U+1F6B2, and not two
  // surrogates.
  const struct {
    std::u32string characters;
    QString named;
  } cases[] = {
      {U"→", QStringLiteral("el carácter «→» (U+2192)")},
      {U"Łź→", QStringLiteral("los caracteres «Ł» (U+0141), «ź» (U+017A) y «→» (U+2192)")},
      {U"🚲", QStringLiteral("el carácter «🚲» (U+1F6B2)")},
      // Nothing to see between the marks: the number alone.
      {U"\u200B\u0301", QStringLiteral("los caracteres U+200B y U+0301")},
      {U"αβγδεζη",
       QStringLiteral(
           "los caracteres «α» (U+03B1), «β» (U+03B2), «γ» (U+03B3), «δ» (U+03B4), «ε» (U+03B5) y 2 más")},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(unstorableTextMessage(UnstorableTextError(0, 9, TextProblem::NotInCodePage, c.characters)),
              QStringLiteral("El comentario de la fase 2 del Perfil 1 contiene ") + c.named + tail);
  }

  // The length is passed as a number after an empty character list, so the message needs no copy
  // of the text. Both figures are grouped with a no-break space, which keeps a line from breaking
  // inside them.
  EXPECT_EQ(
      unstorableTextMessage(UnstorableTextError(3, 41, TextProblem::TooLong, {}, 70000)),
      QStringLiteral(
          "La descripción del Perfil 4 tiene 70\u00A0000 caracteres, más de los 65\u00A0536 que el fichero "
          "de perfiles puede guardar en un campo.\nNo se ha guardado nada."));
}

// Several codes share a sentence: EACCES and EPERM are both a lack of permission, ENODEV and an
// I/O error are both an unavailable device. ELOOP has no sentence of its own and shows that the
// system's number is given instead.
TEST(Mensajes, ListMessagesNameTheDirectoryAndWhy) {
  const struct {
    std::error_code code;
    const char* message;
  } cases[] = {
      {std::make_error_code(std::errc::no_such_file_or_directory),
       "No se encontró la ruta de acceso «/datos/año»."},
      {errnoAsTheSystemGivesIt(ENOTDIR), "«/datos/año» no es un directorio."},
      {errnoAsTheSystemGivesIt(EACCES), "No tiene permiso para abrir el directorio «/datos/año»."},
      {std::make_error_code(std::errc::operation_not_permitted),
       "No tiene permiso para abrir el directorio «/datos/año»."},
      {errnoAsTheSystemGivesIt(ENODEV), "El dispositivo de «/datos/año» no está disponible."},
      {std::make_error_code(std::errc::io_error), "El dispositivo de «/datos/año» no está disponible."},
      {errnoAsTheSystemGivesIt(ELOOP),
       "No se puede abrir el directorio «/datos/año» (error del sistema %ELOOP%)."},
  };
  for (const auto& c : cases) {
    // The error is built with forward slashes on every platform, and the message must show native
    // ones. shown() makes the same change to the expected text, which on POSIX leaves the path as
    // it is.
    EXPECT_EQ(listMessage(forms::ListError(QString::fromUtf8("/datos/año"), c.code)), shown(c.message))
        << c.code.message();
  }
}

// What a handler's entry reports: each known error in its own words.
TEST(Mensajes, FailureMessageKnowsTheProgramsErrors) {
  // Profile 1, box 18 = 3 x 5 + 3: the time of phase 4 in the second profile. A place is given so
  // that a handler losing it would produce a different text.
  const ConversionError conversion(ConversionKind::TypeMismatch, 1, 18);
  const files::FileError file(files::FileOperation::Read, "/datos/a.dat",
                              std::make_error_code(std::errc::io_error));
  const UnstorableTextError unstorable(0, 4, TextProblem::DoubleQuote);
  // Conversion, file and unstorable text errors take their expected text from their own message
  // functions, so these rows check only that the right function is chosen for the exception inside
  // the pointer. make_exception_ptr copies by static type, so each error must be passed as its own
  // class and not through a base reference.
  const struct {
    const char* kind;
    std::exception_ptr failure;
    QString message;
  } cases[] = {
      {"conversion", std::make_exception_ptr(conversion), conversionMessage(conversion)},
      {"file", std::make_exception_ptr(file), fileMessage(file)},
      {"unstorable text", std::make_exception_ptr(unstorable), unstorableTextMessage(unstorable)},
      {"list",
       std::make_exception_ptr(
           forms::ListError("/x", std::make_error_code(std::errc::no_such_file_or_directory))),
       QStringLiteral("No se encontró la ruta de acceso «%1».")
           .arg(QDir::toNativeSeparators(QStringLiteral("/x")))},
      {"memory", std::make_exception_ptr(std::bad_alloc()),
       QStringLiteral("No queda memoria: la operación no se ha completado.")},
      // Left to the generic message.
      {"other", std::make_exception_ptr(std::out_of_range("interval")), QString()},
  };
  // The unknown exception must give an empty string, which is how the caller learns to use its
  // generic message. QString compares null and empty as equal, so either would pass.
  for (const auto& c : cases) EXPECT_EQ(failureMessage(c.failure), c.message) << c.kind;
}

}  // namespace
}  // namespace zirbel::ui
