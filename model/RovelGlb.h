// SPDX-License-Identifier: MIT
// RovelGlb: the file mesh as binary glTF 2.0, written with tinygltf. Apart
// from the other formats because it is the one that needs the library.
#pragma once

#include "RovelMalha.h"

namespace RovelUnit {

class TEscritor;

// One mesh of triangles, each face its own three vertices with the face's
// unit normal (the flat look of the view) or, when Malha has smooth normals,
// a vertex for each vertex and normal shared through indices; the solid's
// colour as the base colour of its material, its name on the node and mesh,
// the program as the generator.
void EscreveGlb(TEscritor& Escritor, const TMalhaArquivo& Malha, const TDescricaoMalha& Descricao);

} // namespace RovelUnit
