// SPDX-License-Identifier: MIT
// RovelPerfil: profile files, the drawn profile kept as text so that it can
// be opened again in the window or turned into a solid from the command line.
//
// The format is plain text, one point a line: "X Y", two integers in the
// drawing area's units (X the distance from the axis, Y the height above the
// profile's axis line), separated by spaces or tabs. Blank lines and lines
// whose first non-blank character is '#' are ignored; LF or CRLF line ends.
// A line holds at most MaxBytesLinhaPerfil bytes.
#pragma once

#include "RovelUnit.h"

#include <QString>

#include <cstddef>
#include <limits>
#include <span>
#include <stdexcept>
#include <string_view>
#include <vector>

namespace RovelUnit {

// A profile file that cannot be read or is not a profile. Linha is the
// 1-based line at fault, 0 when the fault is the file as a whole.
class EErroPerfil : public std::runtime_error {
public:
    EErroPerfil(const QString& Arquivo, int64_t Linha, const QString& Motivo);
    const QString& Arquivo() const { return arquivo; }
    int64_t Linha() const { return linha; }
    const QString& Motivo() const { return motivo; }
    // "arquivo:linha: motivo", or "arquivo: motivo" without a line.
    QString Mensagem() const;

private:
    QString arquivo;
    int64_t linha;
    QString motivo;
};

// A profile with more points than the reader was allowed to take; Linha is
// the line of the first point past them.
class EPerfilLongo : public EErroPerfil {
public:
    EPerfilLongo(const QString& Arquivo, int64_t Linha, std::size_t MaxPontos);
    std::size_t MaxPontos() const { return maxPontos; }

private:
    std::size_t maxPontos;
};

// Far more than a point with a comment needs; a longer line is refused, so
// that a file with no line ends (a device, a binary) is not read whole.
inline constexpr std::size_t MaxBytesLinhaPerfil = 4096;

// Reads the points of a profile file, in order, a block at a time: only the
// points are kept, and reading stops at the first line at fault. Throws
// EErroPerfil when the file cannot be read, when a line is not two integers
// or is longer than MaxBytesLinhaPerfil (line end not counted), when a number
// does not fit in 32 bits, when the file holds no point at all, or when memory
// runs out; EPerfilLongo at the first point past MaxPontos. Reasons are in
// Portuguese, and the offending text is quoted with its control bytes escaped.
std::vector<TPontoPerfil> LePerfil(
    const QString& NomeArquivo, std::size_t MaxPontos = std::numeric_limits<std::size_t>::max());

// The parser behind LePerfil, on bytes already read: the same points, or the
// same EErroPerfil naming NomeArquivo and the line at fault.
std::vector<TPontoPerfil> LeTextoPerfil(std::string_view Texto, const QString& NomeArquivo,
    std::size_t MaxPontos = std::numeric_limits<std::size_t>::max());

// Writes Perfil as a profile file, replacing it atomically; throws
// EErroArquivo on failure, leaving any earlier file as it was.
void GravaPerfil(const QString& NomeArquivo, std::span<const TPontoPerfil> Perfil);

} // namespace RovelUnit
