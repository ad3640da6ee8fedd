// SPDX-License-Identifier: MIT
// Speed of one paint of the 3D view with the largest solid the window makes
// by arrows (101 profile points in 36 copies, about 7,000 triangles) and by
// typing (9,999 copies, two million triangles): every spin-edit step
// repaints, so a paint must stay well inside a frame. The immediate walk of
// old, the arrays flat and smooth, and an empty frame run side by side. Needs an X server
// with OpenGL (run under xvfb-run with QT_QPA_PLATFORM=xcb).
#include "RovelArranjo.h"
#include "RovelDesenho.h"
#include "TOGLView.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QTest>

#include <GL/gl.h>

#include <cmath>
#include <vector>

using namespace RovelUnit;

namespace {

// The profile janela_bench clicks, 101 points as many as the window's profile
// holds, so the two benchmarks draw the same solid: at 9,999 copies it keeps
// its two million triangles (a narrower one loses many to the degenerate test).
TSolido GeraMaiorSolido(int Copias)
{
    std::vector<TPontoPerfil> perfil;
    for (int i = 0; i < MaxPontosPerfil; ++i)
        perfil.push_back({ 20 + (i * 37) % 200, 142 - (2 + (i * 283) / 100) });
    TSolido solido;
    solido.GeraSolido(perfil, MaxPontosPerfil, 360.0 / Copias);
    return solido;
}

// The view with its frame open to the benchmark: QWidget::repaint() on a
// QOpenGLWidget does not paint synchronously here (Qt defers most of the
// requests), so the benchmark runs the paint itself.
class TVistaMedida : public TOGLView {
public:
    using TOGLView::paintGL;
};

enum TCaminho { Imediato, Arranjos, Suave };

// One paint's GL work: frame set-up, lighting and every triangle into the
// view's framebuffer, with glFinish so the software rasteriser's work is
// counted. Qt's composition of the framebuffer into the window is not.
// Arguments: copies (36, or 9,999 as typed in Perfis), the drawing (0 the
// immediate walk of old, 1 arrays flat, 2 arrays smooth, 3 nothing drawn: the
// empty frame), fill (1) or wireframe (0).
void BM_PintaVista(benchmark::State& state)
{
    const TSolido solido = GeraMaiorSolido(static_cast<int>(state.range(0)));
    const auto caminho = static_cast<int>(state.range(1));
    TArranjoSolido arranjo;
    TVistaMedida view;
    view.Vista().DefineAnguloVisao(90);
    view.Vista().DefineCor(255, 255, 255);
    int64_t pinturas = 0;
    QObject::connect(&view, &TOGLView::OnPaint, [&] {
        ++pinturas;
        if (caminho == Imediato)
            DesenhaSolidoImediato(solido, 1);
        else if (caminho != 3)
            DesenhaSolido(arranjo, solido, 1, caminho == Suave);
    });
    view.resize(264, 289);
    view.show();
    if (!QTest::qWaitForWindowExposed(&view)) {
        state.SkipWithError("the view was never exposed");
        return;
    }
    view.SetPolygonMode(state.range(2) ? TPolygonMode::pmFill : TPolygonMode::pmLine);
    QTest::qWait(50);
    pinturas = 0;
    for (auto _ : state) {
        view.makeCurrent();
        view.paintGL();
        glFinish();
        view.doneCurrent();
    }
    state.counters["triangles"] = solido.NumTriangulos;
    state.counters["paints"] = benchmark::Counter(double(pinturas), benchmark::Counter::kAvgIterations);
    state.counters["arrays_MiB"] = double(arranjo.Bytes()) / (1024 * 1024);
}
BENCHMARK(BM_PintaVista)
    ->ArgNames({ "copies", "path", "fill" })
    ->ArgsProduct({ { 36 }, { 3, 0, 1, 2 }, { 1, 0 } })
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PintaVista)
    ->ArgNames({ "copies", "path", "fill" })
    ->ArgsProduct({ { 9999 }, { 0, 1, 2 }, { 1 } })
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);

// Building the arrays, once per generation or inversion: what the first frame
// after one costs on top of a paint.
void BM_MontaArranjo(benchmark::State& state)
{
    const TSolido solido = GeraMaiorSolido(static_cast<int>(state.range(0)));
    const bool suave = state.range(1) != 0;
    int32_t modo = 1;
    TArranjoSolido arranjo;
    for (auto _ : state) {
        modo = 1 - modo; // a new key each time
        benchmark::DoNotOptimize(arranjo.Atualiza(solido, modo, suave));
    }
    state.counters["arrays_MiB"] = double(arranjo.Bytes()) / (1024 * 1024);
}
BENCHMARK(BM_MontaArranjo)
    ->ArgNames({ "copies", "smooth" })
    ->ArgsProduct({ { 36, 9999 }, { 0, 1 } })
    ->Unit(benchmark::kMillisecond);

// The walk alone, with normals, and no GL: what the CPU spends before the
// driver sees a vertex.
void BM_PercorreSolido(benchmark::State& state)
{
    const TSolido solido = GeraMaiorSolido(36);
    for (auto _ : state) {
        float soma = 0;
        PercorreSolido(
            solido, 1, [&soma](const TVertice& N, const TVertice& A, const TVertice&, const TVertice&) {
                soma += static_cast<float>(N.x + A.y);
            });
        benchmark::DoNotOptimize(soma);
    }
    state.counters["triangles"] = solido.NumTriangulos;
}
BENCHMARK(BM_PercorreSolido)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv)
{
    TOGLView::DefineFormatoPadrao();
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
