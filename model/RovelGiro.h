// SPDX-License-Identifier: MIT
// RovelGiro: a profile point turned into a corner of the file mesh, written
// once for the two routines that turn it: the generation of the whole file
// mesh (RovelRevolucao.cpp) and the check and STL read off the profile
// (RovelVeredito.cpp), which must give the same floats bit for bit; and the
// bounds within which the rules read off a profile (there, and the window's
// solid in RovelArquivar.cpp) know which points may meet.
#pragma once

#include "RovelMedidas.h"
#include "RovelRevolucao.h"
#include "RovelSolda.h"
#include "RovelUnit.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <numeric>
#include <span>
#include <vector>

namespace RovelUnit::Giro {

struct TPonto {
    double x, y, z;
};

// One turned copy of the profile: the cosine and sine of its angle, computed
// from the copy's number (not accumulated, so copy c and copy 0 never drift
// apart).
struct TGiro {
    double Cos, Sin;
};

inline std::vector<TGiro> Giros(int32_t Copias)
{
    std::vector<TGiro> giros(static_cast<std::size_t>(Copias));
    for (int32_t j = 0; j < Copias; ++j) {
        const long double a = 2 * std::numbers::pi_v<long double> * j / Copias;
        giros[static_cast<std::size_t>(j)]
            = { static_cast<double>(std::cos(a)), static_cast<double>(std::sin(a)) };
        // Quarter turns exactly, so that a solid of 4, 8, 12... copies has
        // its flat sides on the axes rather than a hair off them.
        if (int64_t { j } * 4 % Copias == 0) {
            constexpr TGiro Quartos[] = { { 1, 0 }, { 0, 1 }, { -1, 0 }, { 0, -1 } };
            giros[static_cast<std::size_t>(j)] = Quartos[int64_t { j } * 4 / Copias];
        }
    }
    return giros;
}

template <typename TPontoDoPerfil> TPonto Gira(const TPontoDoPerfil& P, const TGiro& G)
{
    const double x = P.X;
    return { x * G.Cos, static_cast<double>(P.Y), x * G.Sin };
}

// Exactly zero area: two corners at the same point (a point on the axis, or
// a repeated profile point, in copies that were not welded), or three in a
// line, which turning makes only when two copies face each other across the
// axis. The cross product is formed in double; what it rounds to zero is
// thinner than any coordinate can tell apart.
inline bool AreaNula(const TPonto& A, const TPonto& B, const TPonto& C)
{
    auto igual = [](const TPonto& P, const TPonto& Q) { return P.x == Q.x && P.y == Q.y && P.z == Q.z; };
    if (igual(A, B) || igual(B, C) || igual(A, C))
        return true;
    const double ux = B.x - A.x, uy = B.y - A.y, uz = B.z - A.z;
    const double wx = C.x - A.x, wy = C.y - A.y, wz = C.z - A.z;
    return uy * wz - uz * wy == 0 && uz * wx - ux * wz == 0 && ux * wy - uy * wx == 0;
}

// The file's coordinates of a turned point. Turning Y-up into Z-up is a
// rotation (x, y, z) -> (x, -z, y), so the winding keeps its meaning. A zero
// loses its sign: readers that match corners byte for byte must see the
// points on the axis as one.
inline TPosicao NaArquivo(const TPonto& P, const TOpcoesMalha& Opcoes)
{
    const double e = Opcoes.Escala;
    if (Opcoes.Eixo == TEixo::Z)
        return { static_cast<float>(P.x * e) + 0.0f, static_cast<float>(-P.z * e) + 0.0f,
            static_cast<float>(P.y * e) + 0.0f };
    return { static_cast<float>(P.x * e) + 0.0f, static_cast<float>(P.y * e) + 0.0f,
        static_cast<float>(P.z * e) + 0.0f };
}

// How much face A, B, C points away from the axis of revolution: its normal,
// weighted by its area, against the direction from the axis at its centre
// (both unnormalised).
inline double FluxoDaFace(const TPosicao& A, const TPosicao& B, const TPosicao& C, TEixo Eixo)
{
    const double ux = double { B.x } - A.x, uy = double { B.y } - A.y, uz = double { B.z } - A.z;
    const double wx = double { C.x } - A.x, wy = double { C.y } - A.y, wz = double { C.z } - A.z;
    const double nx = uy * wz - uz * wy, ny = uz * wx - ux * wz, nz = ux * wy - uy * wx;
    const double rx = double { A.x } + B.x + C.x;
    return Eixo == TEixo::Z ? rx * nx + (double { A.y } + B.y + C.y) * ny
                            : rx * nx + (double { A.z } + B.z + C.z) * nz;
}

// For each profile point, the point standing for its vertex: itself, or with
// a weld the first point with the same coordinates.
template <typename TPontoDoPerfil>
std::vector<int32_t> Representantes(std::span<const TPontoDoPerfil> Perfil, bool Solda)
{
    std::vector<int32_t> r(Perfil.size());
    if (!Solda) {
        std::iota(r.begin(), r.end(), 0);
        return r;
    }
    std::vector<TVertice> pontos;
    pontos.reserve(Perfil.size());
    for (const TPontoDoPerfil& p : Perfil)
        pontos.push_back({ double(p.X), double(p.Y), 0 });
    std::vector<int32_t> classe;
    NumeraIguais(std::span<const TVertice>(pontos), classe);
    // Classes are numbered in the order they first appear: class c's first
    // point is where the count reached c.
    std::vector<int32_t> primeiro;
    for (std::size_t i = 0; i < Perfil.size(); ++i) {
        const auto c = static_cast<std::size_t>(classe[i]);
        if (c == primeiro.size())
            primeiro.push_back(static_cast<int32_t>(i));
        r[i] = primeiro[c];
    }
    return r;
}

// The bounds within which the rules read off a profile trust a turned
// coordinate: products of coordinates and of their differences stay far
// from double's underflow and overflow.
constexpr double MinCoordenada = 1e-100, MaxCoordenada = 1e100;
inline bool CoordenadaNoAlcance(double C)
{
    const double a = std::abs(C);
    return a == 0 || (a >= MinCoordenada && a <= MaxCoordenada);
}

// Two points at the same height whose distances from the axis differ by
// less than this fraction might meet at some copy.
constexpr double FolgaRaio = 1e-6;

// A height and a distance from the axis of one profile point.
template <typename TAltura> struct TAlturaRaio {
    TAltura Altura;
    double Raio;
};

// True when the points of Chaves that share a height lie apart from the
// axis by at least FolgaRaio of the larger distance.
template <typename TAltura> bool RaiosSeparados(std::vector<TAlturaRaio<TAltura>> Chaves)
{
    std::sort(Chaves.begin(), Chaves.end(), [](const TAlturaRaio<TAltura>& A, const TAlturaRaio<TAltura>& B) {
        return A.Altura != B.Altura ? A.Altura < B.Altura : A.Raio < B.Raio;
    });
    for (std::size_t k = 1; k < Chaves.size(); ++k)
        if (Chaves[k].Altura == Chaves[k - 1].Altura
            && Chaves[k].Raio - Chaves[k - 1].Raio < FolgaRaio * Chaves[k].Raio)
            return false;
    return true;
}

} // namespace RovelUnit::Giro
