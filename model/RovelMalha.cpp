// SPDX-License-Identifier: MIT
// Welding, the check of a mesh's surface and the mesh file formats, the text
// format included; 3MF and glTF, written through their libraries, live in
// RovelTmf.cpp and RovelGlb.cpp.
#include "RovelMalha.h"

#include "RovelArquivar.h"
#include "RovelEscritor.h"
#include "RovelGlb.h"
#include "RovelNormal.h"
#include "RovelSolda.h"
#include "RovelTmf.h"

#include <QDateTime>
#include <QFileInfo>

#include <algorithm>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <memory>
#include <numeric>
#include <string_view>
#include <tuple>
#include <utility>

namespace RovelUnit {

TMalha::TMalha(const TSolido& Solido)
    : vertices(Solido.Vertices.data())
    , fonte(Solido.Triangulos.data())
    , numFonte(Solido.NumTriangulos)
    , numVertices(Solido.NumVertices)
    , numTriangulos(Solido.NumTriangulos)
{
}

TMalha::TMalha(std::span<const TTriangulo> Triangulos, int32_t NumVertices)
    : fonte(Triangulos.data())
    , numFonte(static_cast<int32_t>(Triangulos.size()))
    , numVertices(NumVertices)
    , numTriangulos(static_cast<int32_t>(Triangulos.size()))
{
}

TMalha TMalha::Solda(const TSolido& Solido)
{
    TMalha malha(Solido);
    malha.numVertices = NumeraIguais(Solido.VerticesUsados(), malha.indice);
    malha.ContaTriangulos();
    return malha;
}

TMalha TMalha::JuntaPorPosicao(std::span<const TTriangulo> Triangulos, std::span<const TPosicao> Posicoes)
{
    TMalha malha(Triangulos, 0);
    malha.numVertices = NumeraIguais(Posicoes, malha.indice);
    // Numbered in order of first appearance, distinct positions number
    // themselves: the usual case, where the check then reads the triangles
    // as they are, without a lookup per corner.
    if (malha.numVertices == static_cast<int32_t>(Posicoes.size()))
        malha.indice.clear();
    malha.ContaTriangulos();
    return malha;
}

void TMalha::ContaTriangulos()
{
    int32_t triangulos = 0;
    PercorreTriangulos([&triangulos](int32_t, int32_t, int32_t) { ++triangulos; });
    numTriangulos = triangulos;
}

namespace {

// Disjoint sets of 32-bit indices (union by smaller index, path halving).
class TConjuntos {
public:
    explicit TConjuntos(std::size_t N)
        : pai(N)
    {
        std::iota(pai.begin(), pai.end(), uint32_t { 0 });
    }
    void Reinicia(std::size_t N)
    {
        pai.resize(N);
        std::iota(pai.begin(), pai.end(), uint32_t { 0 });
    }
    uint32_t Raiz(uint32_t X)
    {
        while (pai[X] != X)
            X = pai[X] = pai[pai[X]];
        return X;
    }
    // True when A and B were apart.
    bool Une(uint32_t A, uint32_t B)
    {
        A = Raiz(A);
        B = Raiz(B);
        if (A == B)
            return false;
        pai[std::max(A, B)] = std::min(A, B);
        return true;
    }

private:
    std::vector<uint32_t> pai;
};

// A triangle seen from one of its corners: the corner it goes to next and the
// one it comes from, so its sides at the vertex run vertex -> Proximo and
// Anterior -> vertex.
struct TCanto {
    int32_t Proximo, Anterior;
    uint32_t Triangulo;
};

// A side at a vertex, packed so that sorting brings the sides of each edge
// together: the other corner in the high half, then which of the vertex's
// corners the side belongs to, then 1 when the side leaves the vertex.
uint64_t Lado(int32_t Outro, uint32_t Canto, bool Sai)
{
    return uint64_t { static_cast<uint32_t>(Outro) } << 32 | uint64_t { Canto } << 1 | uint64_t { Sai };
}
int32_t Outro(uint64_t Lado)
{
    return static_cast<int32_t>(Lado >> 32);
}
uint32_t Canto(uint64_t Lado)
{
    return static_cast<uint32_t>(Lado) >> 1;
}

// Most vertices have a handful of sides: insertion sort beats std::sort there.
void Ordena(std::vector<uint64_t>& L)
{
    if (L.size() > 32) {
        std::sort(L.begin(), L.end());
        return;
    }
    for (std::size_t i = 1; i < L.size(); ++i) {
        const uint64_t x = L[i];
        std::size_t j = i;
        for (; j > 0 && L[j - 1] > x; --j)
            L[j] = L[j - 1];
        L[j] = x;
    }
}

// The sides at one vertex, from its corners: sorted by the other end, so
// that the sides of each edge come together. Calls F(Outro, Saem, Entram,
// Primeiro, Ultimo) for each edge, with the number of its sides that leave
// and enter the vertex and the range of them in Lados.
class TLadosDoVertice {
public:
    template <typename TFuncao> void Percorre(std::span<const TCanto> Cantos, TFuncao&& F)
    {
        lados.clear();
        for (uint32_t k = 0; k < Cantos.size(); ++k) {
            lados.push_back(Lado(Cantos[k].Proximo, k, true));
            lados.push_back(Lado(Cantos[k].Anterior, k, false));
        }
        Ordena(lados);
        for (auto g = lados.begin(); g != lados.end();) {
            auto fim = g;
            int saem = 0, entram = 0;
            for (; fim != lados.end() && Outro(*fim) == Outro(*g); ++fim)
                (*fim & 1 ? saem : entram) += 1;
            F(Outro(*g), saem, entram, g, fim);
            g = fim;
        }
    }

private:
    std::vector<uint64_t> lados;
};

// The check of one vertex at a time: its edges (counted at their smaller
// vertex), its fans (its corners joined through the edges they share), and
// the vertices its edges join.
class TVerificacaoVertices {
public:
    TVerificacaoVertices(TVerificacao& Resultado, std::size_t NumVertices)
        : r(Resultado)
        , vizinhos(NumVertices)
        , leque(0)
    {
    }

    void Vertice(int32_t V, std::span<const TCanto> Cantos)
    {
        leque.Reinicia(Cantos.size());
        std::size_t leques = Cantos.size();
        lados.Percorre(Cantos, [&](int32_t Outro, int Saem, int Entram, auto Primeiro, auto Ultimo) {
            for (auto l = Primeiro; l != Ultimo; ++l)
                leques -= leque.Une(Canto(*Primeiro), Canto(*l));
            if (Outro < V)
                return;
            ++r.NumArestas;
            if (Saem + Entram == 1)
                ++r.ArestasBorda;
            else if (Saem != 1 || Entram != 1)
                ++r.ArestasNaoManifold;
            vizinhos.Une(static_cast<uint32_t>(V), static_cast<uint32_t>(Outro));
        });
        r.VerticesNaoManifold += leques > 1;
    }

    // The groups of vertices joined by edges, counting only vertices that
    // some triangle uses.
    int64_t Grupos(const std::vector<uint32_t>& PorVertice)
    {
        int64_t n = 0;
        for (uint32_t v = 0; v < PorVertice.size(); ++v)
            n += PorVertice[v] > 0 && vizinhos.Raiz(v) == v;
        return n;
    }

private:
    TVerificacao& r;
    TConjuntos vizinhos;
    TConjuntos leque;
    TLadosDoVertice lados;
};

// Triangles are walked in blocks of this many; each block notes which runs
// of vertices its corners fall in, so that a run reads only its own blocks
// (in a solid of revolution, a few neighbouring copies, and the blocks that
// reach the axis).
constexpr int32_t TriangulosPorBloco = 4096;

// Files every triangle of Malha under its three corners, a run of vertices
// at a time (each run at most CantosPorVez corners, or a single vertex that
// has more), and calls F(V, Cantos) for every vertex some triangle uses.
template <typename TVista> class TCantos {
public:
    TCantos(const TVista& Malha, std::size_t CantosPorVez)
        : malha(Malha)
        , nt(Malha.NumTriangulosFonte())
        , porVertice(static_cast<std::size_t>(Malha.NumVertices()), 0)
    {
        Malha.PercorreTriangulos([this](int32_t A, int32_t B, int32_t C) {
            for (const int32_t v : { A, B, C })
                ++porVertice[static_cast<std::size_t>(v)];
        });
        lotes.push_back(0);
        std::size_t cantos = 0;
        for (std::size_t v = 0; v < porVertice.size(); ++v) {
            if (cantos > 0 && cantos + porVertice[v] > CantosPorVez) {
                lotes.push_back(v);
                cantos = 0;
            }
            cantos += porVertice[v];
        }
        lotes.push_back(porVertice.size());
        MarcaBlocos();
    }

    const std::vector<uint32_t>& PorVertice() const { return porVertice; }

    template <typename TFuncao> void Percorre(TFuncao&& F)
    {
        for (std::size_t k = 0; k + 1 < lotes.size(); ++k) {
            const std::size_t de = lotes[k], ate = lotes[k + 1];
            Arquiva(k, de, ate);
            for (std::size_t v = de; v < ate; ++v)
                if (porVertice[v] > 0)
                    F(static_cast<int32_t>(v),
                        std::span<const TCanto>(cantos.get() + inicio[v - de], porVertice[v]));
        }
    }

private:
    // For each block, one bit per run it feeds (the last bit stands for
    // every run from 63 on).
    void MarcaBlocos()
    {
        auto lote = [this](int32_t V) {
            const auto k
                = std::upper_bound(lotes.begin(), lotes.end(), static_cast<std::size_t>(V)) - lotes.begin();
            return std::min<std::ptrdiff_t>(k - 1, 63);
        };
        for (int32_t b = 0; b < nt; b += TriangulosPorBloco) {
            uint64_t bits = 0;
            malha.PercorreTriangulos(
                b, std::min(nt, b + TriangulosPorBloco), [&](int32_t, int32_t A, int32_t B, int32_t C) {
                    bits |= uint64_t { 1 } << lote(A) | uint64_t { 1 } << lote(B) | uint64_t { 1 } << lote(C);
                });
            lotesDoBloco.push_back(bits);
        }
    }

    // Fills cantos with the corners of run K, the vertices from De up to Ate.
    void Arquiva(std::size_t K, std::size_t De, std::size_t Ate)
    {
        inicio.assign(1, 0);
        for (std::size_t v = De; v < Ate; ++v)
            inicio.push_back(inicio.back() + porVertice[v]);
        if (inicio.back() > capacidade) {
            capacidade = inicio.back();
            cantos = std::make_unique_for_overwrite<TCanto[]>(capacidade);
        }
        livre.assign(inicio.begin(), inicio.end() - 1);
        TCanto* const c = cantos.get();
        std::size_t* const l = livre.data();
        auto arquiva = [c, l, De, Ate](int32_t V, int32_t Proximo, int32_t Anterior, int32_t T) {
            const std::size_t i = static_cast<std::size_t>(V) - De;
            if (i < Ate - De)
                c[l[i]++] = { Proximo, Anterior, static_cast<uint32_t>(T) };
        };
        const uint64_t bit = uint64_t { 1 } << std::min<std::size_t>(K, 63);
        for (std::size_t bloco = 0; bloco < lotesDoBloco.size(); ++bloco)
            if (lotesDoBloco[bloco] & bit) {
                const auto b = static_cast<int32_t>(bloco) * TriangulosPorBloco;
                malha.PercorreTriangulos(
                    b, std::min(nt, b + TriangulosPorBloco), [&](int32_t T, int32_t A, int32_t B, int32_t C) {
                        arquiva(A, B, C, T);
                        arquiva(B, C, A, T);
                        arquiva(C, A, B, T);
                    });
            }
    }

    const TVista& malha;
    int32_t nt;
    std::vector<uint32_t> porVertice;
    std::vector<std::size_t> lotes;
    std::vector<uint64_t> lotesDoBloco;
    std::vector<std::size_t> inicio, livre;
    std::unique_ptr<TCanto[]> cantos;
    std::size_t capacidade = 0;
};

// Groups of triangles joined through shared edges, one vertex's corners at a
// time. Only needed where a vertex is non-manifold: elsewhere two triangles
// that share a vertex are joined through its fan.
template <typename TVista> int64_t ComponentesPorTriangulo(const TVista& Malha, TCantos<TVista>& Cantos)
{
    TConjuntos triangulos(static_cast<std::size_t>(Malha.NumTriangulosFonte()));
    TLadosDoVertice lados;
    Cantos.Percorre([&](int32_t, std::span<const TCanto> C) {
        lados.Percorre(C, [&](int32_t, int, int, auto Primeiro, auto Ultimo) {
            for (auto l = Primeiro; l != Ultimo; ++l)
                triangulos.Une(C[Canto(*Primeiro)].Triangulo, C[Canto(*l)].Triangulo);
        });
    });
    int64_t n = 0;
    Malha.PercorreTriangulos(0, Malha.NumTriangulosFonte(), [&](int32_t T, int32_t, int32_t, int32_t) {
        n += triangulos.Raiz(static_cast<uint32_t>(T)) == static_cast<uint32_t>(T);
    });
    return n;
}

// An edge is counted at its smaller vertex; the fans of a vertex are its
// corners joined through the edges they share. Components are the groups of
// vertices joined by edges, which are the groups of triangles joined by
// edges unless some vertex is non-manifold: then they are counted again,
// triangle by triangle. Malha is anything that walks its triangles as TMalha
// does.
template <typename TVista> TVerificacao VerificaVista(const TVista& Malha, std::size_t CantosPorVez)
{
    TVerificacao r;
    r.NumVertices = Malha.NumVertices();
    r.NumTriangulos = Malha.NumTriangulos();
    TCantos<TVista> cantos(Malha, CantosPorVez);
    TVerificacaoVertices verifica(r, static_cast<std::size_t>(Malha.NumVertices()));
    cantos.Percorre([&verifica](int32_t V, std::span<const TCanto> C) { verifica.Vertice(V, C); });
    r.Componentes = r.VerticesNaoManifold == 0 ? verifica.Grupos(cantos.PorVertice())
                                               : ComponentesPorTriangulo(Malha, cantos);
    return r;
}

} // namespace

TVerificacao VerificaMalha(const TMalha& Malha, std::size_t CantosPorVez)
{
    return VerificaVista(Malha, CantosPorVez);
}

TVerificacao VerificaMalha(const TSolidoDoPerfil& Solido, std::size_t CantosPorVez)
{
    return VerificaVista(Solido, CantosPorVez);
}

TVerificacao VerificaMalha(const TMalhaArquivo& Malha)
{
    // As the readers see the file: corners at the same position are one.
    TVerificacao r = VerificaMalha(TMalha::JuntaPorPosicao(Malha.Triangulos(), Malha.Posicoes()));
    r.Volume = Malha.Volume();
    r.Caixa = Malha.Caixa();
    r.Autointersectante = Malha.Autointersectante();
    return r;
}

QString NotaCantosSeparados(
    TFormatoMalha Formato, const TMalhaArquivo& Malha, const TVerificacao& Verificacao)
{
    // Smooth glTF has a vertex for each vertex and normal: a crease's
    // corners are apart there. Flat glTF has three for each face.
    const bool suave = !Malha.Normais().empty();
    const std::size_t noArquivo = Formato != TFormatoMalha::Glb ? Malha.Posicoes().size()
        : suave                                                 ? Malha.Normais().size()
                                                                : 3 * Malha.Triangulos().size();
    return NotaCantosSeparados(Formato, suave, static_cast<int64_t>(noArquivo), Verificacao);
}

QString NotaCantosSeparados(
    TFormatoMalha Formato, bool Suave, int64_t VerticesNoArquivo, const TVerificacao& Verificacao)
{
    if (Formato == TFormatoMalha::Stl || Formato == TFormatoMalha::Texto)
        return {};
    if (Formato == TFormatoMalha::Glb && !Suave)
        return QStringLiteral(
            "o glTF guarda os cantos de cada face à parte (%1 vértices no arquivo), como os visualizadores "
            "pedem para faces planas; a superfície descrita é a dos cantos juntados pela posição")
            .arg(VerticesNoArquivo);
    if (VerticesNoArquivo == Verificacao.NumVertices)
        return {};
    return QStringLiteral(
        "o arquivo guarda %1 vértices para %2 posições: os programas que juntam os cantos pela "
        "posição, como os fatiadores, leem a superfície descrita; os que seguem os índices do "
        "arquivo a veem com os cantos separados")
        .arg(VerticesNoArquivo)
        .arg(Verificacao.NumVertices);
}

void MedeArmazem(const TSolido& Solido, TVerificacao& Verificacao)
{
    const std::span<const TVertice> vertices = Solido.VerticesUsados();
    Verificacao.Volume = VolumeAssinado(vertices, Solido.TriangulosUsados());
    // As a float file would hold them, -0 as 0.
    Verificacao.Caixa = CaixaDe(vertices, [](const TVertice& V) {
        return TPosicao { static_cast<float>(V.x) + 0.0f, static_cast<float>(V.y) + 0.0f,
            static_cast<float>(V.z) + 0.0f };
    });
}

QString TVerificacao::Palavra() const
{
    if (NumTriangulos == 0)
        return QStringLiteral("vazia");
    if (ArestasNaoManifold != 0 || VerticesNaoManifold != 0)
        return QStringLiteral("não-manifold");
    if (ArestasBorda != 0)
        return QStringLiteral("aberta");
    if (Autointersectante)
        return QStringLiteral("autointersectante");
    if (Volume > 0)
        return QStringLiteral("fechada");
    if (Volume < 0)
        return QStringLiteral("invertida");
    // Closed with no volume: the surface lies folded onto itself.
    return QStringLiteral("autointersectante");
}

QString TVerificacao::Texto() const
{
    auto n = [](double V) { return QString::number(V, 'g', 7); };
    // An open surface encloses nothing: any figure would depend only on where
    // the origin lies.
    const QString volume = ArestasBorda == 0 ? QStringLiteral("volume %1, ").arg(n(Volume)) : QString();
    return QStringLiteral("%1 vértices, %2 triângulos, %3 arestas de borda, %4 arestas não-manifold, "
                          "%5 vértices não-manifold, %6 componentes, %7caixa [%8, %9] x [%10, %11] x "
                          "[%12, %13], %14")
        .arg(NumVertices)
        .arg(NumTriangulos)
        .arg(ArestasBorda)
        .arg(ArestasNaoManifold)
        .arg(VerticesNaoManifold)
        .arg(Componentes)
        .arg(volume, n(Caixa.Min.x), n(Caixa.Max.x), n(Caixa.Min.y), n(Caixa.Max.y), n(Caixa.Min.z),
            n(Caixa.Max.z), Palavra());
}

namespace {

char* PoePosicao(char* P, const TPosicao& V)
{
    P = TEscritor::PoeLE(P, V.x);
    P = TEscritor::PoeLE(P, V.y);
    return TEscritor::PoeLE(P, V.z);
}

// Text from outside (a file name) as one line of a text format, in UTF-8:
// control characters, which could end the line or the header, become spaces.
std::string UmaLinha(const QString& Texto)
{
    QString linha = Texto;
    for (QChar& c : linha)
        if (c.category() == QChar::Other_Control || c == QChar::LineSeparator
            || c == QChar::ParagraphSeparator)
            c = QLatin1Char(' ');
    return linha.trimmed().toStdString();
}

// The same in ASCII, for headers that their readers take as ASCII (PLY's):
// accents dropped ("peão" is "peao"), anything else beyond ASCII a '?'.
std::string EmAscii(const QString& Texto)
{
    std::string ascii;
    for (const QChar c : QString::fromStdString(UmaLinha(Texto)).normalized(QString::NormalizationForm_KD)) {
        if (c.category() == QChar::Mark_NonSpacing)
            continue;
        ascii += c.unicode() < 0x80 ? static_cast<char>(c.unicode()) : '?';
    }
    return ascii;
}

void EscreveStl(TEscritor& Escritor, const TMalhaArquivo& Malha)
{
    EscreveCabecalhoStl(Escritor, static_cast<uint32_t>(Malha.Triangulos().size()));
    const std::vector<TPosicao>& pos = Malha.Posicoes();
    for (const TTriangulo& t : Malha.Triangulos())
        PoeFaceStl(Escritor.Reserva(BytesFaceStl), pos[static_cast<std::size_t>(t.V1)],
            pos[static_cast<std::size_t>(t.V2)], pos[static_cast<std::size_t>(t.V3)]);
}

void EscreveObj(TEscritor& Escritor, const TMalhaArquivo& Malha, const TDescricaoMalha& Descricao)
{
    auto tripla = [&Escritor](const char* Rotulo, const TPosicao& P) {
        Escritor.Texto(Rotulo);
        Escritor.Real(P.x);
        Escritor.Texto(" ");
        Escritor.Real(P.y);
        Escritor.Texto(" ");
        Escritor.Real(P.z);
        Escritor.Texto("\n");
    };
    Escritor.Texto("# ");
    Escritor.Texto(UmaLinha(Descricao.Aplicacao));
    Escritor.Texto(": solido de revolucao\n");
    if (!Descricao.Material.isEmpty()) {
        Escritor.Texto("mtllib ");
        Escritor.Texto(UmaLinha(Descricao.Material));
        Escritor.Texto("\n");
    }
    Escritor.Texto("o ");
    Escritor.Texto(UmaLinha(Descricao.Nome));
    Escritor.Texto("\n");
    for (const TPosicao& v : Malha.Posicoes())
        tripla("v ", v);
    for (const TPosicao& n : Malha.Normais())
        tripla("vn ", n);
    const bool suave = !Malha.Normais().empty();
    auto canto = [&Escritor, suave](int32_t V, int32_t N) {
        Escritor.Texto(" ");
        Escritor.Numero(int64_t { V } + 1);
        if (suave) {
            Escritor.Texto("//");
            Escritor.Numero(int64_t { N } + 1);
        }
    };
    if (!Descricao.Material.isEmpty())
        Escritor.Texto("usemtl Rovel\n");
    for (std::size_t t = 0; t < Malha.Triangulos().size(); ++t) {
        const TTriangulo& f = Malha.Triangulos()[t];
        const TTriangulo n = suave ? Malha.CantosNormais()[t] : TTriangulo {};
        Escritor.Texto("f");
        canto(f.V1, n.V1);
        canto(f.V2, n.V2);
        canto(f.V3, n.V3);
        Escritor.Texto("\n");
    }
}

// With smooth normals a PLY vertex is a vertex and one of its normals (a
// vertex on a crease is written once for each side), as PLY keeps one normal
// a vertex.
// PLY ties a normal to its vertex: a vertex on a crease, with a normal for
// each side, would have to be written once for each, and the readers that
// keep the file's vertices (MeshLab, Blender) would see the crease as a cut
// through the solid. So each vertex is written once, with the normals of its
// sides averaged: the surface stays whole, and a crease is softened in PLY
// only (OBJ and glTF keep it).
std::vector<TPosicao> NormaisPorVertice(const TMalhaArquivo& Malha)
{
    std::vector<TVertice> soma(Malha.Posicoes().size());
    for (std::size_t l = 0; l < Malha.Normais().size(); ++l) {
        TVertice& s = soma[static_cast<std::size_t>(Malha.VerticeDaNormal()[l])];
        const TPosicao& n = Malha.Normais()[l];
        s = { s.x + n.x, s.y + n.y, s.z + n.z };
    }
    std::vector<TPosicao> normais(soma.size());
    for (std::size_t v = 0; v < soma.size(); ++v) {
        const double tamanho = std::hypot(soma[v].x, soma[v].y, soma[v].z);
        if (tamanho > 0)
            normais[v] = { static_cast<float>(soma[v].x / tamanho), static_cast<float>(soma[v].y / tamanho),
                static_cast<float>(soma[v].z / tamanho) };
    }
    // Sides that cancel out (a blade's two faces) keep one side's normal.
    for (std::size_t l = 0; l < Malha.Normais().size(); ++l) {
        TPosicao& n = normais[static_cast<std::size_t>(Malha.VerticeDaNormal()[l])];
        if (n == TPosicao {})
            n = Malha.Normais()[l];
    }
    return normais;
}

void EscrevePly(TEscritor& Escritor, const TMalhaArquivo& Malha, const TDescricaoMalha& Descricao)
{
    const bool suave = !Malha.Normais().empty();
    Escritor.Texto("ply\nformat binary_little_endian 1.0\ncomment ");
    Escritor.Texto(EmAscii(Descricao.Aplicacao));
    Escritor.Texto(": solido de revolucao\ncomment ");
    Escritor.Texto(EmAscii(Descricao.Nome));
    Escritor.Texto("\nelement vertex ");
    Escritor.Numero(Malha.Posicoes().size());
    Escritor.Texto("\nproperty float x\nproperty float y\nproperty float z\n");
    if (suave)
        Escritor.Texto("property float nx\nproperty float ny\nproperty float nz\n");
    Escritor.Texto("element face ");
    Escritor.Numero(Malha.Triangulos().size());
    Escritor.Texto("\nproperty list uchar int vertex_indices\nend_header\n");
    if (suave) {
        const std::vector<TPosicao> normais = NormaisPorVertice(Malha);
        for (std::size_t v = 0; v < normais.size(); ++v)
            PoePosicao(PoePosicao(Escritor.Reserva(24), Malha.Posicoes()[v]), normais[v]);
    } else {
        for (const TPosicao& v : Malha.Posicoes())
            PoePosicao(Escritor.Reserva(12), v);
    }
    for (const TTriangulo& t : Malha.Triangulos()) {
        char* p = Escritor.Reserva(13);
        *p++ = 3;
        p = TEscritor::PoeLE(p, t.V1);
        p = TEscritor::PoeLE(p, t.V2);
        TEscritor::PoeLE(p, t.V3);
    }
}

} // namespace

void EscreveCabecalhoStl(TEscritor& Escritor, uint32_t NumTriangulos)
{
    // A binary header must not begin with "solid", which marks a text STL.
    char* p = Escritor.Reserva(84);
    std::memset(p, 0, 80);
    constexpr std::string_view Cabecalho = "Rovel: solido de revolucao, STL binario";
    std::memcpy(p, Cabecalho.data(), Cabecalho.size());
    TEscritor::PoeLE(p + 80, NumTriangulos);
}

char* PoeFaceStl(char* P, const TPosicao& A, const TPosicao& B, const TPosicao& C)
{
    TVertice n;
    CalculaNormal({ A.x, A.y, A.z }, { B.x, B.y, B.z }, { C.x, C.y, C.z }, n);
    P = PoePosicao(P, { static_cast<float>(n.x), static_cast<float>(n.y), static_cast<float>(n.z) });
    P = PoePosicao(PoePosicao(PoePosicao(P, A), B), C);
    return TEscritor::PoeLE(P, uint16_t { 0 });
}

namespace {

// Turned about the axis, no coordinate grows past the profile's largest.
template <typename TPontoDoPerfil>
TFaixaEscala FaixaEscalaDe(std::span<const TPontoDoPerfil> Perfil, TFormatoMalha Formato)
{
    double maior = 0, menor = std::numeric_limits<double>::infinity();
    for (const TPontoDoPerfil& p : Perfil)
        for (const double c : { std::abs(double(p.X)), std::abs(double(p.Y)) }) {
            maior = std::max(maior, c);
            if (c > 0)
                menor = std::min(menor, c);
        }
    // lib3mf refuses a coordinate beyond this many millimetres.
    constexpr double LimiteTmf = 1.0e9;
    const double limite
        = Formato == TFormatoMalha::Tmf ? LimiteTmf : double(std::numeric_limits<float>::max());
    // A little short of the limits, so that the product's rounding cannot cross them.
    constexpr double Folga = 1 - 1.0 / (1 << 20);
    return { double(std::numeric_limits<float>::min()) / menor / Folga,
        maior > 0 ? limite / maior * Folga : std::numeric_limits<double>::infinity() };
}

} // namespace

TFaixaEscala FaixaEscala(std::span<const TPontoPerfil> Perfil, TFormatoMalha Formato)
{
    return FaixaEscalaDe(Perfil, Formato);
}

TFaixaEscala FaixaEscala(std::span<const TPontoMm> Perfil, TFormatoMalha Formato)
{
    return FaixaEscalaDe(Perfil, Formato);
}

QString MotivoEscalaRecusada(std::span<const TPontoMm> Perfil, TFormatoMalha Formato, double Escala)
{
    if (!std::isfinite(Escala) || !(Escala > 0))
        return QStringLiteral("a escala deve ser um número maior que zero");
    const TFaixaEscala faixa = FaixaEscala(Perfil, Formato);
    if (faixa.Contem(Escala))
        return QString();
    const QString formato = QLatin1String(DadosDoFormato(Formato).Nome);
    if (Escala > faixa.Maxima)
        return QStringLiteral(
            "escala %1 grande demais para este perfil em %2: as coordenadas passariam do que o "
            "formato guarda; a maior escala que cabe é %3")
            .arg(Escala)
            .arg(formato, QString::number(faixa.Maxima * (1 - 1e-6), 'g', 6));
    return QStringLiteral(
        "escala %1 pequena demais para este perfil em %2: coordenadas viriam a zero; a menor "
        "escala que cabe é %3")
        .arg(Escala)
        .arg(formato, QString::number(faixa.Minima * (1 + 1e-6), 'g', 6));
}

TFonteMalha TFonteMalha::De(const TMalhaArquivo& Malha)
{
    TFonteMalha fonte;
    fonte.NumPosicoes = Malha.Posicoes().size();
    fonte.NumTriangulos = Malha.Triangulos().size();
    fonte.Posicoes = [&Malha](const std::function<void(const TPosicao&)>& F) {
        for (const TPosicao& p : Malha.Posicoes())
            F(p);
    };
    fonte.Triangulos = [&Malha](const std::function<void(const TTriangulo&)>& F) {
        for (const TTriangulo& t : Malha.Triangulos())
            F(t);
    };
    return fonte;
}

void EscreveMalha(
    TEscritor& Escritor, TFormatoMalha Formato, const TMalhaArquivo& Malha, const TDescricaoMalha& Descricao)
{
    switch (Formato) {
    case TFormatoMalha::Texto:
        Q_ASSERT(!"the text format is written from the solid");
        break;
    case TFormatoMalha::Stl:
        EscreveStl(Escritor, Malha);
        break;
    case TFormatoMalha::Obj:
        EscreveObj(Escritor, Malha, Descricao);
        break;
    case TFormatoMalha::Ply:
        EscrevePly(Escritor, Malha, Descricao);
        break;
    case TFormatoMalha::Tmf:
        EscreveTmf(Escritor, Malha, Descricao);
        break;
    case TFormatoMalha::Glb:
        EscreveGlb(Escritor, Malha, Descricao);
        break;
    }
}

TEscritor::TAcesso AcessoDoFormato(TFormatoMalha Formato)
{
    return DadosDoFormato(Formato).ComBusca ? TEscritor::TAcesso::ComBusca : TEscritor::TAcesso::Sequencial;
}

void EscreveMaterial(TEscritor& Escritor, const TDescricaoMalha& Descricao)
{
    auto componente = [&Escritor](int C) {
        Escritor.Texto(" ");
        Escritor.Real(static_cast<float>(std::clamp(C, 0, 255) / 255.0));
    };
    Escritor.Texto("# ");
    Escritor.Texto(UmaLinha(Descricao.Aplicacao));
    Escritor.Texto(": material de ");
    Escritor.Texto(UmaLinha(Descricao.Nome));
    // A matte surface of the solid's colour, as the view shows it.
    Escritor.Texto("\nnewmtl Rovel\nKa 0 0 0\nKd");
    componente(Descricao.Cor.R);
    componente(Descricao.Cor.G);
    componente(Descricao.Cor.B);
    Escritor.Texto("\nKs 0 0 0\nd 1\nillum 1\n");
}

QString ArquivoMaterial(const QString& ArquivoObj)
{
    const QFileInfo obj(ArquivoObj);
    QString nome = obj.completeBaseName();
    for (QChar& c : nome)
        if (c.isSpace() || c.category() == QChar::Other_Control)
            c = QLatin1Char('_');
    nome += QStringLiteral(".mtl");
    const QString pasta = obj.path();
    return pasta == QStringLiteral(".") && !ArquivoObj.startsWith(QStringLiteral("./"))
        ? nome
        : pasta + QLatin1Char('/') + nome;
}

void EscreveMalhaComMaterial(
    TEscritor& Escritor, TFormatoMalha Formato, const TMalhaArquivo& Malha, TDescricaoMalha Descricao)
{
    const bool comMaterial = Formato == TFormatoMalha::Obj && Escritor.Substitui();
    const QString arquivoMaterial = comMaterial ? ArquivoMaterial(Escritor.NomeArquivo()) : QString();
    Descricao.Material = comMaterial ? QFileInfo(arquivoMaterial).fileName() : QString();
    EscreveMalha(Escritor, Formato, Malha, Descricao);
    if (comMaterial) {
        TEscritor material(arquivoMaterial);
        EscreveMaterial(material, Descricao);
        material.Conclui();
    }
}

void GravaMalha(const QString& NomeArquivo, TFormatoMalha Formato, const TMalhaArquivo& Malha,
    const TDescricaoMalha& Descricao)
{
    TEscritor escritor(NomeArquivo, AcessoDoFormato(Formato));
    EscreveMalhaComMaterial(escritor, Formato, Malha, Descricao);
    escritor.Conclui();
}

QString DataCriacao()
{
    // The date of SOURCE_DATE_EPOCH (seconds since 1970), when it is a number.
    bool numero = false;
    const qint64 epoca = qEnvironmentVariable("SOURCE_DATE_EPOCH").toLongLong(&numero);
    const QDateTime quando
        = numero ? QDateTime::fromSecsSinceEpoch(epoca, Qt::UTC) : QDateTime::currentDateTimeUtc();
    return quando.date().toString(Qt::ISODate);
}

QString NomeDoArquivo(const QString& Arquivo)
{
    if (Arquivo.isEmpty() || Arquivo == QStringLiteral("-"))
        return {};
    return QFileInfo(Arquivo).completeBaseName();
}

// The text format: a header, the vertex list, the triangle list with a fixed
// colour and an end marker, CRLF on every platform.
void EscreveInicioTexto(TEscritor& Escritor, int32_t NumVertices)
{
    Escritor.Texto("OBJETO GERADO PELO ROVEL\r\nVERTICES ");
    Escritor.Numero(NumVertices);
    Escritor.Texto("\r\n");
}

void EscreveFacesTexto(TEscritor& Escritor, int32_t NumTriangulos)
{
    Escritor.Texto("FACES ");
    Escritor.Numero(NumTriangulos);
    Escritor.Texto("\r\n");
}

void EscreveFimTexto(TEscritor& Escritor)
{
    Escritor.Texto("FIM\r\n");
}

namespace {

char* PoeTexto(char* P, std::string_view T)
{
    std::memcpy(P, T.data(), T.size());
    return P + T.size();
}

char* PoeNumero(char* P, int32_t N)
{
    return std::to_chars(P, P + TEscritor::MaxNumero, N).ptr;
}

} // namespace

char* PoeVerticeTexto(char* P, const TVertice& V)
{
    P = PoeTexto(TEscritor::EscreveCoordenada(P, V.x), " ");
    P = PoeTexto(TEscritor::EscreveCoordenada(P, V.y), " ");
    return PoeTexto(TEscritor::EscreveCoordenada(P, V.z), "\r\n");
}

char* PoeFaceTexto(char* P, int32_t A, int32_t B, int32_t C)
{
    P = PoeNumero(PoeTexto(P, "3 "), A);
    P = PoeNumero(PoeTexto(P, " "), B);
    P = PoeNumero(PoeTexto(P, " "), C);
    return PoeTexto(P, " 0000FF\r\n");
}

void EscreveTexto(TEscritor& Escritor, const TMalha& Malha, bool Inverte)
{
    EscreveInicioTexto(Escritor, Malha.NumVertices());
    Malha.PercorreVertices([&Escritor](const TVertice& V) {
        Escritor.Devolve(PoeVerticeTexto(Escritor.Reserva(MaxLinhaVerticeTexto), V));
    });
    EscreveFacesTexto(Escritor, Malha.NumTriangulos());
    Malha.PercorreTriangulos([&Escritor, Inverte](int32_t A, int32_t B, int32_t C) {
        if (Inverte)
            std::swap(A, C);
        Escritor.Devolve(PoeFaceTexto(Escritor.Reserva(MaxLinhaFaceTexto), A, B, C));
    });
    EscreveFimTexto(Escritor);
}

// Through the writer every export shares, so a failed export leaves the
// previous file exactly as it was.
void GravaArquivo(const TSolido& Solido, const QString& NomeArquivo)
{
    GravaTexto(NomeArquivo, TMalha(Solido), false);
}

void GravaTexto(const QString& NomeArquivo, const TMalha& Malha, bool Inverte)
{
    TEscritor escritor(NomeArquivo);
    EscreveTexto(escritor, Malha, Inverte);
    escritor.Conclui();
}

} // namespace RovelUnit
