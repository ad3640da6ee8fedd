// SPDX-License-Identifier: MIT
// RovelCurva: the centripetal Catmull-Rom spline through the user's points,
// one cubic per segment in Hermite form, and its flattening by halving each
// segment's parameter until the piece's Bézier control points lie within the
// tolerance of its chord. The curve lies in the hull of those control points,
// so the test bounds the true distance both ways, with no sampling that an
// S-shaped piece could slip through.
#include "RovelCurva.h"

#include <QtGlobal>

#include <algorithm>
#include <cmath>

namespace RovelUnit {

namespace {

TPontoMm operator+(TPontoMm A, TPontoMm B)
{
    return { A.X + B.X, A.Y + B.Y };
}
TPontoMm operator-(TPontoMm A, TPontoMm B)
{
    return { A.X - B.X, A.Y - B.Y };
}
TPontoMm operator*(double K, TPontoMm A)
{
    return { K * A.X, K * A.Y };
}

TPontoMm Posicao(const TPontoCurva& P)
{
    return { P.X, P.Y };
}

double Comprimento(TPontoMm V)
{
    return std::hypot(V.X, V.Y);
}

// The distance from P to the segment A-B (to A when the segment has no length).
double DistanciaAoSegmento(TPontoMm P, TPontoMm A, TPontoMm B)
{
    const TPontoMm v = B - A, w = P - A;
    const double l2 = v.X * v.X + v.Y * v.Y;
    if (!(l2 > 0))
        return Comprimento(w);
    const double t = std::clamp((w.X * v.X + w.Y * v.Y) / l2, 0.0, 1.0);
    return Comprimento(w - t * v);
}

// The tangent neighbour before point I: the last point before it at another
// position, or the point itself at a corner or an end. Points at the same
// position as I count as one point with I, a corner if any of them is.
TPontoMm VizinhoAnterior(std::span<const TPontoCurva> Pontos, std::size_t I)
{
    bool canto = !Pontos[I].Suave;
    std::size_t j = I;
    while (j > 0 && Posicao(Pontos[j - 1]) == Posicao(Pontos[I])) {
        --j;
        canto = canto || !Pontos[j].Suave;
    }
    return j == 0 || canto ? Posicao(Pontos[I]) : Posicao(Pontos[j - 1]);
}

// The same after point I.
TPontoMm VizinhoSeguinte(std::span<const TPontoCurva> Pontos, std::size_t I)
{
    bool canto = !Pontos[I].Suave;
    std::size_t j = I;
    while (j + 1 < Pontos.size() && Posicao(Pontos[j + 1]) == Posicao(Pontos[I])) {
        ++j;
        canto = canto || !Pontos[j].Suave;
    }
    return j + 1 == Pontos.size() || canto ? Posicao(Pontos[I]) : Posicao(Pontos[j + 1]);
}

// One segment as A + B u + C u^2 + D u^3, u in [0, 1].
struct TCubica {
    TPontoMm A, B, C, D;

    TPontoMm Ponto(double U) const { return A + U * (B + U * (C + U * D)); }
    TPontoMm Derivada(double U) const { return B + U * (2 * C + 3 * U * D); }
};

// The cubic from P1 to P2 (distinct) with tangent neighbours P0 and P3. The
// centripetal tangents (derivatives in the knot parameter, knots spaced by
// the square roots d0, d1, d2 of the distances), scaled by d1 to the
// segment's own parameter. A neighbour equal to its point gives a zero
// tangent there, the limit of the formula as the neighbour comes close.
TCubica CubicaDoSegmento(TPontoMm P0, TPontoMm P1, TPontoMm P2, TPontoMm P3)
{
    const double d1 = std::sqrt(Comprimento(P2 - P1));
    TPontoMm m1, m2;
    if (!(P0 == P1)) {
        const double d0 = std::sqrt(Comprimento(P1 - P0));
        m1 = (d1 / d0) * (P1 - P0) - (d1 / (d0 + d1)) * (P2 - P0) + (P2 - P1);
    }
    if (!(P3 == P2)) {
        const double d2 = std::sqrt(Comprimento(P3 - P2));
        m2 = (P2 - P1) - (d1 / (d1 + d2)) * (P3 - P1) + (d1 / d2) * (P3 - P2);
    }
    const TPontoMm corda = P2 - P1;
    return { P1, m1, 3 * corda - 2 * m1 - m2, m1 + m2 - 2 * corda };
}

TCubica CubicaDoSegmento(std::span<const TPontoCurva> Pontos, std::size_t I)
{
    return CubicaDoSegmento(VizinhoAnterior(Pontos, I), Posicao(Pontos[I]), Posicao(Pontos[I + 1]),
        VizinhoSeguinte(Pontos, I + 1));
}

struct TAchatamento {
    double Tolerancia;
    // Curve points that may still be added before the point limit.
    std::size_t Folga;
    std::vector<TPontoMm>& Saida;

    // Adds the points of Cubica strictly between A and B (whose points and
    // derivatives are given) that keep every chord within Tolerancia. False
    // when Folga runs out.
    bool Subdivide(const TCubica& Cubica, double A, TPontoMm Pa, TPontoMm Da, double B, TPontoMm Pb,
        TPontoMm Db, int Profundidade)
    {
        const double h = (B - A) / 3;
        const double desvio
            = std::max(DistanciaAoSegmento(Pa + h * Da, Pa, Pb), DistanciaAoSegmento(Pb - h * Db, Pa, Pb));
        if (desvio <= Tolerancia || Profundidade >= ProfundidadeMaxima)
            return true;
        const double m = (A + B) / 2;
        const TPontoMm pm = Cubica.Ponto(m), dm = Cubica.Derivada(m);
        if (!Subdivide(Cubica, A, Pa, Da, m, pm, dm, Profundidade + 1))
            return false;
        if (Folga == 0)
            return false;
        --Folga;
        Saida.push_back(pm);
        return Subdivide(Cubica, m, pm, dm, B, Pb, Db, Profundidade + 1);
    }
};

bool TentaAchatar(
    std::span<const TPontoCurva> Pontos, double Tolerancia, std::size_t Folga, TPerfilAchatado& Perfil)
{
    Perfil.Pontos.clear();
    Perfil.Indices.clear();
    Perfil.Tolerancia = Tolerancia;
    TAchatamento achatamento { Tolerancia, Folga, Perfil.Pontos };
    for (std::size_t i = 0; i < Pontos.size(); ++i) {
        if (i > 0 && !(Posicao(Pontos[i - 1]) == Posicao(Pontos[i]))) {
            const TCubica c = CubicaDoSegmento(Pontos, i - 1);
            if (!achatamento.Subdivide(c, 0, c.Ponto(0), c.Derivada(0), 1, c.Ponto(1), c.Derivada(1), 0))
                return false;
        }
        Perfil.Indices.push_back(Perfil.Pontos.size());
        Perfil.Pontos.push_back(Posicao(Pontos[i]));
    }
    return true;
}

} // namespace

TPontoMm PontoDaCurva(std::span<const TPontoCurva> Pontos, std::size_t Segmento, double U)
{
    Q_ASSERT(Segmento + 1 < Pontos.size());
    Q_ASSERT(U >= 0 && U <= 1);
    if (U == 1 || Posicao(Pontos[Segmento]) == Posicao(Pontos[Segmento + 1]))
        return Posicao(Pontos[U == 1 ? Segmento + 1 : Segmento]);
    return CubicaDoSegmento(Pontos, Segmento).Ponto(U);
}

std::optional<TPerfilAchatado> AchataCurva(std::span<const TPontoCurva> Pontos, double Tolerancia)
{
    double maior = 0;
    for (const TPontoCurva& p : Pontos) {
        // Written so that NaN fails too.
        if (!(std::abs(p.X) <= LimiteCoordenada && std::abs(p.Y) <= LimiteCoordenada))
            return std::nullopt;
        maior = std::max({ maior, std::abs(p.X), std::abs(p.Y) });
    }
    double tolerancia = std::max(ToleranciaMinima, maior * ToleranciaRelativaMinima);
    if (Tolerancia > tolerancia)
        tolerancia = Tolerancia;
    const std::size_t folga = std::max(MaxPontosAchatados, Pontos.size()) - Pontos.size();

    // Ends when no segment needs a point: the coordinates are bounded, so the
    // control points' distances are too.
    TPerfilAchatado perfil;
    while (!TentaAchatar(Pontos, tolerancia, folga, perfil))
        tolerancia *= 2;
    return perfil;
}

} // namespace RovelUnit
