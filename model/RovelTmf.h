// SPDX-License-Identifier: MIT
// RovelTmf: the file mesh as a 3MF package, written with lib3mf. Apart from
// the other formats because it is the one that needs the library (and its
// zip writer, which goes back in the file to fill in sizes).
#pragma once

#include "RovelMalha.h"

namespace RovelUnit {

class TEscritor;

// One object, the mesh in millimetres, with the solid's colour as its base
// material and its name; the name (Title), the program (Application) and the
// date (CreationDate) as the package's metadata, and a thumbnail. Throws
// EErroArquivo when lib3mf refuses the mesh or the writing fails.
void EscreveTmf(TEscritor& Escritor, const TMalhaArquivo& Malha, const TDescricaoMalha& Descricao);
// The same for a mesh walked rather than held.
void EscreveTmf(TEscritor& Escritor, const TFonteMalha& Malha, const TDescricaoMalha& Descricao);

} // namespace RovelUnit
