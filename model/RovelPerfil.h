// SPDX-License-Identifier: MIT
// RovelPerfil: profile files, the drawn profile kept as text so that it can
// be opened again in the window or turned into a solid from the command line.
//
// The format is plain text, one point a line: "X Y", two numbers in
// millimetres (X the distance from the axis, Y the height above the
// profile's axis line), separated by spaces or tabs. Blank lines and lines
// whose first non-blank character is '#' are comments; LF or CRLF line ends.
// A line holds at most MaxBytesLinhaPerfil bytes.
//
// Files first held whole millimetres only, and LePerfil still reads those.
// What a drawn profile adds (TPerfilDesenhado) lives where that reader does
// not look, so a file whose points are whole millimetres still opens there:
// - a coordinate may have decimals, '.' as the separator ("12.5 -3.25"); a
//   whole number is read as a 32-bit integer, as it always was;
// - a comment line "# suave" makes the next point smooth (the curve passes
//   through it with one tangent), where a point is otherwise a corner;
// - a comment line "# tolerância: T" (or "tolerancia", any case) sets the
//   flattening tolerance, T millimetres, where the default is
//   ToleranciaPadrao;
// - what the solid is made of besides the profile (TOpcoesSolido), each a
//   comment line written only when it is not the default: "# cópias: N"
//   (bands around the axis, 10 by default), "# ângulo: A" (degrees, 360),
//   "# espessura: E" (millimetres of wall, 0 for none), "# lado: invertido"
//   (the wall on the other side; "normal" is read too) and "# material: NOME"
//   (the name of what it is made of, for its density). The keys are read in
//   any ASCII case, also without accents. Any other comment is ignored.
#pragma once

#pragma once

#include "RovelCurva.h"
#include "RovelModelagem.h"
#include "RovelUnit.h"

#include <QString>

#include <cstddef>
#include <limits>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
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
// EErroArquivo on failure, leaving any earlier file as it was. The file is
// the one GravaPerfilDesenhado writes for the same points as corners.
void GravaPerfil(const QString& NomeArquivo, std::span<const TPontoPerfil> Perfil);

// A profile as the user drew it: corners and smooth points in millimetres,
// and the tolerance of the polyline that stands for its curve.
struct TPerfilDesenhado {
    // The points and tolerance alone, the rest at the defaults, as profiles
    // have always been written down.
    TPerfilDesenhado() = default;
    TPerfilDesenhado(std::vector<TPontoCurva> P, double T = ToleranciaPadrao)
        : Pontos(std::move(P))
        , Tolerancia(T)
    {
    }

    std::vector<TPontoCurva> Pontos;
    double Tolerancia = ToleranciaPadrao;
    // The solid the profile makes, and what it is made of (empty: not said).
    TOpcoesSolido Solido;
    QString Material;
    bool operator==(const TPerfilDesenhado&) const = default;
};

// Reads a profile file as LePerfil does (the same bounds, errors and
// EPerfilLongo past MaxPontos points), with decimals, smooth points and the
// tolerance. Also refused, with the line and a reason: a number that is not
// finite, hexadecimal, out of a double's range or, with decimals, beyond
// LimiteCoordenada; a decimal comma; a tolerance that is not a number above
// zero up to LimiteCoordenada; copies that are not a whole number from 1, an
// angle not above 0 up to 360, a negative thickness, a side other than
// "normal" or "invertido", an empty material; any of these given twice. A
// "# suave" with no point after it is ignored.
TPerfilDesenhado LePerfilDesenhado(
    const QString& NomeArquivo, std::size_t MaxPontos = std::numeric_limits<std::size_t>::max());

// The parser behind LePerfilDesenhado, on bytes already read.
TPerfilDesenhado LeTextoPerfilDesenhado(std::string_view Texto, const QString& NomeArquivo,
    std::size_t MaxPontos = std::numeric_limits<std::size_t>::max());

// The text of a profile file for Perfil, which LeTextoPerfilDesenhado reads
// back the same (a -0 reads back as 0). A whole number within 32 bits is
// written as an integer, any other coordinate in the shortest decimal that
// reads back to the same double, never with an exponent; "# suave" goes
// before each smooth point, and "# tolerância: T" after the first line when
// the tolerance is not the default, then the solid's lines that are not the
// default. Corners of whole millimetres at the defaults give the text
// LePerfil has always read. The values must
// be such that MotivoPerfilNaoGravavel finds nothing.
std::string TextoPerfilDesenhado(const TPerfilDesenhado& Perfil);

// Why Perfil cannot be written as a file that reads back (a coordinate not
// finite or beyond LimiteCoordenada, a tolerance not above zero or beyond
// it), in Portuguese; empty when it can.
QString MotivoPerfilNaoGravavel(const TPerfilDesenhado& Perfil);

// Writes TextoPerfilDesenhado(Perfil) to NomeArquivo, replacing it
// atomically; throws EErroArquivo on failure, leaving any earlier file as it
// was, and before opening anything when MotivoPerfilNaoGravavel has a reason.
void GravaPerfilDesenhado(const QString& NomeArquivo, const TPerfilDesenhado& Perfil);

// The polyline to revolve for a drawn profile: its curve flattened at its own
// tolerance (AchataCurva). The window and batch mode both call this, so that
// a profile file gives the same solid in either. Nothing when a coordinate is
// not finite or beyond LimiteCoordenada.
std::optional<TPerfilAchatado> AchataPerfil(const TPerfilDesenhado& Perfil);

} // namespace RovelUnit
