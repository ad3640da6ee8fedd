// SPDX-License-Identifier: MIT
// RovelReducao: a lighter solid for the frames drawn while the view moves,
// and the budget that decides how light. GL-free, like the arrays, so that
// what the lighter solid holds is tested without a context.
//
// A generated solid is a grid: vertex j * PontosPorCopia + i is point i of
// copy j. The lighter solid keeps every PassoCopias-th copy and every
// PassoPontos-th profile point (the first and the last of each always, and
// the profile's corners), joins
// them as generation joins copies (the last kept copy to the first on a full
// turn, so the seam stays closed) and lays the flat ends of a partial turn
// over the points it kept. Its vertices are the exact solid's own: it is
// inscribed in the exact one, and its outline strays from it by at most what
// one of its bands cuts off.
#pragma once

#include "RovelUnit.h"

#include <cstdint>

namespace RovelUnit {

struct TNivelReducao {
    int32_t PassoCopias = 1;
    int32_t PassoPontos = 1;
    bool Exato() const { return PassoCopias == 1 && PassoPontos == 1; }
    bool operator==(const TNivelReducao&) const = default;
};

// A lighter solid keeps at least this many copies (10 degrees a band at a
// full turn: the outline stays round) and this many profile points, or all
// of the exact solid's when it has fewer.
inline constexpr int32_t MinimoCopiasReduzidas = 36;
inline constexpr int32_t MinimoPontosReduzidos = 8;

// The lightest level that still keeps more than about AlvoTriangulos
// triangles, or none coarser than the minimums: fewer copies first, then,
// past the minimum of copies, fewer points. Exact when Solido already has no
// more than AlvoTriangulos, or is not a grid of copies.
TNivelReducao EscolheNivelReducao(const TSolido& Solido, int64_t AlvoTriangulos);

// Makes Reduzido the lighter solid of Exato at Nivel (overwriting what it
// held; its Versao grows, as a generation's does). Side faces are dropped by
// Exato's own rule (AreaDuplaMinima); the ends of a partial turn keep every
// face that still has three corners. Throws std::bad_alloc when memory runs
// out, leaving Reduzido with no triangles.
void ReduzSolido(const TSolido& Exato, TNivelReducao Nivel, TSolido& Reduzido);

// How many triangles a frame drawn during motion may hold, learnt from the
// frames themselves: the cost of the last exact frame measured (the time
// from its first GL call to its last pixel), not a guess from counts. While
// the exact frame fits the budget, motion draws it exactly.
class TOrcamentoMovimento {
public:
    // 40 ms: at least 25 frames a second.
    static constexpr double OrcamentoPadraoMs = 40;

    double OrcamentoMs() const { return orcamentoMs; }
    void DefineOrcamentoMs(double Ms);

    // A frame of Triangulos triangles took Ms milliseconds to draw (leave
    // out the time spent building its arrays, which the next frame will not
    // spend).
    void RegistraQuadroExato(int64_t Triangulos, double Ms);
    void RegistraQuadroReduzido(int64_t Triangulos, double Ms);

    // A new solid of Triangulos triangles is shown: until its own exact
    // frame is measured, its cost is estimated from the last one's cost per
    // triangle (motion stays exact when nothing is known).
    void NovoSolido(int64_t Triangulos);

    // The triangles a frame during motion may hold, or -1 when the exact
    // frame fits the budget (or its cost is not known).
    int64_t AlvoTriangulos() const;

private:
    double orcamentoMs = OrcamentoPadraoMs;
    // Milliseconds a triangle, from the last frame measured; 0 when none was.
    double msPorTriangulo = 0;
    // The exact frame's cost, measured or estimated; negative when unknown.
    double custoExatoMs = -1;
};

} // namespace RovelUnit
