// SPDX-License-Identifier: MIT
// RovelCurva: a profile drawn as a curve through the user's points, each a
// corner or smooth, and the polyline that stands for it when it is revolved.
// Between points the profile follows a centripetal Catmull-Rom spline, which
// passes through every point and, unlike the uniform kind, makes no loop or
// cusp where the spacing is uneven. The flattening puts as few points on the
// curve as keep every chord within a tolerance of it.
//
// Geometry only, in millimetres and in doubles. The flattened polyline is a
// list of TPontoMm (RovelUnit.h), which TSolido::GeraSolido,
// TMalhaArquivo::Gera and the profile checks take as they are: the window and
// batch mode both get it from AchataPerfil (RovelPerfil.h), so a profile file
// gives the same solid in either. A flattened profile may hold far more than
// MaxPontosPerfil points: that bounds the user's points, not generation, but
// the size warning (LimiteAviso) comes sooner.
#pragma once

#include "RovelUnit.h"

#include <cstddef>
#include <optional>
#include <span>
#include <vector>

namespace RovelUnit {

// A point the user placed: X the distance from the axis, Y the height, both
// in millimetres. A smooth point lets the curve pass through it with one
// tangent; a corner lets it turn there. The flag of the first and the last
// point is not read: the ends are always corners.
struct TPontoCurva {
    double X = 0, Y = 0;
    bool Suave = false;
    bool operator==(const TPontoCurva&) const = default;
};

// Millimetres: the tolerance a caller gets unless it asks for another.
inline constexpr double ToleranciaPadrao = 0.05;
// Millimetres: a smaller tolerance (zero, negative, NaN) is taken as this, a
// micrometre, far below what a printer or a lathe makes.
inline constexpr double ToleranciaMinima = 1e-3;
// The tolerance is also at least this fraction of the largest coordinate
// (absolute value): below it, rounding of doubles, not the curve, would
// decide where points go.
inline constexpr double ToleranciaRelativaMinima = 1e-10;
// Millimetres: a coordinate beyond this (in absolute value) is rejected, as
// is a NaN or an infinity; a million kilometres leaves the arithmetic far
// from overflow.
inline constexpr double LimiteCoordenada = 1e12;
// Halvings of one segment's parameter at most. With the tolerance floors
// above it is never reached by a real curve; it bounds the recursion.
inline constexpr int ProfundidadeMaxima = 20;
// The flattened profile holds at most this many points (or the user's point
// count, when that is more). When the tolerance asked for would need more,
// it is doubled until the points fit, and the result says which tolerance
// was used.
inline constexpr std::size_t MaxPontosAchatados = 10000;

struct TPerfilAchatado {
    // The polyline to revolve: the user's points, bit for bit and in order
    // (repeated ones too), with points of the curve between them.
    std::vector<TPontoMm> Pontos;
    // Indices[i] is the position in Pontos of the user's point i.
    std::vector<std::size_t> Indices;
    // Millimetres: every chord lies within this of the curve, and the curve
    // within this of its chord. At least the tolerance asked for (after the
    // floors above), more when MaxPontosAchatados made it so.
    double Tolerancia = 0;
};

// The curve on segment Segmento (from point Segmento to point Segmento + 1)
// at parameter U in [0, 1]: the point itself at 0, the next at 1. Pontos
// must hold at least Segmento + 2 points, all finite.
//
// The spline is centripetal Catmull-Rom (knots spaced by the square root of
// the distance between points). A segment's tangent neighbour at a smooth
// point is the next distinct point beyond it; at a corner or an end it is
// the point itself, which gives the curve no speed there: it leaves a corner
// along the chord's side, never past it, and a segment between two corners is
// straight. Repeated points count as one (a corner if any of them is), so a
// point clicked twice does not turn into a corner.
TPontoMm PontoDaCurva(std::span<const TPontoCurva> Pontos, std::size_t Segmento, double U);

// Flattens the curve through Pontos into a polyline whose chords stray at
// most Tolerancia millimetres from it. Nothing (std::nullopt) when a
// coordinate is NaN, infinite or beyond LimiteCoordenada. No points give an
// empty polyline; a profile of corners alone gives its points unchanged. A
// closed loop (the last point equal to the first) is flattened as any other
// profile: it ends where it began, with a corner there.
std::optional<TPerfilAchatado> AchataCurva(
    std::span<const TPontoCurva> Pontos, double Tolerancia = ToleranciaPadrao);

} // namespace RovelUnit
