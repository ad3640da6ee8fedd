// SPDX-License-Identifier: MIT
// The modelling panel on the real window: opening and closing it (and the
// window remembering it), the zoomable drawing area with its snapping, the
// gestures that need a point, smooth points, and typing coordinates into the
// points grid.
#include "DialogosArquivo.h"
#include "Formatacao.h"
#include "JanelaDeTeste.h"
#include "PainelModelagem.h"
#include "RovelModelagem.h"
#include "RovelPerfil.h"
#include "TImagem.h"
#include "TOGLView.h"
#include "TSpinEdit.h"
#include "TStringGrid.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <QUndoStack>

#include <algorithm>
#include <memory>

using namespace RovelUnit;

class ModelagemTest : public QObject {
    Q_OBJECT

public:
    static void initMain() { TOGLView::DefineFormatoPadrao(); }

private slots:
    void init();
    void cleanup();

    void panelOpensWidensAndIsRemembered();
    void clicksAtTheFirstZoomGiveTheClassicPoints_data();
    void clicksAtTheFirstZoomGiveTheClassicPoints();
    void clicksSnapToTheGridAndTheAxis_data();
    void clicksSnapToTheGridAndTheAxis();
    void wheelZoomsAboutThePointerWithinItsLimits();
    void framingShowsPointsOutsideTheArea();
    void gesturesThatMissAPointDoNothing_data();
    void gesturesThatMissAPointDoNothing();
    void smoothPointsBendTheRevolvedProfile();
    void typedCoordinatesEditPoints_data();
    void typedCoordinatesEditPoints();
    void shiftDragMovesAPointInMillimetres();
    void profileFileKeepsWhatWasDrawnAndGivesTheSameSolid();
    void aSmoothVaseInFewClicksPrintsClosed();
    void panelMakesTheSolidAndShowsItsFacts();
    void fileWithSolidOptionsOpensItsSolid();

private:
    void AbrePainel()
    {
        QTest::keyClick(form.get(), Qt::Key_M, Qt::ControlModifier);
        QVERIFY(form->ModelagemAtiva());
    }
    void Clica(QPoint P, Qt::KeyboardModifiers Teclas = {}, Qt::MouseButton Botao = Qt::LeftButton)
    {
        QTest::mouseClick(form->Image1, Botao, Teclas, P);
    }
    // Types Texto into cell (Col, Row) of the points grid and ends with Fim.
    void Digita(int Col, int Row, const QString& Texto, Qt::Key Fim = Qt::Key_Return)
    {
        form->Pontos->setFocus();
        form->Pontos->SelecionaLinhas(Row, Row);
        while (form->Pontos->Col() != Col)
            QTest::keyClick(form->Pontos, form->Pontos->Col() < Col ? Qt::Key_Right : Qt::Key_Left);
        QTest::keyClick(form->Pontos, Qt::Key_F2);
        QVERIFY(form->EditorCelula);
        QLineEdit* campo = form->EditorCelula;
        campo->selectAll();
        QTest::keyClicks(campo, Texto);
        QTest::keyClick(campo, Fim);
        QVERIFY(!form->EditorCelula);
    }
    QString StatusTexto() const { return form->Status->currentMessage(); }

    std::unique_ptr<TForm1> form;
    QList<TMensagemVista> mensagens;
};

void ModelagemTest::init()
{
    EsquecePreferencias();
    mensagens.clear();
    form = std::make_unique<TForm1>();
    GravaMensagens(*form, mensagens);
    QVERIFY(MostraAtiva(*form));
    form->BtLimpa->setFocus();
}

void ModelagemTest::cleanup()
{
    if (form && form->ModelagemAtiva())
        form->AcaoModelagem->setChecked(false);
    form.reset();
}

// Closed at a fresh start, with nothing of it showing; Ctrl+M opens it and
// widens the window by its width; a new window opens as the last one was
// left; the panel's close button and the status bar's button close it.
void ModelagemTest::panelOpensWidensAndIsRemembered()
{
    QVERIFY(!form->Modelagem->isVisible());
    QVERIFY(!form->BotaoModelagem->isVisible());
    QCOMPARE(form->size(), QSize(TForm1::LarguraInicial, TForm1::AlturaInicial));
    AbrePainel();
    QTRY_COMPARE(form->width(), TForm1::LarguraInicial + TPainelModelagem::Largura);
    QVERIFY(form->Modelagem->isVisible());
    QVERIFY(form->BotaoModelagem->isVisible());
    QCOMPARE(form->Modelagem->geometry().left(), TForm1::LarguraInicial);
    // The classic form keeps its place beside the panel.
    QCOMPARE(form->GL1->geometry(), QRect(365, 8, 264, 289));

    form.reset();
    form = std::make_unique<TForm1>();
    QVERIFY(MostraAtiva(*form));
    QVERIFY(form->ModelagemAtiva());
    QVERIFY(form->Modelagem->isVisible());

    QTest::mouseClick(form->Modelagem->Fechar, Qt::LeftButton);
    QVERIFY(!form->ModelagemAtiva());
    QTRY_COMPARE(form->width(), TForm1::LarguraInicial);
    QVERIFY(!form->BotaoModelagem->isVisible());
    form.reset();
    form = std::make_unique<TForm1>();
    QVERIFY(!form->ModelagemAtiva());
}

void ModelagemTest::clicksAtTheFirstZoomGiveTheClassicPoints_data()
{
    QTest::addColumn<QPoint>("clique");
    for (QPoint p : { QPoint(7, 0), QPoint(100, 141), QPoint(100, 142), QPoint(100, 143), QPoint(230, 284),
             QPoint(57, 200), QPoint(12, 71) })
        QTest::addRow("%d,%d", p.x(), p.y()) << p;
}

// With the 1 mm grid and the first zoom, a click lands where it lands with
// the panel closed: the described integer path stays the same.
void ModelagemTest::clicksAtTheFirstZoomGiveTheClassicPoints()
{
    QFETCH(QPoint, clique);
    AbrePainel();
    Clica(clique);
    QCOMPARE(form->Editor->NumPontos(), 1);
    const TPontoPerfil classico = form->Editor->PontoDoLugar(clique.x(), clique.y());
    QCOMPARE(form->Editor->Curva()[0], (TPontoCurva { double(classico.X), double(classico.Y) }));
}

void ModelagemTest::clicksSnapToTheGridAndTheAxis_data()
{
    QTest::addColumn<int>("passo"); // index into the panel's steps
    QTest::addColumn<QPoint>("clique");
    QTest::addColumn<int>("teclas");
    QTest::addColumn<double>("x");
    QTest::addColumn<double>("y");
    // Height 0 lies at row 142.5 of the 285-row area.
    QTest::newRow("1 mm") << 2 << QPoint(50, 100) << 0 << 50.0 << 42.0;
    QTest::newRow("10 mm") << 4 << QPoint(54, 100) << 0 << 50.0 << 40.0;
    QTest::newRow("5 mm") << 3 << QPoint(53, 118) << 0 << 55.0 << 25.0;
    QTest::newRow("a half goes toward zero") << 3 << QPoint(53, 120) << 0 << 55.0 << 20.0;
    QTest::newRow("Alt: no grid") << 4 << QPoint(54, 100) << int(Qt::AltModifier) << 54.0 << 42.5;
    QTest::newRow("axis within 6 px") << 4 << QPoint(6, 100) << 0 << 0.0 << 40.0;
    QTest::newRow("axis, even with Alt") << 2 << QPoint(5, 100) << int(Qt::AltModifier) << 0.0 << 42.5;
    QTest::newRow("7 px is off the axis") << 2 << QPoint(7, 100) << 0 << 7.0 << 42.0;
}

void ModelagemTest::clicksSnapToTheGridAndTheAxis()
{
    QFETCH(int, passo);
    QFETCH(QPoint, clique);
    QFETCH(int, teclas);
    QFETCH(double, x);
    QFETCH(double, y);
    AbrePainel();
    form->Modelagem->PassoGrade->setCurrentIndex(passo);
    Clica(clique, Qt::KeyboardModifiers(teclas));
    QCOMPARE(form->Editor->NumPontos(), 1);
    QCOMPARE(form->Editor->Curva()[0].X, x);
    QCOMPARE(form->Editor->Curva()[0].Y, y);
}

// The millimetre under the pointer stays under it; the zoom stops at 20
// pixels a millimetre and at the scale that shows 2 m; the status bar gives
// the pointer in millimetres with the zoom.
void ModelagemTest::wheelZoomsAboutThePointerWithinItsLimits()
{
    AbrePainel();
    const QPointF ponteiro(120, 60);
    const TPontoMm antes = form->VistaPerfil().DaTela(ponteiro);
    form->Image1Roda(3 * 120, ponteiro);
    const TPontoMm depois = form->VistaPerfil().DaTela(ponteiro);
    QVERIFY(qAbs(antes.X - depois.X) < 1e-9 && qAbs(antes.Y - depois.Y) < 1e-9);
    QVERIFY(form->VistaPerfil().Escala > 1.7);
    QVERIFY(StatusTexto().contains(QStringLiteral("zoom")));
    for (int i = 0; i < 40; ++i)
        form->Image1Roda(120, ponteiro);
    QCOMPARE(form->VistaPerfil().Escala, TVistaPerfil::EscalaMaxima);
    for (int i = 0; i < 80; ++i)
        form->Image1Roda(-120, ponteiro);
    const double minima = TVistaPerfil::EscalaMinima(form->Image1->size());
    QCOMPARE(form->VistaPerfil().Escala, minima);
    QVERIFY(minima * TVistaPerfil::AlturaMinimaVisivel <= form->Image1->height());

    // Zoomed in 5 notches at 0.1 mm, a click lands on tenths.
    form->VistaPerfil() = TVistaPerfil::Inicial(form->Image1->size());
    form->Modelagem->PassoGrade->setCurrentIndex(0);
    for (int i = 0; i < 12; ++i)
        form->Image1Roda(120, QPointF(0, 142.5));
    Clica({ 101, 60 });
    const TPontoCurva p = form->Editor->Curva()[0];
    QCOMPARE(p.X * 10, std::round(p.X * 10));
    QVERIFY(p.X > 8 && p.X < 12);
}

// Points of an opened file far outside the area are framed, the axis with them.
void ModelagemTest::framingShowsPointsOutsideTheArea()
{
    AbrePainel();
    const std::vector<TPontoCurva> longe = { { 0, 900 }, { 1500, 0 }, { 0, -900 } };
    form->Editor->AbreCurva(longe);
    QTest::mouseClick(form->Modelagem->Enquadrar, Qt::LeftButton);
    const QRectF area = form->Image1->rect();
    for (const TPontoCurva& p : longe)
        QVERIFY(area.contains(form->VistaPerfil().ParaTela(p)));
    // Now the far point can be grabbed and removed.
    const QPoint lugar = form->VistaPerfil().ParaTela(longe[1]).toPoint();
    Clica(lugar, Qt::ControlModifier);
    QCOMPARE(form->Editor->NumPontos(), 2);
}

void ModelagemTest::gesturesThatMissAPointDoNothing_data()
{
    QTest::addColumn<int>("botao");
    QTest::addColumn<int>("teclas");
    QTest::addColumn<QString>("status");
    QTest::newRow("Ctrl+click") << int(Qt::LeftButton) << int(Qt::ControlModifier) << "Nenhum ponto aqui";
    QTest::newRow("Shift+press") << int(Qt::LeftButton) << int(Qt::ShiftModifier) << "Nenhum ponto aqui";
    QTest::newRow("right button") << int(Qt::RightButton) << 0 << "";
    QTest::newRow("middle button") << int(Qt::MiddleButton) << 0 << "";
}

// With the panel only the left button adds points, and a gesture meant for a
// point that is not there adds nothing.
void ModelagemTest::gesturesThatMissAPointDoNothing()
{
    QFETCH(int, botao);
    QFETCH(int, teclas);
    QFETCH(QString, status);
    AbrePainel();
    Clica({ 50, 50 });
    Clica({ 150, 100 }, Qt::KeyboardModifiers(teclas), Qt::MouseButton(botao));
    QCOMPARE(form->Editor->NumPontos(), 1);
    QVERIFY(StatusTexto().startsWith(status));
    QCOMPARE(form->Editor->PilhaDesfazer()->count(), 1);
}

// Alt+click makes a point smooth (one undo step): the revolved polyline
// then follows the curve, with the user's points in it and more between.
void ModelagemTest::smoothPointsBendTheRevolvedProfile()
{
    AbrePainel();
    for (QPoint p : { QPoint(0, 10), QPoint(80, 60), QPoint(60, 140), QPoint(0, 270) })
        Clica(p);
    QCOMPARE(form->PerfilRevolvido().Pontos.size(), std::size_t(4));
    const QPoint meio = form->VistaPerfil().ParaTela(form->Editor->Curva()[1]).toPoint();
    Clica(meio, Qt::AltModifier);
    QVERIFY(form->Editor->Curva()[1].Suave);
    QCOMPARE(form->Editor->NumPontos(), 4);
    QVERIFY(form->PerfilRevolvido().Pontos.size() > 4);

    // "Curva suave" makes every point between the ends smooth; the solid
    // follows, from the revolved polyline.
    form->BtGeraFaces->click();
    QCheckBox* curva = form->Modelagem->CurvaSuave;
    QTest::mouseClick(curva, Qt::LeftButton, {}, QPoint(8, curva->height() / 2)); // on its box
    QVERIFY(form->Editor->Curva()[2].Suave);
    const std::size_t pontos = form->PerfilRevolvido().Pontos.size();
    QCOMPARE(form->Armazem.PontosPorCopia, int32_t(pontos));

    form->Editor->PilhaDesfazer()->undo();
    form->Editor->PilhaDesfazer()->undo();
    QVERIFY(!form->Editor->Curva()[1].Suave);
    QCOMPARE(form->PerfilRevolvido().Pontos.size(), std::size_t(4));
}

void ModelagemTest::typedCoordinatesEditPoints_data()
{
    QTest::addColumn<int>("col");
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("texto");
    QTest::addColumn<int>("fim");
    QTest::addColumn<int>("pontos");
    QTest::addColumn<double>("x");
    QTest::addColumn<double>("y");
    QTest::addColumn<int>("passos"); // undo steps after the two clicks
    QTest::newRow("X with a comma") << 1 << 2 << "12,5" << int(Qt::Key_Return) << 2 << 12.5 << -57.0 << 3;
    QTest::newRow("Y with a point") << 2 << 2 << "-0.3" << int(Qt::Key_Enter) << 2 << 30.0 << -0.3 << 3;
    QTest::newRow("not a number") << 1 << 2 << "abc" << int(Qt::Key_Return) << 2 << 30.0 << -57.0 << 2;
    QTest::newRow("too far") << 1 << 2 << "1e9" << int(Qt::Key_Return) << 2 << 30.0 << -57.0 << 2;
    QTest::newRow("Esc cancels") << 1 << 2 << "99" << int(Qt::Key_Escape) << 2 << 30.0 << -57.0 << 2;
    QTest::newRow("the row after the last adds")
        << 1 << 3 << "7" << int(Qt::Key_Return) << 3 << 7.0 << -57.0 << 3;
}

// Double-click or F2 on X or Y, Enter writes (one undo step), Esc cancels;
// a text that is no coordinate changes nothing and says why.
void ModelagemTest::typedCoordinatesEditPoints()
{
    QFETCH(int, col);
    QFETCH(int, row);
    QFETCH(QString, texto);
    QFETCH(int, fim);
    QFETCH(int, pontos);
    QFETCH(double, x);
    QFETCH(double, y);
    QFETCH(int, passos);
    AbrePainel();
    Clica({ 20, 20 });
    Clica({ 30, 200 });
    Digita(col, row, texto, Qt::Key(fim));
    QCOMPARE(form->Editor->NumPontos(), pontos);
    const TPontoCurva& p = form->Editor->Curva()[std::size_t(row - 1)];
    QCOMPARE(p.X, x);
    QCOMPARE(p.Y, y);
    QCOMPARE(form->Editor->PilhaDesfazer()->count(), passos);
    QCOMPARE(form->Pontos->Cells(1, row), FloatToStr(x));
    if (texto == "abc")
        QVERIFY(StatusTexto().contains(QStringLiteral("não é uma coordenada")));
    // Enter in the cell did not reach "Arquivar".
    QVERIFY(mensagens.isEmpty());
}

// A Shift+drag moves the point on the grid and shows where it is, one step.
void ModelagemTest::shiftDragMovesAPointInMillimetres()
{
    AbrePainel();
    Clica({ 40, 40 });
    QTest::mousePress(form->Image1, Qt::LeftButton, Qt::ShiftModifier, { 41, 41 });
    QTest::mouseMove(form->Image1, { 70, 60 });
    QTest::mouseMove(form->Image1, { 90, 80 });
    QCOMPARE(StatusTexto(), QStringLiteral("x=90, y=62 mm · zoom 1×"));
    QTest::mouseRelease(form->Image1, Qt::LeftButton, Qt::ShiftModifier, { 90, 80 });
    QCOMPARE(form->Editor->Curva()[0], (TPontoCurva { 90, 62 }));
    QCOMPARE(form->Editor->PilhaDesfazer()->count(), 2);
}

// Saved and opened again, a profile with decimals, smooth points and its own
// tolerance comes back the same; the file alone (as batch mode reads it)
// gives the very solid the window shows.
void ModelagemTest::profileFileKeepsWhatWasDrawnAndGivesTheSameSolid()
{
    QTemporaryDir pasta;
    const QString arquivo = pasta.filePath(QStringLiteral("vaso.rovel"));
    form->EscolhePerfil = [&arquivo](bool) { return arquivo; };
    AbrePainel();
    for (QPoint p : { QPoint(0, 20), QPoint(70, 60), QPoint(50, 150), QPoint(80, 240), QPoint(0, 260) })
        Clica(p);
    Digita(1, 3, QStringLiteral("47.35"));
    form->Modelagem->CurvaSuave->click();
    form->Modelagem->Tolerancia->setValue(0.02);
    form->BtGeraFaces->click();
    const std::vector<TPontoCurva> desenhado(
        form->Editor->Curva().begin(), form->Editor->Curva().begin() + 5);
    const TSolido mostrado = form->Armazem;

    form->SalvarPerfilClick();
    form->BtLimpa->click();
    form->Modelagem->Tolerancia->setValue(0.5);
    form->AbrirPerfilClick();
    QCOMPARE(form->Editor->NumPontos(), 5);
    QVERIFY(std::equal(desenhado.begin(), desenhado.end(), form->Editor->Curva().begin()));
    QCOMPARE(form->Modelagem->Tolerancia->value(), 0.02);

    const TPerfilDesenhado lido = LePerfilDesenhado(arquivo);
    const std::optional<TPerfilAchatado> achatado = AchataPerfil(lido);
    QVERIFY(achatado);
    TSolido doArquivo;
    QVERIFY(doArquivo.GeraSolido(achatado->Pontos, int32_t(achatado->Pontos.size()), PassoDeCopias(10)));
    QVERIFY(std::ranges::equal(doArquivo.VerticesUsados(), mostrado.VerticesUsados()));
    QVERIFY(std::ranges::equal(doArquivo.TriangulosUsados(), mostrado.TriangulosUsados()));
}

// Seven clicks, the first and last near the axis, and "Curva suave": the
// vase's ends land on the axis, so its mesh file is a closed solid.
void ModelagemTest::aSmoothVaseInFewClicksPrintsClosed()
{
    QTemporaryDir pasta;
    form->EscolheMalha = [&pasta] {
        return TEscolhaMalha { pasta.filePath(QStringLiteral("vaso.stl")), TFormatoMalha::Stl, true, false,
            std::nullopt };
    };
    AbrePainel();
    for (QPoint p : { QPoint(4, 270), QPoint(45, 262), QPoint(60, 200), QPoint(35, 130), QPoint(40, 60),
             QPoint(55, 20), QPoint(5, 14) })
        Clica(p);
    form->Modelagem->CurvaSuave->click();
    QCOMPARE(form->Editor->Curva()[0].X, 0.0);
    QCOMPARE(form->Editor->Curva()[6].X, 0.0);
    form->Perfis->SetValue(36);
    form->BtGeraFaces->click();
    mensagens.clear();
    form->ExportarMalhaClick();
    QCOMPARE(mensagens.size(), 1);
    QVERIFY2(mensagens[0].texto.contains(QStringLiteral("fechada")), qPrintable(mensagens[0].texto));
    QVERIFY(!mensagens[0].texto.contains(QStringLiteral("Atenção")));
}

// Copies up to 720 with the panel (back within 4 to 36 without it), no size
// box, a turn and a wall that close a cup drawn as one line, and the facts.
void ModelagemTest::panelMakesTheSolidAndShowsItsFacts()
{
    AbrePainel();
    for (QPoint p : { QPoint(3, 260), QPoint(60, 255), QPoint(70, 120), QPoint(80, 30) })
        Clica(p);
    form->Perfis->SetValue(500);
    QCOMPARE(form->Perfis->Value(), 500);
    form->BtGeraFaces->click();
    QVERIFY(mensagens.isEmpty()); // past 900 vertices, yet no box
    form->Modelagem->Espessura->setValue(2);
    form->Modelagem->Angulo->setValue(270);
    QTRY_VERIFY(form->Modelagem->RotuloFatos->text().contains(QStringLiteral("Superfície: fechada")));
    QVERIFY(form->Modelagem->RotuloFatos->text().contains(QStringLiteral("Massa:")));
    const TFatosSolido fatos = FatosDoSolido(form->Armazem);
    QCOMPARE(fatos.Veredito, QStringLiteral("fechada"));
    QVERIFY(fatos.VolumeMm3 > 0);

    // Thicker than the cup is wide: refused, the solid kept, the reason shown.
    const int32_t triangulos = form->Armazem.NumTriangulos;
    form->Modelagem->Espessura->setValue(90);
    QCOMPARE(form->Armazem.NumTriangulos, triangulos);
    QVERIFY(!form->Modelagem->RotuloFatos->text().startsWith(QStringLiteral("Altura")));

    form->AcaoModelagem->setChecked(false);
    QCOMPARE(form->Perfis->Value(), 36);
}

// Saved with its turn, wall and copies, a profile opens with them, the panel
// open, and its solid made.
void ModelagemTest::fileWithSolidOptionsOpensItsSolid()
{
    QTemporaryDir pasta;
    const QString arquivo = pasta.filePath(QStringLiteral("meio.rovel"));
    form->EscolhePerfil = [&arquivo](bool) { return arquivo; };
    AbrePainel();
    for (QPoint p : { QPoint(3, 260), QPoint(60, 200), QPoint(60, 80), QPoint(3, 20) })
        Clica(p);
    form->Perfis->SetValue(48);
    form->Modelagem->Angulo->setValue(180);
    form->SalvarPerfilClick();
    form->AcaoModelagem->setChecked(false);
    form->BtLimpa->click();

    form->AbrirPerfilClick();
    QVERIFY(form->ModelagemAtiva());
    QVERIFY(form->Editor->Gerado());
    QCOMPARE(form->Perfis->Value(), 48);
    QCOMPARE(form->Modelagem->Angulo->value(), 180.0);
    QCOMPARE(FatosDoSolido(form->Armazem).Veredito, QStringLiteral("fechada"));
}

QTEST_MAIN(ModelagemTest)
#include "modelagem_test.moc"
