// SPDX-License-Identifier: MIT
// RovelTampa: the flat ends of a solid turned less than a full turn. A closed
// profile, closed along the axis, is a polygon in its own plane; its inside,
// triangulated with no point added, closes each cut face of the solid.
//
// The triangulation is CGAL's constrained Delaunay triangulation, kept in a
// file of its own so that its heavy headers compile once. GLU's tessellator,
// which the view links, would bring libGL into the model and batch mode.
#pragma once

#include "RovelUnit.h"

#include <optional>
#include <span>
#include <vector>

namespace RovelUnit {

// Triangulates the polygon Perfil closed from its last point back to its
// first (when the last point repeats the first, it is the same corner):
// triangles over indices into Perfil, counter-clockwise in the (X, Y) plane,
// covering what lies inside by the even-odd rule, non-convex parts and
// pockets included. A point repeated elsewhere in the profile takes the
// index of its first appearance. Empty when the polygon encloses nothing
// (fewer than three distinct points, or all on one line); nothing when two
// of its sides cross, which leaves no inside to close.
std::optional<std::vector<TTriangulo>> TriangulaTampa(std::span<const TPontoMm> Perfil);

} // namespace RovelUnit
