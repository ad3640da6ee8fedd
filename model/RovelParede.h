// SPDX-License-Identifier: MIT
// RovelParede: a wall of a given thickness along an open profile, for a
// vessel, a lampshade or a bowl drawn as a single line. The profile stays the
// wall's outer face; the wall grows to the side its material lies on, and the
// wall's outline, a closed loop, is what is turned instead of the line.
//
// The outline is a boolean of simple pieces, done by Clipper (Debian's
// libpolyclipping), which works on integers: millimetres are scaled by
// EscalaParede, so the outline's corners lie on a grid of 0.1 micrometre.
#pragma once

#include "RovelUnit.h"

#include <QString>

#include <optional>
#include <span>
#include <vector>

namespace RovelUnit {

// Clipper's integer units in a millimetre.
inline constexpr double EscalaParede = 1e4;
// Millimetres: the thinnest wall (ten grid steps), and the thickest.
inline constexpr double EspessuraMinima = 1e-3;
inline constexpr double EspessuraMaxima = 1e6;

// The side of Perfil its material lies on, as the sign of the left normal:
// +1 when the material lies to the left of the profile as it was drawn, -1 to
// the right. The outside is where an open surface's faces point once turned
// away from the axis (TMalhaArquivo); the material is opposite. InverteLado
// swaps the two.
int LadoDoMaterial(std::span<const TPontoMm> Perfil, bool InverteLado);

// The outline of the wall of Espessura millimetres along the open profile
// Perfil, on the side LadoDoMaterial gives: a loop (its last point equal to
// its first) that runs along Perfil and back along the wall's inner face. The
// wall has the thickness everywhere: around a corner where it is on the
// outside, an arc of Espessura; at a corner where it is inside, the inner
// faces meet and nothing crosses. A free end gets a flat lip square to the
// profile; an end on the axis (X = 0) closes along the axis, a base as thick
// as the wall. Nothing, with the reason in Portuguese in Motivo, when the
// profile has fewer than two distinct points, the thickness is not within
// EspessuraMinima .. EspessuraMaxima, the wall would reach past the axis, or
// it would not be one piece without holes (too thick for the profile's
// bends).
std::optional<std::vector<TPontoMm>> PerfilDaParede(
    std::span<const TPontoMm> Perfil, double Espessura, bool InverteLado, QString* Motivo);

} // namespace RovelUnit
