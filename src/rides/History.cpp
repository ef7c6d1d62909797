// SPDX-FileCopyrightText: 2026 The Zirbel developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "rides/History.h"

#include <optional>
#include <utility>

#include "files/FileError.h"
#include "files/FileIo.h"
#include "files/FileSave.h"
#include "files/InputFile.h"
#include "rides/TcxWriter.h"

namespace zirbel::rides {

namespace {

// No bytes back means the file is over the bound, so it becomes a FitError like the other ways a
// FIT file can fail, and razonFit has a sentence for it.
std::string readFit(const std::string& path) {
  // By its size first: reading a file of gigabytes up to the bound would take
  // that much memory on every thread that reads the history.
  std::optional<std::string> bytes = files::readWhole(path, kMaxFitBytes);
  if (!bytes) throw FitError(FitProblem::TooLarge);
  return std::move(*bytes);
}

}  // namespace

std::string razonFit(FitProblem problem) {
  switch (problem) {
    case FitProblem::NotFit:
      return "No es un fichero FIT.";
    case FitProblem::Damaged:
      return "El fichero está dañado: su suma de control no cuadra.";
    case FitProblem::Cut:
      return "El fichero está incompleto.";
    case FitProblem::Malformed:
      return "El fichero FIT está mal formado.";
    case FitProblem::NotActivity:
      return "El fichero FIT no es una actividad.";
    case FitProblem::NoRide:
      return "La actividad no tiene datos de ninguna salida.";
    case FitProblem::TooLarge:
      return "El fichero es demasiado grande para ser una salida.";
  }
  // Reached only by a value outside the cases above; without it such a value would run off the end
  // of the function, which is undefined.
  return "No se puede leer la salida.";
}

// The path is set before the try, so an entry that fails still names its file. The summary is
// assigned only once the whole read has worked, so an entry holds either a summary or a reason.
RideEntry readRideFile(const std::string& path) {
  RideEntry e;
  e.path = path;
  try {
    e.summary = readFitSummary(readFit(path));
  } catch (const FitError& err) {
    e.reason = razonFit(err.problem());
  } catch (const files::FileError&) {
    e.reason = "No se puede leer el fichero.";
  } catch (const std::bad_alloc&) {
    e.reason = "No hay memoria para leer el fichero.";
  }
  return e;
}

// The ride is read and encoded before saveFile is called: a FIT file that does not read throws
// while the TCX path is still untouched.
void exportTcx(const std::string& fitPath, const std::string& tcxPath) {
  files::saveFile(tcxPath, encodeTcx(readFitRide(readFit(fitPath))));
}

}  // namespace zirbel::rides
