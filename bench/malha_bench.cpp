// SPDX-License-Identifier: MIT
// The file mesh's stages at the size batch mode is measured at (10,000
// points x 360 copies, welded): generation, the surface check, and writing
// each format to memory-backed storage, the 3MF thumbnail. bench/lote_bench.sh times the whole
// program; these say where its time goes.
#include "RovelEscritor.h"
#include "RovelMalha.h"
#include "RovelMiniatura.h"
#include "RovelRevolucao.h"

#include <benchmark/benchmark.h>

#include <QTemporaryDir>

#include <cmath>
#include <vector>

using namespace RovelUnit;

namespace {

// A wavy vase wall, never on the axis, closed at both ends.
std::vector<TPontoPerfil> Onda(int N)
{
    std::vector<TPontoPerfil> p { { 0, N / 2 } };
    for (int i = 0; i < N; ++i)
        p.push_back({ 100 + static_cast<int32_t>(std::lround(50 * std::sin(i / 37.0))), N / 2 - i });
    p.push_back({ 0, N / 2 - N + 1 });
    return p;
}

TMalhaArquivo Malha()
{
    TOpcoesMalha opcoes;
    opcoes.Solda = true;
    return *TMalhaArquivo::Gera(Onda(10000), 360, opcoes);
}

void BM_GeraMalha(benchmark::State& state)
{
    const auto perfil = Onda(10000);
    TOpcoesMalha opcoes;
    opcoes.Solda = true;
    for (auto _ : state)
        benchmark::DoNotOptimize(TMalhaArquivo::Gera(perfil, 360, opcoes));
}
BENCHMARK(BM_GeraMalha)->Unit(benchmark::kMillisecond);

void BM_VerificaMalha(benchmark::State& state)
{
    const TMalhaArquivo malha = Malha();
    for (auto _ : state)
        benchmark::DoNotOptimize(VerificaMalha(malha));
    state.counters["triangles"] = double(malha.Triangulos().size());
}
BENCHMARK(BM_VerificaMalha)->Unit(benchmark::kMillisecond);

void BM_EscreveMalha(benchmark::State& state)
{
    const TMalhaArquivo malha = Malha();
    const auto formato = static_cast<TFormatoMalha>(state.range(0));
    QTemporaryDir dir(QStringLiteral("/dev/shm/rovel_bench_XXXXXX"));
    const QString caminho = dir.filePath(QStringLiteral("malha"));
    for (auto _ : state)
        GravaMalha(caminho, formato, malha);
}
BENCHMARK(BM_EscreveMalha)
    ->ArgName("formato")
    ->Arg(int(TFormatoMalha::Stl))
    ->Arg(int(TFormatoMalha::Obj))
    ->Arg(int(TFormatoMalha::Ply))
    ->Unit(benchmark::kMillisecond);

// The 3MF thumbnail, drawn in software from every triangle.
void BM_Miniatura(benchmark::State& state)
{
    const TMalhaArquivo malha = Malha();
    for (auto _ : state)
        benchmark::DoNotOptimize(MiniaturaPng(malha, {}, TEixo::Z));
}
BENCHMARK(BM_Miniatura)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
