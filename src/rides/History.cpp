// SPDX-FileCopyrightText: 2026 The Zirbel developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "rides/History.h"

#include <algorithm>
#include <cctype>
#include <filesystem>

#include "files/FileError.h"
#include "files/FileIo.h"
#include "files/FileSave.h"
#include "files/InputFile.h"
#include "rides/TcxWriter.h"

namespace zirbel::rides {

namespace fs = std::filesystem;

namespace {

std::string readFit(const std::string& path) {
  InputFile in(path);
  std::string bytes;
  char buffer[65536];
  while (const std::size_t n = in.read(buffer, sizeof buffer)) {
    bytes.append(buffer, n);
    if (bytes.size() > kMaxFitBytes) throw FitError(FitProblem::TooLarge);
  }
  return bytes;
}

bool isFitName(const fs::path& p) {
  std::string ext = utf8FromPath(p.extension());
  for (char& c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return ext == ".fit";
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
  return "No se puede leer la salida.";
}

RideEntry readRideFile(const std::string& path) {
  RideEntry e;
  e.path = path;
  try {
    e.summary = readFitSummary(readFit(path));
  } catch (const FitError& err) {
    e.reason = razonFit(err.problem());
  } catch (const FileError&) {
    e.reason = "No se puede leer el fichero.";
  } catch (const std::bad_alloc&) {
    e.reason = "No hay memoria para leer el fichero.";
  }
  return e;
}

std::vector<RideEntry> readRidesFolder(const std::string& folder) {
  std::vector<RideEntry> entries;
  std::error_code ec;
  for (fs::directory_iterator it(pathFromUtf8(folder), ec), end; !ec && it != end; it.increment(ec))
    if (std::error_code kind; isFitName(it->path()) && it->is_regular_file(kind))
      entries.push_back(readRideFile(utf8FromPath(it->path())));
  std::sort(entries.begin(), entries.end(), [](const RideEntry& a, const RideEntry& b) {
    if (a.summary.has_value() != b.summary.has_value()) return a.summary.has_value();
    if (a.summary && a.summary->start != b.summary->start) return a.summary->start > b.summary->start;
    return a.path < b.path;
  });
  return entries;
}

void exportTcx(const std::string& fitPath, const std::string& tcxPath) {
  saveFile(tcxPath, encodeTcx(readFitRide(readFit(fitPath))));
}

}  // namespace zirbel::rides
