// SPDX-License-Identifier: MIT
// The lighter solid while the view moves, on the real window: a drag, the
// wheel and the keys draw it when the exact frame would not fit the budget,
// its outline stays within one of its bands of the exact one, the status bar
// says so, and at rest the frame on the screen is the exact one again, at
// every display setting. Nothing else ever sees it: the listings, the count,
// "Arquivar" and the mesh export during a drag hold the exact solid.
#include "DialogosArquivo.h"
#include "JanelaDeTeste.h"
#include "RovelReducao.h"
#include "RovelUnit.h"
#include "Rovelprinc.h"
#include "TImagem.h"
#include "TOGLView.h"
#include "TSpinEdit.h"
#include "TStringGrid.h"

#include <QAction>
#include <QCheckBox>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QtTest>

#include <cmath>
#include <memory>
#include <numbers>

using namespace RovelUnit;

namespace {

const QString AvisoSimplificada = QStringLiteral("Vista simplificada durante o movimento");

// Pixels that are not the black background.
QVector<bool> Silhueta(const QImage& Imagem)
{
    QVector<bool> s(Imagem.width() * Imagem.height());
    for (int y = 0; y < Imagem.height(); ++y)
        for (int x = 0; x < Imagem.width(); ++x)
            s[y * Imagem.width() + x] = (Imagem.pixel(x, y) & 0xffffff) != 0;
    return s;
}

// The pixels of A with no pixel of B within Raio (in either direction).
int PixelsLonge(const QVector<bool>& A, const QVector<bool>& B, int Largura, int Altura, int Raio)
{
    int longe = 0;
    for (int y = 0; y < Altura; ++y)
        for (int x = 0; x < Largura; ++x) {
            if (!A[y * Largura + x])
                continue;
            bool perto = false;
            for (int dy = -Raio; dy <= Raio && !perto; ++dy)
                for (int dx = -Raio; dx <= Raio && !perto; ++dx) {
                    const int px = x + dx, py = y + dy;
                    perto = px >= 0 && py >= 0 && px < Largura && py < Altura && B[py * Largura + px];
                }
            longe += !perto;
        }
    return longe;
}

QByteArray LeArquivo(const QString& Caminho)
{
    QFile f(Caminho);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

class MovimentoTest : public QObject {
    Q_OBJECT

public:
    static void initMain() { TOGLView::DefineFormatoPadrao(); }

private slots:
    void init();
    void cleanup();

    void dragDrawsALighterSolidWithinOneBandOfTheExact();
    void exactFrameOnTheScreenAtRest_data();
    void exactFrameOnTheScreenAtRest();
    void wheelAndKeysMoveTheViewForAMoment();
    void solidThatFitsTheBudgetStaysExact();
    void settingOffKeepsEveryFrameExact();
    void editDuringADragRebuildsTheLighterSolid();
    void listingsAndFilesHoldTheExactSolid();

private:
    // A vase of eight points (too few to drop any: only copies go) at 720
    // copies, through the modelling panel, with a budget every exact frame
    // exceeds; the view turned so that its outline comes from copies the
    // lighter solid leaves out.
    void VasoDe720Copias()
    {
        form->AcaoModelagem->setChecked(true);
        for (QPoint p : { QPoint(0, 20), QPoint(40, 20), QPoint(60, 60), QPoint(45, 110), QPoint(70, 170),
                 QPoint(60, 230), QPoint(30, 260), QPoint(0, 260) })
            Clica(p);
        form->Perfis->SetValue(720);
        form->BtGeraFaces->click();
        form->AnguloDeVisao->SetValue(40);
        form->RotaX->SetValue(25);
        form->RotaY->SetValue(7);
        form->OrcamentoMovimento.DefineOrcamentoMs(1e-3);
        // The first frame is measured; from then on motion is lighter.
        form->GL1->grabFramebuffer();
    }
    void Clica(QPoint P) { QTest::mouseClick(form->Image1, Qt::LeftButton, {}, P); }
    // Presses in the view and moves by Dx, until the moved frame is drawn.
    void ComecaArrasto(int Dx)
    {
        QTest::mousePress(form->GL1, Qt::LeftButton, {}, inicio);
        posicao = inicio + QPoint(Dx, 0);
        QTest::mouseMove(form->GL1, posicao);
        QTRY_COMPARE(form->RotaY->Value(), 7 + Dx);
    }
    void SoltaArrasto() { QTest::mouseRelease(form->GL1, Qt::LeftButton, {}, posicao); }
    // The view as it is on the screen now, without painting it again
    // (grabFramebuffer would paint it as it is now, not as it was shown).
    QImage NaTela()
    {
        QCoreApplication::processEvents();
        const QPoint canto = form->GL1->mapToGlobal(QPoint(0, 0));
        return form->GL1->screen()
            ->grabWindow(0, canto.x(), canto.y(), form->GL1->width(), form->GL1->height())
            .toImage()
            .convertToFormat(QImage::Format_RGB32);
    }
    QString StatusTexto() const { return form->Status->currentMessage(); }

    std::unique_ptr<TForm1> form;
    QList<TMensagemVista> mensagens;
    const QPoint inicio { 100, 150 };
    QPoint posicao;
};

void MovimentoTest::init()
{
    EsquecePreferencias();
    mensagens.clear();
    form = std::make_unique<TForm1>();
    GravaMensagens(*form, mensagens);
    QVERIFY(MostraAtiva(*form));
}

void MovimentoTest::cleanup()
{
    form.reset();
}

// While the button is held the view draws the lighter solid, says so, and its
// outline stays within what one of its 36 bands cuts off the exact one; the
// exact frame of the same view is drawn the moment the setting goes off.
void MovimentoTest::dragDrawsALighterSolidWithinOneBandOfTheExact()
{
    VasoDe720Copias();
    ComecaArrasto(20);
    const QImage leve = form->GL1->grabFramebuffer();
    QVERIFY(form->VistaSimplificada());
    QCOMPARE(form->SolidoLeve.NumVertices / form->SolidoLeve.PontosPorCopia, MinimoCopiasReduzidas);
    QCOMPARE(form->SolidoLeve.PontosPorCopia, form->Armazem.PontosPorCopia);
    QCOMPARE(StatusTexto(), AvisoSimplificada);

    form->SimplificarMovimento->setChecked(false);
    const QImage exata = form->GL1->grabFramebuffer();
    QVERIFY(!form->VistaSimplificada());
    QVERIFY(leve != exata);

    // The widest radius on the screen, and what a 10-degree band cuts off it:
    // R (1 - cos 5°), under a pixel here; one pixel more for the raster.
    const QVector<bool> sl = Silhueta(leve), se = Silhueta(exata);
    const int w = exata.width(), h = exata.height();
    int esquerda = w, direita = 0;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if (se[y * w + x]) {
                esquerda = std::min(esquerda, x);
                direita = std::max(direita, x);
            }
    QVERIFY(direita > esquerda + w / 3);
    const double raio = (direita - esquerda) / 2.0;
    const int tolerancia = 1 + static_cast<int>(std::ceil(raio * (1 - std::cos(std::numbers::pi / 36))));
    QCOMPARE(PixelsLonge(sl, se, w, h, tolerancia), 0);
    QCOMPARE(PixelsLonge(se, sl, w, h, tolerancia), 0);
    SoltaArrasto();
}

void MovimentoTest::exactFrameOnTheScreenAtRest_data()
{
    QTest::addColumn<bool>("invertida");
    QTest::addColumn<bool>("arame");
    QTest::addColumn<bool>("suave");
    QTest::addColumn<QList<int>>("cor");
    QTest::addColumn<int>("zoom");
    QTest::addColumn<QList<int>>("translacao");
    const QList<int> branca { 255, 255, 255 }, nada { 0, 0, 0 };
    QTest::newRow("as generated") << false << false << false << branca << 40 << nada;
    QTest::newRow("inverted") << true << false << false << branca << 40 << nada;
    QTest::newRow("wireframe") << false << true << false << branca << 40 << nada;
    QTest::newRow("smooth, tinted") << false << false << true << QList<int> { 255, 128, 0 } << 40 << nada;
    QTest::newRow("smooth, inverted, zoom 90") << true << false << true << branca << 90 << nada;
    QTest::newRow("wireframe inverted, zoom 10")
        << true << true << false << QList<int> { 0, 255, 255 } << 10 << nada;
    QTest::newRow("zoom 5") << false << false << false << branca << 5 << nada;
    QTest::newRow("zoom 170, inverted") << true << false << false << branca << 170 << nada;
    QTest::newRow("moved") << false << false << false << branca << 60 << QList<int> { 40, -25, 100 };
}

// After the button is let go the view shows, on the screen, the very pixels
// of the exact frame: the frame drawn with the setting off is the reference.
void MovimentoTest::exactFrameOnTheScreenAtRest()
{
    QFETCH(bool, invertida);
    QFETCH(bool, arame);
    QFETCH(bool, suave);
    QFETCH(QList<int>, cor);
    QFETCH(int, zoom);
    QFETCH(QList<int>, translacao);
    VasoDe720Copias();
    form->TransX->SetValue(translacao[0]);
    form->TransY->SetValue(translacao[1]);
    form->TransZ->SetValue(translacao[2]);
    if (invertida)
        form->Inverte->click();
    if (arame)
        form->Wireframe->click();
    form->SombreamentoSuave->setChecked(suave);
    form->CorR->SetValue(cor[0]);
    form->CorG->SetValue(cor[1]);
    form->CorB->SetValue(cor[2]);
    form->AnguloDeVisao->SetValue(zoom);
    form->GL1->grabFramebuffer();

    ComecaArrasto(-15);
    QTRY_VERIFY(form->VistaSimplificada());
    const QImage emMovimento = NaTela();
    int trocas = 0;
    connect(form->GL1, &QOpenGLWidget::frameSwapped, this, [&trocas] { ++trocas; });
    SoltaArrasto();
    QTRY_VERIFY(trocas > 0 && !form->VistaSimplificada());
    const QImage emRepouso = NaTela();
    QCOMPARE(StatusTexto(), QStringLiteral("Rotação..."));

    form->SimplificarMovimento->setChecked(false);
    trocas = 0;
    form->GL1->update();
    QTRY_VERIFY(trocas > 0);
    const QImage referencia = NaTela();
    // What was on the screen during the drag was the lighter solid (seen far
    // off, at 170, the two can agree to the pixel).
    if (zoom < 170)
        QVERIFY(emMovimento != referencia);
    QVERIFY(emRepouso == referencia);
}

// The wheel and the arrow keys are motion too, until a moment after the last
// step: then the exact frame comes back by itself.
void MovimentoTest::wheelAndKeysMoveTheViewForAMoment()
{
    VasoDe720Copias();
    QSignalSpy fim(form->GL1, &TOGLView::FimMovimento);
    QWheelEvent roda(QPointF(100, 150), form->GL1->mapToGlobal(QPointF(100, 150)), QPoint(), QPoint(0, 120),
        Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(form->GL1, &roda);
    QVERIFY(form->GL1->EmMovimento());
    QTRY_VERIFY(form->VistaSimplificada());
    QVERIFY(fim.wait(1000));
    QVERIFY(!form->GL1->EmMovimento());
    QTRY_VERIFY(!form->VistaSimplificada());

    form->GL1->setFocus();
    QTest::keyClick(form->GL1, Qt::Key_Left);
    QVERIFY(form->GL1->EmMovimento());
    QTRY_VERIFY(form->VistaSimplificada());
    QTRY_VERIFY(!form->VistaSimplificada());
    QCOMPARE(fim.count(), 2);
}

// A solid whose exact frame fits the budget is drawn exactly during motion.
void MovimentoTest::solidThatFitsTheBudgetStaysExact()
{
    VasoDe720Copias();
    form->OrcamentoMovimento.DefineOrcamentoMs(TOrcamentoMovimento::OrcamentoPadraoMs);
    form->GL1->grabFramebuffer();
    ComecaArrasto(10);
    QTest::qWait(50);
    QVERIFY(!form->VistaSimplificada());
    QVERIFY(StatusTexto() != AvisoSimplificada);
    SoltaArrasto();
}

// The setting off, every frame is exact; it is remembered.
void MovimentoTest::settingOffKeepsEveryFrameExact()
{
    VasoDe720Copias();
    form->SimplificarMovimento->setChecked(false);
    ComecaArrasto(10);
    QTest::qWait(50);
    QVERIFY(!form->VistaSimplificada());
    SoltaArrasto();
    form.reset();
    TForm1 outra;
    QVERIFY(!outra.SimplificarMovimento->isChecked());
}

// An edit or a toggle in the middle of a drag rebuilds the lighter solid
// from the new exact one.
void MovimentoTest::editDuringADragRebuildsTheLighterSolid()
{
    VasoDe720Copias();
    ComecaArrasto(10);
    QTRY_VERIFY(form->VistaSimplificada());
    const TVertice antes = form->SolidoLeve.Vertices[1];
    form->Perfis->SetValue(360);
    posicao += QPoint(5, 0);
    QTest::mouseMove(form->GL1, posicao);
    QTRY_COMPARE(form->RotaY->Value(), 22);
    form->GL1->grabFramebuffer();
    QVERIFY(form->VistaSimplificada());
    QCOMPARE(form->SolidoLeve.NumVertices / form->SolidoLeve.PontosPorCopia, MinimoCopiasReduzidas);
    // Every tenth copy of 360 now, not every twentieth of 720: the same
    // second vertex, a new solid all the same.
    QCOMPARE(form->SolidoLeve.Vertices[1], antes);
    QCOMPARE(form->SolidoLeve.Vertices[std::size_t(form->SolidoLeve.PontosPorCopia) + 1],
        form->Armazem.Vertices[std::size_t(10 * form->Armazem.PontosPorCopia) + 1]);
    form->SombreamentoSuave->setChecked(true);
    form->GL1->grabFramebuffer();
    QVERIFY(form->VistaSimplificada());
    SoltaArrasto();
}

// "Arquivar", the mesh export, the count and the listings in the middle of a
// drag describe the exact solid, byte for byte as at rest.
void MovimentoTest::listingsAndFilesHoldTheExactSolid()
{
    QTemporaryDir pasta;
    QVERIFY(pasta.isValid());
    QVERIFY(QDir::setCurrent(pasta.path()));
    VasoDe720Copias();
    const QString exportada = pasta.filePath("vaso.stl");
    form->EscolheMalha = [&exportada] {
        TEscolhaMalha e;
        e.Arquivo = exportada;
        return std::optional<TEscolhaMalha>(e);
    };
    form->Graarq->click();
    const QByteArray texto = LeArquivo(pasta.filePath("points.TXT"));
    form->ExportarMalha->trigger();
    const QByteArray malha = LeArquivo(exportada);
    QVERIFY(!texto.isEmpty());
    QVERIFY(!malha.isEmpty());
    QVERIFY(QFile::remove(pasta.filePath("points.TXT")));
    QVERIFY(QFile::remove(exportada));
    const QString faces = form->nfaces->text();
    QCOMPARE(faces, QString::number(form->Armazem.NumTriangulos));
    const QString linha800 = form->vert->Cells(1, 800) + form->Faces->Cells(3, 800);
    QVERIFY(!linha800.isEmpty());

    ComecaArrasto(10);
    QTRY_VERIFY(form->VistaSimplificada());
    QVERIFY(form->SolidoLeve.NumTriangulos < form->Armazem.NumTriangulos);
    form->Graarq->click();
    form->ExportarMalha->trigger();
    form->GL1->grabFramebuffer();
    QCOMPARE(form->nfaces->text(), faces);
    QCOMPARE(form->vert->Cells(1, 800) + form->Faces->Cells(3, 800), linha800);
    SoltaArrasto();
    QCOMPARE(LeArquivo(pasta.filePath("points.TXT")), texto);
    QCOMPARE(LeArquivo(exportada), malha);
}

QTEST_MAIN(MovimentoTest)
#include "movimento_test.moc"
