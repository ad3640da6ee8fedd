// SPDX-License-Identifier: MIT
// RovelMiniatura: a small picture of the solid, drawn in software (the model
// has no GL), for the files that carry one (3MF's package thumbnail).
#pragma once

#include "RovelMalha.h"

#include <QByteArray>

#include <span>

namespace RovelUnit {

// Malha seen from a little above and to the side, Eixo up, lit as the view
// lights it and filled with Cor, on a transparent background: a Lado x Lado
// PNG (RGBA, 8 bits a channel). The same mesh always gives the same bytes.
QByteArray MiniaturaPng(const TMalhaArquivo& Malha, TCorMalha Cor, TEixo Eixo, int Lado = 256);
// The same for a mesh walked rather than held (Malha's triangles), whose
// positions are Posicoes.
QByteArray MiniaturaPng(
    std::span<const TPosicao> Posicoes, const TFonteMalha& Malha, TCorMalha Cor, TEixo Eixo, int Lado = 256);

} // namespace RovelUnit
