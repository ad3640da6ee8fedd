// SPDX-License-Identifier: MIT
// RovelArquivar: the text file ("points.TXT") of the window's solid for a
// profile turned a full turn, written straight from the profile, never
// holding the solid's lists.
//
// The solid GeraSolido makes is the profile's copies, point by point, joined
// by two triangles a quad, some dropped by the area rule. Here a copy's
// vertices are turned again whenever they are needed, with the same
// arithmetic (GirosDaJanela, GiraVertice), and only which triangles the rule
// keeps is stored, one byte a triangle: enough to know the count of faces
// before the first face is written, as the file's header needs, to write the
// faces and to check the surface over the same triangles.
#pragma once

#include "RovelEscritor.h"
#include "RovelMalha.h"
#include "RovelUnit.h"

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace RovelUnit {

// The solid TSolido::GeraSolido(Perfil, size, Passo) makes, seen as the mesh
// TMalha(Solido) sees it or, with Solda, as TMalha::Solda(Solido) does.
class TSolidoDoPerfil {
public:
    // Nothing where GeraSolido refuses the profile or it has no points, and
    // with Solda where the weld could join more than the points the profile
    // repeats and its points on the axis, which it joins copy to copy: a
    // coordinate that is not zero beyond 10^100 or below 10^-100, more than
    // 2^20 copies, or two distinct points at the same height whose distances
    // from the axis differ by less than a millionth. The solid must then be
    // generated.
    static std::optional<TSolidoDoPerfil> Prepara(
        std::span<const TPontoMm> Perfil, double Passo, bool Solda, double AreaDuplaMinima = 0.1);

    int32_t NumVertices() const { return numVertices; }
    int32_t NumTriangulos() const { return numTriangulos; }
    int32_t Copias() const { return static_cast<int32_t>(giros.size()); }
    // Two places a quad for each band of the profile in each copy, whether
    // the rule keeps the triangle there or not.
    int32_t NumTriangulosFonte() const { return static_cast<int32_t>(valido.size()); }
    int32_t TriangulosPorCopia() const { return porCopia; }
    std::size_t TamanhoPerfil() const { return perfil.size(); }
    // Whether the rule keeps the triangle at place T.
    bool Valido(std::size_t T) const { return valido[T] != 0; }

    // Point I of copy J, as the solid holds it.
    TVertice Vertice(int32_t J, std::size_t I) const
    {
        const TVertice v = VerticeDoPerfil(perfil[I]);
        return J == 0 ? v : GiraVertice(v, giros[static_cast<std::size_t>(J)]);
    }

    // Calls F(V) for the vertices of copy J that the mesh lists, in order:
    // every point, or with the weld the points that first appear there.
    template <typename TFuncao> void PercorreVerticesDaCopia(int32_t J, TFuncao&& F) const
    {
        for (std::size_t i = 0; i < perfil.size(); ++i)
            if (!solda || (repr[i] == static_cast<int32_t>(i) && (J == 0 || novo[i] >= 0)))
                F(Vertice(J, i));
    }

    // Calls F(T, A, B, C) for the triangles kept among places De up to, not
    // including, Ate: T is the place, A, B, C the corners' indices among the
    // mesh's vertices, in the generation's winding.
    template <typename TFuncao> void PercorreTriangulos(int32_t De, int32_t Ate, TFuncao&& F) const
    {
        if (De >= Ate)
            return;
        int32_t j = De / porCopia, r = De % porCopia;
        for (int32_t t = De; t < Ate; ++t) {
            if (valido[static_cast<std::size_t>(t)]) {
                const int32_t i = r / 2, b = j + 1 == Copias() ? 0 : j + 1;
                if (r % 2 == 0)
                    F(t, Indice(j, i), Indice(b, i), Indice(j, i + 1));
                else
                    F(t, Indice(b, i), Indice(b, i + 1), Indice(j, i + 1));
            }
            if (++r == porCopia) {
                r = 0;
                ++j;
            }
        }
    }
    template <typename TFuncao> void PercorreTriangulos(TFuncao&& F) const
    {
        PercorreTriangulos(
            0, NumTriangulosFonte(), [&F](int32_t, int32_t A, int32_t B, int32_t C) { F(A, B, C); });
    }

private:
    // Vertex I of copy J among the mesh's vertices.
    int32_t Indice(int32_t J, int32_t I) const
    {
        const auto n = static_cast<int32_t>(perfil.size());
        if (!solda)
            return J * n + I;
        const auto i = static_cast<std::size_t>(I);
        return J == 0 || novo[i] < 0 ? primeiro[i] : numPrimeira + (J - 1) * numOutras + novo[i];
    }

    std::span<const TPontoMm> perfil;
    std::vector<TGiroJanela> giros;
    bool solda = false;
    // With the weld: the point standing for each point (the first with its
    // coordinates), each point's vertex in copy 0, and its place among the
    // vertices each later copy adds (-1 on the axis, whose vertex is copy
    // 0's); how many vertices copy 0 has and each other copy adds.
    std::vector<int32_t> repr, primeiro, novo;
    int32_t numPrimeira = 0, numOutras = 0;
    // Whether the rule keeps the triangle at each place.
    std::vector<uint8_t> valido;
    int32_t porCopia = 1;
    int32_t numVertices = 0;
    int32_t numTriangulos = 0;
};

// MedeArmazem's volume and box for the solid Solido stands for, to the bit.
void MedeArmazem(const TSolidoDoPerfil& Solido, TVerificacao& Verificacao);

// EscreveTexto's bytes for the mesh Solido stands for, formatted copies at a
// time on two threads and written in order.
void EscreveTextoDoPerfil(TEscritor& Escritor, const TSolidoDoPerfil& Solido, bool Inverte);

} // namespace RovelUnit
