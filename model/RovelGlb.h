// SPDX-License-Identifier: MIT
// RovelGlb: the file mesh as binary glTF 2.0, written with tinygltf. Apart
// from the other formats because it is the one that needs the library.
#pragma once

#include "RovelMalha.h"

#include <cstddef>
#include <functional>

namespace RovelUnit {

class TEscritor;

// One mesh of triangles, each face its own three vertices with the face's
// unit normal (the flat look of the view) or, when Malha has smooth normals,
// a vertex for each vertex and normal shared through indices; the solid's
// colour as the base colour of its material, its name on the node and mesh,
// the program as the generator.
void EscreveGlb(TEscritor& Escritor, const TMalhaArquivo& Malha, const TDescricaoMalha& Descricao);

// What the file holds besides its bytes: its vertices (each with a
// position and a normal), its corners' indices (none for flat faces, whose
// vertices go three to a face), the positions' box, and whether the surface
// closes (else its material is double-sided).
struct TConteudoGlb {
    std::size_t NumVertices = 0, NumIndices = 0;
    TCaixa Caixa;
    bool Fechavel = false;
    // The binary buffer: positions, normals, then indices.
    std::size_t Bytes() const { return 24 * NumVertices + 4 * NumIndices; }
};

// EscreveGlb for a mesh described by Conteudo, whose binary buffer
// EscreveBinario writes through Escritor (Conteudo.Bytes() of them), for a
// writer that does not hold the mesh.
void EscreveGlbEmPartes(TEscritor& Escritor, const TConteudoGlb& Conteudo, const TDescricaoMalha& Descricao,
    const std::function<void()>& EscreveBinario);

// A flat face's part of the binary buffer at P: its corners A, B, C (36
// bytes), or its unit normal three times (36 bytes); returns the end.
char* PoeCantosGlb(char* P, const TPosicao& A, const TPosicao& B, const TPosicao& C);
char* PoeNormalGlb(char* P, const TPosicao& A, const TPosicao& B, const TPosicao& C);

} // namespace RovelUnit
