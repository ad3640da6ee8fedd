// SPDX-License-Identifier: MIT
// What the view's arrays hold and when they are rebuilt, and the smooth
// normals: unit, facing out of their faces, blended around the axis and
// across gentle turns of the profile, creased at sharp ones, one normal at a
// point on the axis. GL-free: read from the model, no context needed.
#include "RovelArranjo.h"
#include "RovelNormal.h"
#include "RovelSuave.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <numbers>
#include <string>
#include <vector>

using namespace RovelUnit;

namespace {

double Ponto(const TVertice& U, const TVertice& W)
{
    return U.x * W.x + U.y * W.y + U.z * W.z;
}

double Distancia(const TVertice& U, const TVertice& W)
{
    const TVertice d { U.x - W.x, U.y - W.y, U.z - W.z };
    return std::sqrt(Ponto(d, d));
}

// Every test shades a solid of its own: the fixture is that solid.
struct SolidoDeTeste : TSolido {
    TVertice NormalDaFace(int32_t T, int32_t Modo) const
    {
        return NormalDoTriangulo(*this, Triangulos[std::size_t(T)], Modo);
    }

    void Gera(const std::vector<TPontoPerfil>& Perfil, int Copias)
    {
        ASSERT_TRUE(GeraSolido(Perfil, static_cast<int32_t>(Perfil.size()), 360.0 / Copias));
    }
};

class NormaisSuavesDeForma : public ::testing::Test, protected SolidoDeTeste { };

class Arranjo : public ::testing::Test, protected SolidoDeTeste {
protected:
    void SetUp() override { Gera({ { 40, 50 }, { 70, 0 }, { 40, -50 } }, 8); }
};

// Same order, winding and values as the walk: three vertices a triangle, each
// with the walk's face normal, in either direction.
TEST_F(Arranjo, FlatHoldsTheWalkInOrder)
{
    for (int32_t modo : { 1, 0 }) {
        TArranjoSolido arranjo;
        ASSERT_TRUE(arranjo.Atualiza(*this, modo, false));
        ASSERT_EQ(arranjo.NumVerticesArranjo(), 3 * int64_t(NumTriangulos));
        const float* d = arranjo.Dados().data();
        PercorreSolido(
            *this, modo, [&d](const TVertice& N, const TVertice& A, const TVertice& B, const TVertice& C) {
                for (const TVertice* v : { &A, &B, &C }) {
                    const float esperado[]
                        = { float(v->x), float(v->y), float(v->z), float(N.x), float(N.y), float(N.z) };
                    for (float e : esperado)
                        ASSERT_EQ(*d++, e);
                }
            });
    }
}

// Built once per change of what is drawn, reused by every other frame.
TEST_F(Arranjo, RebuiltOnlyWhenTheSolidModeOrShadingChange)
{
    TArranjoSolido arranjo;
    struct TPasso {
        const char* nome;
        std::function<void()> muda;
        int32_t modo;
        bool suave;
        int64_t montagens;
    };
    const TPasso passos[] = {
        { "first frame", [] {}, 1, false, 1 },
        { "a frame that only turns the view", [] {}, 1, false, 1 },
        { "normals inverted", [] {}, 0, false, 2 },
        { "any Modo but 1 is inverted", [] {}, 7, false, 2 },
        { "smooth", [] {}, 7, true, 3 },
        { "the same solid generated again",
            [this] {
                Gera({ { 40, 50 }, { 70, 0 }, { 40, -50 } }, 8);
            },
            7, true, 4 },
        { "count changed by hand", [this] { NumTriangulos /= 2; }, 7, true, 5 },
        { "count changed back", [this] { NumTriangulos *= 2; }, 7, true, 6 },
    };
    for (const TPasso& p : passos) {
        p.muda();
        EXPECT_TRUE(arranjo.Atualiza(*this, p.modo, p.suave)) << p.nome;
        EXPECT_EQ(arranjo.Montagens(), p.montagens) << p.nome;
        EXPECT_EQ(arranjo.NumVerticesArranjo(), 3 * int64_t(NumTriangulos)) << p.nome;
    }
}

// Too large for the limit: nothing held, and no new attempt for the same
// solid; the next solid that fits gets its arrays.
TEST_F(Arranjo, OverTheLimitHoldsNothingAndDoesNotRetry)
{
    TArranjoSolido arranjo;
    arranjo.DefineLimiteBytes(3 * std::size_t(NumTriangulos) * 6 * sizeof(float) - 1);
    EXPECT_FALSE(arranjo.Atualiza(*this, 1, false));
    EXPECT_FALSE(arranjo.Atualiza(*this, 1, false));
    EXPECT_EQ(arranjo.Montagens(), 1);
    EXPECT_EQ(arranjo.Bytes(), 0u);
    Gera({ { 40, 50 }, { 70, 0 } }, 8);
    EXPECT_TRUE(arranjo.Atualiza(*this, 1, false));
    EXPECT_GT(arranjo.Bytes(), 0u);
}

TEST_F(Arranjo, EmptySolidGivesEmptyArrays)
{
    Gera({ { 40, 50 } }, 8);
    TArranjoSolido arranjo;
    EXPECT_TRUE(arranjo.Atualiza(*this, 1, true));
    EXPECT_EQ(arranjo.NumVerticesArranjo(), 0);
}

// Every corner's smooth normal, for profiles with and without creases,
// points on the axis, a point clicked twice, and a solid folded onto itself.
struct TCasoSuave {
    const char* nome;
    std::vector<TPontoPerfil> perfil;
    int copias;
};

class NormaisSuaves : public ::testing::TestWithParam<TCasoSuave>, protected SolidoDeTeste { };

TEST_P(NormaisSuaves, UnitAndFacingOutOfTheirFaces)
{
    Gera(GetParam().perfil, GetParam().copias);
    for (int32_t modo : { 1, 0 }) {
        const TNormaisSuaves suaves(*this, modo);
        for (int32_t t = 0; t < NumTriangulos; ++t) {
            const TVertice face = NormalDaFace(t, modo);
            for (const TVertice& n : suaves.Normais(t)) {
                ASSERT_NEAR(std::sqrt(Ponto(n, n)), 1.0, 1e-9) << "triangle " << t;
                ASSERT_GT(Ponto(n, face), 0) << "triangle " << t << ", Modo " << modo;
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Perfis, NormaisSuaves,
    ::testing::Values(TCasoSuave { "cylinder", { { 80, 100 }, { 80, -100 } }, 10 },
        TCasoSuave { "closed_can", { { 0, 80 }, { 60, 80 }, { 60, -80 }, { 0, -80 } }, 12 },
        TCasoSuave { "drawn_upwards", { { 40, -50 }, { 70, 0 }, { 40, 50 } }, 4 },
        TCasoSuave { "point_clicked_twice", { { 40, 50 }, { 70, 0 }, { 70, 0 }, { 40, -50 } }, 6 },
        TCasoSuave { "axis_midway", { { 40, 50 }, { 0, 0 }, { 40, -50 } }, 6 },
        TCasoSuave { "two_copies_fold", { { 40, 50 }, { 70, 0 }, { 40, -50 } }, 2 },
        TCasoSuave { "zigzag", { { 10, 90 }, { 90, 60 }, { 10, 30 }, { 90, 0 }, { 10, -30 } }, 5 }),
    [](const ::testing::TestParamInfo<TCasoSuave>& Info) { return std::string(Info.param.nome); });

// On a cylinder the smooth normal of a corner is the radial direction of its
// vertex: the faces of the copies on either side blend evenly.
TEST_F(NormaisSuavesDeForma, CylinderNormalsAreRadial)
{
    Gera({ { 80, 100 }, { 80, -100 } }, 10);
    const TNormaisSuaves suaves(*this, 1);
    for (int32_t t = 0; t < NumTriangulos; ++t) {
        const TTriangulo& tri = Triangulos[std::size_t(t)];
        const int32_t indices[] = { tri.V1, tri.V2, tri.V3 };
        for (std::size_t c = 0; c < 3; ++c) {
            const TVertice& v = Vertices[std::size_t(indices[c])];
            const double r = std::hypot(v.x, v.z);
            EXPECT_LT(Distancia(suaves.Normais(t)[c], { v.x / r, 0, v.z / r }), 1e-9) << "triangle " << t;
        }
    }
}

// Three profile points turning by Angulo degrees at the middle one: at that
// point the corners above and below share one normal unless the turn exceeds
// the crease angle.
struct TCasoVinco {
    double angulo;
    bool vinco;
};

class Vinco : public ::testing::TestWithParam<TCasoVinco>, protected SolidoDeTeste { };

TEST_P(Vinco, OnlyWhereTheProfileTurnsMoreThanTheCreaseAngle)
{
    const double a = GetParam().angulo * std::numbers::pi / 180;
    const TPontoPerfil meio { 300, 0 };
    const TPontoPerfil fim { meio.X + static_cast<int32_t>(std::lround(10000 * std::sin(a))),
        meio.Y - static_cast<int32_t>(std::lround(10000 * std::cos(a))) };
    Gera({ { 300, 10000 }, meio, fim }, 36);
    const TNormaisSuaves suaves(*this, 1);
    EXPECT_EQ(suaves.Vinco(1), GetParam().vinco);
    EXPECT_FALSE(suaves.Vinco(0));
    EXPECT_FALSE(suaves.Vinco(2));

    // Vertex 1 + 3 j is the middle point of copy j: gather its normals.
    std::vector<std::vector<TVertice>> porVertice(static_cast<std::size_t>(NumVertices));
    for (int32_t t = 0; t < NumTriangulos; ++t) {
        const TTriangulo& tri = Triangulos[std::size_t(t)];
        const int32_t indices[] = { tri.V1, tri.V2, tri.V3 };
        for (std::size_t c = 0; c < 3; ++c)
            porVertice[std::size_t(indices[c])].push_back(suaves.Normais(t)[c]);
    }
    for (int32_t v = 1; v < NumVertices; v += 3) {
        double maiorDiferenca = 0;
        for (const TVertice& n : porVertice[std::size_t(v)])
            maiorDiferenca = std::max(maiorDiferenca, Distancia(n, porVertice[std::size_t(v)].front()));
        if (GetParam().vinco)
            EXPECT_GT(maiorDiferenca, 0.5) << "vertex " << v;
        else
            EXPECT_LT(maiorDiferenca, 1e-12) << "vertex " << v;
    }
}

INSTANTIATE_TEST_SUITE_P(Angulos, Vinco,
    ::testing::Values(TCasoVinco { 0, false }, TCasoVinco { 30, false }, TCasoVinco { 59.5, false },
        TCasoVinco { 60.5, true }, TCasoVinco { 90, true }, TCasoVinco { 150, true }),
    [](const ::testing::TestParamInfo<TCasoVinco>& Info) {
        return "turn_" + std::to_string(static_cast<int>(Info.param.angulo * 10)) + "_tenths";
    });

// A closed can: the lid keeps the lid's own normal up to the rim, the side is
// radial up to the rim, and the centre of the lid, where every copy meets,
// has the one normal straight along the axis.
TEST_F(NormaisSuavesDeForma, CanLidAndSideMeetAtACrease)
{
    Gera({ { 0, 80 }, { 60, 80 }, { 60, -80 }, { 0, -80 } }, 12);
    const TNormaisSuaves suaves(*this, 1);
    for (int32_t t = 0; t < NumTriangulos; ++t) {
        const TVertice face = NormalDaFace(t, 1);
        const bool tampa = std::abs(face.y) > 0.99;
        const TTriangulo& tri = Triangulos[std::size_t(t)];
        const int32_t indices[] = { tri.V1, tri.V2, tri.V3 };
        for (std::size_t c = 0; c < 3; ++c) {
            const TVertice& v = Vertices[std::size_t(indices[c])];
            const TVertice n = suaves.Normais(t)[c];
            if (tampa) {
                EXPECT_LT(Distancia(n, face), 1e-9) << "lid triangle " << t;
            } else {
                const double r = std::hypot(v.x, v.z);
                EXPECT_LT(Distancia(n, { v.x / r, 0, v.z / r }), 1e-9) << "side triangle " << t;
            }
        }
    }
}

// The apex of a cone: the faces of every copy meet there, so every corner at
// it gets one normal, straight along the axis, though each copy's faces lean
// their own way.
TEST_F(NormaisSuavesDeForma, ConeApexHasOneNormalAlongTheAxis)
{
    Gera({ { 0, 80 }, { 60, 0 }, { 60, -80 } }, 9);
    const TNormaisSuaves suaves(*this, 1);
    int cantosNoApice = 0;
    for (int32_t t = 0; t < NumTriangulos; ++t) {
        const TTriangulo& tri = Triangulos[std::size_t(t)];
        const int32_t indices[] = { tri.V1, tri.V2, tri.V3 };
        const double lado = NormalDaFace(t, 1).y > 0 ? 1 : -1;
        for (std::size_t c = 0; c < 3; ++c)
            if (indices[c] % 3 == 0) {
                ++cantosNoApice;
                EXPECT_LT(Distancia(suaves.Normais(t)[c], { 0, lado, 0 }), 1e-9) << "triangle " << t;
            }
    }
    EXPECT_EQ(cantosNoApice, 9);
}

} // namespace
