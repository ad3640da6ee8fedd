// SPDX-License-Identifier: MIT
// Building the view's arrays from a solid. The positions always come from
// the walk PercorreSolido, which stays the one definition of what is drawn.
#include "RovelArranjo.h"

#include "RovelNormal.h"
#include "RovelSuave.h"

#include <new>
#include <stdexcept>

namespace RovelUnit {

namespace {

void Acrescenta(float*& Destino, const TVertice& V)
{
    *Destino++ = static_cast<float>(V.x);
    *Destino++ = static_cast<float>(V.y);
    *Destino++ = static_cast<float>(V.z);
}

} // namespace

bool TArranjoSolido::Atualiza(const TSolido& Solido, int32_t Modo, bool Suave)
{
    const TChave nova { &Solido, Solido.Versao, Solido.NumTriangulos, Modo == 1, Suave };
    if (!montado || !(nova == chave)) {
        chave = nova;
        montado = true;
        valido = Monta(Solido, nova);
    }
    return valido;
}

bool TArranjoSolido::Monta(const TSolido& Solido, const TChave& Chave)
{
    ++montagens;
    const auto floats = static_cast<std::size_t>(Chave.numTriangulos) * 3 * Componentes;
    if (floats > limiteBytes / sizeof(float)) {
        std::vector<float>().swap(dados);
        return false;
    }
    // Arrays that fit in the memory already held are written over: the
    // normals inverted on a large solid cost the walk, not fresh memory. Else
    // the old arrays go first: at the largest sizes two sets would not fit.
    if (floats > dados.capacity())
        std::vector<float>().swap(dados);
    const int32_t modo = Chave.modoNormal ? 1 : 0;
    try {
        dados.resize(floats);
        if (Chave.suave)
            MontaSuave(Solido, modo);
        else
            MontaPlano(Solido, modo);
    } catch (const std::bad_alloc&) {
        std::vector<float>().swap(dados);
        return false;
    } catch (const std::length_error&) {
        std::vector<float>().swap(dados);
        return false;
    }
    return true;
}

void TArranjoSolido::MontaPlano(const TSolido& Solido, int32_t Modo)
{
    float* destino = dados.data();
    PercorreSolido(
        Solido, Modo, [&destino](const TVertice& N, const TVertice& A, const TVertice& B, const TVertice& C) {
            for (const TVertice* v : { &A, &B, &C }) {
                Acrescenta(destino, *v);
                Acrescenta(destino, N);
            }
        });
}

void TArranjoSolido::MontaSuave(const TSolido& Solido, int32_t Modo)
{
    const TNormaisSuaves suaves(Solido, Modo);
    float* destino = dados.data();
    int32_t t = 0;
    PercorreSolido(
        Solido, Modo, [&](const TVertice&, const TVertice& A, const TVertice& B, const TVertice& C) {
            const std::array<TVertice, 3> normais = suaves.Normais(t++);
            const TVertice* cantos[] = { &A, &B, &C };
            for (std::size_t c = 0; c < 3; ++c) {
                Acrescenta(destino, *cantos[c]);
                Acrescenta(destino, normais[c]);
            }
        });
}

} // namespace RovelUnit
