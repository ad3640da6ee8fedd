// SPDX-License-Identifier: MIT
// The window's costs as a user feels them: from nothing to the window shown,
// one repaint of the 3D view of the largest interactive solid (drawing, the
// face count and both listings, then the grids' repaint), a drag across the
// view, and an undo of a profile edit.
// Needs an X server: xvfb-run -a -s "-screen 0 1280x1024x24" janela_bench
#include "PainelModelagem.h"
#include "RovelDesenho.h"
#include "RovelUnit.h"
#include "Rovelprinc.h"
#include "TOGLView.h"
#include "TSpinEdit.h"
#include "TStringGrid.h"

#include <benchmark/benchmark.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QElapsedTimer>
#include <QMouseEvent>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

#include <sys/resource.h>

namespace {

void CliquePerfilCompleto(TForm1& Form)
{
    for (int i = 0; i < RovelUnit::MaxPontosPerfil; ++i)
        Form.Image1MouseDown(20 + (i * 37) % 200, 2 + (i * 283) / 100);
}

void BM_JanelaAteMostrada(benchmark::State& state)
{
    for (auto _ : state) {
        TForm1 form;
        form.show();
        if (!QTest::qWaitForWindowExposed(&form))
            state.SkipWithError("window not exposed");
        QCoreApplication::processEvents();
    }
}
BENCHMARK(BM_JanelaAteMostrada)->Unit(benchmark::kMillisecond)->Iterations(10);

// A shown window holding the largest solid the window can ask for by arrows:
// 101 points, 36 copies.
struct TJanelaComSolido {
    TForm1 form;
    explicit TJanelaComSolido(benchmark::State& state)
    {
        form.MostraMensagem = [](TTipoMensagem, const QString&) {};
        form.show();
        if (!QTest::qWaitForWindowExposed(&form))
            state.SkipWithError("window not exposed");
        CliquePerfilCompleto(form);
        form.Perfis->SetValue(36);
        form.BtGeraFacesClick();
        QCoreApplication::processEvents();
    }
};

// Waits until the view has put a new frame on the screen.
class TEsperaQuadro {
public:
    explicit TEsperaQuadro(TOGLView* Vista)
    {
        QObject::connect(Vista, &QOpenGLWidget::frameSwapped, [this] { pintado = true; });
    }
    void Espera()
    {
        while (!pintado)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        pintado = false;
    }
    // Forgets frames already shown (another widget's repaint composes the
    // window too), so that Espera waits for one that comes after an event.
    void Esquece() { pintado = false; }

private:
    bool pintado = false;
};

// One repaint as a rotation step causes, timed as the user gets it: from the
// change to the frame on the screen (the view's cycle, then Qt composing the
// window, which on software GL costs as much as an empty frame below).
void BM_PinturaSolidoMaximo(benchmark::State& state)
{
    TJanelaComSolido janela(state);
    TEsperaQuadro quadro(janela.form.GL1);
    int angulo = 0;
    for (auto _ : state) {
        janela.form.RotaY->SetValue(angulo += 5);
        quadro.Espera();
    }
    state.counters["triangles"] = janela.form.Armazem.NumTriangulos;
}
BENCHMARK(BM_PinturaSolidoMaximo)->Unit(benchmark::kMillisecond);

// The same after a change of the copy count: generation, then the paint
// rewrites both listings too.
void BM_PinturaAposGeracao(benchmark::State& state)
{
    TJanelaComSolido janela(state);
    TEsperaQuadro quadro(janela.form.GL1);
    int copias = 36;
    for (auto _ : state) {
        copias = copias == 36 ? 35 : 36;
        janela.form.Perfis->SetValue(copias);
        quadro.Espera();
        janela.form.vert->viewport()->repaint();
        janela.form.Faces->viewport()->repaint();
    }
}
BENCHMARK(BM_PinturaAposGeracao)->Unit(benchmark::kMillisecond);

// The largest solid the copies field takes by typing: "9999" with 101 points,
// a million vertices and two million triangles. One repaint as a rotation
// step causes, from the change to the frame on the screen, the memory of the
// view's arrays and the process's peak memory with that solid on screen.
void BM_PinturaCopiasDigitadas9999(benchmark::State& state)
{
    TJanelaComSolido janela(state);
    janela.form.Perfis->setText(QStringLiteral("9999"));
    TEsperaQuadro quadro(janela.form.GL1);
    // The first frame after a generation builds the view's arrays; the steps
    // that follow, timed here, only draw them.
    quadro.Espera();
    int angulo = 0;
    for (auto _ : state) {
        janela.form.RotaY->SetValue(angulo += 5);
        quadro.Espera();
    }
    rusage uso {};
    getrusage(RUSAGE_SELF, &uso);
    state.counters["triangles"] = janela.form.Armazem.NumTriangulos;
    state.counters["peak_MiB"] = double(uso.ru_maxrss) / 1024;
    state.counters["arrays_MiB"] = double(janela.form.ArranjoSolido.Bytes()) / (1024 * 1024);
}
BENCHMARK(BM_PinturaCopiasDigitadas9999)->Unit(benchmark::kMillisecond)->Iterations(10);

// The floor: a repaint of the view with nothing to draw.
void BM_PinturaVazia(benchmark::State& state)
{
    TForm1 form;
    form.show();
    if (!QTest::qWaitForWindowExposed(&form))
        state.SkipWithError("window not exposed");
    TEsperaQuadro quadro(form.GL1);
    int angulo = 0;
    for (auto _ : state) {
        form.RotaY->SetValue(angulo += 5);
        quadro.Espera();
    }
}
BENCHMARK(BM_PinturaVazia)->Unit(benchmark::kMillisecond);

// A drag across the view on that solid, as a user orbits: a 500 Hz mouse
// sends about eight motion events per 60 Hz frame. The view gathers them and
// reports once per frame, so each frame should cost one paint. Timed per
// frame, from the first event to the frame on the screen; the counters give
// the paints per frame and the time from the view's report to the frame.
void BM_ArrastoSolidoMaximo(benchmark::State& state)
{
    TJanelaComSolido janela(state);
    TOGLView* vista = janela.form.GL1;
    TEsperaQuadro quadro(vista);
    int pinturas = 0;
    QObject::connect(vista, &TOGLView::OnPaint, [&pinturas] { ++pinturas; });
    QElapsedTimer relogio;
    double reportaAteQuadro = 0;
    qint64 reportado = 0;
    QObject::connect(vista, &TOGLView::OnArrasta, [&] { reportado = relogio.nsecsElapsed(); });
    QObject::connect(vista, &QOpenGLWidget::frameSwapped,
        [&] { reportaAteQuadro += double(relogio.nsecsElapsed() - reportado) / 1e6; });
    relogio.start();

    const auto envia = [vista](QEvent::Type Tipo, QPoint P, Qt::MouseButtons Botoes) {
        QMouseEvent e(Tipo, P, vista->mapToGlobal(P), Qt::LeftButton, Botoes, Qt::NoModifier);
        QApplication::sendEvent(vista, &e);
    };
    QPoint p(20, 140); // back and forth between 20 and 240, 24 pixels a frame
    envia(QEvent::MouseButtonPress, p, Qt::LeftButton);
    int sentido = 1;
    pinturas = 0;
    for (auto _ : state) {
        // Turning back only between frames: a frame's motion never sums to nothing.
        if ((sentido > 0 && p.x() >= 240) || (sentido < 0 && p.x() <= 20))
            sentido = -sentido;
        for (int i = 0; i < 8; ++i) {
            p.rx() += 3 * sentido;
            envia(QEvent::MouseMove, p, Qt::LeftButton);
        }
        quadro.Espera();
    }
    envia(QEvent::MouseButtonRelease, p, Qt::NoButton);
    state.counters["paints_per_frame"] = double(pinturas) / double(state.iterations());
    state.counters["report_to_frame_ms"] = reportaAteQuadro / double(state.iterations());
    state.counters["triangles"] = janela.form.Armazem.NumTriangulos;
}
BENCHMARK(BM_ArrastoSolidoMaximo)->Unit(benchmark::kMillisecond)->Iterations(120);

// A point of a smooth vase dragged with the modelling panel open and the
// solid shown: 101 smooth points, flattened at the default tolerance, 36
// copies. Each step is one pointer move on the drawing area (the profile
// flattened again and the solid regenerated) until its frame is on the
// screen; 1000 / time is the frame rate while dragging.
void BM_ArrastoPontoModelagem(benchmark::State& state)
{
    TForm1 form;
    form.MostraMensagem = [](TTipoMensagem, const QString&) {};
    form.show();
    if (!QTest::qWaitForWindowExposed(&form))
        state.SkipWithError("window not exposed");
    form.AcaoModelagem->setChecked(true);
    std::vector<RovelUnit::TPontoCurva> vaso;
    for (int i = 0; i < RovelUnit::MaxPontosPerfil; ++i)
        vaso.push_back({ 40 + 15 * std::sin(i / 10.0), -140 + 2.8 * i, true });
    form.Editor->AbreCurva(vaso);
    form.Perfis->SetValue(36);
    form.BtGeraFacesClick();
    TEsperaQuadro quadro(form.GL1);
    quadro.Espera();
    const int arrastado = 50;
    QPoint p = form.VistaPerfil().ParaTela(vaso[arrastado]).toPoint();
    form.Image1Pressiona(Qt::LeftButton, Qt::ShiftModifier, p.x(), p.y());
    int sentido = 1;
    for (auto _ : state) {
        if (p.x() > 200 || p.x() < 20)
            sentido = -sentido;
        p.rx() += 3 * sentido;
        form.Image1Move(p.x(), p.y());
        quadro.Espera();
    }
    form.Image1Solta();
    state.counters["flattened_points"] = double(form.PerfilRevolvido().Pontos.size());
    state.counters["triangles"] = form.Armazem.NumTriangulos;
    form.AcaoModelagem->setChecked(false);
}
BENCHMARK(BM_ArrastoPontoModelagem)->Unit(benchmark::kMillisecond)->Iterations(100);

// Undo on a full profile (101 points) under the largest solid (36 copies):
// the profile put back, redrawn and relisted, and the solid regenerated. The
// step undone is the last point's removal; each redo between is not timed.
void BM_DesfazerPerfilCompleto(benchmark::State& state)
{
    TJanelaComSolido janela(state);
    TForm1& form = janela.form;
    form.Editor->ApagaPonto(RovelUnit::MaxPontosPerfil - 1);
    for (auto _ : state) {
        form.Desfazer->trigger();
        state.PauseTiming();
        if (form.Editor->NumPontos() != RovelUnit::MaxPontosPerfil || form.Armazem.NumVertices != 101 * 36)
            state.SkipWithError("undo did not restore the profile and its solid");
        form.Refazer->trigger();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_DesfazerPerfilCompleto)->Unit(benchmark::kMillisecond);

// The same undo until its frame is on the screen: the paint then refills
// both listings.
void BM_DesfazerAteQuadro(benchmark::State& state)
{
    TJanelaComSolido janela(state);
    TForm1& form = janela.form;
    TEsperaQuadro quadro(form.GL1);
    form.Editor->ApagaPonto(RovelUnit::MaxPontosPerfil - 1);
    quadro.Espera();
    for (auto _ : state) {
        form.Desfazer->trigger();
        quadro.Espera();
        state.PauseTiming();
        form.Refazer->trigger();
        quadro.Espera();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_DesfazerAteQuadro)->Unit(benchmark::kMillisecond);

// The listings' share of that repaint: their refresh alone (repaint 0), or
// with both grids' repaint (1), at 36 copies and at 9,999 (a million
// vertices; the grids still show the first 1,000 rows).
void BM_ListagensSolidoMaximo(benchmark::State& state)
{
    TJanelaComSolido janela(state);
    TForm1& form = janela.form;
    if (state.range(0) != 36) {
        form.Perfis->setText(QString::number(state.range(0)));
        QCoreApplication::processEvents();
    }
    const bool repinta = state.range(1) != 0;
    for (auto _ : state) {
        form.mostravertices();
        form.mostrafaces();
        if (repinta) {
            form.vert->viewport()->repaint();
            form.Faces->viewport()->repaint();
        }
    }
    state.counters["vertices"] = janela.form.Armazem.NumVertices;
}
BENCHMARK(BM_ListagensSolidoMaximo)
    ->ArgNames({ "copies", "repaint" })
    ->ArgsProduct({ { 36, 9999 }, { 0, 1 } })
    ->Unit(benchmark::kMicrosecond);

// ---- Orbiting large solids: the lighter solid while the view moves ----------

// A window holding the vase of TJanelaComSolido at Copias copies (typed into
// the copies field, as a user can while it keeps the focus), or, for
// Copias = 0, the largest solid the modelling panel makes: the sawtooth of
// CliquePerfilCompleto made smooth, its wall 2 mm thick, at 720 copies.
// Reduzir sets "Simplificar durante o movimento". Returns when the solid's
// first frame is on the screen.
struct TJanelaGrande {
    TJanelaComSolido janela;
    TEsperaQuadro quadro;
    TJanelaGrande(benchmark::State& state, int64_t Copias, bool Reduzir)
        : janela(state)
        , quadro(janela.form.GL1)
    {
        TForm1& form = janela.form;
        form.SimplificarMovimento->setChecked(Reduzir);
        if (Copias == 0) {
            form.AcaoModelagem->setChecked(true);
            form.Modelagem->CurvaSuave->setChecked(true);
            form.Modelagem->Espessura->setValue(2);
            form.Perfis->SetValue(720);
        } else if (Copias != 36) {
            form.Perfis->setText(QString::number(Copias));
        }
        // A frame already on its way may show the solid before the change:
        // the second is surely of this one.
        for (int i = 0; i < 2; ++i) {
            form.GL1->update();
            quadro.Espera();
        }
    }
};

std::vector<double> Ordena(std::vector<double> V)
{
    std::sort(V.begin(), V.end());
    return V;
}

double Percentil(const std::vector<double>& Ordenados, double P)
{
    if (Ordenados.empty())
        return 0;
    const auto i = static_cast<std::size_t>(std::ceil(P * double(Ordenados.size()))) - 1;
    return Ordenados[std::min(i, Ordenados.size() - 1)];
}

void EnviaMouse(TOGLView* Vista, QEvent::Type Tipo, QPoint P, Qt::MouseButtons Botoes)
{
    QMouseEvent e(Tipo, P, Vista->mapToGlobal(P), Qt::LeftButton, Botoes, Qt::NoModifier);
    QApplication::sendEvent(Vista, &e);
}

// A drag step as the user feels it: one pointer move of 6 pixels, from the
// event to its frame on the screen; the median and 95th percentile of the
// steps, then the exact frame after the button is let go (from the release
// to the frame) and the memory of the lighter solid and its arrays.
// copies 0 is the modelling panel's largest solid (TJanelaGrande).
void BM_ArrastoGrande(benchmark::State& state)
{
    TJanelaGrande grande(state, state.range(0), state.range(1) != 0);
    TForm1& form = grande.janela.form;
    TOGLView* vista = form.GL1;
    QPoint p(20, 140);
    EnviaMouse(vista, QEvent::MouseButtonPress, p, Qt::LeftButton);
    std::vector<double> passos;
    int sentido = 1, reduzidos = 0;
    QElapsedTimer relogio;
    for (auto _ : state) {
        if ((sentido > 0 && p.x() >= 240) || (sentido < 0 && p.x() <= 20))
            sentido = -sentido;
        p.rx() += 6 * sentido;
        grande.quadro.Esquece();
        relogio.start();
        EnviaMouse(vista, QEvent::MouseMove, p, Qt::LeftButton);
        grande.quadro.Espera();
        passos.push_back(double(relogio.nsecsElapsed()) / 1e6);
        reduzidos += form.VistaSimplificada();
    }
    // Let go, the view draws the exact frame again, if it showed the lighter
    // one; an exact frame needs nothing.
    const bool refaz = form.VistaSimplificada();
    grande.quadro.Esquece();
    relogio.start();
    EnviaMouse(vista, QEvent::MouseButtonRelease, p, Qt::NoButton);
    if (refaz)
        grande.quadro.Espera();
    const double soltura = refaz ? double(relogio.nsecsElapsed()) / 1e6 : 0;
    const auto ordenados = Ordena(passos);
    state.counters["median_ms"] = Percentil(ordenados, 0.5);
    state.counters["p95_ms"] = Percentil(ordenados, 0.95);
    state.counters["release_ms"] = soltura;
    state.counters["reduced_frames"] = reduzidos;
    state.counters["triangles"] = form.Armazem.NumTriangulos;
    state.counters["reduced_triangles"] = form.SolidoLeve.NumTriangulos;
    state.counters["extra_MiB"]
        = double(form.ArranjoLeve.Bytes() + form.SolidoLeve.Vertices.capacity() * sizeof(RovelUnit::TVertice)
              + form.SolidoLeve.Triangulos.capacity() * sizeof(RovelUnit::TTriangulo))
        / (1024 * 1024);
    state.counters["arrays_MiB"] = double(form.ArranjoSolido.Bytes()) / (1024 * 1024);
}
BENCHMARK(BM_ArrastoGrande)
    ->ArgNames({ "copies", "reduce" })
    ->ArgsProduct({ { 9999, 0 }, { 1, 0 } })
    ->Args({ 360, 1 })
    ->Unit(benchmark::kMillisecond)
    ->Iterations(80);

// Frames per second during a two-second drag: a 500 Hz mouse moving 2
// pixels a report, as a hand does; the view gathers the motion into one
// paint per frame.
void BM_ArrastoDoisSegundos(benchmark::State& state)
{
    TJanelaGrande grande(state, state.range(0), state.range(1) != 0);
    TOGLView* vista = grande.janela.form.GL1;
    int quadros = 0;
    QObject::connect(vista, &QOpenGLWidget::frameSwapped, [&quadros] { ++quadros; });
    for (auto _ : state) {
        QPoint p(20, 140);
        int sentido = 1;
        EnviaMouse(vista, QEvent::MouseButtonPress, p, Qt::LeftButton);
        QTimer mouse;
        mouse.setTimerType(Qt::PreciseTimer);
        QObject::connect(&mouse, &QTimer::timeout, [&] {
            if ((sentido > 0 && p.x() >= 240) || (sentido < 0 && p.x() <= 20))
                sentido = -sentido;
            p.rx() += 2 * sentido;
            EnviaMouse(vista, QEvent::MouseMove, p, Qt::LeftButton);
        });
        mouse.start(2);
        quadros = 0;
        QElapsedTimer relogio;
        relogio.start();
        while (relogio.elapsed() < 2000)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        mouse.stop();
        state.counters["fps"] = quadros * 1000.0 / double(relogio.elapsed());
        EnviaMouse(vista, QEvent::MouseButtonRelease, p, Qt::NoButton);
        QCoreApplication::processEvents();
    }
    state.counters["triangles"] = grande.janela.form.Armazem.NumTriangulos;
}
BENCHMARK(BM_ArrastoDoisSegundos)
    ->ArgNames({ "copies", "reduce" })
    ->ArgsProduct({ { 36, 360, 2000, 9999, 0 }, { 1, 0 } })
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

// A paced drag: moves 20 ms apart, so that frame pacing holds none back;
// each step from the move to its frame. copies -1 is the empty view (no
// solid generated), the floor the others are held against.
void BM_ArrastoCompassado(benchmark::State& state)
{
    std::optional<TJanelaGrande> grande;
    std::optional<TForm1> vazia;
    TOGLView* vista = nullptr;
    if (state.range(0) < 0) {
        vazia.emplace();
        vazia->show();
        if (!QTest::qWaitForWindowExposed(&*vazia))
            state.SkipWithError("window not exposed");
        vista = vazia->GL1;
    } else {
        grande.emplace(state, state.range(0), true);
        vista = grande->janela.form.GL1;
    }
    TEsperaQuadro quadro(vista);
    QPoint p(20, 140);
    EnviaMouse(vista, QEvent::MouseButtonPress, p, Qt::LeftButton);
    int sentido = 1;
    std::vector<double> passos;
    QElapsedTimer relogio;
    for (auto _ : state) {
        state.PauseTiming();
        QTest::qWait(20);
        state.ResumeTiming();
        if ((sentido > 0 && p.x() >= 240) || (sentido < 0 && p.x() <= 20))
            sentido = -sentido;
        p.rx() += 3 * sentido;
        quadro.Esquece();
        relogio.start();
        EnviaMouse(vista, QEvent::MouseMove, p, Qt::LeftButton);
        quadro.Espera();
        passos.push_back(double(relogio.nsecsElapsed()) / 1e6);
    }
    EnviaMouse(vista, QEvent::MouseButtonRelease, p, Qt::NoButton);
    const auto ordenados = Ordena(passos);
    state.counters["median_ms"] = Percentil(ordenados, 0.5);
    state.counters["p95_ms"] = Percentil(ordenados, 0.95);
}
BENCHMARK(BM_ArrastoCompassado)
    ->ArgNames({ "copies" })
    ->Args({ -1 })
    ->Args({ 36 })
    ->Args({ 360 })
    ->Unit(benchmark::kMillisecond)
    ->Iterations(60);

} // namespace

int main(int argc, char** argv)
{
    TOGLView::DefineFormatoPadrao();
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
