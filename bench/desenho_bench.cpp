// Speed of one paint of the 3D view with the largest solid the window makes
// (101 profile points in 36 copies, about 7,000 triangles): every spin-edit
// step repaints, so a paint must stay well inside a frame. Needs an X server
// with OpenGL (run under xvfb-run with QT_QPA_PLATFORM=xcb).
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

// A vase: 101 points from top to bottom with a varying radius, as many as
// the window's profile holds.
void GeraMaiorSolido(int Copias)
{
    std::vector<TPontoPerfil> perfil;
    for (int i = 0; i < MaxPontosPerfil; ++i)
        perfil.push_back({ 40 + static_cast<int32_t>(30 * std::sin(i * 0.08)), 140 - 28 * i / 10 });
    GeraSolido(perfil, MaxPontosPerfil, 360.0 / Copias);
    DefineAnguloVisao(90);
    DefineCor(255, 255, 255);
    DefineRotacao(0, 0, 0);
}

// The view with its frame open to the benchmark: QWidget::repaint() on a
// QOpenGLWidget does not paint synchronously here (Qt defers most of the
// requests), so the benchmark runs the paint itself.
class TVistaMedida : public TOGLView {
public:
    using TOGLView::paintGL;
};

// One paint's GL work: frame set-up, lighting and every triangle into the
// view's framebuffer, with glFinish so the software rasteriser's work is
// counted. Qt's composition of the framebuffer into the window is not.
void BM_PintaVista(benchmark::State& state)
{
    GeraMaiorSolido(36);
    TVistaMedida view;
    int64_t pinturas = 0;
    QObject::connect(&view, &TOGLView::OnPaint, [&pinturas] {
        ++pinturas;
        ConfiguraLuzes();
        DesenhaSolido(1);
    });
    view.resize(264, 289);
    view.show();
    if (!QTest::qWaitForWindowExposed(&view)) {
        state.SkipWithError("the view was never exposed");
        return;
    }
    view.SetPolygonMode(state.range(0) ? TPolygonMode::pmFill : TPolygonMode::pmLine);
    QTest::qWait(50);
    pinturas = 0;
    for (auto _ : state) {
        view.makeCurrent();
        view.paintGL();
        glFinish();
        view.doneCurrent();
    }
    state.counters["triangles"] = NumTriangulos;
    state.counters["paints"] = benchmark::Counter(double(pinturas), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_PintaVista)->ArgName("fill")->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

// The walk alone, with normals, and no GL: what the CPU spends before the
// driver sees a vertex.
void BM_PercorreSolido(benchmark::State& state)
{
    GeraMaiorSolido(36);
    for (auto _ : state) {
        float soma = 0;
        PercorreSolido(1, [&soma](const TVertice& N, const TVertice& A, const TVertice&, const TVertice&) {
            soma += static_cast<float>(N.x + A.y);
        });
        benchmark::DoNotOptimize(soma);
    }
    state.counters["triangles"] = NumTriangulos;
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
