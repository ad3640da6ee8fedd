// SPDX-License-Identifier: MIT
// Speed of generation and export: generation runs on every keystroke in the
// copies field, so it must stay far below a frame. Flattening a curved
// profile will run before each generation, so it is timed here too.
#include "RovelCurva.h"
#include "RovelMalha.h"
#include "RovelUnit.h"

#include <benchmark/benchmark.h>

#include <QTemporaryDir>

#include <cmath>
#include <sys/resource.h>
#include <vector>

using namespace RovelUnit;

namespace {

std::vector<TPontoPerfil> PerfilCompleto()
{
    std::vector<TPontoPerfil> perfil;
    for (int i = 0; i < MaxPontosPerfil; ++i)
        perfil.push_back({ 20 + (i * 37) % 200, 142 - (i * 283) / 100 });
    return perfil;
}

void BM_GeraSolido(benchmark::State& state)
{
    const auto perfil = PerfilCompleto();
    const double passo = 360.0 / double(state.range(0));
    TSolido solido;
    for (auto _ : state) {
        solido.GeraSolido(perfil, MaxPontosPerfil, passo);
        benchmark::DoNotOptimize(solido.Triangulos.data());
    }
    state.counters["vertices"] = solido.NumVertices;
    state.counters["triangles"] = solido.NumTriangulos;
}
BENCHMARK(BM_GeraSolido)->Arg(36)->Arg(360)->Arg(3600)->Unit(benchmark::kMicrosecond);

// The largest count the copies field takes by typing: 9999 copies of 101
// points, a million vertices and two million triangles. Also the process's
// peak memory once the store holds it.
void BM_GeraSolidoDigitado9999(benchmark::State& state)
{
    const auto perfil = PerfilCompleto();
    TSolido solido;
    for (auto _ : state) {
        solido.GeraSolido(perfil, MaxPontosPerfil, 360.0 / 9999);
        benchmark::DoNotOptimize(solido.Triangulos.data());
    }
    rusage uso {};
    getrusage(RUSAGE_SELF, &uso);
    state.counters["vertices"] = solido.NumVertices;
    state.counters["triangles"] = solido.NumTriangulos;
    state.counters["peak_MiB"] = double(uso.ru_maxrss) / 1024;
}
BENCHMARK(BM_GeraSolidoDigitado9999)->Unit(benchmark::kMillisecond);

void BM_GravaArquivo(benchmark::State& state)
{
    const auto perfil = PerfilCompleto();
    TSolido solido;
    solido.GeraSolido(perfil, MaxPontosPerfil, 360.0 / double(state.range(0)));
    QTemporaryDir dir;
    const QString caminho = dir.filePath("points.TXT");
    for (auto _ : state)
        GravaArquivo(solido, caminho);
    state.counters["vertices"] = solido.NumVertices;
}
BENCHMARK(BM_GravaArquivo)->Arg(36)->Arg(360)->Arg(3600)->Unit(benchmark::kMicrosecond);

// A full profile of smooth points at the default tolerance: a vase 300 mm
// tall with three bulges (0), and the sawtooth of PerfilCompleto made smooth (1), which turns
// sharply at every point.
void BM_AchataCurva(benchmark::State& state)
{
    const auto serra = PerfilCompleto();
    std::vector<TPontoCurva> pontos;
    for (int i = 0; i < MaxPontosPerfil; ++i) {
        if (state.range(0) == 0) {
            const double y = 3.0 * i;
            pontos.push_back({ 40 + 25 * std::sin(y / 15), y, true });
        } else {
            const TPontoPerfil p = serra[std::size_t(i)];
            pontos.push_back({ double(p.X), double(p.Y), true });
        }
    }
    std::size_t saida = 0;
    for (auto _ : state) {
        const auto perfil = AchataCurva(pontos);
        saida = perfil->Pontos.size();
        benchmark::DoNotOptimize(perfil->Pontos.data());
    }
    state.counters["points_out"] = double(saida);
}
BENCHMARK(BM_AchataCurva)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
