// SPDX-License-Identifier: MIT
// Speed of generation and export: generation runs on every keystroke in the
// copies field, so it must stay far below a frame. Flattening a curved
// profile runs before each generation, so it is timed here too, alone and
// with the generation that follows it when a point is dragged.
#include "RovelCurva.h"
#include "RovelMalha.h"
#include "RovelModelagem.h"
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

// What the window does while the user drags a point of a curved profile:
// the point moves, the curve is flattened again at the default tolerance and
// the solid generated from the polyline, 36 copies. 101 smooth points: the
// vase of BM_AchataCurva (0), and its sawtooth (1), the harder case; the
// dragged point, in the middle, goes back and forth by a millimetre. Aim:
// within 10 ms, well inside a frame of the drag.
void BM_RegeneraAposArrastar(benchmark::State& state)
{
    const auto serra = PerfilCompleto();
    std::vector<TPontoCurva> pontos;
    for (int i = 0; i < MaxPontosPerfil; ++i) {
        const double y = 3.0 * i;
        const TPontoPerfil p = serra[std::size_t(i)];
        pontos.push_back(state.range(0) == 0 ? TPontoCurva { 40 + 25 * std::sin(y / 15), y, true }
                                             : TPontoCurva { double(p.X), double(p.Y), true });
    }
    TPontoCurva& arrastado = pontos[MaxPontosPerfil / 2];
    const double x0 = arrastado.X;
    TSolido solido;
    std::size_t achatados = 0;
    int passo = 0;
    for (auto _ : state) {
        arrastado.X = x0 + (++passo % 2 ? 1.0 : 0.0);
        const auto perfil = AchataCurva(pontos);
        achatados = perfil->Pontos.size();
        solido.GeraSolido(perfil->Pontos, static_cast<int32_t>(achatados), PassoDeCopias(36));
        benchmark::DoNotOptimize(solido.Triangulos.data());
    }
    state.counters["points_out"] = double(achatados);
    state.counters["vertices"] = solido.NumVertices;
    state.counters["triangles"] = solido.NumTriangulos;
}
BENCHMARK(BM_RegeneraAposArrastar)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The vase of BM_AchataCurva with its bottom: from the axis out, then up its
// 101 smooth points.
std::vector<TPontoCurva> VasoComFundo()
{
    std::vector<TPontoCurva> pontos { { 0, 0, false } };
    for (int i = 0; i < MaxPontosPerfil - 1; ++i) {
        const double y = 3.0 * i;
        pontos.push_back({ 40 + 25 * std::sin(y / 15), y, i > 0 });
    }
    return pontos;
}

// The modelled solid as the window regenerates it when a point moves: the
// curve flattened, the wall of 2 mm made, the solid turned through 270
// degrees in 360 bands and capped. Aim: within 30 ms.
void BM_RegeneraModelado(benchmark::State& state)
{
    std::vector<TPontoCurva> pontos = VasoComFundo();
    TPontoCurva& arrastado = pontos[MaxPontosPerfil / 2];
    const double x0 = arrastado.X;
    const TOpcoesSolido opcoes { .Copias = 360, .Angulo = 270, .Espessura = 2 };
    TSolido solido;
    std::size_t achatados = 0;
    int passo = 0;
    for (auto _ : state) {
        arrastado.X = x0 + (++passo % 2 ? 1.0 : 0.0);
        const auto perfil = AchataCurva(pontos);
        achatados = perfil->Pontos.size();
        if (!GeraSolidoModelado(solido, perfil->Pontos, opcoes))
            state.SkipWithError("refused");
        benchmark::DoNotOptimize(solido.Triangulos.data());
    }
    state.counters["points_out"] = double(achatados);
    state.counters["vertices"] = solido.NumVertices;
    state.counters["triangles"] = solido.NumTriangulos;
}
BENCHMARK(BM_RegeneraModelado)->Unit(benchmark::kMillisecond);

// The solid's facts (weld, surface check, volume, area) at 720 copies of a
// profile of about 150 points. Aim: within 10 ms.
void BM_FatosDoSolido(benchmark::State& state)
{
    std::vector<TPontoMm> perfil { { 0, 0 } };
    for (int i = 0; i < 148; ++i)
        perfil.push_back({ 40 + 25 * std::sin(2.0 * i / 15), 2.0 * i });
    perfil.push_back({ 0, 2.0 * 147 });
    TSolido solido;
    GeraSolidoModelado(solido, perfil, { .Copias = 720 });
    QString veredito;
    for (auto _ : state) {
        const TFatosSolido fatos = FatosDoSolido(solido);
        veredito = fatos.Veredito;
        benchmark::DoNotOptimize(fatos.VolumeMm3);
    }
    state.counters["points"] = double(perfil.size());
    state.counters["triangles"] = solido.NumTriangulos;
    state.SetLabel(veredito.toStdString());
}
BENCHMARK(BM_FatosDoSolido)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
