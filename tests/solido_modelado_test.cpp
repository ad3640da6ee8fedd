// SPDX-License-Identifier: MIT
// The modelled solid, in the window's generation and in the mesh files alike:
// sweeps below a full turn with their flat ends, walls of a given thickness,
// the refusals, and the solid's facts. Each case is checked by the surface
// check and by its volume against the exact volume of the faceted solid
// (below), which a hole, a missing end or a face turned inward would change.
#include "RovelMalha.h"
#include "RovelModelagem.h"
#include "RovelRevolucao.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

using namespace RovelUnit;

namespace {

using TPerfil = std::vector<TPontoMm>;

TPerfil Reverso(const TPerfil& P)
{
    return { P.rbegin(), P.rend() };
}

// A half circle of N points from (0, R) down to (0, -R).
TPerfil Semicirculo(int N, double R)
{
    TPerfil p;
    for (int i = 0; i < N; ++i) {
        const double a = std::numbers::pi * i / (N - 1);
        p.push_back({ i == 0 || i == N - 1 ? 0 : R * std::sin(a), R * std::cos(a) });
    }
    return p;
}

// The volume of Perfil (closed back to its first point) turned through
// Angulo degrees in Faixas flat bands: at each height the section is a fan of
// Faixas triangles of area r^2 sin(step) / 2, and r runs linearly along each
// segment, so the integral of r^2 over the height is exact per segment.
double VolumeFacetado(const TPerfil& Perfil, double Angulo, int Faixas)
{
    long double integral = 0;
    for (std::size_t i = 0; i < Perfil.size(); ++i) {
        const TPontoMm& a = Perfil[i];
        const TPontoMm& b = Perfil[(i + 1) % Perfil.size()];
        integral += (b.Y - a.Y) * (a.X * a.X + a.X * b.X + b.X * b.X) / 3.0L;
    }
    const double passo = Angulo * std::numbers::pi / 180 / Faixas;
    return std::abs(static_cast<double>(integral)) * Faixas * std::sin(passo) / 2;
}

const TPerfil Vaso
    = { { 0, 100 }, { 30, 100 }, { 45, 60 }, { 35, 20 }, { 60, -60 }, { 50, -100 }, { 0, -100 } };
// A "C" lying on its back: a cap that is far from convex.
const TPerfil Ce
    = { { 0, 0 }, { 40, 0 }, { 40, 10 }, { 10, 10 }, { 10, 40 }, { 40, 40 }, { 40, 50 }, { 0, 50 } };
const TPerfil Anel = { { 50, 10 }, { 70, 10 }, { 70, -10 }, { 50, -10 }, { 50, 10 } };
const TPerfil Copo = { { 0, 0 }, { 30, 0 }, { 30, 60 } };
// A cup whose wall leans in: the bottom meets it at 63 degrees.
const TPerfil CopoFechado = { { 0, 0 }, { 40, 0 }, { 10, 60 } };
const TPerfil Abajur = { { 40, 0 }, { 25, 30 } };

// The outline the wall of Copo at 2 mm must have.
const TPerfil CopoA2 = { { 0, 0 }, { 30, 0 }, { 30, 60 }, { 28, 60 }, { 28, 2 }, { 0, 2 } };

// The wall of CopoFechado at 5 mm, worked out by hand: the inner faces are
// the bottom raised by 5 and the leaning wall moved 5 along its inner
// normal, meeting where they cross; the lip square to the wall.
TPerfil CopoFechadoA5()
{
    const double l = std::hypot(30.0, 60.0);
    // The wall's direction, and its inner normal (to its left).
    const TPontoMm d { -30 / l, 60 / l }, n { -d.Y, d.X };
    const TPontoMm base { 40 + 5 * n.X, 5 * n.Y };
    const TPontoMm canto { base.X + (5 - base.Y) / d.Y * d.X, 5 };
    return { { 0, 0 }, { 40, 0 }, { 10, 60 }, { 10 + 5 * n.X, 60 + 5 * n.Y }, canto, { 0, 5 } };
}

struct TCaso {
    const char* nome;
    TPerfil perfil;
    TOpcoesSolido opcoes;
    const char* palavra;
    // The outline whose faceted volume the solid must have; none for an
    // open surface.
    TPerfil contorno;
};

std::vector<TCaso> Casos()
{
    return {
        { "MeioVaso180", Vaso, { 24, 180 }, "fechada", Vaso },
        { "MeioVasoAoContrario", Reverso(Vaso), { 24, 180 }, "fechada", Vaso },
        { "QuartoDeEsfera90", Semicirculo(33, 50), { 12, 90 }, "fechada", Semicirculo(33, 50) },
        { "CeNaoConvexo200", Ce, { 20, 200 }, "fechada", Ce },
        { "Anel270", Anel, { 27, 270 }, "fechada", Anel },
        { "AnelAoContrario270", Reverso(Anel), { 27, 270 }, "fechada", Anel },
        { "VasoUmaFaixa", Vaso, { 1, 45 }, "fechada", Vaso },
        { "CopoA2mm", Copo, { 36, 360, 2 }, "fechada", CopoA2 },
        { "CopoA2mmAoContrario", Reverso(Copo), { 36, 360, 2 }, "fechada", CopoA2 },
        { "CopoA2mmMeiaVolta", Copo, { 18, 180, 2 }, "fechada", CopoA2 },
        { "CopoFechadoA5mm", CopoFechado, { 36, 360, 5 }, "fechada", CopoFechadoA5() },
        { "Abajur120", Abajur, { 12, 120 }, "aberta", {} },
        { "AbajurAoContrario120", Reverso(Abajur), { 12, 120 }, "aberta", {} },
    };
}

class SolidoModelado : public testing::TestWithParam<TCaso> { };

void ConfereVolume(const TCaso& Caso, double Volume, double Tolerancia)
{
    if (Caso.contorno.empty())
        return;
    const double esperado = VolumeFacetado(Caso.contorno, Caso.opcoes.Angulo, Caso.opcoes.Copias);
    EXPECT_NEAR(Volume, esperado, Tolerancia * esperado);
}

// The faces of an open surface point away from the axis: the flux of their
// normals outward through the cylinder around it is positive.
double FluxoRadial(const TSolido& S)
{
    double soma = 0;
    for (const TTriangulo& t : S.TriangulosUsados()) {
        const TVertice& a = S.Vertices[std::size_t(t.V1)];
        const TVertice& b = S.Vertices[std::size_t(t.V2)];
        const TVertice& c = S.Vertices[std::size_t(t.V3)];
        const double ux = b.x - a.x, uy = b.y - a.y, uz = b.z - a.z;
        const double wx = c.x - a.x, wy = c.y - a.y, wz = c.z - a.z;
        soma += (a.x + b.x + c.x) * (uy * wz - uz * wy) + (a.z + b.z + c.z) * (ux * wy - uy * wx);
    }
    return soma;
}

TEST_P(SolidoModelado, OSolidoDaJanelaFechaEApontaParaFora)
{
    const TCaso& caso = GetParam();
    TSolido solido;
    QString motivo;
    ASSERT_TRUE(GeraSolidoModelado(solido, caso.perfil, caso.opcoes, &motivo)) << motivo.toStdString();
    const TFatosSolido fatos = FatosDoSolido(solido);
    EXPECT_EQ(fatos.Veredito.toStdString(), caso.palavra);
    // Rounding of the turned coordinates, and the wall's corners on their
    // grid of 1e-4 mm.
    ConfereVolume(caso, fatos.VolumeMm3, 1e-5);
    if (caso.contorno.empty()) {
        EXPECT_GT(FluxoRadial(solido), 0);
    }
}

TEST_P(SolidoModelado, OArquivoDeMalhaTemOMesmoSolido)
{
    const TCaso& caso = GetParam();
    TOpcoesMalha opcoes;
    opcoes.Solda = true;
    opcoes.Eixo = TEixo::Y;
    opcoes.Angulo = caso.opcoes.Angulo;
    opcoes.Espessura = caso.opcoes.Espessura;
    QString motivo;
    const auto malha = TMalhaArquivo::Gera(caso.perfil, caso.opcoes.Copias, opcoes, &motivo);
    ASSERT_TRUE(malha.has_value()) << motivo.toStdString();
    const TVerificacao v = VerificaMalha(*malha);
    EXPECT_EQ(v.Palavra().toStdString(), caso.palavra) << v.Texto().toStdString();
    ConfereVolume(caso, malha->Volume(), 1e-5);

    TSolido solido;
    ASSERT_TRUE(GeraSolidoModelado(solido, caso.perfil, caso.opcoes));
    const TFatosSolido fatos = FatosDoSolido(solido);
    EXPECT_NEAR(static_cast<double>(malha->Caixa().Max.y - malha->Caixa().Min.y), fatos.Altura, 1e-3);
    if (!caso.contorno.empty()) {
        EXPECT_NEAR(malha->Volume(), fatos.VolumeMm3, 1e-5 * fatos.VolumeMm3);
    }
}

INSTANTIATE_TEST_SUITE_P(Casos, SolidoModelado, testing::ValuesIn(Casos()),
    [](const testing::TestParamInfo<TCaso>& I) { return std::string(I.param.nome); });

// At a full turn with no wall the modelled solid is GeraSolido's: the same
// vertices bit for bit, the same triangles, all or none of them reversed.
TEST(SolidoModeladoVoltaInteira, EhOSolidoDeGeraSolidoComAsFacesParaFora)
{
    for (const TPerfil& perfil : { Vaso, Reverso(Vaso), Copo, Reverso(Copo), Anel }) {
        TSolido classico, modelado;
        ASSERT_TRUE(classico.GeraSolido(perfil, int32_t(perfil.size()), PassoDeCopias(36)));
        ASSERT_TRUE(GeraSolidoModelado(modelado, perfil, { 36 }));
        ASSERT_EQ(classico.NumVertices, modelado.NumVertices);
        for (int32_t i = 0; i < classico.NumVertices; ++i)
            ASSERT_EQ(classico.Vertices[std::size_t(i)], modelado.Vertices[std::size_t(i)]);
        ASSERT_EQ(classico.NumTriangulos, modelado.NumTriangulos);
        const bool invertido = !(classico.Triangulos[0] == modelado.Triangulos[0]);
        for (int32_t i = 0; i < classico.NumTriangulos; ++i) {
            TTriangulo t = classico.Triangulos[std::size_t(i)];
            if (invertido)
                std::swap(t.V1, t.V3);
            ASSERT_EQ(t, modelado.Triangulos[std::size_t(i)]);
        }
        if (PerfilFechado(perfil))
            EXPECT_GT(FatosDoSolido(modelado).VolumeMm3, 0);
        else
            EXPECT_GT(FluxoRadial(modelado), 0);
    }
}

struct TRecusa {
    const char* nome;
    TPerfil perfil;
    TOpcoesSolido opcoes;
    // A word the reason must hold.
    const char* trecho;
};

class SolidoRecusado : public testing::TestWithParam<TRecusa> { };

TEST_P(SolidoRecusado, DizPorqueEDeixaOSolidoComoEstava)
{
    const TRecusa& caso = GetParam();
    TSolido solido;
    ASSERT_TRUE(solido.GeraSolido(Vaso, int32_t(Vaso.size()), PassoDeCopias(8)));
    const TSolido antes = solido;
    QString motivo;
    EXPECT_FALSE(GeraSolidoModelado(solido, caso.perfil, caso.opcoes, &motivo));
    EXPECT_TRUE(motivo.contains(QString::fromUtf8(caso.trecho))) << motivo.toStdString();
    EXPECT_EQ(solido.Versao, antes.Versao);
    EXPECT_EQ(solido.NumTriangulos, antes.NumTriangulos);

    TOpcoesMalha opcoes;
    opcoes.Angulo = caso.opcoes.Angulo;
    opcoes.Espessura = caso.opcoes.Espessura;
    QString motivoMalha;
    if (caso.opcoes.Copias >= 1) {
        EXPECT_FALSE(TMalhaArquivo::Gera(caso.perfil, caso.opcoes.Copias, opcoes, &motivoMalha).has_value());
        EXPECT_FALSE(motivoMalha.isEmpty());
    }
}

INSTANTIATE_TEST_SUITE_P(Recusas, SolidoRecusado,
    testing::Values(TRecusa { "ParedeMaisGrossaQueORaioDoCopo", Copo, { 36, 360, 35 }, "eixo" },
        TRecusa { "ParedeQuePassaDoEixoNoGargalo", { { 0, 0 }, { 30, 0 }, { 5, 30 }, { 30, 60 } },
            { 36, 360, 8 }, "eixo" },
        TRecusa { "ParedeGrossaDemais", Copo, { 36, 360, 2e6 }, "espessura" },
        TRecusa { "ParedeNumPerfilFechado", Vaso, { 36, 360, 2 }, "aberto" },
        TRecusa { "AnguloZero", Vaso, { 36, 0 }, "ângulo" },
        TRecusa { "AnguloAlemDeUmaVolta", Vaso, { 36, 400 }, "ângulo" },
        TRecusa { "NenhumaCopia", Vaso, { 0, 180 }, "cópias" },
        TRecusa { "EspessuraNegativa", Copo, { 36, 360, -1 }, "espessura" },
        TRecusa { "EspessuraNaoNumero", Copo, { 36, 360, std::nan("") }, "espessura" },
        TRecusa { "ParedeDeUmPontoSo", { { 10, 10 } }, { 36, 360, 1 }, "dois pontos" }),
    [](const testing::TestParamInfo<TRecusa>& I) { return std::string(I.param.nome); });

// The faces of the ends are flat, and their smooth normals too: an end never
// blends with the turned faces it meets at a sharp edge.
TEST(SolidoModeladoSuave, AsTampasTemANormalDoPlano)
{
    TOpcoesMalha opcoes;
    opcoes.Solda = true;
    opcoes.Eixo = TEixo::Y;
    opcoes.Suave = true;
    opcoes.Angulo = 90;
    const auto malha = TMalhaArquivo::Gera(Vaso, 9, opcoes);
    ASSERT_TRUE(malha.has_value());
    int tampas = 0;
    for (std::size_t t = 0; t < malha->Triangulos().size(); ++t) {
        const TTriangulo& tri = malha->Triangulos()[t];
        const auto z = [&](int32_t V) { return malha->Posicoes()[std::size_t(V)].z; };
        if (z(tri.V1) != 0 || z(tri.V2) != 0 || z(tri.V3) != 0)
            continue;
        ++tampas;
        const TTriangulo& cantos = malha->CantosNormais()[t];
        for (const int32_t c : { cantos.V1, cantos.V2, cantos.V3 })
            EXPECT_EQ(malha->Normais()[std::size_t(c)], (TPosicao { 0, 0, -1 }));
    }
    EXPECT_GT(tampas, 0);
}

// Height, width, volume, area and triangles of a square prism: a cylinder
// of radius 10 and height 20 in 4 copies.
TEST(FatosDoSolido, DeUmPrismaQuadrado)
{
    TSolido solido;
    ASSERT_TRUE(GeraSolidoModelado(solido, TPerfil { { 0, 0 }, { 10, 0 }, { 10, 20 }, { 0, 20 } }, { 4 }));
    const TFatosSolido f = FatosDoSolido(solido);
    EXPECT_DOUBLE_EQ(f.Altura, 20);
    EXPECT_DOUBLE_EQ(f.DiametroMaximo, 20);
    EXPECT_NEAR(f.VolumeMm3, 4000, 1e-9);
    EXPECT_NEAR(f.AreaMm2, 2 * 200 + 4 * 10 * std::sqrt(2.0) * 20, 1e-9);
    EXPECT_EQ(f.Triangulos, 16);
    EXPECT_EQ(f.Veredito, QStringLiteral("fechada"));
}

TEST(FatosDoSolido, DeUmSolidoVazioEDeUmQueCruzaASiMesmo)
{
    const TSolido vazio;
    EXPECT_EQ(FatosDoSolido(vazio).Veredito, QStringLiteral("vazia"));
    EXPECT_EQ(FatosDoSolido(vazio).Triangulos, 0);
    TSolido solido;
    ASSERT_TRUE(GeraSolidoModelado(solido, Vaso, { 36 }));
    EXPECT_EQ(FatosDoSolido(solido, true).Veredito, QStringLiteral("autointersectante"));
}

} // namespace
