// SPDX-License-Identifier: MIT
// Smooth normals: the faces of a solid summed into their vertices, then
// read back per corner. Face normals come from CalculaNormal, as the flat
// drawing's do, so a smooth normal and the flat one agree on which side is out.
#include "RovelSuave.h"

#include "RovelNormal.h"

#include <QtGlobal>

#include <algorithm>
#include <cmath>

namespace RovelUnit {

namespace {

long double Ponto(const TVertice& U, const TVertice& W)
{
    return static_cast<long double>(U.x) * W.x + static_cast<long double>(U.y) * W.y
        + static_cast<long double>(U.z) * W.z;
}

TVertice Menos(const TVertice& A, const TVertice& B)
{
    return { A.x - B.x, A.y - B.y, A.z - B.z };
}

double Comprimento(const TVertice& V)
{
    return std::sqrt(static_cast<double>(Ponto(V, V)));
}

} // namespace

// atan2 of |u x w| and u . w keeps its precision near 0 and pi, where acos
// does not.
double AnguloNoCanto(const TVertice& A, const TVertice& B, const TVertice& C)
{
    const TVertice u = Menos(B, A), w = Menos(C, A);
    const TVertice cruz = { u.y * w.z - u.z * w.y, u.z * w.x - u.x * w.z, u.x * w.y - u.y * w.x };
    return std::atan2(Comprimento(cruz), static_cast<double>(Ponto(u, w)));
}

bool TemVinco(const TVertice& Antes, const TVertice& Depois)
{
    const long double cosVinco
        = std::cos(static_cast<long double>(AnguloVinco) * 3.1415926535897932385L / 180);
    const long double produto = std::sqrt(Ponto(Antes, Antes) * Ponto(Depois, Depois));
    return produto == 0 || Ponto(Antes, Depois) < cosVinco * produto;
}

TNormaisSuaves::TNormaisSuaves(const TSolido& Solido, int32_t Modo)
    : solido(Solido)
    , modo(Modo)
{
    pontos = Solido.PontosPorCopia;
    estruturado = pontos >= 2 && Solido.NumVertices >= pontos && Solido.NumVertices % pontos == 0;
    if (!estruturado)
        return;
    MarcaVincos();
    Acumula();
}

// A point keeps a crease where the directions of the segments on either side
// of it differ by more than AnguloVinco; a segment of length 0 (a point
// clicked twice) has no faces, so nothing blends across it anyway.
void TNormaisSuaves::MarcaVincos()
{
    const auto n = static_cast<std::size_t>(pontos);
    const std::vector<TVertice>& v = solido.Vertices;
    vinco.assign(n, false);
    noEixo.assign(n, false);
    for (std::size_t i = 0; i < n; ++i) {
        // Copy 0 holds the profile itself: (X, Y, 0).
        noEixo[i] = v[i].x == 0 && v[i].z == 0;
        if (i == 0 || i + 1 == n)
            continue;
        vinco[i] = TemVinco(Menos(v[i], v[i - 1]), Menos(v[i + 1], v[i]));
    }
}

// The band of profile segments a triangle lies in: band I joins points I and
// I + 1 of two neighbouring copies.
int32_t TNormaisSuaves::Faixa(const TTriangulo& T) const
{
    return std::min({ T.V1 % pontos, T.V2 % pontos, T.V3 % pontos });
}

std::size_t TNormaisSuaves::Lugar(int32_t Vertice, int32_t Faixa) const
{
    const int32_t i = Vertice % pontos;
    const int32_t v = noEixo[static_cast<std::size_t>(i)] ? i : Vertice;
    const bool abaixo = vinco[static_cast<std::size_t>(i)] && Faixa == i;
    return 2 * static_cast<std::size_t>(v) + (abaixo ? 1 : 0);
}

// Each face adds its unit normal, weighted by its angle at the corner, so
// that a quad split into two triangles weighs as one quad whichever way the
// diagonal runs, and the normal of a vertex does not lean towards it.
void NormalizaSomas(std::vector<TVertice>& Somas, const std::vector<double>& Pesos)
{
    for (std::size_t i = 0; i < Somas.size(); ++i) {
        TVertice& n = Somas[i];
        if (Pesos[i] == 0) // a side no corner uses
            continue;
        // The length as Normaliza forms it, found once for the test and the
        // division.
        const long double x = n.x, y = n.y, z = n.z;
        const auto l = static_cast<double>(std::sqrt(x * x + y * y + z * z));
        if (l <= 1e-6 * Pesos[i]) {
            n = {};
            continue;
        }
        n = { n.x / l, n.y / l, n.z / l };
    }
}

void TNormaisSuaves::Acumula()
{
    // The band of a triangle, found once for its three corners.
    std::size_t ultimo = SIZE_MAX;
    int32_t faixa = 0;
    normais = NormaisDosLados(
        2 * static_cast<std::size_t>(solido.NumVertices), solido.TriangulosUsados(),
        [this](int32_t V) { return solido.Vertices[static_cast<std::size_t>(V)]; },
        [&](std::size_t T, int32_t V) {
            if (T != ultimo) {
                faixa = Faixa(solido.Triangulos[T]);
                ultimo = T;
            }
            return Lugar(V, faixa);
        });
    if (modo != 1)
        for (TVertice& n : normais)
            n = { -n.x, -n.y, -n.z };
}

std::array<TVertice, 3> TNormaisSuaves::Normais(int32_t T) const
{
    Q_ASSERT(T >= 0 && T < solido.NumTriangulos);
    const TTriangulo& tri = solido.Triangulos[static_cast<std::size_t>(T)];
    const TVertice face = NormalDoTriangulo(solido, tri, modo);
    if (!estruturado)
        return { face, face, face };
    const int32_t faixa = Faixa(tri);
    std::array<TVertice, 3> resultado;
    const int32_t indices[] = { tri.V1, tri.V2, tri.V3 };
    for (int c = 0; c < 3; ++c) {
        const TVertice& n = normais[Lugar(indices[c], faixa)];
        // A smooth normal facing away from its own face would light it from behind.
        resultado[static_cast<std::size_t>(c)] = Ponto(n, face) > 0 ? n : face;
    }
    return resultado;
}

} // namespace RovelUnit
