// SPDX-License-Identifier: MIT
// RovelNormal: the unit normal of a triangle, and the walk that gives each
// triangle of the solid its normal. No GL: the drawing (RovelDesenho.h), the
// view's arrays, the smooth normals and the mesh files all use it.
#pragma once

#include "RovelUnit.h"

#include <QtGlobal>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace RovelUnit {

// Scales V to unit length. A zero vector stays zero.
inline void Normaliza(TVertice& V)
{
    // The sum of squares is formed in long double, as generation does, and
    // rounded once when stored.
    const long double x = V.x, y = V.y, z = V.z;
    double l = static_cast<double>(std::sqrt(x * x + y * y + z * z));
    if (l == 0)
        l = 1;
    V.x /= l;
    V.y /= l;
    V.z /= l;
}

// N := the unit normal of (Q - P) x (R - P): it points to the side from which
// P, Q, R are seen counter-clockwise. Collinear points give the zero vector.
inline void CalculaNormal(TVertice P, TVertice Q, TVertice R, TVertice& N)
{
    const long double ux = Q.x - P.x, uy = Q.y - P.y, uz = Q.z - P.z;
    const long double wx = R.x - P.x, wy = R.y - P.y, wz = R.z - P.z;
    N.x = static_cast<double>(uy * wz - uz * wy);
    N.y = static_cast<double>(uz * wx - ux * wz);
    N.z = static_cast<double>(ux * wy - uy * wx);
    Normaliza(N);
}

// The unit normal of triangle T of Solido as the drawing gives it: Modo = 1
// keeps the normal of its winding, any other value reverses it (computed as
// the normal of its corners taken backwards).
inline TVertice NormalDoTriangulo(const TSolido& Solido, const TTriangulo& T, int32_t Modo)
{
    Q_ASSERT(T.V1 >= 0 && T.V2 >= 0 && T.V3 >= 0);
    Q_ASSERT(static_cast<std::size_t>(std::max({ T.V1, T.V2, T.V3 })) < Solido.Vertices.size());
    const TVertice& a = Solido.Vertices[static_cast<std::size_t>(T.V1)];
    const TVertice& b = Solido.Vertices[static_cast<std::size_t>(T.V2)];
    const TVertice& c = Solido.Vertices[static_cast<std::size_t>(T.V3)];
    TVertice n;
    if (Modo == 1)
        CalculaNormal(a, b, c, n);
    else
        CalculaNormal(c, b, a, n);
    return n;
}

// Walks the first NumTriangulos triangles of Solido in order and calls
// Receptor(N, A, B, C) once for each: A, B, C are its corners in the stored
// winding, N its unit normal. Modo = 1 keeps the normal of A, B, C; any other
// value reverses it, computed as the normal of C, B, A. The corners are sent
// in the same order whatever Modo is. Reads the solid, changes nothing.
//
// Receptor: any callable taking (const TVertice& N, const TVertice& A,
// const TVertice& B, const TVertice& C); it is inlined into the loop.
template <typename TReceptor> void PercorreSolido(const TSolido& Solido, int32_t Modo, TReceptor&& Receptor)
{
    Q_ASSERT(Solido.NumTriangulos >= 0
        && static_cast<std::size_t>(Solido.NumTriangulos) <= Solido.Triangulos.size());
    const std::vector<TVertice>& v = Solido.Vertices;
    for (const TTriangulo& tri : Solido.TriangulosUsados()) {
        const TVertice n = NormalDoTriangulo(Solido, tri, Modo);
        Receptor(n, v[static_cast<std::size_t>(tri.V1)], v[static_cast<std::size_t>(tri.V2)],
            v[static_cast<std::size_t>(tri.V3)]);
    }
}

} // namespace RovelUnit
