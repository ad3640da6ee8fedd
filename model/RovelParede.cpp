// SPDX-License-Identifier: MIT
// The wall's outline. Each segment of the profile sweeps a strip of the
// thickness to the material's side, and each corner the wall goes around
// outside of adds a fan of the same radius; their union is the wall with
// every inner corner already met. Where the profile bends back on itself
// tighter than the thickness, a strip pokes through a neighbouring segment
// to the outside: the same pieces swept to the other side, subtracted, cut
// that off at the profile. Last, the half-plane X >= 0 trims what an end on
// the axis carried past it.
#include "RovelParede.h"

#include <polyclipping/clipper.hpp>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace RovelUnit {

namespace {

using ClipperLib::cInt;
using ClipperLib::IntPoint;
using ClipperLib::Path;
using ClipperLib::Paths;

struct TVetor {
    double x = 0, y = 0;
};

IntPoint Inteiro(double X, double Y)
{
    return { static_cast<cInt>(std::llround(X * EscalaParede)),
        static_cast<cInt>(std::llround(Y * EscalaParede)) };
}

// Radians: the widest step of an arc around an outer corner.
constexpr double PassoArco = std::numbers::pi / 12;

// The profile without repeated consecutive points.
std::vector<TPontoMm> SemRepetidos(std::span<const TPontoMm> Perfil)
{
    std::vector<TPontoMm> p;
    for (const TPontoMm& q : Perfil)
        if (p.empty() || !(p.back() == q))
            p.push_back(q);
    return p;
}

// The pieces of the band of width T on side Lado (+1 left) of P: a strip per
// segment, a fan per corner the band goes around outside of. A segment that
// ends on the axis is first carried 2T past it, so that the trim at the axis
// leaves a base square to the axis. Each piece counter-clockwise, so that
// their union is the region any of them covers.
Paths Faixa(const std::vector<TPontoMm>& P, double T, int Lado)
{
    const std::size_t n = P.size();
    std::vector<TVetor> d(n - 1), normal(n - 1);
    for (std::size_t i = 0; i + 1 < n; ++i) {
        const double dx = P[i + 1].X - P[i].X, dy = P[i + 1].Y - P[i].Y, l = std::hypot(dx, dy);
        d[i] = { dx / l, dy / l };
        normal[i] = { -Lado * d[i].y, Lado * d[i].x };
    }
    Paths pecas;
    auto acrescenta = [&pecas](Path Peca) {
        if (!ClipperLib::Orientation(Peca))
            ClipperLib::ReversePath(Peca);
        pecas.push_back(std::move(Peca));
    };
    for (std::size_t i = 0; i + 1 < n; ++i) {
        TPontoMm a = P[i], b = P[i + 1];
        if (i == 0 && a.X == 0)
            a = { a.X - 2 * T * d[i].x, a.Y - 2 * T * d[i].y };
        if (i + 2 == n && b.X == 0)
            b = { b.X + 2 * T * d[i].x, b.Y + 2 * T * d[i].y };
        acrescenta(
            { Inteiro(a.X, a.Y), Inteiro(b.X, b.Y), Inteiro(b.X + T * normal[i].x, b.Y + T * normal[i].y),
                Inteiro(a.X + T * normal[i].x, a.Y + T * normal[i].y) });
    }
    for (std::size_t i = 1; i + 1 < n; ++i) {
        const double vira = d[i - 1].x * d[i].y - d[i - 1].y * d[i].x;
        const double frente = d[i - 1].x * d[i].x + d[i - 1].y * d[i].y;
        if (!(vira * Lado < 0 || (vira == 0 && frente < 0)))
            continue;
        // The arc turns from one normal to the next through the direction the
        // profile came in by: clockwise for a band on the left.
        const double angulo = std::atan2(std::abs(vira), frente);
        const int passos = std::max(1, static_cast<int>(std::ceil(angulo / PassoArco)));
        Path leque { Inteiro(P[i].X, P[i].Y) };
        for (int k = 0; k <= passos; ++k) {
            const double a = -Lado * angulo * k / passos, c = std::cos(a), s = std::sin(a);
            const TVetor r { normal[i - 1].x * c - normal[i - 1].y * s,
                normal[i - 1].x * s + normal[i - 1].y * c };
            leque.push_back(Inteiro(P[i].X + T * r.x, P[i].Y + T * r.y));
        }
        acrescenta(std::move(leque));
    }
    return pecas;
}

// The first point of the band beyond the axis, not counting the ends on the
// axis, which are carried past it on purpose.
std::optional<TPontoMm> AlemDoEixo(const std::vector<TPontoMm>& P, const Paths& Material)
{
    const cInt eixo = 0;
    for (std::size_t k = 0; k < Material.size(); ++k) {
        const bool pontaNoEixo = (k == 0 && P.front().X == 0) || (k + 2 == P.size() && P.back().X == 0);
        if (pontaNoEixo)
            continue;
        for (const IntPoint& q : Material[k])
            if (q.X < eixo)
                return TPontoMm { q.X / EscalaParede, q.Y / EscalaParede };
    }
    return std::nullopt;
}

Path SemiplanoDireito(const Paths& Pecas)
{
    cInt minY = 0, maxY = 0, maxX = 1;
    for (const Path& p : Pecas)
        for (const IntPoint& q : p) {
            minY = std::min(minY, q.Y);
            maxY = std::max(maxY, q.Y);
            maxX = std::max(maxX, q.X);
        }
    return { { 0, minY - 1 }, { maxX + 1, minY - 1 }, { maxX + 1, maxY + 1 }, { 0, maxY + 1 } };
}

void Diz(QString* Motivo, const QString& Texto)
{
    if (Motivo)
        *Motivo = Texto;
}

} // namespace

int LadoDoMaterial(std::span<const TPontoMm> Perfil, bool InverteLado)
{
    // The left normals' flux away from the axis, each segment weighted by the
    // band it sweeps: negative when the left side faces the axis.
    long double fluxo = 0;
    for (std::size_t i = 0; i + 1 < Perfil.size(); ++i)
        fluxo -= static_cast<long double>(Perfil[i + 1].Y - Perfil[i].Y) * (Perfil[i].X + Perfil[i + 1].X);
    const int lado = fluxo < 0 ? 1 : -1;
    return InverteLado ? -lado : lado;
}

std::optional<std::vector<TPontoMm>> PerfilDaParede(
    std::span<const TPontoMm> Perfil, double Espessura, bool InverteLado, QString* Motivo)
{
    if (!(Espessura >= EspessuraMinima && Espessura <= EspessuraMaxima)) {
        Diz(Motivo,
            QStringLiteral("a espessura da parede vai de %1 a %2 mm, não %3")
                .arg(EspessuraMinima)
                .arg(EspessuraMaxima, 0, 'f', 0)
                .arg(Espessura));
        return std::nullopt;
    }
    const std::vector<TPontoMm> p = SemRepetidos(Perfil);
    if (p.size() < 2 || !PerfilFinito(p)) {
        Diz(Motivo, QStringLiteral("o perfil precisa de dois pontos distintos para ter parede"));
        return std::nullopt;
    }
    const int lado = LadoDoMaterial(p, InverteLado);
    const Paths material = Faixa(p, Espessura, lado);
    if (const auto alem = AlemDoEixo(p, material)) {
        Diz(Motivo,
            QStringLiteral("a parede de %1 mm passaria do eixo (chegaria a X = %2, perto de Y = %3): este "
                           "perfil pede uma espessura menor, ou a parede do outro lado")
                .arg(Espessura)
                .arg(alem->X, 0, 'g', 6)
                .arg(alem->Y, 0, 'g', 6));
        return std::nullopt;
    }

    ClipperLib::Clipper recorte;
    recorte.AddPaths(material, ClipperLib::ptSubject, true);
    recorte.AddPaths(Faixa(p, Espessura, -lado), ClipperLib::ptClip, true);
    Paths parede;
    recorte.Execute(ClipperLib::ctDifference, parede, ClipperLib::pftNonZero, ClipperLib::pftNonZero);
    recorte.Clear();
    recorte.AddPaths(parede, ClipperLib::ptSubject, true);
    recorte.AddPath(SemiplanoDireito(material), ClipperLib::ptClip, true);
    recorte.StrictlySimple(true);
    ClipperLib::PolyTree arvore;
    recorte.Execute(ClipperLib::ctIntersection, arvore, ClipperLib::pftNonZero, ClipperLib::pftNonZero);
    if (arvore.ChildCount() != 1 || arvore.Childs[0]->ChildCount() != 0) {
        Diz(Motivo,
            QStringLiteral("a parede de %1 mm não cabe neste perfil: ela se partiria em pedaços ou deixaria "
                           "buracos; use uma espessura menor")
                .arg(Espessura));
        return std::nullopt;
    }

    // The loop starts at the profile's first point (or the corner nearest
    // it), so that it runs as the profile was drawn.
    const Path& contorno = arvore.Childs[0]->Contour;
    const IntPoint inicio = Inteiro(p.front().X, p.front().Y);
    const auto distancia = [&inicio](const IntPoint& Q) {
        const double dx = double(Q.X - inicio.X), dy = double(Q.Y - inicio.Y);
        return dx * dx + dy * dy;
    };
    const auto primeiro = std::min_element(contorno.begin(), contorno.end(),
        [&](const IntPoint& A, const IntPoint& B) { return distancia(A) < distancia(B); });
    std::vector<TPontoMm> laco;
    laco.reserve(contorno.size() + 1);
    for (std::size_t k = 0; k < contorno.size(); ++k) {
        const IntPoint& q
            = contorno[(static_cast<std::size_t>(primeiro - contorno.begin()) + k) % contorno.size()];
        laco.push_back({ q.X / EscalaParede, q.Y / EscalaParede });
    }
    laco.push_back(laco.front());
    return laco;
}

} // namespace RovelUnit
