// SPDX-License-Identifier: MIT
// RovelSolda: the weld, written once: points with equal coordinates become one.
// The solid's weld (TMalha::Solda), the reader's-eye join of a file mesh's
// corners (TMalha::JuntaPorPosicao) and the file mesh's weld of repeated
// profile points (TMalhaArquivo::Gera) all number points with NumeraIguais.
#pragma once

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>
#include <span>
#include <vector>

namespace RovelUnit {

namespace Solda {

// The bits of a coordinate with -0 turned into 0, so that equal values hash
// alike.
inline uint64_t Bits(double Valor)
{
    Valor += 0.0;
    uint64_t b;
    std::memcpy(&b, &Valor, sizeof b);
    return b;
}

template <typename TPonto> uint64_t Espalha(const TPonto& V)
{
    uint64_t h = Bits(V.x) * 0x9E3779B97F4A7C15u;
    h ^= std::rotl(Bits(V.y) * 0xC2B2AE3D27D4EB4Fu, 21);
    h ^= std::rotl(Bits(V.z) * 0x165667B19E3779F9u, 42);
    h ^= h >> 29;
    h *= 0xBF58476D1CE4E5B9u;
    return h ^ (h >> 32);
}

// Numbers the points of Pontos so that equal coordinates (compared by value,
// -0 equal to 0) get one number, in the order of their first appearance:
// Indice[i] is point i's number; returns how many numbers there are. Open
// addressing over the points' indices, at most two thirds full: one 32-bit
// slot per entry keeps it small next to the points.
template <typename TPonto> int32_t NumeraIguais(std::span<const TPonto> Pontos, std::vector<int32_t>& Indice)
{
    const std::size_t n = Pontos.size();
    Indice.resize(n);
    const std::size_t capacidade = std::bit_ceil(std::max<std::size_t>(16, n + n / 2));
    const std::size_t mascara = capacidade - 1;
    std::vector<int32_t> tabela(capacidade, -1);
    int32_t proximo = 0;
    for (std::size_t i = 0; i < n; ++i) {
        const TPonto& v = Pontos[i];
        for (std::size_t h = Espalha(v) & mascara;; h = (h + 1) & mascara) {
            const int32_t j = tabela[h];
            if (j < 0) {
                tabela[h] = static_cast<int32_t>(i);
                Indice[i] = proximo++;
                break;
            }
            const TPonto& w = Pontos[static_cast<std::size_t>(j)];
            if (w.x == v.x && w.y == v.y && w.z == v.z) {
                Indice[i] = Indice[static_cast<std::size_t>(j)];
                break;
            }
        }
    }
    return proximo;
}

} // namespace Solda

using Solda::NumeraIguais;

} // namespace RovelUnit
