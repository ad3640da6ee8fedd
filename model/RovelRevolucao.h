// SPDX-License-Identifier: MIT
// RovelRevolucao: the solid of revolution as the mesh files hold it, built
// straight from the profile by a routine of its own.
//
// The window's generation (GeraSolido) drops every triangle whose doubled
// area is below 0.1, which leaves holes next to the axis once the copies are
// many, and it keeps the winding in which the profile was drawn. A file for a
// slicer or a renderer needs neither: here a triangle is dropped only when it
// is truly degenerate (two corners the same vertex, or exactly zero area),
// only the vertices some triangle uses are kept, a closed solid is turned
// outward and an open surface away from the axis, and the coordinates are put on the axes and in the units
// the file's readers expect. The solid and the text export are not touched.
#pragma once

#include "RovelFormatos.h"
#include "RovelMedidas.h"
#include "RovelUnit.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace RovelUnit {

struct TOpcoesMalha {
    // Joins the points the revolution repeats: a profile point on the axis
    // becomes one vertex for all copies, and profile points with equal
    // coordinates become one vertex per copy. Without it there is one vertex
    // per profile point and copy.
    bool Solda = false;
    // Reverses every face (after turning a closed solid outward, or an open
    // surface away from the axis).
    bool Inverte = false;
    TEixo Eixo = TEixo::Z;
    // Multiplies every coordinate (a drawing unit is a millimetre at 1).
    double Escala = 1.0;
    // Computes smooth normals (Normais below) as well.
    bool Suave = false;
    // As TOpcoesSolido (RovelModelagem.h) has them: below 360 degrees, Copias
    // counts the bands from 0 to Angulo (one copy more than bands), and a
    // closed profile gets flat ends; a thickness turns the wall of an open
    // profile. The defaults leave the mesh as it has always been.
    double Angulo = 360;
    double Espessura = 0;
    bool InverteLado = false;

    bool operator==(const TOpcoesMalha&) const = default;
};

struct TRevolucaoModelada;

class TMalhaArquivo {
public:
    // Turns Perfil in Copias equal steps about the axis, a positive angle
    // carrying +X towards +Z, and joins neighbouring copies as the window
    // does (the same two triangles a quad, the last copy joined to the
    // first). Nothing when Copias is below 1 or the mesh would not fit 32-bit
    // counts. One routine for both kinds of point: a whole-millimetre profile
    // gives the same mesh, byte for byte, as its TPontoMm copy. Nothing also
    // for a TPontoMm profile with a coordinate that is not finite.
    static std::optional<TMalhaArquivo> Gera(
        std::span<const TPontoPerfil> Perfil, int32_t Copias, const TOpcoesMalha& Opcoes);
    // With an angle or a thickness, the profile is first prepared as the
    // window's solid is (PreparaRevolucao), and Motivo, when given, says why
    // when that refuses it.
    static std::optional<TMalhaArquivo> Gera(std::span<const TPontoMm> Perfil, int32_t Copias,
        const TOpcoesMalha& Opcoes, QString* Motivo = nullptr);

    // The used vertices, copy by copy and in profile order within a copy.
    const std::vector<TPosicao>& Posicoes() const { return posicoes; }
    // Indices into Posicoes, in the winding written to the file.
    const std::vector<TTriangulo>& Triangulos() const { return triangulos; }
    // Signed volume enclosed, in the file's units (cubed): positive when the
    // faces point outward.
    double Volume() const { return volume; }
    TCaixa Caixa() const { return caixa; }
    // True when the profile closes (its ends lie on the axis, or it ends where
    // it began), so the faces were turned to point out of the solid.
    bool Fechavel() const { return fechavel; }
    // True when the profile, closed along the axis, crosses or touches itself:
    // the surface then passes through itself.
    bool Autointersectante() const { return autointersectante; }
    // The unit normal of triangle T, from its corners' positions in the
    // written winding: the zero vector for a face too thin for floats.
    TVertice NormalDaFace(const TTriangulo& T) const;

    // Smooth normals, when asked for: the faces meeting at a vertex averaged,
    // each weighted by its angle there, except across a profile point where
    // the profile turns by more than AnguloVinco, which keeps a crease (a
    // vertex there has a normal for each side). Normais holds the unit
    // normals, each of one vertex (VerticeDaNormal); CantosNormais gives,
    // for each triangle, the normals of its three corners. A normal that
    // would face away from its own face (faces that cancel out) is the
    // face's. Empty without Suave.
    const std::vector<TPosicao>& Normais() const { return normais; }
    const std::vector<int32_t>& VerticeDaNormal() const { return verticeDaNormal; }
    const std::vector<TTriangulo>& CantosNormais() const { return cantosNormais; }

private:
    // Modelo, when given, is what PreparaRevolucao made of the profile, which
    // Perfil is then: its angle and its ends.
    template <typename TPontoDoPerfil>
    static std::optional<TMalhaArquivo> GeraDe(std::span<const TPontoDoPerfil> Perfil, int32_t Copias,
        const TOpcoesMalha& Opcoes, const TRevolucaoModelada* Modelo = nullptr);
    // Vinco[i] is true where the profile keeps a crease at its point i.
    // Faixas[t] is triangle t's band, or which end it lies on.
    void CalculaNormaisSuaves(const std::vector<bool>& Vinco, const std::vector<int32_t>& PontoDoVertice,
        const std::vector<int32_t>& Faixas);
    static constexpr int32_t FaixaTampaInicio = -1, FaixaTampaFim = -2;

    std::vector<TPosicao> posicoes;
    std::vector<TTriangulo> triangulos;
    double volume = 0;
    TCaixa caixa;
    bool fechavel = false;
    bool autointersectante = false;
    std::vector<TPosicao> normais;
    std::vector<int32_t> verticeDaNormal;
    std::vector<TTriangulo> cantosNormais;
};

// True when the profile closes along the axis: both ends on it (X = 0), or
// its last point equal to its first.
bool PerfilFechado(std::span<const TPontoPerfil> Perfil);
bool PerfilFechado(std::span<const TPontoMm> Perfil);

// True when the profile crosses or touches itself, checked in the plane,
// segment against segment, exactly. Runs along the axis make no surface and
// are left out, and a contact on the axis is a point of the axis, not a
// crossing. A profile with points on both sides of the axis crosses itself
// (turned, it passes through the axis). Two neighbouring segments meet only
// at their common point; folding back over each other counts as touching.
//
// A TPontoMm profile whose coordinates are all whole numbers within 32 bits
// is checked as the TPontoPerfil one, exactly. Any other is checked in long
// double: note: where a point lies on another segment, or three points on a
// line, only to within the rounding of that arithmetic, the answer may go
// either way. A coordinate that is not finite makes no surface at all, and
// counts as a crossing.
bool PerfilAutointersectante(std::span<const TPontoPerfil> Perfil);
bool PerfilAutointersectante(std::span<const TPontoMm> Perfil);

} // namespace RovelUnit
