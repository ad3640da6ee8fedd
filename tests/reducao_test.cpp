// SPDX-License-Identifier: MIT
// The lighter solid the view draws while it moves: for every kind of solid
// the window makes, at levels that drop copies, points or both, it is closed
// where the exact one is (the seam and the flat ends included), faces the
// same way, uses only the exact solid's own vertices, and keeps the levels'
// promises; and the budget that picks the level learns from measured frames.
#include "RovelMalha.h"
#include "RovelModelagem.h"
#include "RovelReducao.h"
#include "RovelUnit.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <set>
#include <string>
#include <tuple>
#include <vector>

using namespace RovelUnit;

namespace {

using TPerfil = std::vector<TPontoMm>;

// A wavy closed vase of N points from the axis at the top to the axis at the
// bottom.
TPerfil VasoOndulado(int N)
{
    TPerfil p;
    for (int i = 0; i < N; ++i) {
        const double t = double(i) / (N - 1);
        const double x
            = i == 0 || i == N - 1 ? 0 : 40 + 15 * std::sin(t * 12) * std::sin(t * std::numbers::pi);
        p.push_back({ x, 100 - 200 * t });
    }
    return p;
}

struct TCaso {
    const char* Nome;
    TPerfil Perfil;
    TOpcoesSolido Opcoes;
    // The window's own rule for thin faces (0.1), or the panel's (none).
    bool Descrito;
};

std::vector<TCaso> Casos()
{
    TOpcoesSolido cheia;
    cheia.Copias = 720;
    TOpcoesSolido meia = cheia;
    meia.Angulo = 180;
    TOpcoesSolido copo = cheia;
    copo.Espessura = 2;
    TOpcoesSolido abajur = cheia;
    abajur.Angulo = 120;
    const TPerfil anel = { { 50, 10 }, { 70, 10 }, { 70, -10 }, { 50, -10 }, { 50, 10 } };
    return {
        { "vaso, volta completa, regra da janela", VasoOndulado(101), cheia, true },
        { "vaso, volta completa", VasoOndulado(101), cheia, false },
        { "meio vaso com tampas", VasoOndulado(101), meia, false },
        { "copo com parede de 2 mm", { { 0, 0 }, { 30, 0 }, { 30, 60 } }, copo, false },
        { "anel", anel, cheia, false },
        { "abajur aberto de 120 graus", { { 40, 0 }, { 25, 30 } }, abajur, false },
    };
}

void Gera(const TCaso& Caso, TSolido& Solido)
{
    if (Caso.Descrito) {
        ASSERT_TRUE(Solido.GeraSolido(std::span<const TPontoMm>(Caso.Perfil),
            static_cast<int32_t>(Caso.Perfil.size()), PassoDeCopias(Caso.Opcoes.Copias)));
        return;
    }
    QString motivo;
    ASSERT_TRUE(GeraSolidoModelado(Solido, Caso.Perfil, Caso.Opcoes, &motivo)) << motivo.toStdString();
}

TVerificacao Verifica(const TSolido& Solido)
{
    TVerificacao v = VerificaMalha(TMalha::Solda(Solido));
    MedeArmazem(Solido, v);
    return v;
}

} // namespace

class ReducaoNivel : public testing::TestWithParam<std::tuple<int, TNivelReducao>> { };

TEST_P(ReducaoNivel, KeepsTheSurfaceClosedAndFacingAsTheExactOne)
{
    const TCaso caso = Casos()[std::size_t(std::get<0>(GetParam()))];
    const TNivelReducao nivel = std::get<1>(GetParam());
    SCOPED_TRACE(caso.Nome);
    TSolido exato, leve;
    Gera(caso, exato);
    ReduzSolido(exato, nivel, leve);
    if (exato.NumVertices / exato.PontosPorCopia <= nivel.PassoCopias * 2)
        GTEST_SKIP() << "no copies to drop";

    const TVerificacao ve = Verifica(exato), vl = Verifica(leve);
    EXPECT_EQ(vl.Palavra().toStdString(), ve.Palavra().toStdString());
    EXPECT_EQ(vl.SemBorda(), ve.SemBorda());
    EXPECT_EQ(vl.Componentes, ve.Componentes);
    // Inscribed in the exact solid: a little less volume, never more.
    if (ve.SemBorda()) {
        EXPECT_GT(vl.Volume, 0.9 * ve.Volume);
        EXPECT_LE(vl.Volume, ve.Volume * (1 + 1e-12));
    }
    if (nivel.PassoCopias > 1) {
        EXPECT_LT(leve.NumTriangulos, exato.NumTriangulos);
    }

    // Every vertex is one of the exact solid's, and the grid's shape holds.
    const std::set<std::tuple<double, double, double>> exatos = [&] {
        std::set<std::tuple<double, double, double>> s;
        for (const TVertice& v : exato.VerticesUsados())
            s.insert({ v.x, v.y, v.z });
        return s;
    }();
    for (const TVertice& v : leve.VerticesUsados())
        ASSERT_TRUE(exatos.count({ v.x, v.y, v.z }));
    ASSERT_GE(leve.PontosPorCopia, 2);
    EXPECT_EQ(leve.NumVertices % leve.PontosPorCopia, 0);
    EXPECT_EQ(leve.VoltaCompleta, exato.VoltaCompleta);
    // The first and last profile points of the first copy are the exact ones.
    EXPECT_EQ(leve.Vertices[0], exato.Vertices[0]);
    EXPECT_EQ(leve.Vertices[std::size_t(leve.PontosPorCopia - 1)],
        exato.Vertices[std::size_t(exato.PontosPorCopia - 1)]);
}

INSTANTIATE_TEST_SUITE_P(Niveis, ReducaoNivel,
    testing::Combine(testing::Range(0, int(Casos().size())),
        testing::Values(TNivelReducao { 20, 1 }, TNivelReducao { 7, 1 }, TNivelReducao { 20, 3 },
            TNivelReducao { 1, 4 })),
    [](const testing::TestParamInfo<ReducaoNivel::ParamType>& Info) {
        std::string nome = "caso" + std::to_string(std::get<0>(Info.param)) + "_copias"
            + std::to_string(std::get<1>(Info.param).PassoCopias) + "_pontos"
            + std::to_string(std::get<1>(Info.param).PassoPontos);
        return nome;
    });

// A partial turn keeps both its end copies, so its ends stay where they are.
TEST(Reducao, PartialTurnKeepsBothEndCopies)
{
    TOpcoesSolido meia;
    meia.Copias = 100;
    meia.Angulo = 180;
    TSolido exato, leve;
    ASSERT_TRUE(GeraSolidoModelado(exato, VasoOndulado(21), meia));
    ReduzSolido(exato, { 7, 1 }, leve);
    const int32_t n = exato.PontosPorCopia;
    ASSERT_EQ(leve.PontosPorCopia, n);
    // 0, 7, ..., 98 and the last, 100.
    EXPECT_EQ(leve.NumVertices / n, 16);
    for (int32_t i = 0; i < n; ++i)
        EXPECT_EQ(leve.Vertices[std::size_t(leve.NumVertices - n + i)],
            exato.Vertices[std::size_t(exato.NumVertices - n + i)]);
}

// The level: none below the target; copies first, never fewer than the
// minimums, then points; solids that are no grid stay exact.
TEST(Reducao, LevelDropsCopiesFirstAndKeepsTheMinimums)
{
    TSolido solido;
    solido.AreaDuplaMinima = 0;
    const TPerfil vaso = VasoOndulado(101);
    ASSERT_TRUE(solido.GeraSolido(std::span<const TPontoMm>(vaso), 101, PassoDeCopias(9999)));
    // Each band: two triangles a segment, less the two that close on the axis.
    const int64_t t = solido.NumTriangulos;
    ASSERT_EQ(t, 9999 * 198);

    EXPECT_TRUE(EscolheNivelReducao(solido, t).Exato());
    EXPECT_TRUE(EscolheNivelReducao(solido, -1).Exato());

    struct TLinha {
        int64_t Alvo;
        int32_t PassoCopias, PassoPontos;
    };
    // Half of the triangles: every second copy would keep 5,000 bands, a few
    // too many, so every third.
    for (const TLinha& l : { TLinha { t / 2, 3, 1 }, TLinha { 250'000, 8, 1 }, TLinha { 7'200, 277, 2 },
             TLinha { 1'000, 277, 8 }, TLinha { 1, 277, 14 } }) {
        SCOPED_TRACE(l.Alvo);
        const TNivelReducao nivel = EscolheNivelReducao(solido, l.Alvo);
        EXPECT_EQ(nivel.PassoCopias, l.PassoCopias);
        EXPECT_EQ(nivel.PassoPontos, l.PassoPontos);
        TSolido leve;
        ReduzSolido(solido, nivel, leve);
        EXPECT_GE(leve.NumVertices / leve.PontosPorCopia, MinimoCopiasReduzidas);
        EXPECT_GE(leve.PontosPorCopia, MinimoPontosReduzidos);
        // Within the target, but for the corners kept besides the stride
        // (the vase's two ends, where it leaves the axis).
        if (nivel.PassoPontos < 14) {
            EXPECT_LE(leve.NumTriangulos, l.Alvo * 11 / 10);
        }
    }

    // 36 copies or fewer are already the minimum.
    ASSERT_TRUE(solido.GeraSolido(std::span<const TPontoMm>(vaso), 101, PassoDeCopias(36)));
    EXPECT_EQ(EscolheNivelReducao(solido, 100).PassoCopias, 1);
    // A solid with one point a copy, or none, is no grid.
    TSolido vazio;
    EXPECT_TRUE(EscolheNivelReducao(vazio, 1).Exato());
}

// Rebuilding over a larger lighter solid leaves no stale triangle counted.
TEST(Reducao, RebuildingOverwritesTheLighterSolid)
{
    TSolido exato, leve;
    const TPerfil vaso = VasoOndulado(101);
    ASSERT_TRUE(exato.GeraSolido(std::span<const TPontoMm>(vaso), 101, PassoDeCopias(720)));
    ReduzSolido(exato, { 2, 1 }, leve);
    const uint64_t versao = leve.Versao;
    const int32_t muitos = leve.NumTriangulos;
    ReduzSolido(exato, { 20, 5 }, leve);
    EXPECT_GT(leve.Versao, versao);
    EXPECT_LT(leve.NumTriangulos, muitos);
    EXPECT_EQ(Verifica(leve).Palavra().toStdString(), "fechada");
}

TEST(OrcamentoMovimento, LearnsFromMeasuredFrames)
{
    TOrcamentoMovimento orcamento;
    // Nothing measured: motion stays exact.
    EXPECT_EQ(orcamento.AlvoTriangulos(), -1);
    orcamento.NovoSolido(2'000'000);
    EXPECT_EQ(orcamento.AlvoTriangulos(), -1);

    // An exact frame within the budget: no reduction.
    orcamento.RegistraQuadroExato(72'000, 12);
    EXPECT_EQ(orcamento.AlvoTriangulos(), -1);

    // Over it: as many triangles as 75% of the budget draws at that cost.
    orcamento.RegistraQuadroExato(2'000'000, 200);
    EXPECT_EQ(orcamento.AlvoTriangulos(), 300'000);

    // A lighter frame within the budget changes nothing; one over it holds fewer.
    orcamento.RegistraQuadroReduzido(300'000, 20);
    EXPECT_EQ(orcamento.AlvoTriangulos(), 300'000);
    orcamento.RegistraQuadroReduzido(300'000, 60);
    EXPECT_EQ(orcamento.AlvoTriangulos(), 150'000);

    // A new solid is judged by the last cost a triangle until its own frame is
    // measured: a small one fits, a large one does not.
    orcamento.NovoSolido(7'200);
    EXPECT_EQ(orcamento.AlvoTriangulos(), -1);
    orcamento.NovoSolido(1'000'000);
    EXPECT_EQ(orcamento.AlvoTriangulos(), 150'000);

    orcamento.DefineOrcamentoMs(1000);
    EXPECT_EQ(orcamento.AlvoTriangulos(), -1);
}
