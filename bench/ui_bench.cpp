// SPDX-License-Identifier: MIT
// Speed of the listing grids: every repaint of the 3D view rewrites up to
// 1000 rows of three cells in each of the two listing grids, and every
// spin-edit step causes such a repaint, so one refresh of both grids plus the
// repaint it causes must stay far below a frame.
#include "TStringGrid.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QEvent>
#include <QWidget>

#include <array>
#include <memory>

namespace {

constexpr int LinhasDados = 1000;

// Counts paints of the grids' viewports, to report that each refresh really
// repainted.
class TContaPinturas : public QObject {
public:
    int pinturas = 0;
    bool eventFilter(QObject*, QEvent* Evento) override
    {
        pinturas += Evento->type() == QEvent::Paint;
        return false;
    }
};

// Two grids set up as the window's vertex and triangle listings, shown.
struct TListagens {
    QWidget janela;
    std::array<TStringGrid*, 2> grades { new TStringGrid(&janela), new TStringGrid(&janela) };
    TContaPinturas contador;

    TListagens()
    {
        janela.resize(340, 110);
        int x = 0;
        for (TStringGrid* grade : grades) {
            grade->SetColCount(4);
            grade->SetRowCount(LinhasDados + 1);
            grade->SetDefaultColWidth(35);
            grade->SetDefaultRowHeight(18);
            grade->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
            grade->setGeometry(x, 0, 165, 98);
            grade->viewport()->installEventFilter(&contador);
            for (int r = 1; r <= LinhasDados; ++r)
                grade->SetCells(0, r, QString::number(r - 1));
            x += 175;
        }
        janela.show();
        QCoreApplication::processEvents();
    }
};

// Arg 0: the same texts every time (a repaint with an unchanged solid);
// arg 1: new texts every time.
void BM_RefrescaListagens(benchmark::State& state)
{
    TListagens listagens;
    const bool muda = state.range(0) != 0;
    int geracao = 0;
    listagens.contador.pinturas = 0;
    for (auto _ : state) {
        if (muda)
            ++geracao;
        for (TStringGrid* grade : listagens.grades) {
            for (int r = 1; r <= LinhasDados; ++r) {
                for (int c = 1; c <= 3; ++c)
                    grade->SetCells(c, r, QString::number(3 * r + c + geracao));
            }
        }
        QCoreApplication::processEvents();
    }
    state.counters["paints/refresh"]
        = benchmark::Counter(double(listagens.contador.pinturas) / double(state.iterations()));
}
BENCHMARK(BM_RefrescaListagens)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv)
{
    // The grids draw with QPainter only, so no screen is needed.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication aplicacao(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
