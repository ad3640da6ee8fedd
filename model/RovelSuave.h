// SPDX-License-Identifier: MIT
// RovelSuave: normals for smooth shading, one per corner of every triangle,
// without GL. The rule is written once (NormaisDosLados): TNormaisSuaves
// applies it to the solid for the view, TMalhaArquivo to the file mesh, so
// the view and the mesh files carry the very same normals.
//
// A corner's normal is the mean of the face normals of the faces that meet at
// its vertex, weighted by each face's angle there. Around the axis the faces
// of neighbouring copies always blend; along the profile they blend across a
// profile point only where the profile turns by at most AnguloVinco: a sharper
// turn (the rim of a cup, the edge of a lid) stays a crease, each side with a
// normal of its own.
#pragma once

#include "RovelNormal.h"
#include "RovelUnit.h"

#include <array>
#include <cstdint>
#include <span>
#include <vector>

namespace RovelUnit {

// Degrees: a profile turning by more than this at a point keeps a crease there.
inline constexpr double AnguloVinco = 60.0;

// True when a profile whose segment before a point runs along Antes and the
// one after along Depois turns there by more than AnguloVinco (or either
// segment has no length, so no faces blend across the point).
bool TemVinco(const TVertice& Antes, const TVertice& Depois);

// The angle at corner A of the triangle A, B, C, in radians: the weight of
// that face in the smooth normal at A.
double AnguloNoCanto(const TVertice& A, const TVertice& B, const TVertice& C);

// Unit smooth normals from sums of angle-weighted face normals, in place: a
// sum of faces that cancel out (at most 1e-6 of its weights, rounding noise
// whose direction means nothing) becomes the zero vector.
void NormalizaSomas(std::vector<TVertice>& Somas, const std::vector<double>& Pesos);

// The smooth normals of NumLados sides of vertices, the one rule both the
// view's solid and the mesh files use: every corner of triangle T of
// Triangulos, vertex V at position Posicao(V), adds its face's normal,
// weighted by the face's angle there, to side Lado(T, V); then
// NormalizaSomas. A vertex has one side, or one for each side of a crease.
template <typename TPosicaoDe, typename TLado>
std::vector<TVertice> NormaisDosLados(
    std::size_t NumLados, std::span<const TTriangulo> Triangulos, TPosicaoDe&& Posicao, TLado&& Lado)
{
    std::vector<TVertice> somas(NumLados);
    std::vector<double> pesos(NumLados, 0.0);
    for (std::size_t t = 0; t < Triangulos.size(); ++t) {
        const TTriangulo& tri = Triangulos[t];
        const int32_t v[3] = { tri.V1, tri.V2, tri.V3 };
        const TVertice c[3] = { Posicao(v[0]), Posicao(v[1]), Posicao(v[2]) };
        TVertice face;
        CalculaNormal(c[0], c[1], c[2], face);
        for (int k = 0; k < 3; ++k) {
            const double angulo = AnguloNoCanto(c[k], c[(k + 1) % 3], c[(k + 2) % 3]);
            const std::size_t lado = Lado(t, v[k]);
            somas[lado] = { somas[lado].x + angulo * face.x, somas[lado].y + angulo * face.y,
                somas[lado].z + angulo * face.z };
            pesos[lado] += angulo;
        }
    }
    NormalizaSomas(somas, pesos);
    return somas;
}

class TNormaisSuaves {
public:
    // Computes the normals of Solido, which must outlive this and stay
    // unchanged while its normals are read. Modo as for PercorreSolido: 1
    // keeps the normals on the side the stored winding faces, any other
    // value reverses them. Throws std::bad_alloc when memory runs out (two
    // normals a vertex).
    TNormaisSuaves(const TSolido& Solido, int32_t Modo);

    // The unit normals at the corners V1, V2, V3 of triangle T, T below
    // NumTriangulos. Where the faces meeting at a vertex cancel out (a solid
    // of two copies folds onto itself), the face's own normal, as the flat
    // drawing has it.
    std::array<TVertice, 3> Normais(int32_t T) const;

    // True when the profile of the last generation keeps a crease at its
    // point I (the first and last points have one face band only).
    bool Vinco(int32_t I) const
    {
        return estruturado && I >= 0 && I < pontos && vinco[static_cast<std::size_t>(I)];
    }

private:
    int32_t Faixa(const TTriangulo& T) const;
    std::size_t Lugar(int32_t Vertice, int32_t Faixa) const;
    void MarcaVincos();
    void Acumula();

    const TSolido& solido;
    int32_t modo;
    // The solid has the shape a generation gives it: copies of PontosPorCopia
    // points each. When it has not (a solid filled by other means), every
    // corner gets its face's normal.
    bool estruturado = false;
    int32_t pontos = 0;
    std::vector<bool> vinco;
    // The profile point lies on the axis: its copies are one point, and the
    // faces of every copy meet there.
    std::vector<bool> noEixo;
    // Two unit normals a vertex: for the face band above its profile point
    // and for the one below; without a crease both are the first. A zero
    // vector where the faces cancel out.
    std::vector<TVertice> normais;
};

} // namespace RovelUnit
