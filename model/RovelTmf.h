// SPDX-License-Identifier: MIT
// RovelTmf: the file mesh as a 3MF package, written with lib3mf. Apart from
// the other formats because it is the one that needs the library (and its
// zip writer, which goes back in the file to fill in sizes).
#pragma once

#include "RovelMalha.h"

namespace RovelUnit {

class TEscritor;

// One object, the mesh in millimetres, with Cor as its base material; throws
// EErroArquivo when lib3mf refuses the mesh or the writing fails.
void EscreveTmf(TEscritor& Escritor, const TMalhaArquivo& Malha, TCorMalha Cor);

} // namespace RovelUnit
