// SPDX-License-Identifier: MIT
// Surface generation: vertices of the turned copies, the triangles joining
// them, the dropping of degenerate ones, the size warning and each solid's
// invariants for any profile and copy count.
#include "ConfereModelo.h"
#include "RovelUnit.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <limits>
#include <random>
#include <span>
#include <sys/resource.h>
#include <unistd.h>
#include <vector>

namespace RovelUnit {
void PrintTo(const TTriangulo& t, std::ostream* os)
{
    *os << "(" << t.V1 << ", " << t.V2 << ", " << t.V3 << ")";
}
} // namespace RovelUnit

using namespace RovelUnit;

namespace {

std::vector<TPontoPerfil> Perfil(std::initializer_list<TPontoPerfil> Pontos)
{
    return Pontos;
}

// Counts the warnings generation reports, with no window to show them.
struct ContaAvisos {
    int avisos = 0;
    QString ultima;
    explicit ContaAvisos(TSolido& Solido)
    {
        Solido.DefineFuncaoAviso([this](const QString& m) {
            ++avisos;
            ultima = m;
        });
    }
};

// Every test generates into a solid of its own: the fixture is that solid.
struct SolidoDeTeste : TSolido {
    bool Gera(const std::vector<TPontoPerfil>& P, int Copias)
    {
        return GeraSolido(P, static_cast<int32_t>(P.size()), 360.0 / Copias);
    }

    std::vector<TTriangulo> TriangulosGerados() const
    {
        return { Triangulos.begin(), Triangulos.begin() + NumTriangulos };
    }

    void EsperaInvariantes(int64_t Pontos, int64_t Copias) const
    {
        const std::string erro = ConfereInvariantes(*this, Pontos, Copias);
        ASSERT_TRUE(erro.empty()) << erro;
    }
};

class Geracao : public testing::Test, protected SolidoDeTeste { };

} // namespace

TEST_F(Geracao, NewSolidIsEmpty)
{
    int32_t n = -1;
    LeNumVertices(n);
    EXPECT_EQ(n, 0);
    LeNumTriangulos(n);
    EXPECT_EQ(n, 0);
}

// Solids are values: generating one leaves any other as it was.
TEST_F(Geracao, EachSolidKeepsItsOwnLists)
{
    ASSERT_TRUE(Gera(Perfil({ { 40, 50 }, { 40, -50 } }), 4));
    const std::vector<TTriangulo> triangulos = TriangulosGerados();
    SolidoDeTeste outro;
    ASSERT_TRUE(outro.Gera(Perfil({ { 0, 50 }, { 60, 0 }, { 0, -50 } }), 36));
    EXPECT_EQ(NumVertices, 8);
    EXPECT_EQ(TriangulosGerados(), triangulos);
    EXPECT_EQ(outro.NumVertices, 3 * 36);
    const TSolido copia = outro;
    outro.Gera(Perfil({ { 10, 10 } }), 3);
    EXPECT_EQ(copia.NumVertices, 3 * 36);
}

TEST_F(Geracao, TwoPointsFourCopiesGivesTheWorkedExample)
{
    ContaAvisos avisos(*this);
    ASSERT_TRUE(Gera(Perfil({ { 40, 50 }, { 40, -50 } }), 4));

    const double esperado[8][3] = { { 40, 50, 0 }, { 40, -50, 0 }, { 0, 50, 40 }, { 0, -50, 40 },
        { -40, 50, 0 }, { -40, -50, 0 }, { 0, 50, -40 }, { 0, -50, -40 } };
    int32_t n = 0;
    LeNumVertices(n);
    ASSERT_EQ(n, 8);
    for (int32_t i = 0; i < n; ++i) {
        double x, y, z;
        LeVertice(i, x, y, z);
        EXPECT_NEAR(x, esperado[i][0], 1e-10) << "vertex " << i;
        EXPECT_EQ(y, esperado[i][1]) << "vertex " << i;
        EXPECT_NEAR(z, esperado[i][2], 1e-10) << "vertex " << i;
    }

    const std::vector<TTriangulo> triangulos = { { 0, 2, 1 }, { 2, 3, 1 }, { 2, 4, 3 }, { 4, 5, 3 },
        { 4, 6, 5 }, { 6, 7, 5 }, { 6, 0, 7 }, { 0, 1, 7 } };
    EXPECT_EQ(TriangulosGerados(), triangulos);
    int32_t a, b, c;
    LeTriangulo(7, a, b, c);
    EXPECT_EQ((TTriangulo { a, b, c }), (TTriangulo { 0, 1, 7 }));
    EXPECT_EQ(avisos.avisos, 0);
}

// Profiles whose degenerate triangles must be dropped, and tiny ones.
struct CasoDegenerado {
    const char* nome;
    std::vector<TPontoPerfil> perfil;
    int copias;
    std::vector<TTriangulo> triangulos;
};

class Degenerados : public testing::TestWithParam<CasoDegenerado>, protected SolidoDeTeste { };

TEST_P(Degenerados, KeepsOnlyTrianglesWithArea)
{
    const CasoDegenerado& caso = GetParam();
    ASSERT_TRUE(Gera(caso.perfil, caso.copias));
    EsperaInvariantes(static_cast<int64_t>(caso.perfil.size()), caso.copias);
    EXPECT_EQ(TriangulosGerados(), caso.triangulos);
}

INSTANTIATE_TEST_SUITE_P(Geracao, Degenerados,
    testing::Values(
        // The tip on the axis coincides in every copy: each strip keeps only the
        // second triangle of its first quad, a fan of one triangle per copy.
        CasoDegenerado {
            "Cone", { { 0, 50 }, { 40, -50 } }, 4, { { 2, 3, 1 }, { 4, 5, 3 }, { 6, 7, 5 }, { 0, 1, 7 } } },
        // The quads between two equal points collapse entirely.
        CasoDegenerado { "PointClickedTwice", { { 40, 50 }, { 40, 50 }, { 40, -50 } }, 4,
            { { 1, 4, 2 }, { 4, 5, 2 }, { 4, 7, 5 }, { 7, 8, 5 }, { 7, 10, 8 }, { 10, 11, 8 }, { 10, 1, 11 },
                { 1, 2, 11 } } },
        // Points on the axis only: every triangle collapses.
        CasoDegenerado { "AxisOnly", { { 0, 50 }, { 0, -50 } }, 10, {} },
        // Collinear along the profile within one copy: a single copy joins itself.
        CasoDegenerado { "SingleCopy", { { 40, 50 }, { 40, -50 } }, 1, {} },
        CasoDegenerado { "OnePoint", { { 40, 50 } }, 10, {} }, CasoDegenerado { "NoPoints", {}, 10, {} }),
    [](const auto& info) { return std::string(info.param.nome); });

TEST_F(Geracao, OnePointGivesACircleOfVertices)
{
    ASSERT_TRUE(Gera(Perfil({ { 40, 7 } }), 10));
    ASSERT_EQ(NumVertices, 10);
    for (int32_t i = 0; i < NumVertices; ++i) {
        const TVertice& v = Vertices[static_cast<std::size_t>(i)];
        EXPECT_NEAR(std::hypot(v.x, v.z), 40.0, 1e-9);
        EXPECT_EQ(v.y, 7.0);
    }
}

TEST_F(Geracao, ThirtySixCopiesJoinTheLastCopyToTheFirst)
{
    ASSERT_TRUE(Gera(Perfil({ { 100, 50 }, { 100, -50 } }), 36));
    const TVertice& v = Vertices[35 * 2];
    const double angulo = std::atan2(v.z, v.x) * 180.0 / M_PI;
    EXPECT_NEAR(angulo, -10.0, 1e-9) << "copy 35 lies at 350 degrees";
    ASSERT_EQ(NumTriangulos, 72);
    EXPECT_EQ(Triangulos[70], (TTriangulo { 70, 0, 71 }));
    EXPECT_EQ(Triangulos[71], (TTriangulo { 0, 1, 71 }));
}

struct CasoAviso {
    int pontos;
    int copias;
    bool aviso;
};

class Aviso : public testing::TestWithParam<CasoAviso>, protected SolidoDeTeste { };

TEST_P(Aviso, WarnsAboveNineHundredAndStillGenerates)
{
    const CasoAviso caso = GetParam();
    std::vector<TPontoPerfil> perfil;
    for (int i = 0; i < caso.pontos; ++i)
        perfil.push_back({ 40 + i, 100 - 2 * i });
    ContaAvisos avisos(*this);
    ASSERT_TRUE(Gera(perfil, caso.copias));
    EXPECT_EQ(avisos.avisos, caso.aviso ? 1 : 0);
    if (caso.aviso) {
        EXPECT_EQ(avisos.ultima, QString::fromUtf8("Número Excessivo de Faces !"));
    }
    EsperaInvariantes(caso.pontos, caso.copias);
    // With few copies every quad is wide enough to keep both its triangles.
    if (caso.copias <= 36) {
        EXPECT_EQ(NumTriangulos, caso.pontos < 2 ? 0 : 2 * (caso.pontos - 1) * caso.copias);
    }
}

INSTANTIATE_TEST_SUITE_P(Geracao, Aviso,
    testing::Values(CasoAviso { 46, 10, false }, // E = 890
        CasoAviso { 47, 10, true }, // E = 910
        CasoAviso { 91, 10, true }, // 910 vertices
        CasoAviso { 1, 900, false }, // 900 vertices exactly
        CasoAviso { 1, 901, true }, // 901 vertices, E negative
        CasoAviso { 101, 36, true }, CasoAviso { 101, 9999, true }),
    [](const auto& info) {
        return std::to_string(info.param.pontos) + "x" + std::to_string(info.param.copias);
    });

TEST_F(Geracao, SameProfileTwiceGivesIdenticalLists)
{
    const auto perfil = Perfil({ { 0, 120 }, { 60, 80 }, { 30, 0 }, { 90, -100 } });
    ASSERT_TRUE(Gera(perfil, 17));
    const std::vector<TVertice> vertices(Vertices.begin(), Vertices.begin() + NumVertices);
    const std::vector<TTriangulo> triangulos = TriangulosGerados();
    ASSERT_TRUE(Gera(perfil, 17));
    EXPECT_EQ(std::vector<TVertice>(Vertices.begin(), Vertices.begin() + NumVertices), vertices);
    EXPECT_EQ(TriangulosGerados(), triangulos);
}

TEST_F(Geracao, SmallerSolidLeavesTheTailButCountsOnlyItsOwn)
{
    ASSERT_TRUE(Gera(Perfil({ { 40, 50 }, { 50, 0 }, { 40, -50 } }), 36));
    const TTriangulo cauda = Triangulos[100];
    ASSERT_TRUE(Gera(Perfil({ { 40, 50 }, { 40, -50 } }), 4));
    EXPECT_EQ(NumVertices, 8);
    EXPECT_EQ(NumTriangulos, 8);
    EXPECT_EQ(Triangulos[100], cauda);
    EsperaInvariantes(2, 4);
}

TEST_F(Geracao, StepGivingNoCopyLeavesTheSolidUnchanged)
{
    ASSERT_TRUE(Gera(Perfil({ { 40, 50 }, { 40, -50 } }), 4));
    for (double passo : { 1000.0, 721.0, 0.0, -90.0, std::nan(""), -0.0 }) {
        SCOPED_TRACE(passo);
        EXPECT_FALSE(GeraSolido(Perfil({ { 10, 10 }, { 20, 20 }, { 30, 30 } }), 3, passo));
        EXPECT_EQ(NumVertices, 8);
        EXPECT_EQ(NumTriangulos, 8);
        EXPECT_EQ(Vertices[0].x, 40.0);
    }
    // 360 / 719 rounds to one copy.
    EXPECT_TRUE(GeraSolido(Perfil({ { 10, 10 } }), 1, 719.0));
    EXPECT_EQ(NumVertices, 1);
}

// Found by the fuzz target: an empty profile with a tiny step (10^15 copies)
// spun through every copy looking for strips, for hours.
TEST_F(Geracao, EmptyProfileWithATinyStepReturnsAtOnce)
{
    for (double passo : { 1e-300, 5e-324, 360.0 / 2147483647.0 }) {
        SCOPED_TRACE(passo);
        ASSERT_TRUE(GeraSolido(Perfil({}), 0, passo));
        EXPECT_EQ(NumVertices, 0);
        EXPECT_EQ(NumTriangulos, 0);
    }
}

// Running out of memory part way must not leave new vertices under the old
// triangles: the window reports the failure and goes on drawing the solid.
TEST_F(Geracao, OutOfMemoryLeavesTheSolidAsItWas)
{
#ifdef __SANITIZE_ADDRESS__
    GTEST_SKIP() << "AddressSanitizer reserves more address space than the limit below leaves";
#endif
    // A long vertex list with no triangles, then a small solid with some: the
    // next solid fits the vertex list but must grow the triangle list.
    constexpr int copias = 4'000'000;
    ASSERT_TRUE(Gera(Perfil({ { 40, 7 } }), copias));
    ASSERT_TRUE(Gera(Perfil({ { 40, 50 }, { 50, 0 }, { 40, -50 } }), 3));
    const std::vector<TVertice> vertices(Vertices.begin(), Vertices.begin() + NumVertices);
    const std::vector<TTriangulo> triangulos = TriangulosGerados();

    rlimit antes {};
    ASSERT_EQ(getrlimit(RLIMIT_AS, &antes), 0);
    long paginas = 0;
    std::ifstream("/proc/self/statm") >> paginas;
    rlimit limite = antes;
    limite.rlim_cur = rlim_t(paginas) * rlim_t(sysconf(_SC_PAGESIZE)) + (16 << 20);
    ASSERT_EQ(setrlimit(RLIMIT_AS, &limite), 0);
    EXPECT_THROW(Gera(Perfil({ { 40, 50 }, { 40, -50 } }), copias / 2), std::bad_alloc);
    ASSERT_EQ(setrlimit(RLIMIT_AS, &antes), 0);

    EXPECT_EQ(std::vector<TVertice>(Vertices.begin(), Vertices.begin() + NumVertices), vertices);
    EXPECT_EQ(TriangulosGerados(), triangulos);
    EsperaInvariantes(3, 3);
}

TEST_F(Geracao, NumPontosBeyondTheProfileIsCut)
{
    const auto perfil = Perfil({ { 40, 50 }, { 40, -50 } });
    ASSERT_TRUE(GeraSolido(perfil, 5, 90.0));
    EXPECT_EQ(NumVertices, 8);
    ASSERT_TRUE(GeraSolido(perfil, -3, 90.0));
    EXPECT_EQ(NumVertices, 0);
    EXPECT_EQ(NumTriangulos, 0);
}

TEST_F(Geracao, InvariantsHoldForRandomProfilesAndCopyCounts)
{
    std::mt19937 aleatorio(20261215);
    std::uniform_int_distribution<int> x(0, 230), y(-141, 142), pontos(1, 101);
    std::uniform_int_distribution<int> copias(1, 9999), poucas(1, 40);
    for (int rodada = 0; rodada < 150; ++rodada) {
        std::vector<TPontoPerfil> perfil(static_cast<std::size_t>(pontos(aleatorio)));
        for (TPontoPerfil& p : perfil)
            p = { x(aleatorio), y(aleatorio) };
        // Most rounds use the counts a user picks; some the raw typed ones.
        const int n = rodada % 5 == 0 ? copias(aleatorio) : poucas(aleatorio);
        SCOPED_TRACE(testing::Message()
            << "round " << rodada << ": " << perfil.size() << " points, " << n << " copies");
        ASSERT_TRUE(Gera(perfil, n));
        EsperaInvariantes(static_cast<int64_t>(perfil.size()), n);
    }
}

namespace {

std::vector<TPontoMm> EmMm(const std::vector<TPontoPerfil>& Perfil)
{
    std::vector<TPontoMm> mm;
    for (const TPontoPerfil& p : Perfil)
        mm.push_back({ double(p.X), double(p.Y) });
    return mm;
}

// Bit for bit, so that -0 and 0 (or two NaNs) are told apart.
bool MesmosBits(std::span<const TVertice> A, std::span<const TVertice> B)
{
    // An empty list may have no storage at all: memcmp must not see its null.
    return A.size() == B.size() && (A.empty() || std::memcmp(A.data(), B.data(), A.size_bytes()) == 0);
}

struct CasoMm {
    const char* nome;
    std::vector<TPontoPerfil> perfil;
};

// Whole-millimetre profiles, degenerate ones among them, given to both forms
// of GeraSolido.
const CasoMm CasosMm[] = {
    { "NoPoints", {} },
    { "OnePoint", { { 40, 7 } } },
    { "AxisOnly", { { 0, 50 }, { 0, -50 } } },
    { "Cone", { { 0, 50 }, { 40, -50 } } },
    { "PointClickedTwice", { { 40, 50 }, { 40, 50 }, { 40, -50 } } },
    { "BeyondTheAxis", { { 20, 50 }, { -20, -50 }, { 0, -60 } } },
    { "Vase", { { 0, 100 }, { 30, 100 }, { 45, 60 }, { 35, 20 }, { 60, -60 }, { 50, -100 }, { 0, -100 } } },
    { "Extremes", { { 0, 2147483647 }, { 2147483647, 0 }, { 1, 1 }, { 0, -2147483647 - 1 } } },
};

class GeracaoMm : public testing::TestWithParam<CasoMm> { };

} // namespace

TEST_P(GeracaoMm, WholeMillimetresGiveTheSameSolidBitForBit)
{
    const std::vector<TPontoPerfil>& perfil = GetParam().perfil;
    const std::vector<TPontoMm> mm = EmMm(perfil);
    const auto n = static_cast<int32_t>(perfil.size());
    for (const double passo : { 360.0, 90.0, 120.0, 10.0, PassoDeCopias(7), 1.0, 1000.0 })
        for (const int32_t pontos : { n, n - 1, n + 3 }) {
            SCOPED_TRACE(testing::Message() << "step " << passo << ", " << pontos << " points");
            TSolido inteiro, decimal;
            ASSERT_EQ(inteiro.GeraSolido(perfil, pontos, passo), decimal.GeraSolido(mm, pontos, passo));
            EXPECT_EQ(inteiro.NumVertices, decimal.NumVertices);
            EXPECT_TRUE(MesmosBits(inteiro.VerticesUsados(), decimal.VerticesUsados()));
            EXPECT_TRUE(std::ranges::equal(inteiro.TriangulosUsados(), decimal.TriangulosUsados()));
            EXPECT_EQ(inteiro.PontosPorCopia, decimal.PontosPorCopia);
        }
}

INSTANTIATE_TEST_SUITE_P(Casos, GeracaoMm, testing::ValuesIn(CasosMm),
    [](const auto& Info) { return std::string(Info.param.nome); });

// Decimals are kept, not rounded: a quarter turn carries the profile's X to Z.
TEST_F(Geracao, DecimalsAreTurnedAsTheyAre)
{
    const std::vector<TPontoMm> perfil = { { 12.5, 3.25 }, { 0.1, -3.25 } };
    ASSERT_TRUE(GeraSolido(perfil, 2, 90.0));
    ASSERT_EQ(NumVertices, 8);
    EXPECT_EQ(Vertices[0], (TVertice { 12.5, 3.25, 0 }));
    EXPECT_EQ(Vertices[1], (TVertice { 0.1, -3.25, 0 }));
    EXPECT_NEAR(Vertices[2].x, 0, 1e-15);
    EXPECT_EQ(Vertices[2].y, 3.25);
    EXPECT_NEAR(Vertices[2].z, 12.5, 1e-14);
    EXPECT_NEAR(Vertices[3].z, 0.1, 1e-16);
    EXPECT_EQ(NumTriangulos, 8);
    EsperaInvariantes(2, 4);
}

// A point that is not finite is refused, and leaves the solid as it was; a
// point past NumPontos is not read.
TEST_F(Geracao, NonFinitePointIsRefused)
{
    ASSERT_TRUE(Gera(Perfil({ { 40, 50 }, { 40, -50 } }), 4));
    const double nan = std::nan(""), inf = std::numeric_limits<double>::infinity();
    for (const TPontoMm ruim : { TPontoMm { nan, 0 }, TPontoMm { 0, inf }, TPontoMm { -inf, 1 } }) {
        const std::vector<TPontoMm> perfil = { { 10, 10 }, ruim, { 30, 30 } };
        EXPECT_FALSE(GeraSolido(perfil, 3, 90.0));
        EXPECT_EQ(NumVertices, 8);
        EXPECT_EQ(NumTriangulos, 8);
        EXPECT_TRUE(GeraSolido(perfil, 1, 90.0));
        ASSERT_TRUE(Gera(Perfil({ { 40, 50 }, { 40, -50 } }), 4));
    }
}
