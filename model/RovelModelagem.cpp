// SPDX-License-Identifier: MIT
// The modelled solid: the options checked, the wall made, the ends
// triangulated, then the solid generated and turned to face outward; and
// the facts measured on it.
#include "RovelModelagem.h"

#include "RovelMalha.h"
#include "RovelMedidas.h"
#include "RovelParede.h"
#include "RovelRevolucao.h"
#include "RovelTampa.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

namespace RovelUnit {

namespace {

// Turns a profile and the user's options into a solid and measures it. PreparaRevolucao validates
// the options and coordinates, builds the wall loop for a thickness above zero or copies the
// profile otherwise, and triangulates a flat end when a closed polyline is swept less than a full
// turn. GeraSolidoModelado feeds that result to the full-turn or partial generator, then flips
// every face when the solid faces inward. FatosDoSolido welds and checks the mesh, then derives
// height, maximum diameter, volume and surface area from the used vertices and triangles.
void Diz(QString* Motivo, const QString& Texto)
{
    if (Motivo)
        *Motivo = Texto;
}

// Twice the signed area of the polygon P closed back to its first point:
// positive when it runs counter-clockwise.
long double AreaDupla(std::span<const TPontoMm> P)
{
    // Shoelace sum in long double. For the unit square (0,0),(1,0),(1,1),(0,1) the terms are 0, 1,
    // 1, 0, giving 2: twice the area, positive because it runs counter-clockwise.
    long double soma = 0;
    for (std::size_t i = 0; i < P.size(); ++i) {
        const TPontoMm& a = P[i];
        const TPontoMm& b = P[(i + 1) % P.size()];
        soma += static_cast<long double>(a.X) * b.Y - static_cast<long double>(b.X) * a.Y;
    }
    return soma;
}

void InverteTriangulos(std::span<TTriangulo> Triangulos)
{
    // Swapping the first and last corners reverses each triangle's winding, so every normal flips
    // while the corner set stays the same.
    for (TTriangulo& t : Triangulos)
        std::swap(t.V1, t.V3);
}

// GeraSolido's winding puts each face's normal on the left of the profile as
// drawn. A closed solid is turned over when that encloses a negative volume;
// an open surface when its left side faces the axis, where the wall's
// material would go (the outside is the other side).
void OrientaParaFora(TSolido& Solido, std::span<const TPontoMm> Perfil)
{
    // A closed profile is judged by the mesh's signed volume. An open one is judged by the profile
    // alone: LadoDoMaterial returns 1 when the left side faces the axis.
    const bool inverte = PerfilFechado(Perfil)
        ? VolumeAssinado(Solido.VerticesUsados(), Solido.TriangulosUsados()) < 0
        : LadoDoMaterial(Perfil, false) > 0;
    if (inverte)
        InverteTriangulos(std::span<TTriangulo>(Solido.Triangulos.data(), std::size_t(Solido.NumTriangulos)));
}

} // namespace

QString MotivoOpcoesSolido(const TOpcoesSolido& Opcoes)
{
    if (Opcoes.Copias < 1)
        return QStringLiteral("o número de cópias vai de 1 em diante, não %1").arg(Opcoes.Copias);
    // Written as a negation so that NaN, for which every comparison is false, is refused too.
    if (!(Opcoes.Angulo > 0 && Opcoes.Angulo <= 360))
        return QStringLiteral("o ângulo vai de mais de 0 até 360 graus, não %1").arg(Opcoes.Angulo);
    // Also refuses negative values, NaN and infinity. After this check, a thickness that is not
    // above zero is exactly 0.
    if (!(Opcoes.Espessura == 0 || (Opcoes.Espessura > 0 && std::isfinite(Opcoes.Espessura))))
        return QStringLiteral(
            "a espessura é 0 (sem parede) ou um número de milímetros maior que zero, não %1")
            .arg(Opcoes.Espessura);
    return {};
}

std::optional<TRevolucaoModelada> PreparaRevolucao(
    std::span<const TPontoMm> Perfil, const TOpcoesSolido& Opcoes, QString* Motivo)
{
    if (const QString motivo = MotivoOpcoesSolido(Opcoes); !motivo.isEmpty()) {
        Diz(Motivo, motivo);
        return std::nullopt;
    }
    if (!PerfilFinito(Perfil)) {
        Diz(Motivo, QStringLiteral("o perfil tem coordenadas que não se podem girar"));
        return std::nullopt;
    }
    TRevolucaoModelada r;
    r.Copias = Opcoes.Copias;
    r.Angulo = Opcoes.Angulo;
    if (Opcoes.Espessura > 0) {
        if (PerfilFechado(Perfil)) {
            Diz(Motivo,
                QStringLiteral("a espessura vale para um perfil aberto: este já é fechado (as duas pontas no "
                               "eixo, ou termina onde começou) e gira num sólido cheio"));
            return std::nullopt;
        }
        std::optional<std::vector<TPontoMm>> parede
            = PerfilDaParede(Perfil, Opcoes.Espessura, Opcoes.InverteLado, Motivo);
        if (!parede)
            return std::nullopt;
        r.Perfil = std::move(*parede);
    } else {
        r.Perfil.assign(Perfil.begin(), Perfil.end());
    }
    // Tampa stays empty when the polyline is open, the sweep is a full turn, or TriangulaTampa
    // gives nothing.
    if (r.Parcial() && PerfilFechado(std::span<const TPontoMm>(r.Perfil))) {
        if (std::optional<std::vector<TTriangulo>> tampa = TriangulaTampa(r.Perfil)) {
            // Counter-clockwise from the triangulation; the turned faces
            // follow the polygon's own sense.
            if (AreaDupla(r.Perfil) < 0)
                InverteTriangulos(*tampa);
            r.Tampa = std::move(*tampa);
        }
    }
    return r;
}

bool GeraSolidoModelado(
    TSolido& Solido, std::span<const TPontoMm> Perfil, const TOpcoesSolido& Opcoes, QString* Motivo)
{
    const std::optional<TRevolucaoModelada> r = PreparaRevolucao(Perfil, Opcoes, Motivo);
    if (!r)
        return false;
    const std::span<const TPontoMm> perfil(r->Perfil);
    const double areaMinima = std::exchange(Solido.AreaDuplaMinima, 0.0);
    // The size test comes first, and && short-circuits, so the cast to int32_t below never gets a
    // count it cannot hold.
    const bool gerado = perfil.size() <= std::size_t(std::numeric_limits<int32_t>::max())
        && (r->Parcial()
                ? Solido.GeraSolidoParcial(perfil, r->Copias, r->Angulo, r->Tampa)
                : Solido.GeraSolido(perfil, static_cast<int32_t>(perfil.size()), PassoDeCopias(r->Copias)));
    Solido.AreaDuplaMinima = areaMinima;
    if (!gerado) {
        Diz(Motivo,
            QStringLiteral(
                "%1 pontos com %2 cópias dão um sólido grande demais (mais de %3 vértices ou triângulos)")
                .arg(perfil.size())
                .arg(r->Copias)
                .arg(std::numeric_limits<int32_t>::max()));
        return false;
    }
    OrientaParaFora(Solido, perfil);
    return true;
}

TFatosSolido FatosDoSolido(const TSolido& Solido, bool Autointersectante)
{
    TVerificacao v = VerificaMalha(TMalha::Solda(Solido));
    MedeArmazem(Solido, v);
    v.Autointersectante = Autointersectante;

    TFatosSolido fatos;
    fatos.Veredito = v.Palavra();
    fatos.Triangulos = Solido.NumTriangulos;
    // An open surface has boundary edges and encloses no volume, so it reports 0 rather than a
    // meaningless signed sum.
    fatos.VolumeMm3 = v.ArestasBorda == 0 ? v.Volume : 0;
    const std::span<const TVertice> vertices = Solido.VerticesUsados();
    if (!vertices.empty()) {
        // raio2 is the squared distance from the Y axis. A vertex at x = 3, z = 4 gives 25, and
        // the diameter is 2 · 5 = 10.
        double minY = vertices.front().y, maxY = minY, raio2 = 0;
        for (const TVertice& p : vertices) {
            minY = std::min(minY, p.y);
            maxY = std::max(maxY, p.y);
            raio2 = std::max(raio2, p.x * p.x + p.z * p.z);
        }
        fatos.Altura = maxY - minY;
        fatos.DiametroMaximo = 2 * std::sqrt(raio2);
    }
    long double area = 0;
    for (const TTriangulo& t : Solido.TriangulosUsados()) {
        const TVertice& a = vertices[std::size_t(t.V1)];
        const TVertice& b = vertices[std::size_t(t.V2)];
        const TVertice& c = vertices[std::size_t(t.V3)];
        const double ux = b.x - a.x, uy = b.y - a.y, uz = b.z - a.z;
        const double wx = c.x - a.x, wy = c.y - a.y, wz = c.z - a.z;
        // Each triangle adds half the length of the cross product of two edges. Legs (1,0,0) and
        // (0,1,0) give a cross product of length 1, so the triangle adds 0.5.
        area += std::sqrt(std::pow(uy * wz - uz * wy, 2) + std::pow(uz * wx - ux * wz, 2)
                    + std::pow(ux * wy - uy * wx, 2))
            / 2;
    }
    fatos.AreaMm2 = static_cast<double>(area);
    return fatos;
}

} // namespace RovelUnit
