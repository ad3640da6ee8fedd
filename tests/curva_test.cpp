// SPDX-License-Identifier: MIT
// Curved profiles: the spline through the user's corners and smooth points,
// and its flattening. The flattened polyline is measured against the spline
// sampled densely (every chord within the tolerance of it, both ways), the
// spline against shapes it should follow (a line, a circle) and against an
// independent evaluation of the centripetal Catmull-Rom curve.
#include "RovelCurva.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <numbers>
#include <ostream>
#include <string>
#include <vector>

using namespace RovelUnit;

namespace {

constexpr bool S = true; // smooth
constexpr bool C = false; // corner

TPontoMm Menos(TPontoMm A, TPontoMm B)
{
    return { A.X - B.X, A.Y - B.Y };
}

double DistanciaAoSegmento(TPontoMm P, TPontoMm A, TPontoMm B)
{
    const TPontoMm v = Menos(B, A), w = Menos(P, A);
    const double l2 = v.X * v.X + v.Y * v.Y;
    const double t = l2 > 0 ? std::clamp((w.X * v.X + w.Y * v.Y) / l2, 0.0, 1.0) : 0.0;
    return std::hypot(w.X - t * v.X, w.Y - t * v.Y);
}

double DistanciaALinha(TPontoMm P, const std::vector<TPontoMm>& Linha)
{
    double d = std::numeric_limits<double>::infinity();
    for (std::size_t i = 0; i + 1 < Linha.size(); ++i)
        d = std::min(d, DistanciaAoSegmento(P, Linha[i], Linha[i + 1]));
    return Linha.size() == 1 ? std::hypot(P.X - Linha[0].X, P.Y - Linha[0].Y) : d;
}

TPerfilAchatado Achata(const std::vector<TPontoCurva>& Pontos, double Tolerancia = ToleranciaPadrao)
{
    const auto perfil = AchataCurva(Pontos, Tolerancia);
    EXPECT_TRUE(perfil.has_value());
    return perfil.value_or(TPerfilAchatado {});
}

// Every user point sits, bit for bit, where Indices says, in order.
void ConfereIndices(const std::vector<TPontoCurva>& Pontos, const TPerfilAchatado& Perfil)
{
    ASSERT_EQ(Perfil.Indices.size(), Pontos.size());
    for (std::size_t i = 0; i < Pontos.size(); ++i) {
        ASSERT_LT(Perfil.Indices[i], Perfil.Pontos.size());
        if (i > 0) {
            ASSERT_LT(Perfil.Indices[i - 1], Perfil.Indices[i]);
        }
        const TPontoMm p = Perfil.Pontos[Perfil.Indices[i]];
        EXPECT_EQ(std::bit_cast<uint64_t>(p.X), std::bit_cast<uint64_t>(Pontos[i].X)) << "point " << i;
        EXPECT_EQ(std::bit_cast<uint64_t>(p.Y), std::bit_cast<uint64_t>(Pontos[i].Y)) << "point " << i;
    }
    if (!Pontos.empty()) {
        EXPECT_EQ(Perfil.Indices.front(), 0u);
        EXPECT_EQ(Perfil.Indices.back(), Perfil.Pontos.size() - 1);
    }
}

// The spline of segment K sampled at Amostras + 1 parameters.
std::vector<TPontoMm> CurvaDensa(const std::vector<TPontoCurva>& Pontos, std::size_t K, int Amostras)
{
    std::vector<TPontoMm> curva;
    for (int j = 0; j <= Amostras; ++j)
        curva.push_back(PontoDaCurva(Pontos, K, double(j) / Amostras));
    return curva;
}

// Segment by segment: the flattened points lie on the spline, every sample of
// the spline lies within Perfil.Tolerancia of the chords, and every chord
// (at several points along it) within Perfil.Tolerancia of the spline. The
// dense sampling's own error (how far the curve strays from the samples'
// chords, measured halfway between samples) is allowed on top.
void ConfereCordas(const std::vector<TPontoCurva>& Pontos, const TPerfilAchatado& Perfil, int Amostras = 2000)
{
    ConfereIndices(Pontos, Perfil);
    const double tol = Perfil.Tolerancia;
    for (std::size_t k = 0; k + 1 < Pontos.size(); ++k) {
        const std::vector<TPontoMm> curva = CurvaDensa(Pontos, k, Amostras);
        double folga = tol * 1e-9;
        for (int j = 0; j < Amostras; ++j)
            folga = std::max(folga,
                2
                    * DistanciaAoSegmento(PontoDaCurva(Pontos, k, (j + 0.5) / Amostras),
                        curva[std::size_t(j)], curva[std::size_t(j) + 1]));
        const std::vector<TPontoMm> cordas(Perfil.Pontos.begin() + std::ptrdiff_t(Perfil.Indices[k]),
            Perfil.Pontos.begin() + std::ptrdiff_t(Perfil.Indices[k + 1]) + 1);
        double pior = 0;
        for (const TPontoMm& p : cordas)
            pior = std::max(pior, DistanciaALinha(p, curva));
        EXPECT_LE(pior, folga) << "a flattened point off the curve in segment " << k;
        pior = 0;
        for (const TPontoMm& p : curva)
            pior = std::max(pior, DistanciaALinha(p, cordas));
        for (std::size_t i = 0; i + 1 < cordas.size(); ++i)
            for (double f = 0.125; f < 1; f += 0.125) {
                const TPontoMm p { cordas[i].X + f * (cordas[i + 1].X - cordas[i].X),
                    cordas[i].Y + f * (cordas[i + 1].Y - cordas[i].Y) };
                pior = std::max(pior, DistanciaALinha(p, curva));
            }
        EXPECT_LE(pior, tol + folga) << "segment " << k;
    }
}

struct TCaso {
    std::string Nome;
    std::vector<TPontoCurva> Pontos;
};

void PrintTo(const TCaso& Caso, std::ostream* Os)
{
    *Os << Caso.Nome;
}

std::string NomeDoCaso(const ::testing::TestParamInfo<TCaso>& Info)
{
    return Info.param.Nome;
}

// ---- Straight lines ------------------------------------------------------

class CurvaReta : public ::testing::TestWithParam<TCaso> { };

// Smooth points on a line: every flattened point on that line, and in order
// along it (no bulge sideways, no going back).
TEST_P(CurvaReta, StaysOnTheLineInOrder)
{
    const auto& pontos = GetParam().Pontos;
    const auto perfil = Achata(pontos, ToleranciaMinima);
    ConfereIndices(pontos, perfil);
    const TPontoMm a { pontos.front().X, pontos.front().Y }, b { pontos.back().X, pontos.back().Y };
    const TPontoMm eixo = Menos(b, a);
    const double l = std::hypot(eixo.X, eixo.Y);
    double anterior = -1e-12;
    for (const TPontoMm& p : perfil.Pontos) {
        const TPontoMm w = Menos(p, a);
        EXPECT_NEAR((w.X * eixo.Y - w.Y * eixo.X) / l, 0.0, 1e-9 * l);
        const double ao_longo = (w.X * eixo.X + w.Y * eixo.Y) / l;
        EXPECT_GE(ao_longo, anterior - 1e-9 * l);
        anterior = ao_longo;
    }
    EXPECT_LE(anterior, l * (1 + 1e-12));
}

INSTANTIATE_TEST_SUITE_P(Rows, CurvaReta,
    ::testing::Values(TCaso { "Vertical", { { 30, 0, C }, { 30, 10, S }, { 30, 20, S }, { 30, 30, C } } },
        TCaso { "Horizontal", { { 0, 5, C }, { 25, 5, S }, { 50, 5, S }, { 75, 5, C } } },
        TCaso {
            "DiagonalUneven", { { 1, 2, C }, { 1.5, 3, S }, { 30, 60, S }, { 31, 62, S }, { 100, 200, C } } },
        TCaso {
            "RepeatedPoint", { { 0, 0, C }, { 10, 10, S }, { 10, 10, S }, { 40, 40, S }, { 50, 50, C } } }),
    NomeDoCaso);

// ---- A circle -------------------------------------------------------------

// Eight smooth points on a circle of radius 50 about (60, 0), closed: the
// loop ends where it began, with a corner there.
std::vector<TPontoCurva> Circulo(double Raio = 50, double Cx = 60)
{
    std::vector<TPontoCurva> pontos;
    for (int i = 0; i <= 8; ++i) {
        const double a = 2 * std::numbers::pi * (i % 8) / 8;
        pontos.push_back({ Cx + Raio * std::cos(a), Raio * std::sin(a), S });
    }
    return pontos;
}

class CurvaCirculo : public ::testing::TestWithParam<double> { };

TEST_P(CurvaCirculo, ChordsWithinToleranceOfTheSpline)
{
    const auto pontos = Circulo();
    const auto perfil = Achata(pontos, GetParam());
    EXPECT_EQ(perfil.Tolerancia, GetParam());
    EXPECT_EQ(perfil.Pontos.front(), perfil.Pontos.back());
    ConfereCordas(pontos, perfil);
}

INSTANTIATE_TEST_SUITE_P(Tolerances, CurvaCirculo, ::testing::Values(1.0, 0.2, 0.05, 0.01, 0.002));

// The spline follows the circle: within 1% of the radius between smooth
// points, and within 5% in the two segments next to the corner where the
// loop closes, where the curve has no speed.
TEST(CurvaCirculo, SplineFollowsTheCircle)
{
    const auto pontos = Circulo();
    for (std::size_t k = 0; k + 1 < pontos.size(); ++k) {
        const double limite = (k == 0 || k + 2 == pontos.size()) ? 2.5 : 0.5;
        for (const TPontoMm& p : CurvaDensa(pontos, k, 500))
            EXPECT_LE(std::abs(std::hypot(p.X - 60, p.Y) - 50), limite) << "segment " << k;
    }
}

// The flattening of a smooth curve is not wasteful: about as many chords as
// a circle of that size needs (a sagitta of the tolerance), at most twice.
TEST(CurvaCirculo, PointCountNearTheNeeded)
{
    const auto perfil = Achata(Circulo(), 0.01);
    const double angulo = 2 * std::acos(1 - 0.01 / 50);
    const double necessarios = 2 * std::numbers::pi / angulo;
    EXPECT_GE(double(perfil.Pontos.size()), necessarios * 0.8);
    EXPECT_LE(double(perfil.Pontos.size()), necessarios * 2);
}

// ---- An independent evaluation -------------------------------------------

// The curve on an interior segment is the centripetal Catmull-Rom of its four
// points, evaluated here by the Barry-Goldman pyramid of interpolations.
TEST(CurvaSpline, MatchesTheBarryGoldmanPyramid)
{
    const std::vector<TPontoCurva> pontos { { 0, 0, C }, { 1, 3, S }, { 7, 4, S }, { 7.5, 0.5, S },
        { 20, 0, C } };
    const TPontoMm p[4] = { { 0, 0 }, { 1, 3 }, { 7, 4 }, { 7.5, 0.5 } };
    double t[4] = { 0 };
    for (int i = 1; i < 4; ++i)
        t[i] = t[i - 1] + std::sqrt(std::hypot(p[i].X - p[i - 1].X, p[i].Y - p[i - 1].Y));
    const auto mistura = [](TPontoMm A, TPontoMm B, double Ta, double Tb, double T) {
        const double f = (T - Ta) / (Tb - Ta);
        return TPontoMm { A.X + f * (B.X - A.X), A.Y + f * (B.Y - A.Y) };
    };
    for (double u : { 0.0, 0.1, 0.25, 0.5, 0.8, 1.0 }) {
        const double tt = t[1] + u * (t[2] - t[1]);
        const TPontoMm a1 = mistura(p[0], p[1], t[0], t[1], tt), a2 = mistura(p[1], p[2], t[1], t[2], tt),
                       a3 = mistura(p[2], p[3], t[2], t[3], tt);
        const TPontoMm b1 = mistura(a1, a2, t[0], t[2], tt), b2 = mistura(a2, a3, t[1], t[3], tt);
        const TPontoMm esperado = mistura(b1, b2, t[1], t[2], tt);
        const TPontoMm obtido = PontoDaCurva(pontos, 1, u);
        EXPECT_NEAR(obtido.X, esperado.X, 1e-12) << "u " << u;
        EXPECT_NEAR(obtido.Y, esperado.Y, 1e-12) << "u " << u;
    }
}

// ---- Corners ---------------------------------------------------------------

class CurvaCantos : public ::testing::TestWithParam<TCaso> { };

// Every user point exactly in place; between two corners (ends count) a
// straight chord with nothing added; a profile of corners alone unchanged.
TEST_P(CurvaCantos, CornersExactAndStraightBetween)
{
    const auto& pontos = GetParam().Pontos;
    const auto perfil = Achata(pontos);
    ConfereCordas(pontos, perfil);
    bool todosCantos = true;
    for (std::size_t i = 0; i + 1 < pontos.size(); ++i) {
        const bool cantoAqui = i == 0 || !pontos[i].Suave;
        const bool cantoDepois = i + 2 == pontos.size() || !pontos[i + 1].Suave;
        if (cantoAqui && cantoDepois) {
            EXPECT_EQ(perfil.Indices[i + 1], perfil.Indices[i] + 1) << "segment " << i;
        }
        todosCantos = todosCantos && cantoAqui;
    }
    if (todosCantos) {
        ASSERT_EQ(perfil.Pontos.size(), pontos.size());
        for (std::size_t i = 0; i < pontos.size(); ++i)
            EXPECT_EQ(perfil.Pontos[i], (TPontoMm { pontos[i].X, pontos[i].Y }));
    }
}

INSTANTIATE_TEST_SUITE_P(Rows, CurvaCantos,
    ::testing::Values(TCaso { "AllCorners",
                          { { 20, 0, C }, { 40.3, 0.1, C }, { 41, 30, C }, { 10.25, 60, C }, { 0, 60, C } } },
        // The ends are corners whatever their flag says.
        TCaso { "SmoothFlaggedEnds", { { 20, 0, S }, { 40, 30, S } } },
        TCaso { "CornerInsideSmooth",
            { { 10, 0, C }, { 20, 10, S }, { 30, 0, C }, { 40, 10, S }, { 50, 0, C } } },
        TCaso { "CupWithRim",
            { { 0, 0, C }, { 30, 0, C }, { 35, 20, S }, { 32, 50, S }, { 38, 80, C }, { 36, 80, C },
                { 30, 52, S }, { 33, 20, S }, { 0, 4, C } } },
        TCaso { "RepeatedCorner",
            { { 0, 0, C }, { 20, 5, S }, { 30, 30, C }, { 30, 30, C }, { 10, 50, S }, { 0, 60, C } } }),
    NomeDoCaso);

// A point clicked twice stays smooth: the curve is the same as with it once.
TEST(CurvaCantos, RepeatedSmoothPointIsOnePoint)
{
    const std::vector<TPontoCurva> uma { { 0, 0, C }, { 20, 10, S }, { 25, 40, S }, { 0, 50, C } };
    std::vector<TPontoCurva> duas = uma;
    duas.insert(duas.begin() + 2, uma[2]);
    auto perfil = Achata(duas);
    ConfereCordas(duas, perfil);
    perfil.Pontos.erase(perfil.Pontos.begin() + std::ptrdiff_t(perfil.Indices[2]));
    EXPECT_EQ(perfil.Pontos, Achata(uma).Pontos);
}

// ---- Uneven spacing --------------------------------------------------------

bool Cruzam(TPontoMm A, TPontoMm B, TPontoMm P, TPontoMm Q)
{
    const auto lado = [](TPontoMm O, TPontoMm U, TPontoMm V) {
        return (U.X - O.X) * (V.Y - O.Y) - (U.Y - O.Y) * (V.X - O.X);
    };
    const double d1 = lado(A, B, P), d2 = lado(A, B, Q), d3 = lado(P, Q, A), d4 = lado(P, Q, B);
    return ((d1 > 0 && d2 < 0) || (d1 < 0 && d2 > 0)) && ((d3 > 0 && d4 < 0) || (d3 < 0 && d4 > 0));
}

class CurvaIrregular : public ::testing::TestWithParam<TCaso> { };

// Points crowded next to far ones: no loop (the polyline never crosses
// itself) and no swing far outside the points: within their bounding box
// grown on each side by a tenth of its larger side (a smooth point next to a
// steep segment is passed with a little overshoot, as by any curve with a
// tangent there).
TEST_P(CurvaIrregular, NoLoopsNoSwings)
{
    const auto& pontos = GetParam().Pontos;
    const auto perfil = Achata(pontos, ToleranciaMinima);
    ConfereCordas(pontos, perfil, 4000);
    const auto& q = perfil.Pontos;
    for (std::size_t i = 0; i + 1 < q.size(); ++i)
        for (std::size_t j = i + 2; j + 1 < q.size(); ++j)
            ASSERT_FALSE(Cruzam(q[i], q[i + 1], q[j], q[j + 1])) << "chords " << i << " and " << j;

    double x0 = pontos[0].X, x1 = x0, y0 = pontos[0].Y, y1 = y0;
    for (const auto& p : pontos) {
        x0 = std::min(x0, p.X), x1 = std::max(x1, p.X), y0 = std::min(y0, p.Y), y1 = std::max(y1, p.Y);
    }
    const double mx = 0.1 * std::max(x1 - x0, y1 - y0), my = mx;
    for (const TPontoMm& p : q) {
        EXPECT_GE(p.X, x0 - mx);
        EXPECT_LE(p.X, x1 + mx);
        EXPECT_GE(p.Y, y0 - my);
        EXPECT_LE(p.Y, y1 + my);
    }
}

INSTANTIATE_TEST_SUITE_P(Rows, CurvaIrregular,
    ::testing::Values(
        TCaso { "CloseThenFar",
            { { 10, 10, C }, { 10.01, 10, S }, { 60, 40, S }, { 60.02, 40.01, S }, { 100, 0, C } } },
        TCaso { "HairpinPair", { { 0, 0, C }, { 50, 50, S }, { 50.05, 50.01, S }, { 100, 0, C } } },
        TCaso { "ZigzagShortLong",
            { { 0, 0, C }, { 1, 30, S }, { 1.2, 30.1, S }, { 40, 0, S }, { 40.1, 0.3, S }, { 45, 60, S },
                { 90, 59, C } } },
        TCaso { "TinyStepsInALongRun",
            { { 0, 0, C }, { 100, 0, S }, { 100.001, 0.001, S }, { 100.002, 0, S }, { 200, 0, C } } }),
    NomeDoCaso);

// ---- Degenerate input -----------------------------------------------------

struct TCasoDegenerado {
    std::string Nome;
    std::vector<TPontoCurva> Pontos;
    double Tolerancia;
    // The flattening must give the user's points alone.
    bool SoOsPontos;
    // Samples of each segment for ConfereCordas (fewer for long profiles).
    int Amostras = 2000;
};

void PrintTo(const TCasoDegenerado& Caso, std::ostream* Os)
{
    *Os << Caso.Nome;
}

class CurvaDegenerada : public ::testing::TestWithParam<TCasoDegenerado> { };

TEST_P(CurvaDegenerada, FiniteExactAndBounded)
{
    const auto& caso = GetParam();
    const auto perfil = Achata(caso.Pontos, caso.Tolerancia);
    double maior = 0;
    for (const auto& p : caso.Pontos)
        maior = std::max({ maior, std::abs(p.X), std::abs(p.Y) });
    EXPECT_GE(perfil.Tolerancia, std::max(ToleranciaMinima, maior * ToleranciaRelativaMinima));
    if (caso.Tolerancia >= ToleranciaMinima) {
        EXPECT_GE(perfil.Tolerancia, caso.Tolerancia);
    }
    EXPECT_LE(perfil.Pontos.size(), std::max(MaxPontosAchatados, caso.Pontos.size()));
    for (const TPontoMm& p : perfil.Pontos)
        ASSERT_TRUE(std::isfinite(p.X) && std::isfinite(p.Y));
    ConfereCordas(caso.Pontos, perfil, caso.Amostras);
    if (caso.SoOsPontos) {
        EXPECT_EQ(perfil.Pontos.size(), caso.Pontos.size());
    }
}

std::vector<TPontoCurva> Dentes(std::size_t N, bool Suave)
{
    std::vector<TPontoCurva> pontos;
    for (std::size_t i = 0; i < N; ++i)
        pontos.push_back({ 10.0 + double(i % 2) * 5, double(i) * 0.5, Suave });
    return pontos;
}

INSTANTIATE_TEST_SUITE_P(Rows, CurvaDegenerada,
    ::testing::Values(TCasoDegenerado { "NoPoints", {}, ToleranciaPadrao, true },
        TCasoDegenerado { "OnePoint", { { 5, 5, S } }, ToleranciaPadrao, true },
        TCasoDegenerado { "TwoEqualPoints", { { 5, 5, S }, { 5, 5, S } }, ToleranciaPadrao, true },
        TCasoDegenerado { "AllPointsEqual",
            { { 5, 5, C }, { 5, 5, S }, { 5, 5, S }, { 5, 5, S }, { 5, 5, C } }, ToleranciaPadrao, true },
        TCasoDegenerado { "PointOnTheAxisTwice", { { 0, 0, C }, { 0, 0, S }, { 20, 10, S }, { 0, 30, C } },
            ToleranciaPadrao, false },
        TCasoDegenerado {
            "ZeroTolerance", { { 0, 0, C }, { 20, 10, S }, { 25, 40, S }, { 0, 50, C } }, 0.0, false },
        TCasoDegenerado {
            "NegativeTolerance", { { 0, 0, C }, { 20, 10, S }, { 25, 40, S }, { 0, 50, C } }, -1.0, false },
        TCasoDegenerado { "NaNTolerance", { { 0, 0, C }, { 20, 10, S }, { 25, 40, S }, { 0, 50, C } },
            std::numeric_limits<double>::quiet_NaN(), false },
        // Smaller than the tolerance floor: nothing to add.
        TCasoDegenerado { "Tiny", { { 1e-6, 0, C }, { 2e-6, 1e-6, S }, { 1e-6, 2e-6, S }, { 0, 3e-6, C } },
            ToleranciaPadrao, true },
        // A circle a million kilometres across needs more points than the cap
        // at 0.05 mm: the tolerance grows until they fit.
        TCasoDegenerado { "Huge", Circulo(4e11, 5e11), ToleranciaPadrao, false, 1000 },
        TCasoDegenerado { "ManySmoothAtTheFloor", Dentes(800, S), 0.0, false, 200 },
        TCasoDegenerado { "MoreCornersThanTheCap", Dentes(MaxPontosAchatados + 10, C), 0.0, true, 2 }),
    [](const auto& Info) { return Info.param.Nome; });

TEST(CurvaDegenerada, NoPointsAndLimitedTolerances)
{
    const auto vazio = AchataCurva({}, 0.0);
    ASSERT_TRUE(vazio.has_value());
    EXPECT_TRUE(vazio->Pontos.empty());
    EXPECT_EQ(vazio->Tolerancia, ToleranciaMinima);
    for (double t : { 0.0, -1.0, std::numeric_limits<double>::quiet_NaN(), ToleranciaMinima / 2 })
        EXPECT_EQ(Achata({ { 0, 0, C }, { 20, 10, S }, { 0, 30, C } }, t).Tolerancia, ToleranciaMinima);
}

// Coordinates that are not numbers, or too large to compute with, are refused.
TEST(CurvaDegenerada, RejectsNonFiniteAndHugeCoordinates)
{
    const double nan = std::numeric_limits<double>::quiet_NaN(),
                 inf = std::numeric_limits<double>::infinity();
    for (const TPontoCurva& ruim :
        { TPontoCurva { nan, 0, S }, TPontoCurva { 0, nan, C }, TPontoCurva { inf, 0, S },
            TPontoCurva { 0, -inf, S }, TPontoCurva { 2 * LimiteCoordenada, 0, C } }) {
        const std::vector<TPontoCurva> pontos { { 0, 0, C }, ruim, { 10, 10, C } };
        EXPECT_FALSE(AchataCurva(pontos).has_value()) << ruim.X << ", " << ruim.Y;
    }
    const std::vector<TPontoCurva> noLimite { { -LimiteCoordenada, 0, C }, { 0, LimiteCoordenada, S },
        { 10, 10, C } };
    EXPECT_TRUE(AchataCurva(noLimite).has_value());
}

} // namespace
