// SPDX-License-Identifier: MIT
// RovelArranjo: the solid as the arrays the view draws from, built once per
// change of the solid instead of once per frame. GL-free: this file decides
// what the arrays hold, RovelDesenho.cpp hands them to OpenGL.
//
// Three vertices a triangle, in the order, winding and values of the walk
// PercorreSolido, each vertex six floats: position x, y, z, then normal x, y,
// z. Flat, every corner carries its face's normal as the walk gives it, so the
// arrays draw the picture of the immediate-mode walk exactly; smooth, the
// corners carry the normals of TNormaisSuaves.
#pragma once

#include "RovelUnit.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace RovelUnit {

class TArranjoSolido {
public:
    // Floats a vertex: position, then normal.
    static constexpr int Componentes = 6;

    // Brings the arrays in line with Solido for Modo (as PercorreSolido
    // takes it) and the shading. They are rebuilt only when the solid (which
    // one, its Versao and NumTriangulos), Modo or Suave differ from the last
    // call's, so a frame that only turns the view reuses them. Returns false,
    // and holds nothing, when they would exceed LimiteBytes or memory runs
    // out; a later call with the same solid does not try again.
    //
    // note: a solid is known by its address and version: arrays kept across
    // the end of one solid and the start of another at the same address
    // could take the new one, at the same version, for the old. The program
    // keeps its one solid for its whole run.
    bool Atualiza(const TSolido& Solido, int32_t Modo, bool Suave);

    std::span<const float> Dados() const { return dados; }
    int64_t NumVerticesArranjo() const { return static_cast<int64_t>(dados.size()) / Componentes; }
    // The memory held, which a smaller solid after a larger one keeps, as the
    // solid's lists do.
    std::size_t Bytes() const { return dados.capacity() * sizeof(float); }
    // How many times the arrays were built: lets tests see that a frame
    // reused them.
    int64_t Montagens() const { return montagens; }

    // note: the largest solid the window makes (101 points, 9,999 copies)
    // takes 144 MB. Far larger solids are drawn by the immediate walk rather
    // than risk the whole memory of the machine on arrays.
    static constexpr std::size_t LimitePadrao = std::size_t(1) << 30;
    // Also forgets the last build, so the next Atualiza builds anew.
    void DefineLimiteBytes(std::size_t Bytes)
    {
        limiteBytes = Bytes;
        montado = false;
    }

private:
    struct TChave {
        const TSolido* solido = nullptr;
        uint64_t versao = 0;
        int32_t numTriangulos = -1;
        bool modoNormal = true;
        bool suave = false;
        bool operator==(const TChave&) const = default;
    };

    bool Monta(const TSolido& Solido, const TChave& Chave);
    void MontaPlano(const TSolido& Solido, int32_t Modo);
    void MontaSuave(const TSolido& Solido, int32_t Modo);

    std::vector<float> dados;
    TChave chave;
    bool valido = false;
    bool montado = false;
    int64_t montagens = 0;
    std::size_t limiteBytes = LimitePadrao;
};

} // namespace RovelUnit
