// Welding, the edge check and the mesh file formats. The text format itself
// lives with GravaArquivo in RovelArquivo.cpp; the STL normals come from the
// same walk the view draws with (PercorreSolido in RovelDesenho.h), so a
// file and the picture never disagree about which way a face points.
#include "RovelMalha.h"

#include "RovelDesenho.h"
#include "RovelEscritor.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <memory>
#include <string_view>
#include <tuple>
#include <utility>

namespace RovelUnit {

namespace {

// The bits of a coordinate with -0 turned into 0, so that equal values hash
// alike.
uint64_t Bits(double Valor)
{
    Valor += 0.0;
    uint64_t b;
    std::memcpy(&b, &Valor, sizeof b);
    return b;
}

uint64_t Espalha(const TVertice& V)
{
    uint64_t h = Bits(V.x) * 0x9E3779B97F4A7C15u;
    h ^= std::rotl(Bits(V.y) * 0xC2B2AE3D27D4EB4Fu, 21);
    h ^= std::rotl(Bits(V.z) * 0x165667B19E3779F9u, 42);
    h ^= h >> 29;
    h *= 0xBF58476D1CE4E5B9u;
    return h ^ (h >> 32);
}

// The edge check works on batches of this many vertices, each with Vagas
// slots for its sides: 16 MB a batch, small next to the store. A power of
// two, so that finding a vertex's batch is a shift.
constexpr std::size_t LoteVertices = std::size_t { 1 } << 19;
constexpr uint8_t Vagas = 8;

// Triangles per block, the unit in which a batch of the edge check skips
// triangles that do not feed it.
constexpr int32_t TrianguloBloco = 4096;

// A coordinate as the mesh files hold it. Points on the axis come out of the
// turning as 0 or -0 depending on the copy; they are the same point, and
// readers that match corners byte for byte (STL has no shared vertices) must
// see the same bytes, so the zero loses its sign.
float Posicao(double Valor)
{
    return static_cast<float>(Valor) + 0.0f;
}

char* PoePonto(char* P, const TVertice& V)
{
    P = TEscritor::PoeLE(P, Posicao(V.x));
    P = TEscritor::PoeLE(P, Posicao(V.y));
    return TEscritor::PoeLE(P, Posicao(V.z));
}

// A normal keeps its bits: they are the ones the view draws with.
char* PoeNormal(char* P, const TVertice& N)
{
    P = TEscritor::PoeLE(P, static_cast<float>(N.x));
    P = TEscritor::PoeLE(P, static_cast<float>(N.y));
    return TEscritor::PoeLE(P, static_cast<float>(N.z));
}

void EscreveStl(TEscritor& Escritor, const TMalha& Malha, bool Inverte)
{
    // A binary header must not begin with "solid", which marks a text STL.
    char* p = Escritor.Reserva(84);
    std::memset(p, 0, 80);
    constexpr std::string_view Cabecalho = "Rovel: solido de revolucao, STL binario";
    std::memcpy(p, Cabecalho.data(), Cabecalho.size());
    TEscritor::PoeLE(p + 80, static_cast<uint32_t>(Malha.NumTriangulos()));

    int32_t t = 0;
    PercorreSolido(
        Inverte ? 0 : 1, [&](const TVertice& N, const TVertice& A, const TVertice& B, const TVertice& C) {
            if (Malha.Colapsado(t++))
                return;
            char* q = PoeNormal(Escritor.Reserva(50), N);
            if (Inverte)
                q = PoePonto(PoePonto(PoePonto(q, C), B), A);
            else
                q = PoePonto(PoePonto(PoePonto(q, A), B), C);
            TEscritor::PoeLE(q, uint16_t { 0 });
        });
}

void EscreveObj(TEscritor& Escritor, const TMalha& Malha, bool Inverte)
{
    Escritor.Texto("# Rovel: solido de revolucao\n");
    Malha.PercorreVertices([&Escritor](const TVertice& V) {
        Escritor.Texto("v ");
        Escritor.Real(Posicao(V.x));
        Escritor.Texto(" ");
        Escritor.Real(Posicao(V.y));
        Escritor.Texto(" ");
        Escritor.Real(Posicao(V.z));
        Escritor.Texto("\n");
    });
    Malha.PercorreTriangulos([&Escritor, Inverte](int32_t A, int32_t B, int32_t C) {
        if (Inverte)
            std::swap(A, C);
        Escritor.Texto("f ");
        Escritor.Numero(int64_t { A } + 1);
        Escritor.Texto(" ");
        Escritor.Numero(int64_t { B } + 1);
        Escritor.Texto(" ");
        Escritor.Numero(int64_t { C } + 1);
        Escritor.Texto("\n");
    });
}

void EscrevePly(TEscritor& Escritor, const TMalha& Malha, bool Inverte)
{
    Escritor.Texto("ply\nformat binary_little_endian 1.0\ncomment Rovel: solido de revolucao\n"
                   "element vertex ");
    Escritor.Numero(Malha.NumVertices());
    Escritor.Texto("\nproperty float x\nproperty float y\nproperty float z\nelement face ");
    Escritor.Numero(Malha.NumTriangulos());
    Escritor.Texto("\nproperty list uchar int vertex_indices\nend_header\n");
    Malha.PercorreVertices([&Escritor](const TVertice& V) { PoePonto(Escritor.Reserva(12), V); });
    Malha.PercorreTriangulos([&Escritor, Inverte](int32_t A, int32_t B, int32_t C) {
        if (Inverte)
            std::swap(A, C);
        char* p = Escritor.Reserva(13);
        *p++ = 3;
        p = TEscritor::PoeLE(p, A);
        p = TEscritor::PoeLE(p, B);
        TEscritor::PoeLE(p, C);
    });
}

} // namespace

TMalha::TMalha()
    : numVertices(RovelUnit::NumVertices)
    , numTriangulos(RovelUnit::NumTriangulos)
{
}

TMalha TMalha::Solda()
{
    // Open addressing over the store's vertex indices, at most two thirds
    // full: one 32-bit slot per entry keeps it small next to the store.
    TMalha malha;
    const auto n = static_cast<std::size_t>(RovelUnit::NumVertices);
    malha.indice.resize(n);
    const std::size_t capacidade = std::bit_ceil(std::max<std::size_t>(16, n + n / 2));
    const std::size_t mascara = capacidade - 1;
    std::vector<int32_t> tabela(capacidade, -1);
    int32_t proximo = 0;
    for (std::size_t i = 0; i < n; ++i) {
        const TVertice& v = Vertices[i];
        for (std::size_t h = Espalha(v) & mascara;; h = (h + 1) & mascara) {
            const int32_t j = tabela[h];
            if (j < 0) {
                tabela[h] = static_cast<int32_t>(i);
                malha.indice[i] = proximo++;
                break;
            }
            const TVertice& w = Vertices[static_cast<std::size_t>(j)];
            if (w.x == v.x && w.y == v.y && w.z == v.z) {
                malha.indice[i] = malha.indice[static_cast<std::size_t>(j)];
                break;
            }
        }
    }
    malha.numVertices = proximo;
    int32_t triangulos = 0;
    malha.PercorreTriangulos([&triangulos](int32_t, int32_t, int32_t) { ++triangulos; });
    malha.numTriangulos = triangulos;
    return malha;
}

QString TVerificacao::Texto() const
{
    return QStringLiteral("%1 vértices, %2 triângulos, %3 arestas de borda, %4 arestas não-manifold, %5")
        .arg(NumVertices)
        .arg(NumTriangulos)
        .arg(ArestasBorda)
        .arg(ArestasNaoManifold)
        .arg(Fechada() ? QStringLiteral("fechada") : QStringLiteral("aberta"));
}

TVerificacao VerificaMalha(const TMalha& Malha)
{
    TVerificador verificador(Malha);
    verificador.Trabalha();
    return verificador.Resultado();
}

// Every side of a triangle is filed under the smaller of its two corners,
// with the other corner and the direction it runs in; sorting a vertex's
// sides then brings the uses of each edge together. A batch of vertices
// holds Vagas slots for each of them (most have six sides) and an overflow
// list for the rest, so no pass is needed to count the sides beforehand.
TVerificador::TVerificador(const TMalha& Malha)
    : malha(Malha)
    , numLotes((static_cast<std::size_t>(Malha.NumVertices()) + LoteVertices - 1) / LoteVertices)
{
}

namespace {

// A side's entry under its smaller corner: the larger corner, shifted, and 1
// when the side runs from the larger corner to the smaller.
uint32_t Lado(int32_t Maior, bool Descendo)
{
    return static_cast<uint32_t>(Maior) << 1 | static_cast<uint32_t>(Descendo);
}

void Troca(uint32_t& A, uint32_t& B)
{
    const uint32_t menor = std::min(A, B);
    B = std::max(A, B);
    A = menor;
}

// Adds to Parcial the edges among one vertex's C sides at S, sorted.
void ContaOrdenadas(const uint32_t* S, std::size_t C, TVerificacao& Parcial)
{
    // The usual case: the sides pair up as (o, forward), (o, backward),
    // each o once (sorted, a third use of o would sit next to its pair).
    if (C % 2 == 0) {
        uint32_t desvio = 0;
        for (std::size_t j = 0; j < C; j += 2)
            desvio |= (S[j] & 1) | (S[j + 1] ^ (S[j] | 1));
        if (desvio == 0) {
            Parcial.NumArestas += static_cast<int64_t>(C / 2);
            return;
        }
    }
    for (const uint32_t* p = S; p != S + C;) {
        const uint32_t outro = *p >> 1;
        int usos = 0, diretos = 0;
        for (; p != S + C && *p >> 1 == outro; ++p) {
            ++usos;
            diretos += (*p & 1) == 0;
        }
        ++Parcial.NumArestas;
        if (usos == 1)
            ++Parcial.ArestasBorda;
        else if (usos != 2 || diretos != 1)
            ++Parcial.ArestasNaoManifold;
    }
}

// The same for a vertex whose C sides all sit in its Vagas slots at V. They
// are sorted in registers by a fixed network of comparisons (Batcher's, for
// eight): no branch hangs on the data, which for a handful of values costs
// less than the mispredictions of a sorting loop.
void ContaArestas(const uint32_t* V, unsigned C, TVerificacao& Parcial)
{
    static_assert(Vagas == 8);
    uint32_t x[Vagas];
    for (unsigned j = 0; j < Vagas; ++j)
        x[j] = j < C ? V[j] : UINT32_MAX;
    Troca(x[0], x[1]), Troca(x[2], x[3]), Troca(x[4], x[5]), Troca(x[6], x[7]);
    Troca(x[0], x[2]), Troca(x[1], x[3]), Troca(x[4], x[6]), Troca(x[5], x[7]);
    Troca(x[1], x[2]), Troca(x[5], x[6]);
    Troca(x[0], x[4]), Troca(x[1], x[5]), Troca(x[2], x[6]), Troca(x[3], x[7]);
    Troca(x[2], x[4]), Troca(x[3], x[5]);
    Troca(x[1], x[2]), Troca(x[3], x[4]), Troca(x[5], x[6]);
    ContaOrdenadas(x, C, Parcial);
}

} // namespace

// Notes which batches each block of triangles feeds, so that a batch reads
// only its own blocks (in a solid of revolution, a few neighbouring copies).
// The batches of all three corners: a little more than those of the corners
// the sides go under, and cheaper to find.
void TVerificador::Prepara()
{
    const int32_t nt = NumTriangulos;
    lotesDoBloco.reserve(static_cast<std::size_t>(nt / TrianguloBloco + 1));
    for (int32_t b = 0; b < nt; b += TrianguloBloco) {
        bool usa[64] = {};
        malha.PercorreTriangulos(
            b, b + std::min(nt - b, TrianguloBloco), [&usa](int32_t A, int32_t B, int32_t C) {
                for (const int32_t v : { A, B, C })
                    usa[static_cast<std::size_t>(v) / LoteVertices % 64] = true;
            });
        uint64_t lotes = 0;
        for (unsigned k = 0; k < 64; ++k)
            lotes |= uint64_t { usa[k] } << k;
        lotesDoBloco.push_back(lotes);
    }
}

void TVerificador::Trabalha()
{
    std::call_once(preparado, [this] { Prepara(); });

    const auto nv = static_cast<std::size_t>(malha.NumVertices());
    const int32_t nt = NumTriangulos;
    std::unique_ptr<uint32_t[]> vagas;
    std::unique_ptr<uint8_t[]> contas;
    struct TExcesso {
        uint32_t Vertice, Lado;
        auto operator<=>(const TExcesso&) const = default;
    };
    std::vector<TExcesso> excesso;
    std::vector<uint32_t> grupo;
    TVerificacao parcial;

    for (std::size_t k; (k = proximoLote++) < numLotes;) {
        if (!vagas) {
            const std::size_t maxLote = std::min(nv, LoteVertices);
            vagas = std::make_unique_for_overwrite<uint32_t[]>(maxLote * Vagas);
            contas = std::make_unique_for_overwrite<uint8_t[]>(maxLote);
        }
        const std::size_t inicio = k * LoteVertices;
        const std::size_t n = std::min(nv - inicio, LoteVertices);
        std::fill_n(contas.get(), n, uint8_t { 0 });
        excesso.clear();

        // The pointers are copied so that the stores of counts (bytes, which
        // may alias anything) do not force them to be read again.
        uint32_t* const pVagas = vagas.get();
        uint8_t* const pContas = contas.get();
        auto guarda = [pVagas, pContas, &excesso](std::size_t I, uint32_t L) {
            const uint8_t c = pContas[I];
            if (c < Vagas) {
                pVagas[I * Vagas + c] = L;
                pContas[I] = static_cast<uint8_t>(c + 1);
            } else {
                excesso.push_back({ static_cast<uint32_t>(I), L });
            }
        };
        auto arquiva = [&guarda, pVagas, pContas, inicio, n](int32_t A, int32_t B, int32_t C) {
            // Turned so that the smallest corner comes first; turning keeps
            // the cyclic order, so every side keeps its direction.
            if (B < A && B < C)
                std::tie(A, B, C) = std::tuple(B, C, A);
            else if (C < A)
                std::tie(A, B, C) = std::tuple(C, A, B);
            // A -> B and C -> A go under A, B -> C under the smaller of B, C.
            if (const std::size_t i = static_cast<std::size_t>(A) - inicio; i < n) {
                const uint8_t c = pContas[i];
                if (c + 2 <= Vagas) {
                    pVagas[i * Vagas + c] = Lado(B, false);
                    pVagas[i * Vagas + c + 1] = Lado(C, true);
                    pContas[i] = static_cast<uint8_t>(c + 2);
                } else {
                    guarda(i, Lado(B, false));
                    guarda(i, Lado(C, true));
                }
            }
            if (const std::size_t i = static_cast<std::size_t>(std::min(B, C)) - inicio; i < n)
                guarda(i, Lado(std::max(B, C), C < B));
        };
        const uint64_t bit = uint64_t { 1 } << (k % 64);
        for (std::size_t bloco = 0; bloco < lotesDoBloco.size(); ++bloco)
            if (lotesDoBloco[bloco] & bit) {
                const auto b = static_cast<int32_t>(bloco) * TrianguloBloco;
                malha.PercorreTriangulos(b, b + std::min(nt - b, TrianguloBloco), arquiva);
            }

        std::sort(excesso.begin(), excesso.end());
        auto e = excesso.begin();
        for (std::size_t i = 0; i < n; ++i) {
            uint32_t* const v = pVagas + i * Vagas;
            if (e == excesso.end() || e->Vertice != i) {
                ContaArestas(v, pContas[i], parcial);
                continue;
            }
            grupo.assign(v, v + Vagas);
            for (; e != excesso.end() && e->Vertice == i; ++e)
                grupo.push_back(e->Lado);
            std::sort(grupo.begin(), grupo.end());
            ContaOrdenadas(grupo.data(), grupo.size(), parcial);
        }
    }

    const std::lock_guard trancado(trava);
    soma.NumArestas += parcial.NumArestas;
    soma.ArestasBorda += parcial.ArestasBorda;
    soma.ArestasNaoManifold += parcial.ArestasNaoManifold;
}

TVerificacao TVerificador::Resultado() const
{
    const std::lock_guard trancado(trava);
    TVerificacao r = soma;
    r.NumVertices = malha.NumVertices();
    r.NumTriangulos = malha.NumTriangulos();
    return r;
}

void EscreveMalha(TEscritor& Escritor, TFormatoMalha Formato, const TMalha& Malha, bool Inverte)
{
    switch (Formato) {
    case TFormatoMalha::Texto:
        EscreveTexto(Escritor, Malha, Inverte);
        break;
    case TFormatoMalha::Stl:
        EscreveStl(Escritor, Malha, Inverte);
        break;
    case TFormatoMalha::Obj:
        EscreveObj(Escritor, Malha, Inverte);
        break;
    case TFormatoMalha::Ply:
        EscrevePly(Escritor, Malha, Inverte);
        break;
    }
}

void GravaMalha(const QString& NomeArquivo, TFormatoMalha Formato, const TMalha& Malha, bool Inverte)
{
    TEscritor escritor(NomeArquivo);
    EscreveMalha(escritor, Formato, Malha, Inverte);
    escritor.Conclui();
}

} // namespace RovelUnit
