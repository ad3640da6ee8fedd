// SPDX-License-Identifier: MIT
// Generation of the file mesh, and the plane check of the profile.
//
// A vertex is first named by a key: copy × (profile points) + the profile
// point standing for it (the first point with its coordinates when welding).
// A welded point on the axis is the same in every copy and keeps the key of
// copy 0. Triangles are formed on keys, then the keys some triangle uses are
// numbered in increasing order, which is copy by copy, in profile order.
//
// Profiles of whole millimetres (TPontoPerfil) and of decimals (TPontoMm) go
// through the same templates: a coordinate is read as a double at once, and
// an int32 is one exactly, so both give the same mesh. Only the plane check's
// predicates differ, exact in integers and in long double otherwise.
#include "RovelRevolucao.h"

#include "RovelGiro.h"
#include "RovelModelagem.h"
#include "RovelNormal.h"
#include "RovelSolda.h"
#include "RovelSuave.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <numbers>
#include <numeric>
#include <utility>

namespace RovelUnit {

using namespace Giro;

namespace {

// Below a full turn: Faixas + 1 copies from 0 to Angulo degrees, each from
// its own number, with the multiples of 90 degrees exact as above.
std::vector<TGiro> GirosParciais(int32_t Faixas, double Angulo)
{
    std::vector<TGiro> giros(static_cast<std::size_t>(Faixas) + 1);
    for (int32_t j = 0; j <= Faixas; ++j) {
        const long double graus = static_cast<long double>(Angulo) * j / Faixas;
        const long double a = graus * std::numbers::pi_v<long double> / 180;
        giros[static_cast<std::size_t>(j)]
            = { static_cast<double>(std::cos(a)), static_cast<double>(std::sin(a)) };
        if (std::fmod(graus, 90.0L) == 0) {
            constexpr TGiro Quartos[] = { { 1, 0 }, { 0, 1 }, { -1, 0 }, { 0, -1 } };
            giros[static_cast<std::size_t>(j)] = Quartos[static_cast<int>(graus / 90) % 4];
        }
    }
    return giros;
}

// How much the faces point away from the axis of revolution (FluxoDaFace),
// summed in the list's order. Positive when an open surface faces outward.
double FluxoRadial(const std::vector<TPosicao>& P, const std::vector<TTriangulo>& T, TEixo Eixo)
{
    long double soma = 0;
    for (const TTriangulo& t : T)
        soma += FluxoDaFace(P[static_cast<std::size_t>(t.V1)], P[static_cast<std::size_t>(t.V2)],
            P[static_cast<std::size_t>(t.V3)], Eixo);
    return static_cast<double>(soma);
}

void InverteTodos(std::vector<TTriangulo>& T)
{
    for (TTriangulo& t : T)
        std::swap(t.V1, t.V3);
}

// Where the profile turns sharply enough to keep a crease in the smooth
// normals (never at its ends).
template <typename TPontoDoPerfil> std::vector<bool> Vincos(std::span<const TPontoDoPerfil> Perfil)
{
    std::vector<bool> vinco(Perfil.size(), false);
    auto segmento = [&Perfil](std::size_t A, std::size_t B) {
        return TVertice { static_cast<double>(Perfil[B].X) - Perfil[A].X,
            static_cast<double>(Perfil[B].Y) - Perfil[A].Y, 0 };
    };
    for (std::size_t i = 1; i + 1 < Perfil.size(); ++i)
        vinco[i] = TemVinco(segmento(i - 1, i), segmento(i, i + 1));
    return vinco;
}

} // namespace

std::optional<TMalhaArquivo> TMalhaArquivo::Gera(
    std::span<const TPontoPerfil> Perfil, int32_t Copias, const TOpcoesMalha& Opcoes)
{
    return GeraDe(Perfil, Copias, Opcoes);
}

std::optional<TMalhaArquivo> TMalhaArquivo::Gera(
    std::span<const TPontoMm> Perfil, int32_t Copias, const TOpcoesMalha& Opcoes, QString* Motivo)
{
    if (!PerfilFinito(Perfil))
        return std::nullopt;
    if (Opcoes.Angulo == 360 && Opcoes.Espessura == 0)
        return GeraDe(Perfil, Copias, Opcoes);
    const std::optional<TRevolucaoModelada> modelo = PreparaRevolucao(Perfil,
        { .Copias = Copias,
            .Angulo = Opcoes.Angulo,
            .Espessura = Opcoes.Espessura,
            .InverteLado = Opcoes.InverteLado },
        Motivo);
    if (!modelo)
        return std::nullopt;
    return GeraDe(std::span<const TPontoMm>(modelo->Perfil), Copias, Opcoes, &*modelo);
}

template <typename TPontoDoPerfil>
std::optional<TMalhaArquivo> TMalhaArquivo::GeraDe(std::span<const TPontoDoPerfil> Perfil, int32_t Copias,
    const TOpcoesMalha& Opcoes, const TRevolucaoModelada* Modelo)
{
    const auto n = static_cast<int64_t>(Perfil.size());
    // Below a full turn the copies are one more than the bands, and the last
    // joins none.
    const bool parcial = Modelo && Modelo->Parcial();
    const int64_t copias = parcial ? int64_t { Copias } + 1 : Copias;
    const int64_t tampas = Modelo ? 2 * static_cast<int64_t>(Modelo->Tampa.size()) : 0;
    constexpr int64_t Max = std::numeric_limits<int32_t>::max();
    if (Copias < 1 || n * copias > Max || 2 * std::max<int64_t>(n - 1, 0) * Copias + tampas > Max)
        return std::nullopt;

    const std::vector<int32_t> repr = Representantes(Perfil, Opcoes.Solda);
    const std::vector<TGiro> giros = parcial ? GirosParciais(Copias, Modelo->Angulo) : Giros(Copias);
    auto chave = [&](int64_t I, int64_t J) -> int32_t {
        const int32_t r = repr[static_cast<std::size_t>(I)];
        const bool eixo = Opcoes.Solda && Perfil[static_cast<std::size_t>(I)].X == 0;
        return static_cast<int32_t>(eixo ? r : J * n + r);
    };
    auto ponto = [&](int64_t I, int64_t J) {
        return Gira(Perfil[static_cast<std::size_t>(I)], giros[static_cast<std::size_t>(J)]);
    };

    TMalhaArquivo malha;
    std::vector<int32_t> numero(static_cast<std::size_t>(n * copias), -1);
    std::vector<TTriangulo>& tris = malha.triangulos;
    tris.reserve(static_cast<std::size_t>(2 * std::max<int64_t>(n - 1, 0) * Copias + tampas));
    // The band of profile segments of each triangle (band I joins points I
    // and I + 1), for smooth normals.
    std::vector<int32_t> faixas;
    auto juntaNaFaixa
        = [&](int64_t Faixa, int64_t I1, int64_t J1, int64_t I2, int64_t J2, int64_t I3, int64_t J3) {
              const TTriangulo t { chave(I1, J1), chave(I2, J2), chave(I3, J3) };
              if (t.V1 == t.V2 || t.V2 == t.V3 || t.V1 == t.V3
                  || AreaNula(ponto(I1, J1), ponto(I2, J2), ponto(I3, J3)))
                  return;
              tris.push_back(t);
              if (Opcoes.Suave)
                  faixas.push_back(static_cast<int32_t>(Faixa));
              for (const int32_t k : { t.V1, t.V2, t.V3 })
                  numero[static_cast<std::size_t>(k)] = 0;
          };
    auto junta = [&](int64_t I1, int64_t J1, int64_t I2, int64_t J2, int64_t I3, int64_t J3) {
        juntaNaFaixa(std::min({ I1, I2, I3 }), I1, J1, I2, J2, I3, J3);
    };
    for (int64_t j = 0; j < Copias; ++j) {
        const int64_t b = j + 1 == copias ? 0 : j + 1;
        for (int64_t i = 0; i + 1 < n; ++i) {
            junta(i, j, i, b, i + 1, j);
            junta(i, b, i + 1, b, i + 1, j);
        }
    }
    // The flat ends: as given on the first copy, reversed on the last.
    if (Modelo)
        for (const TTriangulo& t : Modelo->Tampa) {
            juntaNaFaixa(FaixaTampaInicio, t.V1, 0, t.V2, 0, t.V3, 0);
            juntaNaFaixa(FaixaTampaFim, t.V3, Copias, t.V2, Copias, t.V1, Copias);
        }

    int32_t proximo = 0;
    std::vector<int32_t> pontoDoVertice;
    // Room for the used vertices at once: grown as they come, the list
    // would be copied each time it doubled, and held twice meanwhile.
    malha.posicoes.reserve(static_cast<std::size_t>(
        std::count_if(numero.begin(), numero.end(), [](int32_t K) { return K >= 0; })));
    for (std::size_t k = 0; k < numero.size(); ++k) {
        if (numero[k] < 0)
            continue;
        numero[k] = proximo++;
        const auto i = static_cast<int64_t>(k) % n, j = static_cast<int64_t>(k) / n;
        malha.posicoes.push_back(NaArquivo(ponto(i, j), Opcoes));
        if (Opcoes.Suave)
            pontoDoVertice.push_back(static_cast<int32_t>(i));
    }
    for (TTriangulo& t : tris)
        t = { numero[static_cast<std::size_t>(t.V1)], numero[static_cast<std::size_t>(t.V2)],
            numero[static_cast<std::size_t>(t.V3)] };

    malha.volume
        = VolumeAssinado(std::span<const TPosicao>(malha.posicoes), std::span<const TTriangulo>(tris));
    malha.caixa = CaixaDe(std::span<const TPosicao>(malha.posicoes), [](const TPosicao& P) { return P; });
    malha.fechavel = PerfilFechado(Perfil);
    malha.autointersectante = PerfilAutointersectante(Perfil);
    // A closed solid points out of itself; an open surface (a lampshade, a
    // bowl, a tube) away from the axis, whichever way it was drawn.
    if (malha.fechavel ? malha.volume < 0 : FluxoRadial(malha.posicoes, tris, Opcoes.Eixo) < 0) {
        InverteTodos(tris);
        malha.volume = -malha.volume;
    }
    if (Opcoes.Inverte) {
        InverteTodos(tris);
        malha.volume = -malha.volume;
    }
    if (Opcoes.Suave)
        malha.CalculaNormaisSuaves(Vincos(Perfil), pontoDoVertice, faixas);
    return malha;
}

namespace {

TVertice Vertice(const TPosicao& P)
{
    return { P.x, P.y, P.z };
}

TPosicao Posicao(const TVertice& V)
{
    return { static_cast<float>(V.x), static_cast<float>(V.y), static_cast<float>(V.z) };
}

} // namespace

TVertice TMalhaArquivo::NormalDaFace(const TTriangulo& T) const
{
    TVertice n;
    CalculaNormal(Vertice(posicoes[static_cast<std::size_t>(T.V1)]),
        Vertice(posicoes[static_cast<std::size_t>(T.V2)]), Vertice(posicoes[static_cast<std::size_t>(T.V3)]),
        n);
    return n;
}

// Each corner adds its face's normal, weighted by the face's angle there, to
// one of four sums of its vertex: the second for the band below the vertex's
// profile point when the profile keeps a crease there, the third and fourth
// for the faces of the flat ends (a vertex on the axis is on both). The sums
// in use are then numbered, vertex by vertex.
void TMalhaArquivo::CalculaNormaisSuaves(const std::vector<bool>& Vinco,
    const std::vector<int32_t>& PontoDoVertice, const std::vector<int32_t>& Faixas)
{
    // An end meets the turned faces, and the other end, at a sharp edge, and
    // never blends with them.
    auto lado = [&](int32_t Vertice, int32_t Faixa) {
        const std::size_t v = 4 * static_cast<std::size_t>(Vertice);
        if (Faixa == FaixaTampaInicio || Faixa == FaixaTampaFim)
            return v + (Faixa == FaixaTampaInicio ? 2 : 3);
        const int32_t p = PontoDoVertice[static_cast<std::size_t>(Vertice)];
        return v + (Vinco[static_cast<std::size_t>(p)] && Faixa == p ? 1 : 0);
    };

    const std::vector<TVertice> somas = NormaisDosLados(
        4 * posicoes.size(), std::span<const TTriangulo>(triangulos),
        [this](int32_t V) { return Vertice(posicoes[static_cast<std::size_t>(V)]); },
        [&](std::size_t T, int32_t V) { return lado(V, Faixas[T]); });
    std::vector<int32_t> numero(somas.size(), -1);
    cantosNormais.resize(triangulos.size());
    for (std::size_t t = 0; t < triangulos.size(); ++t) {
        const TTriangulo& tri = triangulos[t];
        const int32_t v[] = { tri.V1, tri.V2, tri.V3 };
        int32_t* cantos[] = { &cantosNormais[t].V1, &cantosNormais[t].V2, &cantosNormais[t].V3 };
        for (int k = 0; k < 3; ++k)
            *cantos[k] = static_cast<int32_t>(lado(v[k], Faixas[t]));
    }
    // Numbered in the order of the sums (vertex by vertex), only those used.
    for (const TTriangulo& c : cantosNormais)
        for (const int32_t l : { c.V1, c.V2, c.V3 })
            numero[static_cast<std::size_t>(l)] = 0;
    for (std::size_t l = 0; l < somas.size(); ++l) {
        if (numero[l] < 0)
            continue;
        numero[l] = static_cast<int32_t>(normais.size());
        normais.push_back(Posicao(somas[l]));
        verticeDaNormal.push_back(static_cast<int32_t>(l / 4));
    }
    // A corner whose normal faces away from its own face (faces that cancel
    // out, as in a solid of two copies) takes the face's normal instead: a
    // normal of its own, added after the others.
    for (std::size_t t = 0; t < triangulos.size(); ++t) {
        const TTriangulo& tri = triangulos[t];
        const TVertice face = NormalDaFace(tri);
        const int32_t v[] = { tri.V1, tri.V2, tri.V3 };
        int32_t* cantos[] = { &cantosNormais[t].V1, &cantosNormais[t].V2, &cantosNormais[t].V3 };
        for (int k = 0; k < 3; ++k) {
            *cantos[k] = numero[static_cast<std::size_t>(*cantos[k])];
            const TPosicao& n = normais[static_cast<std::size_t>(*cantos[k])];
            if (double { n.x } * face.x + double { n.y } * face.y + double { n.z } * face.z <= 0) {
                *cantos[k] = static_cast<int32_t>(normais.size());
                normais.push_back(Posicao(face));
                verticeDaNormal.push_back(v[k]);
            }
        }
    }
}

namespace {

template <typename TPontoDoPerfil> bool PerfilFechadoDe(std::span<const TPontoDoPerfil> Perfil)
{
    if (Perfil.size() < 2)
        return false;
    return (Perfil.front().X == 0 && Perfil.back().X == 0) || Perfil.front() == Perfil.back();
}

__extension__ typedef __int128 TInteiroLongo;

// The sign of (B - A) x (C - A), exact for any 32-bit coordinates.
int Orientacao(const TPontoPerfil& A, const TPontoPerfil& B, const TPontoPerfil& C)
{
    const TInteiroLongo ux = int64_t { B.X } - A.X, uy = int64_t { B.Y } - A.Y;
    const TInteiroLongo wx = int64_t { C.X } - A.X, wy = int64_t { C.Y } - A.Y;
    const TInteiroLongo z = ux * wy - uy * wx;
    return (z > 0) - (z < 0);
}

// The same in long double, for decimals: differences and products each
// rounded once, to 64 bits of mantissa, against the 53 of the coordinates.
int Orientacao(const TPontoMm& A, const TPontoMm& B, const TPontoMm& C)
{
    const long double ux = static_cast<long double>(B.X) - A.X, uy = static_cast<long double>(B.Y) - A.Y;
    const long double wx = static_cast<long double>(C.X) - A.X, wy = static_cast<long double>(C.Y) - A.Y;
    const long double z = ux * wy - uy * wx;
    return (z > 0) - (z < 0);
}

// The sign of (B - A) . (D - C), exactly.
int Produto(const TPontoPerfil& A, const TPontoPerfil& B, const TPontoPerfil& C, const TPontoPerfil& D)
{
    const int64_t dx = int64_t { B.X } - A.X, dy = int64_t { B.Y } - A.Y;
    const int64_t ex = int64_t { D.X } - C.X, ey = int64_t { D.Y } - C.Y;
    const TInteiroLongo p = static_cast<TInteiroLongo>(dx) * ex + static_cast<TInteiroLongo>(dy) * ey;
    return (p > 0) - (p < 0);
}

// The same in long double.
int Produto(const TPontoMm& A, const TPontoMm& B, const TPontoMm& C, const TPontoMm& D)
{
    const long double dx = static_cast<long double>(B.X) - A.X, dy = static_cast<long double>(B.Y) - A.Y;
    const long double ex = static_cast<long double>(D.X) - C.X, ey = static_cast<long double>(D.Y) - C.Y;
    const long double p = dx * ex + dy * ey;
    return (p > 0) - (p < 0);
}

// True when C, known to be on the line through A and B, lies between them.
template <typename TPontoDoPerfil>
bool Entre(const TPontoDoPerfil& A, const TPontoDoPerfil& B, const TPontoDoPerfil& C)
{
    return std::min(A.X, B.X) <= C.X && C.X <= std::max(A.X, B.X) && std::min(A.Y, B.Y) <= C.Y
        && C.Y <= std::max(A.Y, B.Y);
}

template <typename TPontoDoPerfil> struct TSegmento {
    TPontoDoPerfil A, B;
    auto MinY() const { return std::min(A.Y, B.Y); }
    auto MaxY() const { return std::max(A.Y, B.Y); }
};

// S and T cross, or touch somewhere off the axis: a contact on the axis is a
// point of the solid's axis, where the surfaces turned from two parts of the
// profile meet without passing through each other.
template <typename TPontoDoPerfil>
bool SeTocam(const TSegmento<TPontoDoPerfil>& S, const TSegmento<TPontoDoPerfil>& T)
{
    const int o1 = Orientacao(S.A, S.B, T.A), o2 = Orientacao(S.A, S.B, T.B);
    const int o3 = Orientacao(T.A, T.B, S.A), o4 = Orientacao(T.A, T.B, S.B);
    if (o1 * o2 < 0 && o3 * o4 < 0)
        return true;
    // Otherwise they meet, if at all, at an end of one lying on the other;
    // an overlap of collinear segments has such an end off the axis unless
    // it lies on the axis itself.
    const auto contato = [](int O, const TSegmento<TPontoDoPerfil>& Em, const TPontoDoPerfil& P) {
        return O == 0 && P.X != 0 && Entre(Em.A, Em.B, P);
    };
    return contato(o1, S, T.A) || contato(o2, S, T.B) || contato(o3, T, S.A) || contato(o4, T, S.B);
}

// Neighbours S then T (S.B is T.A) overlap beyond their common point when T
// turns straight back along S.
template <typename TPontoDoPerfil>
bool Dobram(const TSegmento<TPontoDoPerfil>& S, const TSegmento<TPontoDoPerfil>& T)
{
    return Orientacao(S.A, S.B, T.B) == 0 && Produto(S.A, S.B, T.A, T.B) < 0;
}

template <typename TPontoDoPerfil> bool PerfilAutointersectanteDe(std::span<const TPontoDoPerfil> Perfil)
{
    const bool direita
        = std::any_of(Perfil.begin(), Perfil.end(), [](const TPontoDoPerfil& P) { return P.X > 0; });
    const bool esquerda
        = std::any_of(Perfil.begin(), Perfil.end(), [](const TPontoDoPerfil& P) { return P.X < 0; });
    if (direita && esquerda)
        return true;

    // The polyline without zero-length segments, numbered in order; then
    // without the runs along the axis, which turn into no surface (the
    // stretch of axis that closes a profile with both ends on it included).
    using TSeg = TSegmento<TPontoDoPerfil>;
    std::vector<TSeg> todos;
    for (std::size_t i = 0; i + 1 < Perfil.size(); ++i)
        if (Perfil[i] != Perfil[i + 1])
            todos.push_back({ Perfil[i], Perfil[i + 1] });
    const bool laco = Perfil.size() > 1 && Perfil.back() == Perfil.front();
    std::vector<TSeg> seg;
    std::vector<std::size_t> numero;
    for (std::size_t i = 0; i < todos.size(); ++i)
        if (todos[i].A.X != 0 || todos[i].B.X != 0) {
            seg.push_back(todos[i]);
            numero.push_back(i);
        }
    const std::size_t m = seg.size();
    // Neighbours share an end: consecutive in the polyline, or its first and
    // last segments when it ends where it began.
    auto vizinhos = [&](std::size_t S, std::size_t T) {
        return numero[T] == numero[S] + 1
            || (laco && todos.size() > 2 && numero[S] == 0 && numero[T] == todos.size() - 1);
    };

    // Only segments whose heights overlap can meet: sorted by their lowest
    // point, each is compared with those that start below its top.
    std::vector<std::size_t> ordem(m);
    for (std::size_t i = 0; i < m; ++i)
        ordem[i] = i;
    std::sort(ordem.begin(), ordem.end(),
        [&](std::size_t A, std::size_t B) { return seg[A].MinY() < seg[B].MinY(); });
    for (std::size_t a = 0; a < m; ++a)
        for (std::size_t b = a + 1; b < m && seg[ordem[b]].MinY() <= seg[ordem[a]].MaxY(); ++b) {
            const std::size_t s = std::min(ordem[a], ordem[b]), t = std::max(ordem[a], ordem[b]);
            if (numero[t] == numero[s] + 1 ? Dobram(seg[s], seg[t])
                    : vizinhos(s, t)       ? Dobram(seg[t], seg[s])
                                           : SeTocam(seg[s], seg[t]))
                return true;
        }
    return false;
}

// The profile in int32, when every coordinate is a whole number that fits.
std::optional<std::vector<TPontoPerfil>> EmInteiros(std::span<const TPontoMm> Perfil)
{
    const auto inteiro = [](double C) {
        return C == std::trunc(C) && C >= std::numeric_limits<int32_t>::min()
            && C <= std::numeric_limits<int32_t>::max();
    };
    std::vector<TPontoPerfil> inteiros;
    inteiros.reserve(Perfil.size());
    for (const TPontoMm& p : Perfil) {
        if (!inteiro(p.X) || !inteiro(p.Y))
            return std::nullopt;
        inteiros.push_back({ static_cast<int32_t>(p.X), static_cast<int32_t>(p.Y) });
    }
    return inteiros;
}

} // namespace

bool PerfilFechado(std::span<const TPontoPerfil> Perfil)
{
    return PerfilFechadoDe(Perfil);
}

bool PerfilFechado(std::span<const TPontoMm> Perfil)
{
    return PerfilFechadoDe(Perfil);
}

bool PerfilAutointersectante(std::span<const TPontoPerfil> Perfil)
{
    return PerfilAutointersectanteDe(Perfil);
}

bool PerfilAutointersectante(std::span<const TPontoMm> Perfil)
{
    // A NaN would also leave the segments without an order to sort them by.
    if (!PerfilFinito(Perfil))
        return true;
    if (const auto inteiros = EmInteiros(Perfil))
        return PerfilAutointersectanteDe(std::span<const TPontoPerfil>(*inteiros));
    return PerfilAutointersectanteDe(Perfil);
}

} // namespace RovelUnit
