// SPDX-License-Identifier: MIT
// Fuzz target of generation and export: any profile of 0 to 101 points with
// any 32-bit coordinates (far beyond what the drawing area can produce) and
// any angle step, raw double bits included (NaN, infinities, negatives,
// subnormals). After each generation the solid's invariants must hold; a
// refused generation must leave the store as it was; and an export must
// parse back to the store. The same profile and copies then make the file
// mesh, welded: its triangles must use only its vertices, every vertex must
// be used, and a profile that closes on the axis without touching the axis
// or itself elsewhere must give a closed, outward surface.
//
// Input: byte 0 gives the point count (modulo 102), bytes 1-8 the step's
// bits, then 8 bytes a point (X, Y as little-endian int32); missing bytes
// read as zero. The same file builds with libFuzzer (ROVEL_FUZZ) and, for the
// normal and sanitized suites, with a main that replays the checked-in corpus.
#include "ConfereModelo.h"
#include "RovelMalha.h"
#include "RovelRevolucao.h"
#include "RovelUnit.h"

#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <span>
#include <string>
#include <vector>

using namespace RovelUnit;

namespace {

// Larger solids that still fit the counts are skipped: they run the same code
// as solids below the bound, and at 65,536 vertices (2.5 MB of text) a run
// under ASan stays near 50 ms, fast enough to explore. A million-vertex solid
// is checked by the window tests and measured by the benchmarks instead.
constexpr int64_t MaxVerticesFuzz = int64_t(1) << 16;

class TEntrada {
public:
    TEntrada(const uint8_t* Dados, std::size_t Tamanho)
        : dados(Dados)
        , tamanho(Tamanho)
    {
    }

    template <typename T> T Le()
    {
        unsigned char bytes[sizeof(T)] = {};
        const std::size_t n = std::min(sizeof(T), tamanho - std::min(tamanho, posicao));
        if (n > 0)
            std::memcpy(bytes, dados + posicao, n);
        posicao += sizeof(T);
        T valor;
        std::memcpy(&valor, bytes, sizeof(T));
        return valor;
    }

private:
    const uint8_t* dados;
    std::size_t tamanho;
    std::size_t posicao = 0;
};

[[noreturn]] void Falha(const std::string& Oque)
{
    std::fprintf(stderr, "geracao_fuzz: %s\n", Oque.c_str());
    std::abort();
}

void Confere(const std::string& Erro, const char* Onde)
{
    if (!Erro.empty())
        Falha(std::string(Onde) + ": " + Erro);
}

// A profile the file mesh must close: both ends on the axis, no other point
// on it, no point repeated but in a row, and not crossing itself.
bool DeveFechar(std::span<const TPontoPerfil> Perfil)
{
    if (Perfil.size() < 3 || Perfil.front().X != 0 || Perfil.back().X != 0 || PerfilAutointersectante(Perfil))
        return false;
    for (std::size_t i = 1; i + 1 < Perfil.size(); ++i)
        if (Perfil[i].X == 0)
            return false;
    for (std::size_t i = 0; i < Perfil.size(); ++i)
        for (std::size_t j = i + 2; j < Perfil.size(); ++j)
            if (Perfil[i] == Perfil[j])
                return false;
    return true;
}

void ConfereMalhaArquivo(std::span<const TPontoPerfil> Perfil, int64_t Copias)
{
    TOpcoesMalha opcoes;
    opcoes.Solda = true;
    const auto malha = TMalhaArquivo::Gera(Perfil, static_cast<int32_t>(Copias), opcoes);
    if (!malha)
        Falha("file mesh refused a solid that fits");
    const auto nv = static_cast<int32_t>(malha->Posicoes().size());
    std::vector<bool> usado(static_cast<std::size_t>(nv));
    for (const TTriangulo& t : malha->Triangulos())
        for (const int32_t v : { t.V1, t.V2, t.V3 }) {
            if (v < 0 || v >= nv)
                Falha("file mesh: corner out of range");
            usado[static_cast<std::size_t>(v)] = true;
        }
    if (std::find(usado.begin(), usado.end(), false) != usado.end())
        Falha("file mesh: a vertex no triangle uses");
    if (Copias >= 3 && DeveFechar(Perfil)) {
        // The mesh as generated, each vertex its own: closed.
        TVerificacao v = VerificaMalha(TMalha(malha->Triangulos(), nv));
        v.Volume = malha->Volume();
        if (v.Palavra() != QStringLiteral("fechada"))
            Falha("file mesh of a closing profile is not closed: " + v.Texto().toStdString());
        // As readers see it, corners joined by position: closed too while
        // distinct vertices stay distinct floats (coordinates below 2^22,
        // where neighbouring integers are more than a float's step apart
        // whichever way they are turned, and copies far apart in angle).
        const bool pequeno = Copias <= (int64_t { 1 } << 20)
            && std::all_of(Perfil.begin(), Perfil.end(), [](const TPontoPerfil& P) {
                   return std::abs(int64_t { P.X }) < (1 << 22) && std::abs(int64_t { P.Y }) < (1 << 22);
               });
        if (pequeno && VerificaMalha(*malha).Palavra() != QStringLiteral("fechada"))
            Falha("a closing profile read by position is not closed: "
                + VerificaMalha(*malha).Texto().toStdString());
    }
}

// One solid for the whole run, as the window has: each input generates over
// what the inputs before it left. With the shape of its last successful
// generation, to check a refused one.
TSolido solido;
int64_t pontosAnteriores = 0, copiasAnteriores = 0;

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Dados, std::size_t Tamanho)
{
    TEntrada entrada(Dados, Tamanho);
    const int32_t numPontos = entrada.Le<uint8_t>() % (MaxPontosPerfil + 1);
    const double passo = entrada.Le<double>();
    std::array<TPontoPerfil, MaxPontosPerfil> perfil {};
    for (int32_t i = 0; i < numPontos; ++i)
        perfil[std::size_t(i)] = { entrada.Le<int32_t>(), entrada.Le<int32_t>() };

    const int64_t copias = NumCopias(passo);
    const int64_t maxIndice = std::numeric_limits<int32_t>::max();
    const int64_t triangulos = numPontos < 2 ? 0 : 2 * (numPontos - 1) * copias;
    const bool cabe = copias >= 1 && numPontos * copias <= maxIndice && triangulos <= maxIndice;
    if (cabe && numPontos * copias > MaxVerticesFuzz)
        return -1; // not worth keeping in the corpus

    const int32_t verticesAntes = solido.NumVertices, triangulosAntes = solido.NumTriangulos;
    const bool gerado = solido.GeraSolido(perfil, numPontos, passo);
    if (gerado != cabe)
        Falha(gerado ? "generated a solid that does not fit" : "refused a solid that fits");
    if (gerado) {
        pontosAnteriores = numPontos;
        copiasAnteriores = copias;
    } else if (solido.NumVertices != verticesAntes || solido.NumTriangulos != triangulosAntes) {
        Falha("a refused generation changed the solid");
    }
    Confere(ConfereInvariantes(solido, pontosAnteriores, copiasAnteriores), "solid");

    static QTemporaryDir dir;
    if (!dir.isValid())
        Falha("no temporary directory");
    const QString caminho = dir.filePath(QStringLiteral("points.TXT"));
    try {
        GravaArquivo(solido, caminho);
    } catch (const EErroArquivo& e) {
        Falha("export failed: " + e.Mensagem().toStdString());
    }
    QFile arquivo(caminho);
    if (!arquivo.open(QIODevice::ReadOnly))
        Falha("export not readable");
    Confere(ConfereExportacao(solido, arquivo.readAll()), "export");
    if (cabe && copias <= maxIndice)
        ConfereMalhaArquivo(std::span(perfil.data(), static_cast<std::size_t>(numPontos)), copias);
    return 0;
}
