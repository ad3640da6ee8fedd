// SPDX-License-Identifier: MIT
// The solid and its generation: a drawn profile is turned about the
// vertical axis into copies, and neighbouring copies are joined by triangles.
//
// Coordinates are stored as doubles; intermediate products are formed in long
// double (x87 extended on this platform) and rounded when stored, so a turned
// point carries one rounding, not a chain of them.
#include "RovelUnit.h"

#include <QtGlobal>

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

namespace RovelUnit {

namespace {

constexpr long double Pi = 3.1415926535897932385L;

// Grows a list so that it holds at least N entries. It never shrinks: entries
// past the new count keep what an earlier, larger solid left there.
template <typename T> void GaranteCapacidade(std::vector<T>& Lista, int64_t N)
{
    if (static_cast<int64_t>(Lista.size()) < N)
        Lista.resize(static_cast<std::size_t>(N));
}

int64_t MaxTriangulos(int64_t NumPontos, int64_t Copias)
{
    return NumPontos < 2 ? 0 : 2 * (NumPontos - 1) * Copias;
}

// The original size check: the vertex count, or the estimate of
// (2 * points - 3) triangles a copy, above the limit.
bool ExcedeLimite(int64_t NumPontos, int64_t Copias)
{
    const int64_t estimativa = (2 * NumPontos - 3) * Copias;
    return NumPontos * Copias > LimiteAviso || estimativa > LimiteAviso;
}

} // namespace

void TSolido::LeVertice(int32_t I, double& X, double& Y, double& Z) const
{
    Q_ASSERT(I >= 0 && I < NumVertices);
    const TVertice& v = Vertices[static_cast<std::size_t>(I)];
    X = v.x;
    Y = v.y;
    Z = v.z;
}

void TSolido::LeTriangulo(int32_t I, int32_t& A, int32_t& B, int32_t& C) const
{
    Q_ASSERT(I >= 0 && I < NumTriangulos);
    const TTriangulo& t = Triangulos[static_cast<std::size_t>(I)];
    A = t.V1;
    B = t.V2;
    C = t.V3;
}

bool PerfilFinito(std::span<const TPontoMm> Perfil)
{
    return std::all_of(Perfil.begin(), Perfil.end(),
        [](const TPontoMm& P) { return std::isfinite(P.X) && std::isfinite(P.Y); });
}

int64_t NumCopias(double Passo)
{
    if (!(Passo > 0))
        return 0;
    // Round half to even, as the original's rounding did; a quotient too
    // large for any store is capped well below int64's range.
    const long double q = std::min(360.0L / Passo, 1.0e15L);
    return static_cast<int64_t>(std::nearbyint(q));
}

bool AreaDuplaValida(const TVertice& a, const TVertice& b, const TVertice& c, double AreaDuplaMinima)
{
    const double ux = b.x - a.x, uy = b.y - a.y, uz = b.z - a.z;
    const double wx = c.x - a.x, wy = c.y - a.y, wz = c.z - a.z;
    const double nx = uy * wz - uz * wy;
    const double ny = uz * wx - ux * wz;
    const double nz = ux * wy - uy * wx;
    // The length of the cross product is twice the triangle's area.
    const double dupla = std::sqrt(nx * nx + ny * ny + nz * nz);
    return AreaDuplaMinima > 0 ? dupla >= AreaDuplaMinima : dupla > 0;
}

bool TSolido::TrianguloValido(int32_t A, int32_t B, int32_t C) const
{
    return AreaDuplaValida(Vertices[static_cast<std::size_t>(A)], Vertices[static_cast<std::size_t>(B)],
        Vertices[static_cast<std::size_t>(C)], AreaDuplaMinima);
}

std::vector<TGiroJanela> GirosDaJanela(double Passo)
{
    const int64_t copias = NumCopias(Passo);
    std::vector<TGiroJanela> giros(static_cast<std::size_t>(std::max<int64_t>(copias, 0)));
    // The angle is accumulated by repeated addition of the stored step.
    const double s = static_cast<double>(Passo * Pi * (1.0L / 180.0L));
    double a = s;
    for (std::size_t k = 1; k < giros.size(); ++k, a = static_cast<double>(a + static_cast<long double>(s)))
        giros[k] = { std::cos(static_cast<long double>(a)), std::sin(static_cast<long double>(a)) };
    return giros;
}

void TSolido::GeraVertices(std::span<const TPontoPerfil> Perfil, int32_t NumPontos, double Passo)
{
    GeraVerticesDe(Perfil, NumPontos, Passo);
}

void TSolido::GeraVertices(std::span<const TPontoMm> Perfil, int32_t NumPontos, double Passo)
{
    GeraVerticesDe(Perfil, NumPontos, Passo);
}

// One routine for both kinds of point: an int32 coordinate becomes a double
// exactly, so from the first vertex on the arithmetic is the same.
template <typename TPonto>
void TSolido::GeraVerticesDe(std::span<const TPonto> Perfil, int32_t NumPontos, double Passo)
{
    const int64_t copias = NumCopias(Passo);
    const int64_t total = NumPontos * copias;
    GaranteCapacidade(Vertices, total);

    for (int32_t k = 0; k < NumPontos; ++k)
        Vertices[static_cast<std::size_t>(k)] = VerticeDoPerfil(Perfil[static_cast<std::size_t>(k)]);
    // No points, no copies to turn: an empty profile may come with a step
    // of up to 10^15 copies.
    const std::vector<TGiroJanela> giros = NumPontos > 0 ? GirosDaJanela(Passo) : std::vector<TGiroJanela> {};
    for (int64_t c = 1, k = NumPontos; k < total; ++c)
        for (int32_t j = 0; j < NumPontos; ++j, ++k)
            Vertices[static_cast<std::size_t>(k)]
                = GiraVertice(Vertices[static_cast<std::size_t>(j)], giros[static_cast<std::size_t>(c)]);
    NumVertices = static_cast<int32_t>(total);
    PontosPorCopia = NumPontos;
    VoltaCompleta = true;
    ++Versao;
}

void TSolido::GeraTriangulos(int32_t NumPontos, double Passo)
{
    const int64_t copias = NumCopias(Passo);
    GaranteCapacidade(Triangulos, MaxTriangulos(NumPontos, copias));
    ++Versao;

    // Fewer than two points make no strip. Without this the copy loop below
    // would still spin once per copy, and an empty profile with a tiny step
    // has up to 10^15 copies.
    if (NumPontos < 2) {
        NumTriangulos = 0;
        return;
    }
    int64_t conta = 0;
    auto acrescenta = [this, &conta](int32_t A, int32_t B, int32_t C) {
        if (TrianguloValido(A, B, C))
            Triangulos[static_cast<std::size_t>(conta++)] = { A, B, C };
    };
    for (int64_t j = 0; j < copias; ++j) {
        // The last copy joins the first.
        const auto a = static_cast<int32_t>(j * NumPontos);
        const auto b = static_cast<int32_t>(j == copias - 1 ? 0 : (j + 1) * NumPontos);
        for (int32_t i = 0; i + 1 < NumPontos; ++i) {
            acrescenta(a + i, b + i, a + i + 1);
            acrescenta(b + i, b + i + 1, a + i + 1);
        }
    }
    NumTriangulos = static_cast<int32_t>(conta);
}

bool TSolido::GeraSolido(std::span<const TPontoPerfil> Perfil, int32_t NumPontos, double Passo)
{
    return GeraSolidoDe(Perfil, NumPontos, Passo);
}

bool TSolido::GeraSolido(std::span<const TPontoMm> Perfil, int32_t NumPontos, double Passo)
{
    const auto usados = static_cast<std::size_t>(std::clamp<int64_t>(NumPontos, 0, int64_t(Perfil.size())));
    return PerfilFinito(Perfil.first(usados)) && GeraSolidoDe(Perfil, NumPontos, Passo);
}

template <typename TPonto>
bool TSolido::GeraSolidoDe(std::span<const TPonto> Perfil, int32_t NumPontos, double Passo)
{
    const int64_t copias = NumCopias(Passo);
    const int64_t pontos = std::clamp<int64_t>(NumPontos, 0, static_cast<int64_t>(Perfil.size()));
    constexpr int64_t maxIndice = std::numeric_limits<int32_t>::max();
    if (copias < 1 || pontos * copias > maxIndice || MaxTriangulos(pontos, copias) > maxIndice)
        return false;

    // Both lists grow before either is written: when memory runs out
    // (std::bad_alloc, which the window reports) the solid is left whole as
    // it was, not new vertices under the old triangles.
    GaranteCapacidade(Vertices, pontos * copias);
    GaranteCapacidade(Triangulos, MaxTriangulos(pontos, copias));
    GeraVertices(Perfil, static_cast<int32_t>(pontos), Passo);
    GeraTriangulos(static_cast<int32_t>(pontos), Passo);

    // The warning is shown once the solid is whole again: its message box
    // runs a nested event loop in which the view may repaint.
    if (ExcedeLimite(pontos, copias) && funcaoAviso)
        funcaoAviso(QString::fromUtf8(MensagemExcessoFaces));
    return true;
}

bool TSolido::GeraSolidoParcial(
    std::span<const TPontoMm> Perfil, int32_t Faixas, double Angulo, std::span<const TTriangulo> Tampa)
{
    const auto n = static_cast<int64_t>(Perfil.size());
    const int64_t copias = int64_t { Faixas } + 1;
    const int64_t triangulos = MaxTriangulos(n, Faixas) + 2 * static_cast<int64_t>(Tampa.size());
    constexpr int64_t maxIndice = std::numeric_limits<int32_t>::max();
    if (Faixas < 1 || !(Angulo > 0 && Angulo < 360) || !PerfilFinito(Perfil) || n * copias > maxIndice
        || triangulos > maxIndice)
        return false;
    Q_ASSERT(std::all_of(Tampa.begin(), Tampa.end(), [n](const TTriangulo& T) {
        return T.V1 >= 0 && T.V1 < n && T.V2 >= 0 && T.V2 < n && T.V3 >= 0 && T.V3 < n;
    }));
    GaranteCapacidade(Vertices, n * copias);
    GaranteCapacidade(Triangulos, triangulos);

    // Each copy's angle from its own number, so that the last lands on
    // Angulo exactly rather than where a sum of steps drifts to.
    for (int64_t j = 0; j < copias; ++j) {
        const long double a = Angulo * Pi / 180.0L * j / Faixas;
        const long double cosA = j == 0 ? 1.0L : std::cos(a), senA = j == 0 ? 0.0L : std::sin(a);
        for (int64_t i = 0; i < n; ++i) {
            const TPontoMm& p = Perfil[static_cast<std::size_t>(i)];
            Vertices[static_cast<std::size_t>(j * n + i)]
                = { static_cast<double>(p.X * cosA), p.Y, static_cast<double>(p.X * senA) };
        }
    }
    NumVertices = static_cast<int32_t>(n * copias);
    PontosPorCopia = static_cast<int32_t>(n);
    VoltaCompleta = false;

    int64_t conta = 0;
    auto acrescenta = [this, &conta](int64_t A, int64_t B, int64_t C) {
        const auto a = static_cast<int32_t>(A), b = static_cast<int32_t>(B), c = static_cast<int32_t>(C);
        if (TrianguloValido(a, b, c))
            Triangulos[static_cast<std::size_t>(conta++)] = { a, b, c };
    };
    for (int64_t j = 0; j < Faixas; ++j)
        for (int64_t i = 0; i + 1 < n; ++i) {
            const int64_t a = j * n, b = (j + 1) * n;
            acrescenta(a + i, b + i, a + i + 1);
            acrescenta(b + i, b + i + 1, a + i + 1);
        }
    // The ends keep every triangle: a cap of a finely flattened curve has
    // slivers below GeraSolido's area floor, and dropping them would open it.
    const int64_t ultima = int64_t { Faixas } * n;
    for (const TTriangulo& t : Tampa) {
        Triangulos[static_cast<std::size_t>(conta++)] = t;
        Triangulos[static_cast<std::size_t>(conta++)] = { static_cast<int32_t>(ultima + t.V3),
            static_cast<int32_t>(ultima + t.V2), static_cast<int32_t>(ultima + t.V1) };
    }
    NumTriangulos = static_cast<int32_t>(conta);
    ++Versao;

    if (ExcedeLimite(n, copias) && funcaoAviso)
        funcaoAviso(QString::fromUtf8(MensagemExcessoFaces));
    return true;
}

} // namespace RovelUnit
