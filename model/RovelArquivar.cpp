// SPDX-License-Identifier: MIT
// The window's solid read off its profile, and its text file written from
// it.
//
// GeraSolido joins copy J to the next, B (copy 0 after the last), with two
// triangles for each band I of the profile: (I, J), (I, B), (I + 1, J) and
// (I, B), (I + 1, B), (I + 1, J), each kept when its doubled area passes the
// rule. Place 2 I of copy J holds the first, 2 I + 1 the second.
//
// The weld (TMalha::Solda) joins vertices with equal coordinates. A profile
// point repeated gives equal vertices in every copy, and a point on the axis
// the same vertex in every copy; within Prepara's bounds nothing else can
// meet: a turned point keeps its distance from the axis to within a few
// roundings, and two copies of one point lie at least half a step apart. A
// triangle the rule keeps has area, so no two of its corners are joined:
// the weld drops none of them.
#include "RovelArquivar.h"

#include "RovelGiro.h"
#include "RovelMedidas.h"

#include <algorithm>
#include <cmath>
#include <future>
#include <limits>

namespace RovelUnit {

namespace {

// Beyond this many copies, neighbouring copies of a point might round to
// one vertex.
constexpr int64_t MaxCopiasSolda = 1 << 20;
// Room for about this much text at a time, for each thread.
constexpr std::size_t BytesPorPedaco = std::size_t { 1 } << 20;
// Below this many triangles, marking them on a second thread costs more
// than it saves.
constexpr int64_t TriangulosParaDoisFios = int64_t { 1 } << 16;

// The weld joins only repeated points and the axis (see above).
bool SoldaPeloPerfil(std::span<const TPontoMm> Perfil, int64_t Copias, const std::vector<int32_t>& Repr)
{
    using namespace Giro;
    if (Copias > MaxCopiasSolda || !std::all_of(Perfil.begin(), Perfil.end(), [](const TPontoMm& P) {
            return CoordenadaNoAlcance(P.X) && CoordenadaNoAlcance(P.Y);
        }))
        return false;
    std::vector<TAlturaRaio<double>> chaves;
    for (std::size_t i = 0; i < Perfil.size(); ++i)
        if (Repr[i] == static_cast<int32_t>(i) && Perfil[i].X != 0)
            chaves.push_back({ Perfil[i].Y, std::abs(Perfil[i].X) });
    return RaiosSeparados(std::move(chaves));
}

// Grows Destino so that N more bytes fit after the first Usado; returns
// where they go.
char* Espaco(std::vector<char>& Destino, std::size_t Usado, std::size_t N)
{
    if (Destino.size() - Usado < N)
        Destino.resize(std::max(2 * Destino.size(), Usado + N));
    return Destino.data() + Usado;
}

} // namespace

std::optional<TSolidoDoPerfil> TSolidoDoPerfil::Prepara(
    std::span<const TPontoMm> Perfil, double Passo, bool Solda, double AreaDuplaMinima)
{
    // GeraSolido's own refusals.
    const int64_t copias = NumCopias(Passo);
    const auto n = static_cast<int64_t>(Perfil.size());
    constexpr int64_t Max = std::numeric_limits<int32_t>::max();
    const int64_t lugares = n < 2 ? 0 : 2 * (n - 1) * copias;
    if (copias < 1 || copias > Max || n > Max || n * copias > Max || lugares > Max || !PerfilFinito(Perfil))
        return std::nullopt;
    // No points: nothing to turn, and generation needs no table of copies
    // (of which an empty profile may ask for billions).
    if (n == 0)
        return std::nullopt;

    TSolidoDoPerfil s;
    s.perfil = Perfil;
    s.solda = Solda;
    if (Solda) {
        s.repr = Giro::Representantes(Perfil, true);
        if (!SoldaPeloPerfil(Perfil, copias, s.repr))
            return std::nullopt;
        s.primeiro.resize(Perfil.size());
        s.novo.resize(Perfil.size());
        for (std::size_t i = 0; i < Perfil.size(); ++i) {
            const auto r = static_cast<std::size_t>(s.repr[i]);
            s.primeiro[i] = r == i ? s.numPrimeira++ : s.primeiro[r];
            s.novo[i] = Perfil[i].X == 0 ? -1 : r == i ? s.numOutras++ : s.novo[r];
        }
    }
    s.giros = GirosDaJanela(Passo);
    s.numVertices = static_cast<int32_t>(Solda ? s.numPrimeira + (copias - 1) * s.numOutras : n * copias);
    s.porCopia = static_cast<int32_t>(std::max<int64_t>(2 * (n - 1), 1));
    s.valido.assign(static_cast<std::size_t>(lugares), 0);

    // Marks the triangles of copies De up to Ate; returns how many are kept.
    auto marca = [&s, n, AreaDuplaMinima](int32_t De, int32_t Ate) {
        std::vector<TVertice> linha(static_cast<std::size_t>(n)), proxima(linha.size());
        int64_t mantidos = 0;
        for (int32_t j = De; j < Ate; ++j) {
            const int32_t b = j + 1 == s.Copias() ? 0 : j + 1;
            for (std::size_t i = 0; i < linha.size(); ++i) {
                linha[i] = s.Vertice(j, i);
                proxima[i] = s.Vertice(b, i);
            }
            uint8_t* v = s.valido.data() + static_cast<std::size_t>(j) * static_cast<std::size_t>(s.porCopia);
            for (std::size_t i = 0; i + 1 < linha.size(); ++i) {
                v[2 * i] = AreaDuplaValida(linha[i], proxima[i], linha[i + 1], AreaDuplaMinima);
                v[2 * i + 1] = AreaDuplaValida(proxima[i], proxima[i + 1], linha[i + 1], AreaDuplaMinima);
                mantidos += v[2 * i] + v[2 * i + 1];
            }
        }
        return mantidos;
    };
    if (lugares == 0)
        return s;
    const auto meio = static_cast<int32_t>(lugares < TriangulosParaDoisFios ? copias : copias / 2);
    auto outra = std::async(meio < copias ? std::launch::async : std::launch::deferred, marca, meio,
        static_cast<int32_t>(copias));
    s.numTriangulos = static_cast<int32_t>(marca(0, meio) + outra.get());
    return s;
}

void MedeArmazem(const TSolidoDoPerfil& Solido, TVerificacao& Verificacao)
{
    // As MedeArmazem(TSolido) sums them: every triangle in the list's order,
    // in long double, and the box over every vertex as a float file holds
    // it, -0 as 0.
    long double soma = 0;
    std::optional<TCaixa> caixa;
    const int32_t copias = Solido.Copias();
    const int32_t porCopia = Solido.TriangulosPorCopia();
    std::vector<TVertice> linha, proxima;
    auto copia = [&Solido](int32_t J, std::vector<TVertice>& L, std::size_t N) {
        L.resize(N);
        for (std::size_t i = 0; i < N; ++i)
            L[i] = Solido.Vertice(J, i);
    };
    const std::size_t n = Solido.TamanhoPerfil();
    for (int32_t j = 0; j < copias && n > 0; ++j) {
        copia(j, linha, n);
        copia(j + 1 == copias ? 0 : j + 1, proxima, n);
        for (const TVertice& v : linha) {
            const TPosicao p { static_cast<float>(v.x) + 0.0f, static_cast<float>(v.y) + 0.0f,
                static_cast<float>(v.z) + 0.0f };
            if (!caixa)
                caixa = TCaixa { p, p };
            caixa->Inclui(p);
        }
        for (std::size_t i = 0; i + 1 < n; ++i) {
            const std::size_t t = static_cast<std::size_t>(j) * static_cast<std::size_t>(porCopia) + 2 * i;
            if (Solido.Valido(t))
                soma += SeisVolumes(linha[i], proxima[i], linha[i + 1]);
            if (Solido.Valido(t + 1))
                soma += SeisVolumes(proxima[i], proxima[i + 1], linha[i + 1]);
        }
    }
    Verificacao.Volume = static_cast<double>(soma / 6);
    Verificacao.Caixa = caixa.value_or(TCaixa {});
}

namespace {

// Whole copies in pieces of about BytesPorPedaco each (a line is seldom
// longer than 32 bytes).
struct TPedacos {
    int64_t Copias, PorPedaco;
    TPedacos(int32_t NumCopias, std::size_t LinhasPorCopia)
        : Copias(NumCopias)
        , PorPedaco(static_cast<int64_t>(
              std::clamp<std::size_t>(BytesPorPedaco / std::max<std::size_t>(32 * LinhasPorCopia, 1), 1,
                  static_cast<std::size_t>(NumCopias))))
    {
    }
    int32_t Quantos() const { return static_cast<int32_t>((Copias + PorPedaco - 1) / PorPedaco); }
    // The copies of piece K: from De up to, not including, Ate.
    int32_t De(int32_t K) const { return static_cast<int32_t>(K * PorPedaco); }
    int32_t Ate(int32_t K) const { return static_cast<int32_t>(std::min(Copias, (K + 1) * PorPedaco)); }
};

} // namespace

void EscreveTextoDoPerfil(TEscritor& Escritor, const TSolidoDoPerfil& Solido, bool Inverte)
{
    EscreveInicioTexto(Escritor, Solido.NumVertices());
    const TPedacos vertices(Solido.Copias(), Solido.TamanhoPerfil());
    EscreveEmPedacos(Escritor, vertices.Quantos(), [&Solido, vertices](int32_t K, std::vector<char>& D) {
        std::size_t usado = 0;
        for (int32_t j = vertices.De(K); j < vertices.Ate(K); ++j)
            Solido.PercorreVerticesDaCopia(j, [&](const TVertice& V) {
                usado = static_cast<std::size_t>(
                    PoeVerticeTexto(Espaco(D, usado, MaxLinhaVerticeTexto), V) - D.data());
            });
        return usado;
    });

    EscreveFacesTexto(Escritor, Solido.NumTriangulos());
    // Places of the copies' triangles: none at all below two points.
    const int64_t porCopia = Solido.NumTriangulosFonte() == 0 ? 0 : Solido.TriangulosPorCopia();
    const TPedacos faces(Solido.Copias(), static_cast<std::size_t>(porCopia));
    EscreveEmPedacos(
        Escritor, faces.Quantos(), [&Solido, faces, porCopia, Inverte](int32_t K, std::vector<char>& D) {
            std::size_t usado = 0;
            Solido.PercorreTriangulos(static_cast<int32_t>(faces.De(K) * porCopia),
                static_cast<int32_t>(faces.Ate(K) * porCopia), [&](int32_t, int32_t A, int32_t B, int32_t C) {
                    if (Inverte)
                        std::swap(A, C);
                    usado = static_cast<std::size_t>(
                        PoeFaceTexto(Espaco(D, usado, MaxLinhaFaceTexto), A, B, C) - D.data());
                });
            return usado;
        });
    EscreveFimTexto(Escritor);
}

} // namespace RovelUnit
