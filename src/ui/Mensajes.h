// SPDX-FileCopyrightText: 2026 The Zirbel developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// The core's errors in the rider's words, for the message boxes of the windows.

#include <QString>
#include <exception>
#include <system_error>

#include "bluetooth/Sensors.h"
#include "profiles/Errors.h"
#include "rides/RideFiles.h"

namespace zirbel::forms {
class ListError;
}
namespace zirbel::player {
enum class Status;
}

namespace zirbel::ui {

// The box of a profile field as the rider knows it: "el Piño de la fase 3",
// "el diámetro de rueda", "la descripción". Field -1 (not located): "un valor".
QString fieldName(int field);
// "del Perfil 2" for profile index 1; empty for -1.
QString profileName(int profile);

// Why a file operation failed, from the system's code: "no existe",
// "permiso denegado", "es un directorio", "disco lleno", ...
QString fileReason(std::error_code code);

// One message each: what failed, where, and what the rider can do about it.
// `text` is the box's text as the rider typed it, quoted in the message when given.
QString conversionMessage(const profiles::ConversionError& error, const QString& text = QString());
QString fileMessage(const files::FileError& error);
QString unstorableTextMessage(const profiles::UnstorableTextError& error);
// A ride whose FIT file the rides folder could not take; its journal stays.
QString rideSaveMessage(const rides::RideSaveError& error);
// A ride a crash left unfinished, saved at this start; `when` as the history writes it.
QString recoveredRideMessage(const QString& when);
// Where an exported ride went: `path` as the system writes it.
QString exportedMessage(const QString& path);
// A directory of the file chooser's lists that could not be opened.
QString listMessage(const forms::ListError& error);

// What a sensor measures, as its line in the sensors' list says it:
// "cadencia, velocidad", "pulso".
QString offersText(unsigned offers);
// How a scan for sensors stands, having found `found` of them.
QString scanMessage(bluetooth::ScanState state, int found);
// The choice of sensors could not be kept in the settings file at `where`.
QString sensorChoiceMessage(const QString& where);
// Why the workout cannot sound, from its sound output's state: "No hay ningún
// dispositivo de sonido disponible."; empty while sound may play.
QString soundFaultMessage(player::Status status);
// What the workout window says in words when its sound is off for that reason.
QString soundOffNotice(const QString& why);

// A failure that no handler expected, as the windows report it where the
// handler was entered: the errors above, the file lists' and memory running
// out; empty for anything else, which gets the generic message.
QString failureMessage(std::exception_ptr failure);

}  // namespace zirbel::ui
