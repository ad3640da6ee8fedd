// SPDX-License-Identifier: MIT
// Face normals and what the drawing sends: unit normals, their direction for
// either winding of the profile, their reversal, and the corners sent in the
// stored winding whatever the normal's direction. Read through the GL-free
// walk the drawing uses, so no context is needed.
#include "RovelNormal.h"

#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <string>
#include <vector>

namespace RovelUnit {
void PrintTo(const TVertice& v, std::ostream* os)
{
    *os << "(" << v.x << ", " << v.y << ", " << v.z << ")";
}
} // namespace RovelUnit

using namespace RovelUnit;

namespace {

constexpr double Tolerancia = 1e-4;

::testing::AssertionResult Perto(const TVertice& Obtido, const TVertice& Esperado)
{
    if (std::abs(Obtido.x - Esperado.x) <= Tolerancia && std::abs(Obtido.y - Esperado.y) <= Tolerancia
        && std::abs(Obtido.z - Esperado.z) <= Tolerancia)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
        << "got " << ::testing::PrintToString(Obtido) << ", expected " << ::testing::PrintToString(Esperado);
}

double Comprimento(const TVertice& V)
{
    return std::sqrt(V.x * V.x + V.y * V.y + V.z * V.z);
}

// One triangle as the drawing sends it.
struct TEnviado {
    TVertice N, A, B, C;
};

// Every test walks a solid of its own: the fixture is that solid.
struct SolidoDeTeste : TSolido {
    std::vector<TEnviado> Percorre(int32_t Modo) const
    {
        std::vector<TEnviado> enviados;
        PercorreSolido(*this, Modo,
            [&enviados](const TVertice& N, const TVertice& A, const TVertice& B, const TVertice& C) {
                enviados.push_back({ N, A, B, C });
            });
        return enviados;
    }

    void Gera(const std::vector<TPontoPerfil>& Perfil, int Copias)
    {
        ASSERT_TRUE(GeraSolido(Perfil, static_cast<int32_t>(Perfil.size()), 360.0 / Copias));
    }
};

class Percurso : public ::testing::Test, protected SolidoDeTeste { };

// A vase-like profile with varying slope, top to bottom, and no point on the
// axis: every face is a proper triangle.
std::vector<TPontoPerfil> PerfilVaso()
{
    std::vector<TPontoPerfil> perfil;
    for (int i = 0; i < 21; ++i)
        perfil.push_back({ 30 + static_cast<int32_t>(40 * std::sin(i * 0.4)), 100 - 10 * i });
    return perfil;
}

const TVertice Fora { 0.70710678, 0, 0.70710678 };
const TVertice Dentro { -0.70710678, 0, -0.70710678 };

struct TCasoPrimeiraNormal {
    const char* nome;
    std::vector<TPontoPerfil> perfil;
    int32_t modo;
    TVertice normal;
};

class PrimeiraNormal : public ::testing::TestWithParam<TCasoPrimeiraNormal>, protected SolidoDeTeste { };

// The first triangle (0, 2, 1) of a cylinder segment of radius 40 turned in
// 4 copies: drawn top to bottom its normal points away from the axis, drawn
// bottom to top towards it; any Modo other than 1 reverses it.
TEST_P(PrimeiraNormal, PointsToTheSideOfTheProfileAndMode)
{
    const TCasoPrimeiraNormal& caso = GetParam();
    Gera(caso.perfil, 4);
    ASSERT_EQ((TTriangulo { 0, 2, 1 }), Triangulos[0]);

    const auto enviados = Percorre(caso.modo);
    ASSERT_EQ(enviados.size(), static_cast<std::size_t>(NumTriangulos));
    EXPECT_TRUE(Perto(enviados[0].N, caso.normal));
}

const std::vector<TPontoPerfil> DeCimaParaBaixo { { 40, 50 }, { 40, -50 } };
const std::vector<TPontoPerfil> DeBaixoParaCima { { 40, -50 }, { 40, 50 } };

INSTANTIATE_TEST_SUITE_P(Cilindro, PrimeiraNormal,
    ::testing::Values(TCasoPrimeiraNormal { "de_cima_modo_1", DeCimaParaBaixo, 1, Fora },
        TCasoPrimeiraNormal { "de_cima_modo_0", DeCimaParaBaixo, 0, Dentro },
        TCasoPrimeiraNormal { "de_cima_modo_2", DeCimaParaBaixo, 2, Dentro },
        TCasoPrimeiraNormal { "de_cima_modo_menos_1", DeCimaParaBaixo, -1, Dentro },
        TCasoPrimeiraNormal { "de_baixo_modo_1", DeBaixoParaCima, 1, Dentro },
        TCasoPrimeiraNormal { "de_baixo_modo_0", DeBaixoParaCima, 0, Fora }),
    [](const ::testing::TestParamInfo<TCasoPrimeiraNormal>& info) { return std::string(info.param.nome); });

// Every stored face passed the degeneracy test, so every normal sent is a
// unit vector; the two modes send the same corners in the same order with
// opposite normals.
TEST_F(Percurso, ModesSendTheSameVerticesWithOppositeUnitNormals)
{
    Gera(PerfilVaso(), 36);
    const auto mantidas = Percorre(1);
    const auto invertidas = Percorre(0);
    ASSERT_EQ(mantidas.size(), static_cast<std::size_t>(NumTriangulos));
    ASSERT_EQ(invertidas.size(), mantidas.size());

    for (std::size_t t = 0; t < mantidas.size(); ++t) {
        const TTriangulo& tri = Triangulos[t];
        const TEnviado& m = mantidas[t];
        const TEnviado& i = invertidas[t];
        ASSERT_EQ(m.A, Vertices[static_cast<std::size_t>(tri.V1)]) << "triangle " << t;
        ASSERT_EQ(m.B, Vertices[static_cast<std::size_t>(tri.V2)]) << "triangle " << t;
        ASSERT_EQ(m.C, Vertices[static_cast<std::size_t>(tri.V3)]) << "triangle " << t;
        ASSERT_EQ(i.A, m.A) << "triangle " << t;
        ASSERT_EQ(i.B, m.B) << "triangle " << t;
        ASSERT_EQ(i.C, m.C) << "triangle " << t;
        ASSERT_NEAR(Comprimento(m.N), 1.0, 1e-12) << "triangle " << t;
        ASSERT_TRUE(Perto(i.N, { -m.N.x, -m.N.y, -m.N.z })) << "triangle " << t;
    }
}

// The lists keep the tail of a larger earlier solid; only the first
// NumTriangulos faces are sent, and none when the count is 0.
TEST_F(Percurso, SendsOnlyTheCountedTriangles)
{
    Gera(PerfilVaso(), 36);
    Gera(DeCimaParaBaixo, 4);
    ASSERT_GT(Triangulos.size(), static_cast<std::size_t>(NumTriangulos));
    EXPECT_EQ(Percorre(1).size(), static_cast<std::size_t>(NumTriangulos));

    NumTriangulos = 0;
    EXPECT_TRUE(Percorre(1).empty());
}

struct TCasoNormaliza {
    const char* nome;
    TVertice entrada, saida;
};

class Normalizacao : public ::testing::TestWithParam<TCasoNormaliza> { };

TEST_P(Normalizacao, GivesLengthOne)
{
    TVertice v = GetParam().entrada;
    Normaliza(v);
    EXPECT_TRUE(Perto(v, GetParam().saida));
}

INSTANTIATE_TEST_SUITE_P(Vetores, Normalizacao,
    ::testing::Values(TCasoNormaliza { "zero_fica_zero", { 0, 0, 0 }, { 0, 0, 0 } },
        TCasoNormaliza { "tres_quatro", { 3, 4, 0 }, { 0.6, 0.8, 0 } },
        TCasoNormaliza { "negativo", { 0, 0, -2 }, { 0, 0, -1 } },
        TCasoNormaliza { "ja_unitario", { 0, 1, 0 }, { 0, 1, 0 } },
        TCasoNormaliza { "grande", { 4000, 0, 4000 }, { 0.70710678, 0, 0.70710678 } }),
    [](const ::testing::TestParamInfo<TCasoNormaliza>& info) { return std::string(info.param.nome); });

struct TCasoNormal {
    const char* nome;
    TVertice p, q, r, n;
};

class Normal : public ::testing::TestWithParam<TCasoNormal> { };

TEST_P(Normal, FollowsTheRightHandRule)
{
    const TCasoNormal& caso = GetParam();
    TVertice n { 9, 9, 9 };
    CalculaNormal(caso.p, caso.q, caso.r, n);
    EXPECT_TRUE(Perto(n, caso.n));
}

INSTANTIATE_TEST_SUITE_P(Triangulos, Normal,
    ::testing::Values(TCasoNormal { "anti_horario", { 0, 0, 0 }, { 1, 0, 0 }, { 0, 1, 0 }, { 0, 0, 1 } },
        TCasoNormal { "horario", { 0, 0, 0 }, { 0, 1, 0 }, { 1, 0, 0 }, { 0, 0, -1 } },
        TCasoNormal { "fora_da_origem", { 5, 5, 5 }, { 5, 5, 7 }, { 5, 8, 5 }, { -1, 0, 0 } },
        TCasoNormal { "colineares", { 0, 0, 0 }, { 1, 1, 1 }, { 2, 2, 2 }, { 0, 0, 0 } },
        TCasoNormal { "repetido", { 1, 2, 3 }, { 1, 2, 3 }, { 4, 5, 6 }, { 0, 0, 0 } }),
    [](const ::testing::TestParamInfo<TCasoNormal>& info) { return std::string(info.param.nome); });

} // namespace
