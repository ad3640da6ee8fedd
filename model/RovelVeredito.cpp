// SPDX-License-Identifier: MIT
// The check read off the profile, and the STL written from it.
//
// TMalhaArquivo::Gera joins copy J to copy B = J + 1 with two triangles for
// each band I (points I and I + 1): (I, J), (I, B), (I + 1, J) and (I, B),
// (I + 1, B), (I + 1, J). Welded, a triangle is dropped when two of its
// corners are one vertex: the first when point I lies on the axis or equals
// point I + 1, the second when point I + 1 lies on the axis or equals point
// I. Nothing else drops one where the rule answers: its bounds keep distinct
// points apart in double and in float at every copy, and three corners in a
// line need two copies facing each other across the axis, which three or
// more copies never have.
#include "RovelVeredito.h"

#include "RovelGiro.h"
#include "RovelGlb.h"
#include "RovelMedidas.h"
#include "RovelTmf.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <numeric>
#include <tuple>
#include <vector>

namespace RovelUnit {

using namespace Giro;

namespace {

// Beyond this many copies, floats might not keep neighbouring copies of a
// point apart (a step of 2π/2^20 moves a point by 6·10^-6 of its radius,
// a hundred times a float's rounding).
constexpr int32_t MaxCopiasVeredito = 1 << 20;

// The profile turned, copy by copy, with the triangles the weld keeps.
class TRevolucao {
public:
    TRevolucao(std::span<const TPontoMm> Perfil, int32_t Copias, const TOpcoesMalha& Opcoes)
        : perfil(Perfil)
        , opcoes(Opcoes)
        , giros(Giros(Copias))
        , repr(Representantes(Perfil, true))
    {
        const std::size_t n = Perfil.size();
        for (std::size_t i = 0; i + 1 < n; ++i) {
            const bool distintos = repr[i] != repr[i + 1];
            primeiro.push_back(distintos && Perfil[i].X != 0);
            segundo.push_back(distintos && Perfil[i + 1].X != 0);
        }
        usado.assign(n, false);
        for (std::size_t i = 0; i + 1 < n; ++i)
            if (primeiro[i] || segundo[i])
                usado[static_cast<std::size_t>(repr[i])] = usado[static_cast<std::size_t>(repr[i + 1])]
                    = true;
    }

    int32_t Copias() const { return static_cast<int32_t>(giros.size()); }
    const std::vector<int32_t>& Repr() const { return repr; }
    std::size_t Pontos() const { return perfil.size(); }
    bool Primeiro(std::size_t I) const { return primeiro[I]; }
    bool Segundo(std::size_t I) const { return segundo[I]; }
    // Point I's vertex is a corner of some triangle.
    bool Usado(std::size_t I) const { return usado[static_cast<std::size_t>(repr[I])]; }

    int64_t TriangulosPorCopia() const
    {
        return std::count(primeiro.begin(), primeiro.end(), true)
            + std::count(segundo.begin(), segundo.end(), true);
    }

    // The file's positions of every profile point in copy J.
    void Linha(int32_t J, std::vector<TPosicao>& L) const
    {
        L.resize(perfil.size());
        const TGiro& g = giros[static_cast<std::size_t>(J)];
        for (std::size_t i = 0; i < perfil.size(); ++i)
            L[i] = NaArquivo(Gira(perfil[i], g), opcoes);
    }

    // Calls F(A, B, C) for the triangles joining copy L to the next, P, in
    // the generation's order and winding.
    template <typename TFuncao>
    void Triangulos(const std::vector<TPosicao>& L, const std::vector<TPosicao>& P, TFuncao&& F) const
    {
        for (std::size_t i = 0; i < primeiro.size(); ++i) {
            if (primeiro[i])
                F(L[i], P[i], L[i + 1]);
            if (segundo[i])
                F(P[i], P[i + 1], L[i + 1]);
        }
    }

    // Calls F(J, L, P) for the copies J from De up to, not including, Ate,
    // with their positions and the next copy's.
    template <typename TFuncao> void Percorre(int32_t De, int32_t Ate, TFuncao&& F) const
    {
        std::vector<TPosicao> linha, proxima;
        Linha(De, linha);
        for (int32_t j = De; j < Ate; ++j) {
            Linha(j + 1 == Copias() ? 0 : j + 1, proxima);
            F(j, linha, proxima);
            std::swap(linha, proxima);
        }
    }

private:
    std::span<const TPontoMm> perfil;
    const TOpcoesMalha& opcoes;
    std::vector<TGiro> giros;
    std::vector<int32_t> repr;
    // Band I keeps its first or second triangle of each quad.
    std::vector<bool> primeiro, segundo;
    // By the point standing for each vertex (repr).
    std::vector<bool> usado;
};

// Distinct profile points stay distinct vertices in the file: any two at the
// same float height lie apart from the axis by more than FolgaRaio.
bool PontosSeparados(std::span<const TPontoMm> Perfil, const std::vector<int32_t>& Repr, double Escala)
{
    std::vector<TAlturaRaio<float>> chaves;
    for (std::size_t i = 0; i < Perfil.size(); ++i)
        if (Repr[i] == static_cast<int32_t>(i))
            chaves.push_back({ static_cast<float>(Perfil[i].Y * Escala) + 0.0f, std::abs(Perfil[i].X) });
    return RaiosSeparados(std::move(chaves));
}

// Options the rule knows: any other set away from its default (one added to
// generation later) changes the mesh in ways the rule does not follow.
bool SoOpcoesConhecidas(const TOpcoesMalha& Opcoes)
{
    TOpcoesMalha resto = Opcoes;
    const TOpcoesMalha padrao;
    resto.Solda = padrao.Solda;
    resto.Inverte = padrao.Inverte;
    resto.Eixo = padrao.Eixo;
    resto.Escala = padrao.Escala;
    resto.Suave = padrao.Suave;
    return resto == padrao;
}

bool RegraResponde(std::span<const TPontoMm> Perfil, int32_t Copias, const TOpcoesMalha& Opcoes)
{
    if (!SoOpcoesConhecidas(Opcoes))
        return false;
    const auto n = static_cast<int64_t>(Perfil.size());
    constexpr int64_t Max = std::numeric_limits<int32_t>::max();
    if (!Opcoes.Solda || Copias < 3 || Copias > MaxCopiasVeredito || n * Copias > Max
        || 2 * std::max<int64_t>(n - 1, 0) * Copias > Max || !PerfilFinito(Perfil))
        return false;
    const bool direita = std::any_of(Perfil.begin(), Perfil.end(), [](const TPontoMm& P) { return P.X > 0; });
    const bool esquerda
        = std::any_of(Perfil.begin(), Perfil.end(), [](const TPontoMm& P) { return P.X < 0; });
    return !(direita && esquerda) && std::all_of(Perfil.begin(), Perfil.end(), [](const TPontoMm& P) {
        return CoordenadaNoAlcance(P.X) && CoordenadaNoAlcance(P.Y);
    });
}

// Disjoint sets of profile points.
class TGrupos {
public:
    explicit TGrupos(std::size_t N)
        : pai(N)
    {
        std::iota(pai.begin(), pai.end(), std::size_t { 0 });
    }
    std::size_t Raiz(std::size_t X)
    {
        while (pai[X] != X)
            X = pai[X] = pai[pai[X]];
        return X;
    }
    void Une(std::size_t A, std::size_t B) { pai[Raiz(A)] = Raiz(B); }

private:
    std::vector<std::size_t> pai;
};

// The counts of the check from the profile's graph: its nodes the welded
// points some triangle uses, its edges the bands that make triangles.
//
// A point off the axis is a ring of C vertices and C ring edges; each band
// at it adds one face to each ring edge, running one way where the band
// starts and the other where it ends. One band: a boundary; one starting and
// one ending: an inner edge; anything else non-manifold. Its vertices are
// never pinched: every band's faces there span the two ring edges.
//
// A pair of points joined by M bands has C edges along the copies (from
// each band one face each way: non-manifold when M > 1) and, when neither
// lies on the axis, C diagonals for each direction the bands run (two faces
// from each band that way: non-manifold when more than one).
//
// A point on the axis is one vertex, whose faces fall into one fan for each
// point it is joined to. Components: the points off the axis joined by bands
// off the axis (two bands meeting only on the axis share no edge).
void ContaTopologia(const TRevolucao& R, std::span<const TPontoMm> Perfil, TVerificacao& V)
{
    const int64_t c = R.Copias();
    const std::vector<int32_t>& repr = R.Repr();
    const std::size_t n = Perfil.size();
    auto eixo = [&](std::size_t P) { return Perfil[P].X == 0; };

    std::vector<int32_t> saem(n, 0), chegam(n, 0);
    struct TLigacao {
        std::size_t Menor, Maior;
        bool Crescente;
    };
    std::vector<TLigacao> ligacoes;
    TGrupos grupos(n);
    for (std::size_t i = 0; i + 1 < n; ++i) {
        if (!R.Primeiro(i) && !R.Segundo(i))
            continue;
        const auto a = static_cast<std::size_t>(repr[i]), b = static_cast<std::size_t>(repr[i + 1]);
        ++saem[a];
        ++chegam[b];
        ligacoes.push_back({ std::min(a, b), std::max(a, b), a < b });
        V.NumTriangulos += (R.Primeiro(i) + R.Segundo(i)) * c;
        if (!eixo(a) && !eixo(b))
            grupos.Une(a, b);
    }

    for (std::size_t p = 0; p < n; ++p) {
        if (!R.Usado(p) || repr[p] != static_cast<int32_t>(p))
            continue;
        if (eixo(p)) {
            ++V.NumVertices;
            continue;
        }
        V.NumVertices += c;
        V.NumArestas += c;
        const int32_t faces = saem[p] + chegam[p];
        if (faces == 1)
            V.ArestasBorda += c;
        else if (faces > 2 || saem[p] != 1)
            V.ArestasNaoManifold += c;
        V.Componentes += grupos.Raiz(p) == p;
    }

    std::sort(ligacoes.begin(), ligacoes.end(), [](const TLigacao& A, const TLigacao& B) {
        return std::tie(A.Menor, A.Maior) < std::tie(B.Menor, B.Maior);
    });
    std::vector<int32_t> leques(n, 0);
    for (std::size_t k = 0; k < ligacoes.size();) {
        const TLigacao& l = ligacoes[k];
        int64_t crescentes = 0, decrescentes = 0;
        for (; k < ligacoes.size() && ligacoes[k].Menor == l.Menor && ligacoes[k].Maior == l.Maior; ++k)
            (ligacoes[k].Crescente ? crescentes : decrescentes) += 1;
        V.NumArestas += c;
        V.ArestasNaoManifold += crescentes + decrescentes > 1 ? c : 0;
        if (eixo(l.Menor) || eixo(l.Maior)) {
            ++leques[eixo(l.Menor) ? l.Menor : l.Maior];
            continue;
        }
        for (const int64_t m : { crescentes, decrescentes }) {
            V.NumArestas += m > 0 ? c : 0;
            V.ArestasNaoManifold += m > 1 ? c : 0;
        }
    }
    V.VerticesNaoManifold = std::count_if(leques.begin(), leques.end(), [](int32_t L) { return L > 1; });
}

// Volume, radial flux and box over the floats of the file, in the
// generation's order, as TMalhaArquivo::Gera and VerificaMalha sum them.
void MedeGeometria(
    const TRevolucao& R, std::span<const TPontoMm> Perfil, const TOpcoesMalha& Opcoes, TVeredito& Veredito)
{
    long double volume = 0, fluxo = 0;
    // The flux decides only an open surface's way.
    const bool fechado = PerfilFechado(Perfil);
    std::optional<TCaixa> caixa;
    auto inclui = [&caixa](const TPosicao& P) {
        if (!caixa)
            caixa = TCaixa { P, P };
        caixa->Inclui(P);
    };
    R.Percorre(0, R.Copias(), [&](int32_t, const std::vector<TPosicao>& L, const std::vector<TPosicao>& P) {
        for (std::size_t i = 0; i < L.size(); ++i)
            if (R.Usado(i))
                inclui(L[i]);
        R.Triangulos(L, P, [&](const TPosicao& A, const TPosicao& B, const TPosicao& C) {
            volume += SeisVolumes(A, B, C);
            if (!fechado)
                fluxo += FluxoDaFace(A, B, C, Opcoes.Eixo);
        });
    });
    TVerificacao& v = Veredito.Verificacao;
    v.Volume = static_cast<double>(volume / 6);
    v.Caixa = caixa.value_or(TCaixa {});
    // A closed solid points out of itself; an open surface away from the
    // axis (as Gera turns them).
    Veredito.Vira = fechado ? v.Volume < 0 : static_cast<double>(fluxo) < 0;
    if (Veredito.Vira)
        v.Volume = -v.Volume;
    if (Opcoes.Inverte) {
        Veredito.Vira = !Veredito.Vira;
        v.Volume = -v.Volume;
    }
}

// The file mesh TMalhaArquivo::Gera makes of R, walked rather than held. Gera
// numbers the used vertices by their key, copy × points + the point standing
// for them (a point on the axis keeps copy 0's key): copy 0's used points in
// profile order, then in each later copy the used points off the axis. Its
// triangles are R's in the generation's order, turned over with Vira.
TFonteMalha FonteDoPerfil(const TRevolucao& R, std::span<const TPontoMm> Perfil, bool Vira)
{
    struct TNumeracao {
        std::vector<int32_t> primeira, outras;
        int64_t naPrimeira = 0, nasOutras = 0;
    };
    auto numeracao = std::make_shared<TNumeracao>();
    TNumeracao& nm = *numeracao;
    nm.primeira.assign(R.Pontos(), -1);
    nm.outras.assign(R.Pontos(), -1);
    for (std::size_t i = 0; i < R.Pontos(); ++i)
        if (R.Repr()[i] == static_cast<int32_t>(i) && R.Usado(i)) {
            nm.primeira[i] = static_cast<int32_t>(nm.naPrimeira++);
            if (Perfil[i].X != 0)
                nm.outras[i] = static_cast<int32_t>(nm.nasOutras++);
        }
    const int64_t copias = R.Copias();
    TFonteMalha fonte;
    fonte.NumPosicoes = static_cast<std::size_t>(nm.naPrimeira + (copias - 1) * nm.nasOutras);
    fonte.NumTriangulos = static_cast<std::size_t>(R.TriangulosPorCopia() * copias);
    fonte.Posicoes = [&R, numeracao](const std::function<void(const TPosicao&)>& F) {
        std::vector<TPosicao> linha;
        for (int32_t j = 0; j < R.Copias(); ++j) {
            R.Linha(j, linha);
            const std::vector<int32_t>& novos = j == 0 ? numeracao->primeira : numeracao->outras;
            for (std::size_t i = 0; i < linha.size(); ++i)
                if (novos[i] >= 0)
                    F(linha[i]);
        }
    };
    fonte.Triangulos = [&R, Perfil, numeracao, Vira](const std::function<void(const TTriangulo&)>& F) {
        const TNumeracao& n = *numeracao;
        auto indice = [&](int32_t J, std::size_t I) {
            const auto r = static_cast<std::size_t>(R.Repr()[I]);
            return static_cast<int32_t>(J == 0 || Perfil[I].X == 0
                    ? n.primeira[r]
                    : n.naPrimeira + (J - 1) * n.nasOutras + n.outras[r]);
        };
        auto poe = [&](int32_t A, int32_t B, int32_t C) {
            F(Vira ? TTriangulo { C, B, A } : TTriangulo { A, B, C });
        };
        for (int32_t j = 0; j < R.Copias(); ++j) {
            const int32_t b = j + 1 == R.Copias() ? 0 : j + 1;
            for (std::size_t i = 0; i + 1 < R.Pontos(); ++i) {
                if (R.Primeiro(i))
                    poe(indice(j, i), indice(b, i), indice(j, i + 1));
                if (R.Segundo(i))
                    poe(indice(b, i), indice(b, i + 1), indice(j, i + 1));
            }
        }
    };
    return fonte;
}

// Room for about this much STL at a time, for each thread.
constexpr std::size_t BytesPorPedaco = std::size_t { 1 } << 20;

} // namespace

std::optional<TVeredito> VereditoDoPerfil(
    std::span<const TPontoMm> Perfil, int32_t Copias, const TOpcoesMalha& Opcoes)
{
    if (!RegraResponde(Perfil, Copias, Opcoes))
        return std::nullopt;
    const TRevolucao r(Perfil, Copias, Opcoes);
    if (!PontosSeparados(Perfil, r.Repr(), Opcoes.Escala))
        return std::nullopt;
    TVeredito veredito;
    ContaTopologia(r, Perfil, veredito.Verificacao);
    MedeGeometria(r, Perfil, Opcoes, veredito);
    veredito.Verificacao.Autointersectante = PerfilAutointersectante(Perfil);
    return veredito;
}

namespace {

// Writes through Escritor what Poe(P, A, B, C) puts at P for each triangle
// of the solid, in the file's winding, BytesPorFace bytes each: copies at a
// time on two threads, in order.
template <typename TPoe>
void EscreveFacesDoPerfil(
    TEscritor& Escritor, const TRevolucao& R, bool Vira, std::size_t BytesPorFace, TPoe&& Poe)
{
    const std::size_t porCopia = static_cast<std::size_t>(R.TriangulosPorCopia()) * BytesPorFace;
    if (porCopia == 0)
        return;
    const int32_t copias = R.Copias();
    const int32_t copiasPorPedaco
        = static_cast<int32_t>(std::clamp<std::size_t>(BytesPorPedaco / porCopia, 1, std::size_t(copias)));
    const int32_t pedacos = (copias + copiasPorPedaco - 1) / copiasPorPedaco;
    const std::size_t tamanho = porCopia * static_cast<std::size_t>(copiasPorPedaco);

    // Piece K: the copies from K × copiasPorPedaco on, formatted into Destino.
    auto formata = [&R, &Poe, copiasPorPedaco, copias, Vira, tamanho](int32_t K, std::vector<char>& Destino) {
        if (Destino.size() < tamanho)
            Destino.resize(tamanho);
        char* p = Destino.data();
        const int32_t de = K * copiasPorPedaco, ate = std::min(copias, de + copiasPorPedaco);
        R.Percorre(de, ate, [&](int32_t, const std::vector<TPosicao>& L, const std::vector<TPosicao>& P) {
            R.Triangulos(L, P, [&](const TPosicao& A, const TPosicao& B, const TPosicao& C) {
                p = Vira ? Poe(p, C, B, A) : Poe(p, A, B, C);
            });
        });
        return static_cast<std::size_t>(p - Destino.data());
    };
    EscreveEmPedacos(Escritor, pedacos, formata);
}

} // namespace

void EscreveStlDoPerfil(TEscritor& Escritor, std::span<const TPontoMm> Perfil, int32_t Copias,
    const TOpcoesMalha& Opcoes, const TVeredito& Veredito)
{
    Q_ASSERT(Veredito.Verificacao.NumTriangulos <= std::numeric_limits<uint32_t>::max());
    EscreveCabecalhoStl(Escritor, static_cast<uint32_t>(Veredito.Verificacao.NumTriangulos));
    const TRevolucao r(Perfil, Copias, Opcoes);
    EscreveFacesDoPerfil(Escritor, r, Veredito.Vira, BytesFaceStl, PoeFaceStl);
}

void EscreveTmfDoPerfil(TEscritor& Escritor, std::span<const TPontoMm> Perfil, int32_t Copias,
    const TOpcoesMalha& Opcoes, const TVeredito& Veredito, const TDescricaoMalha& Descricao)
{
    const TRevolucao r(Perfil, Copias, Opcoes);
    EscreveTmf(Escritor, FonteDoPerfil(r, Perfil, Veredito.Vira), Descricao);
}

void EscreveGlbDoPerfil(TEscritor& Escritor, std::span<const TPontoMm> Perfil, int32_t Copias,
    const TOpcoesMalha& Opcoes, const TVeredito& Veredito, const TDescricaoMalha& Descricao)
{
    const TRevolucao r(Perfil, Copias, Opcoes);
    const TConteudoGlb conteudo { .NumVertices
        = 3 * static_cast<std::size_t>(Veredito.Verificacao.NumTriangulos),
        .Caixa = Veredito.Verificacao.Caixa,
        .Fechavel = PerfilFechado(Perfil) };
    EscreveGlbEmPartes(Escritor, conteudo, Descricao, [&] {
        EscreveFacesDoPerfil(Escritor, r, Veredito.Vira, 36, PoeCantosGlb);
        EscreveFacesDoPerfil(Escritor, r, Veredito.Vira, 36, PoeNormalGlb);
    });
}

} // namespace RovelUnit
