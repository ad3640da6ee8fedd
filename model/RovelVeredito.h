// SPDX-License-Identifier: MIT
// RovelVeredito: the surface check of a welded solid turned a full turn,
// read off its profile, and its binary STL written straight from the profile
// without ever holding the mesh.
//
// Turned whole about the axis and welded, the surface is the profile's graph
// times the circle: each profile point off the axis a ring of vertices, each
// point on it one vertex, each segment a band of quads (a fan where one end
// lies on the axis). Which edges are boundary or non-manifold, which
// vertices are pinched and how many components there are follow from how
// many segments meet at each point and join each pair of points, in
// O(points) after the weld. Volume, box and orientation are sums over the
// floats the file holds: they come from one pass over the triangles in the
// generation's order, with no list kept, so they match the mesh's figures to
// the bit. The general check over the mesh (VerificaMalha) stays the
// reference, and the rule answers only where it knows the mesh is exactly
// the profile's graph times the circle.
#pragma once

#include "RovelEscritor.h"
#include "RovelMalha.h"
#include "RovelRevolucao.h"
#include "RovelUnit.h"

#include <cstdint>
#include <optional>
#include <span>

namespace RovelUnit {

struct TVeredito {
    // What VerificaMalha gives for the generated mesh, with its geometry.
    TVerificacao Verificacao;
    // The file's faces are the generation's turned over (to face outward,
    // or on request, but not both).
    bool Vira = false;
};

// The check of TMalhaArquivo::Gera(Perfil, Copias, Opcoes), as
// VerificaMalha(TMalhaArquivo) gives it. Nothing where the rule does not
// answer, and the mesh must then be checked: without Opcoes.Solda; below 3
// or above 2^20 copies (where floats could join neighbouring copies); points
// on both sides of the axis; a coordinate beyond 10^100 or, not zero, below
// 10^-100; two distinct points at the same height in the file whose
// distances from the axis differ by less than a millionth (floats could join
// them); and where Gera gives nothing.
std::optional<TVeredito> VereditoDoPerfil(
    std::span<const TPontoMm> Perfil, int32_t Copias, const TOpcoesMalha& Opcoes);

// The binary STL EscreveMalha writes for TMalhaArquivo::Gera(Perfil, Copias,
// Opcoes), byte for byte, formatted copies at a time on two threads and
// written in order. Veredito is VereditoDoPerfil's for the same arguments.
void EscreveStlDoPerfil(TEscritor& Escritor, std::span<const TPontoMm> Perfil, int32_t Copias,
    const TOpcoesMalha& Opcoes, const TVeredito& Veredito);

// The 3MF EscreveMalha writes for the same mesh, byte for byte, handing
// lib3mf the mesh vertex by vertex and face by face: lib3mf holds its own
// copy of the mesh, and nothing else does.
void EscreveTmfDoPerfil(TEscritor& Escritor, std::span<const TPontoMm> Perfil, int32_t Copias,
    const TOpcoesMalha& Opcoes, const TVeredito& Veredito, const TDescricaoMalha& Descricao);

// The binary glTF EscreveMalha writes for the same mesh without smooth
// normals (Opcoes.Suave false), byte for byte, in the same way.
void EscreveGlbDoPerfil(TEscritor& Escritor, std::span<const TPontoMm> Perfil, int32_t Copias,
    const TOpcoesMalha& Opcoes, const TVeredito& Veredito, const TDescricaoMalha& Descricao);

} // namespace RovelUnit
