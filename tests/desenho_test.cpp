// SPDX-License-Identifier: MIT
// The 3D view drawing the solid, as the window's paint handler does it:
// lighting and normal direction, wireframe and fill, repaint requests, colour,
// rotation, zoom, the empty solid, and the frame state the drawing finds when
// OnPaint runs. Pictures are compared by counts and levels of pixels read
// back with grabFramebuffer(), not against stored images; the arrays the view
// draws from are compared pixel for pixel with the immediate-mode walk, the
// reference of what the solid looks like.
#include "RovelArranjo.h"
#include "RovelDesenho.h"
#include "TOGLView.h"

#include <QMatrix4x4>
#include <QSignalSpy>
#include <QTest>

#include <GL/gl.h>

#include <array>
#include <cmath>
#include <functional>
#include <vector>

using namespace RovelUnit;

namespace {

// Below this every channel counts as the black background.
constexpr int LimiarAceso = 20;

bool Aceso(QRgb Pixel)
{
    return qMax(qRed(Pixel), qMax(qGreen(Pixel), qBlue(Pixel))) > LimiarAceso;
}

int Nivel(QRgb Pixel)
{
    return qMax(qRed(Pixel), qMax(qGreen(Pixel), qBlue(Pixel)));
}

// What a picture shows, reduced to what the tests compare.
struct TResumo {
    std::vector<bool> mascara; // pixel is part of the solid
    int acesos = 0;
    int nivelMinimo = 255, nivelMaximo = 0;
    double nivelMedio = 0;
    double centroX = 0, centroY = 0;
    double fracao = 0;
};

TResumo Resume(const QImage& Imagem)
{
    TResumo r;
    r.mascara.resize(static_cast<std::size_t>(Imagem.width() * Imagem.height()));
    double soma = 0;
    for (int y = 0; y < Imagem.height(); ++y)
        for (int x = 0; x < Imagem.width(); ++x) {
            const QRgb p = Imagem.pixel(x, y);
            if (!Aceso(p))
                continue;
            r.mascara[static_cast<std::size_t>(y * Imagem.width() + x)] = true;
            ++r.acesos;
            r.nivelMinimo = qMin(r.nivelMinimo, Nivel(p));
            r.nivelMaximo = qMax(r.nivelMaximo, Nivel(p));
            soma += Nivel(p);
            r.centroX += x;
            r.centroY += y;
        }
    if (r.acesos > 0) {
        r.nivelMedio = soma / r.acesos;
        r.centroX /= r.acesos;
        r.centroY /= r.acesos;
    }
    r.fracao = double(r.acesos) / double(Imagem.width() * Imagem.height());
    return r;
}

// The solid's centre moved by Obtido pixels along one axis: clearly in the
// direction of the sign of Esperado, or not at all when it is 0.
void ConfereDesvio(double Esperado, double Obtido)
{
    const QByteArray texto = QByteArray::number(Obtido);
    if (Esperado > 0)
        QVERIFY2(Obtido > 10, texto.constData());
    else if (Esperado < 0)
        QVERIFY2(Obtido < -10, texto.constData());
    else
        QVERIFY2(qAbs(Obtido) < 1, texto.constData());
}

int PixelsDiferentes(const QImage& A, const QImage& B)
{
    int n = 0;
    for (int y = 0; y < A.height(); ++y)
        for (int x = 0; x < A.width(); ++x)
            if (A.pixel(x, y) != B.pixel(x, y))
                ++n;
    return n;
}

// Mean level of the solid's pixels in the left or the right half.
double NivelMedioMetade(const QImage& Imagem, bool Direita)
{
    double soma = 0;
    int n = 0;
    const int meio = Imagem.width() / 2;
    for (int y = 0; y < Imagem.height(); ++y)
        for (int x = Direita ? meio : 0; x < (Direita ? Imagem.width() : meio); ++x)
            if (Aceso(Imagem.pixel(x, y))) {
                soma += Nivel(Imagem.pixel(x, y));
                ++n;
            }
    return n ? soma / n : 0;
}

using TQuatro = std::array<GLfloat, 4>;

// A piece of fixed-function state read inside the paint, and the value the
// frame must give it. Single values sit in the first component.
struct TEstado {
    const char* nome;
    void (*le)(GLfloat* Valor);
    TQuatro esperado;
};

const TEstado EstadosDoQuadro[] = {
    { "light 0 ambient", [](GLfloat* v) { glGetLightfv(GL_LIGHT0, GL_AMBIENT, v); },
        { 0.3f, 0.3f, 0.3f, 1 } },
    { "light 0 diffuse", [](GLfloat* v) { glGetLightfv(GL_LIGHT0, GL_DIFFUSE, v); },
        { 0.4f, 0.4f, 0.4f, 1 } },
    { "light 0 specular", [](GLfloat* v) { glGetLightfv(GL_LIGHT0, GL_SPECULAR, v); }, { 1, 1, 1, 1 } },
    // Placed under the camera's translation alone: level with the viewer,
    // to the right, whatever the solid's rotation.
    { "light 0 position", [](GLfloat* v) { glGetLightfv(GL_LIGHT0, GL_POSITION, v); }, { 100, 0, 0, 1 } },
    { "light 0 spot cutoff", [](GLfloat* v) { glGetLightfv(GL_LIGHT0, GL_SPOT_CUTOFF, v); },
        { 180, 0, 0, 0 } },
    { "light 0 constant attenuation", [](GLfloat* v) { glGetLightfv(GL_LIGHT0, GL_CONSTANT_ATTENUATION, v); },
        { 1, 0, 0, 0 } },
    // Colour material: the solid's colour, white here, is both faces'
    // ambient and diffuse.
    { "front ambient", [](GLfloat* v) { glGetMaterialfv(GL_FRONT, GL_AMBIENT, v); }, { 1, 1, 1, 1 } },
    { "back diffuse", [](GLfloat* v) { glGetMaterialfv(GL_BACK, GL_DIFFUSE, v); }, { 1, 1, 1, 1 } },
    { "front specular", [](GLfloat* v) { glGetMaterialfv(GL_FRONT, GL_SPECULAR, v); }, { 0, 0, 0, 1 } },
    { "back emission", [](GLfloat* v) { glGetMaterialfv(GL_BACK, GL_EMISSION, v); }, { 0, 0, 0, 1 } },
    { "front shininess", [](GLfloat* v) { glGetMaterialfv(GL_FRONT, GL_SHININESS, v); }, { 0, 0, 0, 0 } },
    { "current colour", [](GLfloat* v) { glGetFloatv(GL_CURRENT_COLOR, v); }, { 1, 1, 1, 1 } },
    { "light model ambient", [](GLfloat* v) { glGetFloatv(GL_LIGHT_MODEL_AMBIENT, v); },
        { 0.3f, 0.3f, 0.3f, 1 } },
    { "colour clear value", [](GLfloat* v) { glGetFloatv(GL_COLOR_CLEAR_VALUE, v); }, { 0, 0, 0, 1 } },
};

struct TCapacidade {
    const char* nome;
    GLenum capacidade;
    bool ligada;
};

const TCapacidade CapacidadesDoQuadro[] = {
    { "depth test", GL_DEPTH_TEST, true },
    { "lighting", GL_LIGHTING, true },
    { "dithering", GL_DITHER, true },
    { "light 0", GL_LIGHT0, true },
    { "light 1", GL_LIGHT1, false },
    { "light 7", GL_LIGHT7, false },
    { "colour material", GL_COLOR_MATERIAL, true },
    { "face culling", GL_CULL_FACE, false },
    { "fog", GL_FOG, false },
    { "point smoothing", GL_POINT_SMOOTH, false },
    { "line smoothing", GL_LINE_SMOOTH, false },
    { "polygon smoothing", GL_POLYGON_SMOOTH, false },
};

// The state read when OnPaint is emitted, before the drawing runs.
struct TQuadro {
    GLint modoMatriz = 0;
    std::array<GLfloat, 16> modelview {}, projecao {};
    std::array<GLint, 4> viewport {};
    std::array<GLint, 2> modoPoligono {};
    GLint bitsProfundidade = 0;
    std::vector<TQuatro> estados;
    std::vector<bool> capacidades;
};

TQuadro LeQuadro()
{
    TQuadro q;
    glGetIntegerv(GL_MATRIX_MODE, &q.modoMatriz);
    glGetFloatv(GL_MODELVIEW_MATRIX, q.modelview.data());
    glGetFloatv(GL_PROJECTION_MATRIX, q.projecao.data());
    glGetIntegerv(GL_VIEWPORT, q.viewport.data());
    glGetIntegerv(GL_POLYGON_MODE, q.modoPoligono.data());
    glGetIntegerv(GL_DEPTH_BITS, &q.bitsProfundidade);
    for (const TEstado& e : EstadosDoQuadro) {
        TQuatro v {};
        e.le(v.data());
        q.estados.push_back(v);
    }
    for (const TCapacidade& c : CapacidadesDoQuadro)
        q.capacidades.push_back(glIsEnabled(c.capacidade) == GL_TRUE);
    return q;
}

} // namespace

Q_DECLARE_METATYPE(TPolygonMode)

// Which drawing the test view's paint handler runs.
enum class TDesenhoTeste { Arranjos, Imediato, Suave };
Q_DECLARE_METATYPE(TDesenhoTeste)

namespace {

// A vase of 101 points from top to bottom, as the benchmarks draw it: its
// radius changes along the profile, so every band has its own normals.
std::vector<TPontoPerfil> PerfilVaso()
{
    std::vector<TPontoPerfil> perfil;
    for (int i = 0; i < MaxPontosPerfil; ++i)
        perfil.push_back({ 40 + static_cast<int32_t>(30 * std::sin(i * 0.08)), 140 - 28 * i / 10 });
    return perfil;
}

// The largest jump of level between neighbouring pixels in the middle half
// of the solid's span on the middle row, away from the outline where the
// level falls steeply: the edges between the facets of a flat-shaded solid.
int MaiorSalto(const QImage& Imagem)
{
    const int y = Imagem.height() / 2;
    int primeiro = -1, ultimo = -1;
    for (int x = 0; x < Imagem.width(); ++x)
        if (Aceso(Imagem.pixel(x, y))) {
            primeiro = primeiro < 0 ? x : primeiro;
            ultimo = x;
        }
    const int quarto = (ultimo - primeiro) / 4;
    int salto = 0;
    for (int x = primeiro + quarto + 1; x <= ultimo - quarto; ++x)
        salto = qMax(salto, qAbs(Nivel(Imagem.pixel(x, y)) - Nivel(Imagem.pixel(x - 1, y))));
    return salto;
}

} // namespace

class DesenhoTest : public QObject {
    Q_OBJECT

public:
    // QTEST_MAIN calls this before the application exists.
    static void initMain() { TOGLView::DefineFormatoPadrao(); }

private slots:
    void initTestCase();
    void init();

    void reversedNormalsDarkenTheLitSide();
    void wireframeShowsTheOutlineAndGoesBackToSolid();
    void repaintRequests_data();
    void repaintRequests();
    void colourTintsTheSolid_data();
    void colourTintsTheSolid();
    void rotationAndTranslation_data();
    void rotationAndTranslation();
    void fieldOfViewMagnifies_data();
    void fieldOfViewMagnifies();
    void emptySolidLeavesTheBackground();
    void framePreparedForTheDrawing_data();
    void framePreparedForTheDrawing();
    void arraysDrawTheReferenceFrame_data();
    void arraysDrawTheReferenceFrame();
    void arraysFollowTheSolid();
    void arraysUseTheLightsThatLight();
    void noMemoryForArraysDrawsDirectly();
    void arraysServeAnotherContext();
    void smoothHidesTheFacetEdges();

private:
    QImage Desenha() { return view.grabFramebuffer().convertToFormat(QImage::Format_RGB32); }
    // Lets pending repaint requests run, so a test starts with none queued.
    void EsvaziaPedidos() { QTest::qWait(50); }

    TOGLView view;
    // The window's "Inverter Normais" check box.
    bool inverte = false;
    TDesenhoTeste desenho = TDesenhoTeste::Arranjos;
    TCaminhoDesenho caminho = TCaminhoDesenho::Arranjos;
    // Runs inside OnPaint before the drawing, when set.
    std::function<void()> sonda;
    // The solid drawn, and the arrays it is drawn from.
    TSolido solido;
    TArranjoSolido arranjo;
};

void DesenhoTest::initTestCase()
{
    // The window's paint handler, with a solid generated.
    connect(&view, &TOGLView::OnPaint, this, [this] {
        if (sonda)
            sonda();
        if (desenho == TDesenhoTeste::Imediato)
            DesenhaSolidoImediato(solido, inverte ? 0 : 1);
        else
            caminho = DesenhaSolido(arranjo, solido, inverte ? 0 : 1, desenho == TDesenhoTeste::Suave);
    });
    view.resize(264, 289);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
}

void DesenhoTest::init()
{
    // A cylinder of radius 80 and height 200 about the vertical axis, seen
    // straight on from the camera at 400.
    const std::vector<TPontoPerfil> perfil { { 80, 100 }, { 80, -100 } };
    solido = TSolido();
    arranjo = TArranjoSolido();
    QVERIFY(solido.GeraSolido(perfil, 2, 10.0));
    view.Vista().DefineAnguloVisao(90);
    view.Vista().DefineCor(255, 255, 255);
    view.Vista().DefineRotacao(0, 0, 0);
    view.Vista().DefineTranslacao(0, 0, 0);
    inverte = false;
    desenho = TDesenhoTeste::Arranjos;
    sonda = nullptr;
    view.SetPolygonMode(TPolygonMode::pmFill);
    EsvaziaPedidos();
}

// Light 0 sits to the right of the viewer: the outward normals light the
// front of the cylinder, brighter on the right. Reversed, the same pixels are
// darker: most get ambient light only, at one even level (global 0.3 plus
// light 0's 0.3 of the white colour); only a strip by the left edge, whose
// reversed normals turn towards the light on the right, gets some diffuse.
void DesenhoTest::reversedNormalsDarkenTheLitSide()
{
    view.Vista().DefineAnguloVisao(45); // closer, for more pixels
    const QImage iluminada = Desenha();
    QCOMPARE(iluminada.size(), QSize(264, 289));
    inverte = true;
    const QImage invertida = Desenha();

    const TResumo a = Resume(iluminada), b = Resume(invertida);
    QVERIFY2(a.fracao > 0.2, qPrintable(QString::number(a.fracao)));
    QVERIFY(a.mascara == b.mascara);
    QVERIFY2(b.nivelMinimo >= 152, qPrintable(QString::number(b.nivelMinimo)));
    int soAmbiente = 0;
    for (int y = 0; y < invertida.height(); ++y)
        for (int x = 0; x < invertida.width(); ++x)
            if (Aceso(invertida.pixel(x, y)) && Nivel(invertida.pixel(x, y)) <= 154)
                ++soAmbiente;
    QVERIFY2(soAmbiente > b.acesos * 95 / 100, qPrintable(QString("%1 of %2").arg(soAmbiente).arg(b.acesos)));
    QVERIFY2(a.nivelMinimo >= b.nivelMinimo, qPrintable(QString::number(a.nivelMinimo)));
    QVERIFY2(a.nivelMaximo > 240, qPrintable(QString::number(a.nivelMaximo)));
    QVERIFY2(a.nivelMedio > b.nivelMedio + 40,
        qPrintable(QString("%1 vs %2").arg(a.nivelMedio).arg(b.nivelMedio)));
    const double direita = NivelMedioMetade(iluminada, true), esquerda = NivelMedioMetade(iluminada, false);
    QVERIFY2(direita > esquerda + 5, qPrintable(QString("%1 vs %2").arg(direita).arg(esquerda)));
}

// The outline in line mode does not depend on the normals; choosing fill
// again gives back the very same picture.
void DesenhoTest::wireframeShowsTheOutlineAndGoesBackToSolid()
{
    view.Vista().DefineAnguloVisao(45);
    const QImage cheia = Desenha();
    view.SetPolygonMode(TPolygonMode::pmLine);
    const QImage arame = Desenha();
    inverte = true;
    const QImage arameInvertido = Desenha();

    const TResumo c = Resume(cheia), a = Resume(arame), ai = Resume(arameInvertido);
    QVERIFY2(
        a.acesos > 0 && a.acesos < c.acesos / 2, qPrintable(QString("%1 of %2").arg(a.acesos).arg(c.acesos)));
    QVERIFY(a.mascara == ai.mascara);

    inverte = false;
    view.SetPolygonMode(TPolygonMode::pmFill);
    QCOMPARE(PixelsDiferentes(Desenha(), cheia), 0);
}

enum class TPedido { MesmoModo, OutroModo, TresInvalidacoes };
Q_DECLARE_METATYPE(TPedido)

void DesenhoTest::repaintRequests_data()
{
    QTest::addColumn<TPedido>("pedido");
    QTest::addColumn<int>("pinturas");
    QTest::newRow("fill when already fill") << TPedido::MesmoModo << 0;
    QTest::newRow("line when fill") << TPedido::OutroModo << 1;
    QTest::newRow("three invalidations merge") << TPedido::TresInvalidacoes << 1;
}

void DesenhoTest::repaintRequests()
{
    QFETCH(TPedido, pedido);
    QFETCH(int, pinturas);

    QSignalSpy pintou(&view, &TOGLView::OnPaint);
    switch (pedido) {
    case TPedido::MesmoModo:
        view.SetPolygonMode(TPolygonMode::pmFill);
        break;
    case TPedido::OutroModo:
        view.SetPolygonMode(TPolygonMode::pmLine);
        break;
    case TPedido::TresInvalidacoes:
        view.Invalidate();
        view.Invalidate();
        view.Invalidate();
        break;
    }
    QCOMPARE(pintou.count(), 0); // requests never paint at once
    if (pinturas > 0)
        QTRY_COMPARE(pintou.count(), pinturas);
    QTest::qWait(200);
    QCOMPARE(pintou.count(), pinturas);
}

void DesenhoTest::colourTintsTheSolid_data()
{
    QTest::addColumn<int>("r");
    QTest::addColumn<int>("g");
    QTest::addColumn<int>("b");
    QTest::addColumn<int>("canalApagado"); // 0 red, 1 green, 2 blue

    QTest::newRow("yellow") << 255 << 255 << 0 << 2;
    QTest::newRow("cyan") << 0 << 255 << 255 << 0;
    QTest::newRow("magenta") << 255 << 0 << 255 << 1;
}

void DesenhoTest::colourTintsTheSolid()
{
    QFETCH(int, r);
    QFETCH(int, g);
    QFETCH(int, b);
    QFETCH(int, canalApagado);

    const QImage branca = Desenha();
    view.Vista().DefineCor(r, g, b);
    const QImage tingida = Desenha();
    const TResumo resumo = Resume(tingida);
    QVERIFY(resumo.mascara == Resume(branca).mascara);

    for (int y = 0; y < tingida.height(); ++y)
        for (int x = 0; x < tingida.width(); ++x) {
            const QRgb p = tingida.pixel(x, y);
            if (!Aceso(p))
                continue;
            const int canais[] = { qRed(p), qGreen(p), qBlue(p) };
            // The lit channels are those of the white solid; the one set to 0
            // stays dark, ambient included.
            for (int c = 0; c < 3; ++c) {
                if (c == canalApagado)
                    QVERIFY2(canais[c] <= 2, qPrintable(QString("(%1, %2)").arg(x).arg(y)));
                else
                    QVERIFY2(qAbs(canais[c] - Nivel(branca.pixel(x, y))) <= 2,
                        qPrintable(QString("(%1, %2)").arg(x).arg(y)));
            }
        }
}

void DesenhoTest::rotationAndTranslation_data()
{
    QTest::addColumn<QList<int>>("rotacao");
    QTest::addColumn<QList<int>>("translacao");
    QTest::addColumn<bool>("igual"); // same picture as with none
    QTest::addColumn<QPointF>("desvio"); // sign of the solid's move on screen

    QTest::newRow("Y 360") << QList { 0, 360, 0 } << QList { 0, 0, 0 } << true << QPointF();
    QTest::newRow("X 360") << QList { 360, 0, 0 } << QList { 0, 0, 0 } << true << QPointF();
    QTest::newRow("Z 360") << QList { 0, 0, 360 } << QList { 0, 0, 0 } << true << QPointF();
    QTest::newRow("X 90 looks down the axis")
        << QList { 90, 0, 0 } << QList { 0, 0, 0 } << false << QPointF();
    QTest::newRow("translate right") << QList { 0, 0, 0 } << QList { 100, 0, 0 } << false << QPointF(1, 0);
    // Screen y grows downwards.
    QTest::newRow("translate up") << QList { 0, 0, 0 } << QList { 0, 100, 0 } << false << QPointF(0, -1);
}

void DesenhoTest::rotationAndTranslation()
{
    QFETCH(QList<int>, rotacao);
    QFETCH(QList<int>, translacao);
    QFETCH(bool, igual);
    QFETCH(QPointF, desvio);

    const QImage antes = Desenha();
    view.Vista().DefineRotacao(rotacao[0], rotacao[1], rotacao[2]);
    view.Vista().DefineTranslacao(translacao[0], translacao[1], translacao[2]);
    const QImage depois = Desenha();

    const int diferentes = PixelsDiferentes(antes, depois);
    if (igual) {
        // Rotating by a full turn may move an edge by a rounding, no more.
        QVERIFY2(
            diferentes <= antes.width() * antes.height() / 1000, qPrintable(QString::number(diferentes)));
        return;
    }
    QVERIFY2(diferentes > 1000, qPrintable(QString::number(diferentes)));
    const TResumo a = Resume(antes), d = Resume(depois);
    const QPointF movimento(d.centroX - a.centroX, d.centroY - a.centroY);
    ConfereDesvio(desvio.x(), movimento.x());
    ConfereDesvio(desvio.y(), movimento.y());
}

void DesenhoTest::fieldOfViewMagnifies_data()
{
    QTest::addColumn<int>("angulo");
    QTest::addColumn<double>("minimo");
    QTest::addColumn<double>("maximo");

    QTest::newRow("5 fills the view") << 5 << 0.99 << 1.0;
    QTest::newRow("90") << 90 << 0.05 << 0.5;
    QTest::newRow("170 shows it small") << 170 << 1e-5 << 0.005;
}

// The field of view changes, the camera does not move: the solid stays
// centred whatever its size on screen.
void DesenhoTest::fieldOfViewMagnifies()
{
    QFETCH(int, angulo);
    QFETCH(double, minimo);
    QFETCH(double, maximo);

    view.Vista().DefineAnguloVisao(angulo);
    const QImage imagem = Desenha();
    const TResumo r = Resume(imagem);
    QVERIFY2(r.fracao >= minimo && r.fracao <= maximo, qPrintable(QString::number(r.fracao)));
    QVERIFY2(qAbs(r.centroX - (imagem.width() - 1) / 2.0) < 2, qPrintable(QString::number(r.centroX)));
    QVERIFY2(qAbs(r.centroY - (imagem.height() - 1) / 2.0) < 2, qPrintable(QString::number(r.centroY)));
}

// The lists still hold the cylinder; a count of 0 draws nothing of it.
void DesenhoTest::emptySolidLeavesTheBackground()
{
    solido.NumTriangulos = 0;
    const TResumo r = Resume(Desenha());
    QCOMPARE(r.acesos, 0);
    QCOMPARE(r.nivelMaximo, 0);
}

void DesenhoTest::framePreparedForTheDrawing_data()
{
    QTest::addColumn<TPolygonMode>("modo");
    QTest::addColumn<int>("modoGL");

    QTest::newRow("fill") << TPolygonMode::pmFill << int(GL_FILL);
    QTest::newRow("line") << TPolygonMode::pmLine << int(GL_LINE);
    QTest::newRow("point") << TPolygonMode::pmPoint << int(GL_POINT);
}

// Read on the second paint, so that nothing the first one's drawing left
// behind passes for the frame's own state.
void DesenhoTest::framePreparedForTheDrawing()
{
    QFETCH(TPolygonMode, modo);
    QFETCH(int, modoGL);

    view.SetPolygonMode(modo);
    view.Vista().DefineRotacao(30, 40, 50);
    view.Vista().DefineTranslacao(10, 20, 30);
    Desenha();
    TQuadro q;
    sonda = [&q] { q = LeQuadro(); };
    Desenha();
    sonda = nullptr;

    QCOMPARE(q.modoMatriz, GLint(GL_MODELVIEW));
    // The camera (minus its position, 0, 0, 400), then the user's
    // translation and rotations about X, Y and Z.
    QMatrix4x4 esperada;
    esperada.translate(0, 0, -400);
    esperada.translate(10, 20, 30);
    esperada.rotate(30, 1, 0, 0);
    esperada.rotate(40, 0, 1, 0);
    esperada.rotate(50, 0, 0, 1);
    for (int i = 0; i < 16; ++i)
        QVERIFY2(qAbs(q.modelview[std::size_t(i)] - esperada.constData()[i]) < 1e-3f,
            qPrintable(QString::number(i)));
    // The field of view, 90 degrees, at aspect 1 whatever the view's shape.
    QVERIFY(qAbs(q.projecao[0] - 1.0f) < 1e-5f);
    QVERIFY(qAbs(q.projecao[5] - 1.0f) < 1e-5f);
    QCOMPARE(q.projecao[11], -1.0f);
    QCOMPARE(q.viewport, (std::array<GLint, 4> { 0, 0, 264, 289 }));
    QCOMPARE(q.modoPoligono, (std::array<GLint, 2> { modoGL, modoGL }));
    QVERIFY2(q.bitsProfundidade >= 24, qPrintable(QString::number(q.bitsProfundidade)));

    for (std::size_t i = 0; i < std::size(CapacidadesDoQuadro); ++i)
        QVERIFY2(q.capacidades[i] == CapacidadesDoQuadro[i].ligada, CapacidadesDoQuadro[i].nome);
    for (std::size_t i = 0; i < std::size(EstadosDoQuadro); ++i)
        for (int c = 0; c < 4; ++c)
            QVERIFY2(qAbs(q.estados[i][c] - EstadosDoQuadro[i].esperado[c]) < 1e-6f,
                qPrintable(QString("%1 [%2] = %3").arg(EstadosDoQuadro[i].nome).arg(c).arg(q.estados[i][c])));
}

// Arrays and the immediate walk, each drawing with every setting the user has:
// the same picture, pixel for pixel.
void DesenhoTest::arraysDrawTheReferenceFrame_data()
{
    QTest::addColumn<bool>("vaso"); // else the cylinder
    QTest::addColumn<int>("copias");
    QTest::addColumn<QList<int>>("cor");
    QTest::addColumn<TPolygonMode>("modo");
    QTest::addColumn<bool>("invertida");
    QTest::addColumn<int>("angulo");
    QTest::addColumn<QList<int>>("rotacao");
    QTest::addColumn<QList<int>>("translacao");

    const QList<int> branca { 255, 255, 255 }, nada { 0, 0, 0 };
    const auto fill = TPolygonMode::pmFill, line = TPolygonMode::pmLine;
    QTest::newRow("cylinder as generated") << false << 36 << branca << fill << false << 90 << nada << nada;
    QTest::newRow("cylinder inverted") << false << 36 << branca << fill << true << 90 << nada << nada;
    QTest::newRow("vase turned and tinted")
        << true << 36 << QList { 255, 128, 0 } << fill << false << 90 << QList { 15, 0, 90 } << nada;
    QTest::newRow("vase inverted, turned")
        << true << 36 << branca << fill << true << 90 << QList { 30, 40, 50 } << nada;
    QTest::newRow("vase wireframe") << true << 36 << branca << line << false << 90 << QList { 15, 0, 90 }
                                    << nada;
    QTest::newRow("vase wireframe inverted")
        << true << 12 << QList { 0, 255, 255 } << line << true << 45 << QList { -20, 75, 0 } << nada;
    QTest::newRow("vase zoom 5") << true << 36 << branca << fill << false << 5 << QList { 0, 10, 0 } << nada;
    QTest::newRow("vase zoom 170") << true << 36 << branca << fill << true << 170 << nada << nada;
    QTest::newRow("vase moved") << true << 4 << branca << fill << false << 60 << QList { 200, -35, 7 }
                                << QList { 40, -25, 100 };
    QTest::newRow("vase points") << true << 36 << branca << TPolygonMode::pmPoint << false << 90 << nada
                                 << nada;
    QTest::newRow("vase of 360 copies, 72,000 triangles")
        << true << 360 << branca << fill << false << 90 << QList { 15, 0, 90 } << nada;
}

void DesenhoTest::arraysDrawTheReferenceFrame()
{
    QFETCH(bool, vaso);
    QFETCH(int, copias);
    QFETCH(QList<int>, cor);
    QFETCH(TPolygonMode, modo);
    QFETCH(bool, invertida);
    QFETCH(int, angulo);
    QFETCH(QList<int>, rotacao);
    QFETCH(QList<int>, translacao);

    const std::vector<TPontoPerfil> perfil
        = vaso ? PerfilVaso() : std::vector<TPontoPerfil> { { 80, 100 }, { 80, -100 } };
    QVERIFY(solido.GeraSolido(perfil, static_cast<int32_t>(perfil.size()), 360.0 / copias));
    view.Vista().DefineCor(cor[0], cor[1], cor[2]);
    view.Vista().DefineAnguloVisao(angulo);
    view.Vista().DefineRotacao(rotacao[0], rotacao[1], rotacao[2]);
    view.Vista().DefineTranslacao(translacao[0], translacao[1], translacao[2]);
    view.SetPolygonMode(modo);
    inverte = invertida;

    desenho = TDesenhoTeste::Imediato;
    const QImage referencia = Desenha();
    desenho = TDesenhoTeste::Arranjos;
    const QImage arranjos = Desenha();
    QCOMPARE(caminho, TCaminhoDesenho::Arranjos);
    QVERIFY(Resume(referencia).acesos > 0);
    QCOMPARE(PixelsDiferentes(arranjos, referencia), 0);
}

// The arrays follow every change of what is drawn, whoever made it: a new
// generation, the normals inverted and back, a count cut short by hand.
void DesenhoTest::arraysFollowTheSolid()
{
    view.Vista().DefineRotacao(15, 30, 0);
    const auto confere = [this](const char* Passo) {
        desenho = TDesenhoTeste::Imediato;
        const QImage referencia = Desenha();
        desenho = TDesenhoTeste::Arranjos;
        const int diferentes = PixelsDiferentes(Desenha(), referencia);
        QVERIFY2(diferentes == 0, qPrintable(QString("%1: %2 pixels").arg(Passo).arg(diferentes)));
    };
    confere("cylinder");
    const std::vector<TPontoPerfil> vaso = PerfilVaso();
    QVERIFY(solido.GeraSolido(vaso, MaxPontosPerfil, 10.0));
    confere("vase after the cylinder");
    inverte = true;
    confere("inverted");
    inverte = false;
    confere("inverted back");
    QVERIFY(solido.GeraSolido(vaso, 40, 10.0));
    confere("same step, fewer points");
    solido.NumTriangulos /= 2;
    confere("count halved");
}

// The frame lights the solid with light 0 alone; a light added to it lights
// the arrays as it lights the reference, and the drawing leaves the lights
// as it found them.
void DesenhoTest::arraysUseTheLightsThatLight()
{
    view.Vista().DefineRotacao(15, 30, 0);
    std::vector<GLboolean> ligadas;
    // Connected after the paint handler: runs after the drawing.
    const auto mede = connect(&view, &TOGLView::OnPaint, this, [&ligadas] {
        ligadas.clear();
        for (int i = 0; i < 8; ++i)
            ligadas.push_back(glIsEnabled(static_cast<GLenum>(GL_LIGHT0 + i)));
    });
    const QImage semCor = Desenha();
    std::vector<GLboolean> soLuz0(8, GL_FALSE);
    soLuz0[0] = GL_TRUE;
    QCOMPARE(ligadas, soLuz0);

    sonda = [] {
        const GLfloat vermelha[] = { 0.6f, 0.0f, 0.0f, 1.0f };
        const GLfloat daEsquerda[] = { -1.0f, 0.0f, 0.2f, 0.0f };
        glLightfv(GL_LIGHT3, GL_DIFFUSE, vermelha);
        glLightfv(GL_LIGHT3, GL_POSITION, daEsquerda);
        glEnable(GL_LIGHT3);
    };
    std::vector<GLboolean> comLuz3 = soLuz0;
    comLuz3[3] = GL_TRUE;
    for (const bool invertida : { false, true }) {
        inverte = invertida;
        desenho = TDesenhoTeste::Imediato;
        const QImage referencia = Desenha();
        desenho = TDesenhoTeste::Arranjos;
        const QImage arranjos = Desenha();
        QCOMPARE(ligadas, comLuz3);
        QCOMPARE(PixelsDiferentes(arranjos, referencia), 0);
        if (!invertida)
            QVERIFY(PixelsDiferentes(arranjos, semCor) > 1000);
    }
    disconnect(mede);
    // The view does not switch the probe's light off: the next tests' frames
    // must not have it.
    sonda = [] { glDisable(GL_LIGHT3); };
    Desenha();
}

void DesenhoTest::noMemoryForArraysDrawsDirectly()
{
    view.Vista().DefineAnguloVisao(45);
    desenho = TDesenhoTeste::Imediato;
    const QImage referencia = Desenha();
    desenho = TDesenhoTeste::Arranjos;
    arranjo.DefineLimiteBytes(1000);
    const QImage semArranjos = Desenha();
    const TCaminhoDesenho caminhoSemArranjos = caminho;
    const std::size_t bytes = arranjo.Bytes();
    arranjo.DefineLimiteBytes(TArranjoSolido::LimitePadrao);
    QCOMPARE(caminhoSemArranjos, TCaminhoDesenho::Imediato);
    QCOMPARE(bytes, std::size_t(0));
    QCOMPARE(PixelsDiferentes(semArranjos, referencia), 0);
    Desenha();
    QCOMPARE(caminho, TCaminhoDesenho::Arranjos);
}

// The arrays live in client memory, tied to no context: a view whose context
// is new (as after a lost one) draws them, already built, as the first did.
void DesenhoTest::arraysServeAnotherContext()
{
    view.Vista().DefineRotacao(10, 20, 30);
    const QImage primeira = Desenha();
    TOGLView outra;
    outra.Vista() = view.Vista();
    connect(&outra, &TOGLView::OnPaint, this, [this] { caminho = DesenhaSolido(arranjo, solido, 1); });
    outra.resize(view.size());
    outra.show();
    QVERIFY(QTest::qWaitForWindowExposed(&outra));
    const QImage segunda = outra.grabFramebuffer().convertToFormat(QImage::Format_RGB32);
    QCOMPARE(caminho, TCaminhoDesenho::Arranjos);
    QCOMPARE(PixelsDiferentes(segunda, primeira), 0);
}

// Smooth shading lights the same pixels as flat, without the steps of level
// between facets; inverted, it is as dark as the flat inverted solid.
void DesenhoTest::smoothHidesTheFacetEdges()
{
    view.Vista().DefineAnguloVisao(45);
    const QImage plana = Desenha();
    desenho = TDesenhoTeste::Suave;
    const QImage suave = Desenha();
    QCOMPARE(caminho, TCaminhoDesenho::Arranjos);
    QVERIFY(Resume(suave).mascara == Resume(plana).mascara);
    const int saltoPlano = MaiorSalto(plana), saltoSuave = MaiorSalto(suave);
    QVERIFY2(
        saltoPlano >= 8 && saltoSuave <= 3, qPrintable(QString("%1 vs %2").arg(saltoPlano).arg(saltoSuave)));

    inverte = true;
    const TResumo invertida = Resume(Desenha());
    desenho = TDesenhoTeste::Arranjos;
    const TResumo planaInvertida = Resume(Desenha());
    QVERIFY2(qAbs(invertida.nivelMedio - planaInvertida.nivelMedio) < 3,
        qPrintable(QString("%1 vs %2").arg(invertida.nivelMedio).arg(planaInvertida.nivelMedio)));
}

QTEST_MAIN(DesenhoTest)
#include "desenho_test.moc"
