// SPDX-License-Identifier: MIT
// RovelMedidas: what is measured on a solid, written once for both meshes
// the program makes: the solid's (double vertices, TSolido) and
// the file mesh's (float positions). Each takes the vertices through a
// function that gives their float position, so the same arithmetic runs over
// either.
#pragma once

#include "RovelUnit.h"

#include <algorithm>
#include <cstddef>
#include <span>

namespace RovelUnit {

// A corner of the mesh in the file's coordinates.
struct TPosicao {
    float x = 0, y = 0, z = 0;
    bool operator==(const TPosicao&) const = default;
};

struct TCaixa {
    TPosicao Min, Max;
    // Grows the box until it holds P.
    void Inclui(const TPosicao& P)
    {
        Min = { std::min(Min.x, P.x), std::min(Min.y, P.y), std::min(Min.z, P.z) };
        Max = { std::max(Max.x, P.x), std::max(Max.y, P.y), std::max(Max.z, P.z) };
    }
};

// Six times the signed volume of the tetrahedron that corners A, B, C make
// with the origin, in double.
template <typename TPonto> double SeisVolumes(const TPonto& A, const TPonto& B, const TPonto& C)
{
    const double cx = double(B.y) * C.z - double(B.z) * C.y;
    const double cy = double(B.z) * C.x - double(B.x) * C.z;
    const double cz = double(B.x) * C.y - double(B.y) * C.x;
    return A.x * cx + A.y * cy + A.z * cz;
}

// The signed volume the triangles T over the vertices P enclose (positive
// when they face out): the sum of the tetrahedra each makes with the origin,
// in double per triangle and long double over the sum, in the list's order.
template <typename TPonto> double VolumeAssinado(std::span<const TPonto> P, std::span<const TTriangulo> T)
{
    long double soma = 0;
    for (const TTriangulo& t : T)
        soma += SeisVolumes(P[static_cast<std::size_t>(t.V1)], P[static_cast<std::size_t>(t.V2)],
            P[static_cast<std::size_t>(t.V3)]);
    return static_cast<double>(soma / 6);
}

// The bounding box of P's float positions, Posicao(p) for each; empty (all
// zero) without vertices.
template <typename TPonto, typename TConversao>
TCaixa CaixaDe(std::span<const TPonto> P, TConversao&& Posicao)
{
    if (P.empty())
        return {};
    const TPosicao primeira = Posicao(P.front());
    TCaixa caixa { primeira, primeira };
    for (const TPonto& p : P)
        caixa.Inclui(Posicao(p));
    return caixa;
}

} // namespace RovelUnit
