// SPDX-License-Identifier: MIT
// RovelPerfil: profile files, the drawn profile kept as text so that it can
// be opened again in the window or turned into a solid from the command line.
//
// The format is plain text, one point a line: "X Y", two integers in the
// drawing area's units (X the distance from the axis, Y the height above the
// profile's axis line), separated by spaces or tabs. Blank lines and lines
// whose first non-blank character is '#' are ignored; LF or CRLF line ends.
#pragma once

#include "RovelUnit.h"

#include <QString>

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

// Reads every point of a profile file, in order. Throws EErroPerfil when the
// file cannot be read, when a line is not two integers, when a number does
// not fit in 32 bits, or when the file holds no point at all.
std::vector<TPontoPerfil> LePerfil(const QString& NomeArquivo);

// The parser behind LePerfil, on the file's bytes already read: the same
// points, or EErroPerfil naming NomeArquivo and the line at fault.
std::vector<TPontoPerfil> LeTextoPerfil(std::string_view Texto, const QString& NomeArquivo);

// Writes Perfil as a profile file, replacing it atomically; throws
// EErroArquivo on failure, leaving any earlier file as it was.
void GravaPerfil(const QString& NomeArquivo, std::span<const TPontoPerfil> Perfil);

} // namespace RovelUnit
