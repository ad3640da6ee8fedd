// SPDX-License-Identifier: MIT
// The solid as a mesh: welding the vertices a revolution repeats, and the
// edge check (boundary and non-manifold edges, closed or open) on solids of
// known shape, on solids large enough to need several batches, and on
// triangle soups against a plain count of every edge.
#include "RovelMalha.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <numbers>
#include <random>
#include <utility>
#include <vector>

using namespace RovelUnit;

namespace {

// A half circle of N points from the top of the axis, (0, R), to its foot,
// (0, -R): turned, a sphere.
std::vector<TPontoPerfil> Esfera(int N, int R)
{
    std::vector<TPontoPerfil> p;
    for (int i = 0; i < N; ++i) {
        const double a = std::numbers::pi * i / (N - 1);
        p.push_back({ static_cast<int32_t>(std::lround(R * std::sin(a))),
            static_cast<int32_t>(std::lround(R * std::cos(a))) });
    }
    return p;
}

// A straight wall of N points at distance R from the axis: turned, a tube.
std::vector<TPontoPerfil> Parede(int N, int R)
{
    std::vector<TPontoPerfil> p;
    for (int i = 0; i < N; ++i)
        p.push_back({ R, 100 - 10 * i });
    return p;
}

// Every test checks a solid of its own: the fixture is that solid.
struct SolidoDeTeste : TSolido {
    void Gera(const std::vector<TPontoPerfil>& Perfil, int Copias)
    {
        ASSERT_TRUE(GeraSolido(Perfil, static_cast<int32_t>(Perfil.size()), 360.0 / Copias));
    }
};

class Verificacao : public testing::Test, protected SolidoDeTeste { };

struct TCasoForma {
    const char* nome;
    std::vector<TPontoPerfil> perfil;
    int copias;
    bool solda;
    int64_t vertices, triangulos, arestas, borda, naoManifold;
};

// Counts worked out from the shape. Sphere of n points and c copies, welded:
// V = (n - 2)c + 2 and F = 2(n - 2)c (each pole quad loses the triangle whose
// corners meet on the axis), so E = 3F/2 and V - E + F = 2. Unwelded, each
// pole leaves two open edges a copy.
// Named by its case in test listings.
void PrintTo(const TCasoForma& Caso, std::ostream* Saida)
{
    *Saida << Caso.nome;
}

const TCasoForma CasosForma[] = {
    { "sphere welded", Esfera(19, 100), 36, true, 17 * 36 + 2, 2 * 17 * 36, 3 * 17 * 36, 0, 0 },
    { "sphere unwelded", Esfera(19, 100), 36, false, 19 * 36, 2 * 17 * 36, 3 * 17 * 36 + 2 * 36, 4 * 36, 0 },
    // A tube of 3 rings: open at both ends, an annulus (V - E + F = 0).
    { "tube", Parede(3, 60), 10, true, 30, 40, 70, 20, 0 },
    // Tip on the axis, open base: a disc (V - E + F = 1).
    { "open cone", { { 0, 100 }, { 80, -100 } }, 12, true, 13, 12, 24, 12, 0 },
    { "closed cone", { { 0, 100 }, { 80, -100 }, { 0, -100 } }, 12, true, 14, 24, 36, 0, 0 },
    // The profile runs back over itself: every copy's profile edge is used by
    // four triangles.
    { "profile doubling back", { { 50, 50 }, { 50, -50 }, { 50, 50 } }, 8, true, 16, 32, 40, 0, 8 },
    { "one point", { { 30, 0 } }, 6, true, 6, 0, 0, 0, 0 },
    { "all points on the axis", { { 0, 50 }, { 0, -50 } }, 6, true, 2, 0, 0, 0, 0 },
};

class FormaConhecida : public testing::TestWithParam<TCasoForma>, protected SolidoDeTeste { };

TEST_P(FormaConhecida, CheckCountsEveryEdge)
{
    const TCasoForma& caso = GetParam();
    Gera(caso.perfil, caso.copias);
    const TVerificacao v = VerificaMalha(caso.solda ? TMalha::Solda(*this) : TMalha(*this));
    EXPECT_EQ(v.NumVertices, caso.vertices);
    EXPECT_EQ(v.NumTriangulos, caso.triangulos);
    EXPECT_EQ(v.NumArestas, caso.arestas);
    EXPECT_EQ(v.ArestasBorda, caso.borda);
    EXPECT_EQ(v.ArestasNaoManifold, caso.naoManifold);
    EXPECT_EQ(v.SemBorda(), caso.borda == 0 && caso.naoManifold == 0);
}

INSTANTIATE_TEST_SUITE_P(Casos, FormaConhecida, testing::ValuesIn(CasosForma), [](const auto& Info) {
    std::string nome = Info.param.nome;
    for (char& c : nome)
        if (c == ' ')
            c = '_';
    return nome;
});

TEST_F(Verificacao, WeldedSphereIsClosedWithEulerCharacteristicTwo)
{
    Gera(Esfera(37, 100), 36);
    TVerificacao v = VerificaMalha(TMalha::Solda(*this));
    MedeArmazem(*this, v);
    EXPECT_TRUE(v.SemBorda());
    EXPECT_EQ(v.Euler(), 2);
    EXPECT_EQ(v.Texto(),
        "1262 vértices, 2520 triângulos, 0 arestas de borda, 0 arestas não-manifold, 0 vértices "
        "não-manifold, 1 componentes, volume 4174381, caixa [-100, 100] x [-100, 100] x [-100, 100], "
        "fechada");
}

// Solids checked in one run of vertices and in several (down to runs
// smaller than a pole's corners): the counts must not change.
TEST_F(Verificacao, RunsOfVerticesGiveTheSameCounts)
{
    const int n = 500, c = 200;
    auto confere = [](const TVerificacao& A, const TVerificacao& B) {
        EXPECT_EQ(A.NumArestas, B.NumArestas);
        EXPECT_EQ(A.ArestasBorda, B.ArestasBorda);
        EXPECT_EQ(A.ArestasNaoManifold, B.ArestasNaoManifold);
        EXPECT_EQ(A.VerticesNaoManifold, B.VerticesNaoManifold);
        EXPECT_EQ(A.Componentes, B.Componentes);
    };
    Gera(Esfera(n, 100000), c);
    const TVerificacao v = VerificaMalha(TMalha::Solda(*this));
    EXPECT_EQ(v.NumVertices, int64_t { n - 2 } * c + 2);
    EXPECT_TRUE(v.SemBorda());
    EXPECT_EQ(v.Euler(), 2);
    EXPECT_EQ(v.Componentes, 1);
    // The poles have 2 x 200 corners: runs of 300 take them on their own.
    for (const std::size_t lote : { 200000, 50000 })
        confere(VerificaMalha(TMalha::Solda(*this), lote), v);
    Gera(Esfera(7, 100), c);
    const TVerificacao pequena = VerificaMalha(TMalha::Solda(*this));
    for (const std::size_t lote : { 300, 1 })
        confere(VerificaMalha(TMalha::Solda(*this), lote), pequena);

    Gera(Parede(n, 5000), c);
    const TVerificacao w = VerificaMalha(TMalha(*this));
    EXPECT_EQ(w.ArestasBorda, 2 * c);
    EXPECT_EQ(w.ArestasNaoManifold, 0);
    EXPECT_EQ(w.Euler(), 0);
    confere(VerificaMalha(TMalha(*this), 1000), w);
}

// Two tetrahedra sharing one corner: every edge is manifold, the shared
// vertex is not, and the triangles fall into two components.
TEST_F(Verificacao, SolidsTouchingAtAVertex)
{
    Vertices.assign(7, {});
    NumVertices = 7;
    Triangulos = { { 0, 2, 1 }, { 0, 1, 3 }, { 1, 2, 3 }, { 0, 3, 2 }, { 0, 5, 4 }, { 0, 4, 6 }, { 4, 5, 6 },
        { 0, 6, 5 } };
    NumTriangulos = 8;
    const TVerificacao v = VerificaMalha(TMalha(*this));
    EXPECT_EQ(v.ArestasBorda, 0);
    EXPECT_EQ(v.ArestasNaoManifold, 0);
    EXPECT_EQ(v.VerticesNaoManifold, 1);
    EXPECT_EQ(v.Componentes, 2);
    EXPECT_EQ(v.Palavra(), "não-manifold");
}

// Every edge of a triangle list counted plainly, one map entry per edge.
TVerificacao ContaComMapa(const TMalha& Malha)
{
    std::map<std::pair<int32_t, int32_t>, std::pair<int, int>> usos;
    Malha.PercorreTriangulos([&usos](int32_t A, int32_t B, int32_t C) {
        for (const auto& [de, para] : { std::pair(A, B), std::pair(B, C), std::pair(C, A) }) {
            auto& u = usos[std::minmax(de, para)];
            (de < para ? u.first : u.second) += 1;
        }
    });
    TVerificacao r;
    r.NumVertices = Malha.NumVertices();
    r.NumTriangulos = Malha.NumTriangulos();
    r.NumArestas = static_cast<int64_t>(usos.size());
    for (const auto& [aresta, u] : usos) {
        if (u.first + u.second == 1)
            ++r.ArestasBorda;
        else if (u.first != 1 || u.second != 1)
            ++r.ArestasNaoManifold;
    }
    return r;
}

// Random triangles over a few vertices: many sides per vertex (past the
// slots), repeated edges, edges used twice in the same direction.
TEST_F(Verificacao, TriangleSoupsAgreeWithAPlainCount)
{
    std::mt19937 sorte(6);
    for (int rodada = 0; rodada < 50; ++rodada) {
        const int nv = 3 + rodada % 12;
        NumVertices = nv;
        Vertices.assign(static_cast<std::size_t>(nv), {});
        std::uniform_int_distribution<int32_t> vertice(0, nv - 1);
        Triangulos.clear();
        for (int t = 0; t < 4 * rodada; ++t) {
            const int32_t a = vertice(sorte), b = vertice(sorte), c = vertice(sorte);
            if (a != b && b != c && a != c)
                Triangulos.push_back({ a, b, c });
        }
        NumTriangulos = static_cast<int32_t>(Triangulos.size());

        const TMalha malha(*this);
        const TVerificacao esperado = ContaComMapa(malha), obtido = VerificaMalha(malha);
        EXPECT_EQ(obtido.NumArestas, esperado.NumArestas) << "round " << rodada;
        EXPECT_EQ(obtido.ArestasBorda, esperado.ArestasBorda) << "round " << rodada;
        EXPECT_EQ(obtido.ArestasNaoManifold, esperado.ArestasNaoManifold) << "round " << rodada;
    }
}

TEST_F(Verificacao, TwoUsesInTheSameDirectionAreNonManifold)
{
    Vertices.assign(4, {});
    NumVertices = 4;
    Triangulos = { { 0, 1, 2 }, { 0, 1, 3 } };
    NumTriangulos = 2;
    const TVerificacao v = VerificaMalha(TMalha(*this));
    EXPECT_EQ(v.NumArestas, 5);
    EXPECT_EQ(v.ArestasBorda, 4);
    EXPECT_EQ(v.ArestasNaoManifold, 1);
}

// A solid written by hand: v1 is v0 with negative zeros, v4 repeats v2.
class Solda : public testing::Test, protected TSolido {
protected:
    void SetUp() override
    {
        Vertices = { { 0, 0, 0 }, { -0.0, 0, -0.0 }, { 1, 0, 0 }, { 0, 1, 0 }, { 1, 0, 0 } };
        NumVertices = 5;
        Triangulos = { { 0, 2, 3 }, { 1, 3, 4 }, { 0, 1, 2 }, { 2, 4, 3 } };
        NumTriangulos = 4;
    }
};

TEST_F(Solda, MergesEqualVerticesInOrderOfFirstAppearance)
{
    const TMalha malha = TMalha::Solda(*this);
    std::vector<TVertice> vertices;
    malha.PercorreVertices([&vertices](const TVertice& V) { vertices.push_back(V); });
    EXPECT_EQ(malha.NumVertices(), 3);
    EXPECT_EQ(vertices, (std::vector<TVertice> { { 0, 0, 0 }, { 1, 0, 0 }, { 0, 1, 0 } }));
}

TEST_F(Solda, DropsCollapsedTrianglesAndKeepsTheWindingOfTheRest)
{
    const TMalha malha = TMalha::Solda(*this);
    std::vector<TTriangulo> triangulos;
    malha.PercorreTriangulos([&triangulos](int32_t A, int32_t B, int32_t C) {
        triangulos.push_back({ A, B, C });
    });
    EXPECT_EQ(malha.NumTriangulos(), 2);
    EXPECT_EQ(triangulos, (std::vector<TTriangulo> { { 0, 1, 2 }, { 0, 2, 1 } }));
    const bool colapsados[] = { false, false, true, true };
    for (int32_t t = 0; t < 4; ++t)
        EXPECT_EQ(malha.Colapsado(t), colapsados[t]) << "triangle " << t;
}

TEST_F(Solda, WithoutWeldTheMeshIsTheSolid)
{
    const TMalha malha(*this);
    EXPECT_EQ(malha.NumVertices(), 5);
    EXPECT_EQ(malha.NumTriangulos(), 4);
    std::vector<TTriangulo> triangulos;
    malha.PercorreTriangulos([&triangulos](int32_t A, int32_t B, int32_t C) {
        triangulos.push_back({ A, B, C });
    });
    EXPECT_EQ(triangulos, std::vector<TTriangulo>(Triangulos.begin(), Triangulos.end()));
}

} // namespace
