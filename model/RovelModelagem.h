// SPDX-License-Identifier: MIT
// RovelModelagem: the solid as modelled beyond a plain full turn: a sweep of
// less than 360 degrees, closed by flat ends where the profile is closed, and
// a wall of a given thickness along an open profile. The window's solid
// (TSolido) and the mesh files (TMalhaArquivo) both start from
// PreparaRevolucao, so the two agree on what is turned and how it is capped.
// Also here: the solid's facts (height, width, volume, area, the verdict of
// the surface check), which the window shows and batch mode prints.
#pragma once

#include "RovelUnit.h"

#include <QString>

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace RovelUnit {

// What the user asks of the solid beyond the profile.
struct TOpcoesSolido {
    // The bands of faces around the axis. At a full turn, the number of
    // copies of the profile, the last joined to the first, as GeraSolido
    // makes them. Below it, the copies spread from 0 to Angulo with the first
    // and the last not joined: Copias bands need Copias + 1 copies, so that
    // the same count gives faces of the same width at any angle.
    int32_t Copias = 10;
    // Degrees, above 0 up to 360.
    double Angulo = 360;
    // Millimetres of wall along an open profile; 0 turns the line itself.
    double Espessura = 0;
    // The wall grows to the side of the profile its faces point away from
    // (the outside); true puts it on the other side.
    bool InverteLado = false;
    bool operator==(const TOpcoesSolido&) const = default;
};

// Why Opcoes cannot make a solid (copies below 1, an angle outside 0 < A <=
// 360, a thickness that is not 0 or a finite positive number), in
// Portuguese; empty when they can.
QString MotivoOpcoesSolido(const TOpcoesSolido& Opcoes);

// What is turned, once the options are applied to a profile.
struct TRevolucaoModelada {
    // The polyline to turn: the profile itself, or the wall's loop
    // (RovelParede.h).
    std::vector<TPontoMm> Perfil;
    int32_t Copias = 0;
    double Angulo = 360;
    // Below a full turn, for a closed profile: the flat end, triangles over
    // indices into Perfil, wound so that the end at angle 0 faces the same
    // way as the turned faces of GeraSolido's winding. The end at Angulo is
    // the same triangles reversed. Empty otherwise, and when the profile
    // crosses itself (its ends would have no inside).
    std::vector<TTriangulo> Tampa;

    bool Parcial() const { return Angulo < 360; }
};

// The profile to turn for Opcoes, with its ends: the wall's loop when
// Espessura > 0 (refused for a closed profile, which is solid already), and
// the ends' triangulation below a full turn. Nothing, with the reason in
// Portuguese in Motivo (when given), when the options are refused, the
// profile has a coordinate that is not finite, or the wall cannot be made.
std::optional<TRevolucaoModelada> PreparaRevolucao(
    std::span<const TPontoMm> Perfil, const TOpcoesSolido& Opcoes, QString* Motivo = nullptr);

// Generates Solido from Perfil as Opcoes ask, faces outward: a closed solid
// (a closed profile, a wall, or either capped below a full turn) with its
// faces pointing out of it, an open surface away from the axis, whichever way
// the profile was drawn. At 360 degrees and no wall this is GeraSolido at
// PassoDeCopias(Copias): the same vertices, bit for bit, and the same
// triangles in the same order, some wound the other way round. Below it,
// GeraSolidoParcial. Returns false, with the reason in Motivo, and leaves
// Solido as it was when PreparaRevolucao refuses or the solid would not fit
// 32-bit counts.
bool GeraSolidoModelado(TSolido& Solido, std::span<const TPontoMm> Perfil, const TOpcoesSolido& Opcoes,
    QString* Motivo = nullptr);

// The solid's facts, in millimetres.
struct TFatosSolido {
    // Along the axis (Y), and twice the largest distance from it.
    double Altura = 0, DiametroMaximo = 0;
    // The signed volume (positive when the faces point out); 0 for a surface
    // with boundary edges, which encloses none.
    double VolumeMm3 = 0;
    double AreaMm2 = 0;
    int64_t Triangulos = 0;
    // The surface check's word, as batch mode prints it: "fechada",
    // "aberta", "não-manifold", "autointersectante", "invertida" or "vazia".
    QString Veredito;
};

// The facts of Solido, checked as batch mode checks the text file: the
// vertices welded by position (TMalha::Solda), then VerificaMalha. Whether
// the profile crosses itself is not seen in the mesh: the caller that knows
// says so with Autointersectante.
TFatosSolido FatosDoSolido(const TSolido& Solido, bool Autointersectante = false);

} // namespace RovelUnit
