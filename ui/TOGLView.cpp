// SPDX-License-Identifier: MIT
// The 3D view's frame set-up. Every paint sets the whole fixed-function state
// the drawing of the solid relies on (buffers, viewport, projection, camera
// and the user's transform, display settings, the one light, the material
// and the solid's colour), once, from the view's settings; the drawing then
// sends positions and normals only. Then OnPaint runs with the context
// current and the matrix mode on GL_MODELVIEW. A picture of the view is the
// same frame (the same set-up, the same OnPaint) drawn into a framebuffer
// object of the size asked for, so it shows exactly what a paint shows.
//
// GL 1.1 calls go straight to the system libGL: the view's context is a
// compatibility profile, which keeps immediate mode and fixed-function lighting.
#include "TOGLView.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QOpenGLFramebufferObject>
#include <QScreen>
#include <QSurfaceFormat>
#include <QWheelEvent>

#include <cmath>

#include <GL/gl.h>
#include <GL/glu.h>

namespace {

const GLfloat CorFundo[] = { 0.0f, 0.0f, 0.0f, 1.0f };
const GLfloat Preto[] = { 0.0f, 0.0f, 0.0f, 1.0f };

// The camera stands on the Z axis this far from the origin, looking at it.
constexpr double DistanciaCamera = 400;
// Depth range of the perspective.
constexpr double Perto = 0.1, Longe = 1000;

// The lighting: a grey ambient of 0.3 everywhere, and light 0, a point light
// that adds 0.3 ambient and 0.4 diffuse. w = 1: under the camera's
// translation it lands at (100, 0, 0) in eye space, level with the viewer and
// to the right. Its specular part is GL's default, white, but the material
// reflects none.
const GLfloat LuzAmbiente[] = { 0.3f, 0.3f, 0.3f, 1.0f };
const GLfloat LuzDifusa[] = { 0.4f, 0.4f, 0.4f, 1.0f };
const GLfloat LuzEspecular[] = { 1.0f, 1.0f, 1.0f, 1.0f };
const GLfloat PosicaoLuz[] = { 100.0f, 0.0f, 400.0f, 1.0f };

GLenum ModoGL(TPolygonMode Modo)
{
    switch (Modo) {
    case TPolygonMode::pmPoint:
        return GL_POINT;
    case TPolygonMode::pmLine:
        return GL_LINE;
    case TPolygonMode::pmFill:
        break;
    }
    return GL_FILL;
}

void ConfiguraLuz()
{
    glLightModelfv(GL_LIGHT_MODEL_AMBIENT, LuzAmbiente);
    // The position is transformed by the modelview current at the call: the
    // camera's alone, so the light stays put while the solid turns.
    glLightfv(GL_LIGHT0, GL_AMBIENT, LuzAmbiente);
    glLightfv(GL_LIGHT0, GL_DIFFUSE, LuzDifusa);
    glLightfv(GL_LIGHT0, GL_SPECULAR, LuzEspecular);
    glLightfv(GL_LIGHT0, GL_POSITION, PosicaoLuz);
    glEnable(GL_LIGHT0);
    glEnable(GL_LIGHTING);
}

// The solid's material: its colour gives both faces' ambient and diffuse
// (colour material), and it has no specular or emission.
void ConfiguraMaterial(const TEstadoVista& Vista)
{
    glMaterialfv(GL_FRONT_AND_BACK, GL_SPECULAR, Preto);
    glMaterialfv(GL_FRONT_AND_BACK, GL_EMISSION, Preto);
    glMaterialf(GL_FRONT_AND_BACK, GL_SHININESS, 0.0f);
    // note: Mesa applies glMaterial calls made outside glBegin/glEnd lazily.
    // Left pending, a material call lands after glEnable(GL_COLOR_MATERIAL)
    // and may replace what colour material set. Reading state applies them
    // now.
    GLfloat corAtual[4];
    glGetFloatv(GL_CURRENT_COLOR, corAtual);
    glColorMaterial(GL_FRONT_AND_BACK, GL_AMBIENT_AND_DIFFUSE);
    glEnable(GL_COLOR_MATERIAL);
    glColor3f(static_cast<GLfloat>(Vista.CorObjetoR / 255.0), static_cast<GLfloat>(Vista.CorObjetoG / 255.0),
        static_cast<GLfloat>(Vista.CorObjetoB / 255.0));
}

} // namespace

TOGLView::TOGLView(QWidget* Parent)
    : QOpenGLWidget(Parent)
{
    // The view is a window control of its own: it takes the focus by Tab and click.
    setFocusPolicy(Qt::StrongFocus);
    relogioQuadro.setSingleShot(true);
    relogioQuadro.setTimerType(Qt::PreciseTimer);
    connect(&relogioQuadro, &QTimer::timeout, this, &TOGLView::ReportaArrasto);
    desdeUltimoQuadro.start();
    esperaFimMovimento.setSingleShot(true);
    connect(&esperaFimMovimento, &QTimer::timeout, this, &TOGLView::AcabouEspera);
}

void TOGLView::DefineFormatoPadrao()
{
    QSurfaceFormat formato;
    formato.setRenderableType(QSurfaceFormat::OpenGL);
    // A core profile would reject glBegin and the fixed-function lights.
    formato.setProfile(QSurfaceFormat::CompatibilityProfile);
    formato.setRedBufferSize(8);
    formato.setGreenBufferSize(8);
    formato.setBlueBufferSize(8);
    // note: the widget draws into its own framebuffer object, whose depth
    // buffer has 24 bits whatever is asked here.
    formato.setDepthBufferSize(24);
    formato.setSwapBehavior(QSurfaceFormat::DoubleBuffer);
    QSurfaceFormat::setDefaultFormat(formato);
}

void TOGLView::SetPolygonMode(TPolygonMode Modo)
{
    if (Modo == polygonMode)
        return;
    polygonMode = Modo;
    update();
}

void TOGLView::initializeGL()
{
    // Nothing is set once: paintGL sets all the state it needs on every frame.
}

void TOGLView::paintGL()
{
    QElapsedTimer relogio;
    relogio.start();
    const qreal escala = devicePixelRatioF();
    PreparaQuadro(qRound(width() * escala), qRound(height() * escala), false);
    emit OnPaint();
    // Software GL draws when the frame is flushed: waiting here for the last
    // pixel, which the window's composition would wait for anyway, makes the
    // time the frame's whole cost.
    glFinish();
    emit QuadroPintado(static_cast<double>(relogio.nsecsElapsed()) / 1e6);
}

bool TOGLView::EmMovimento() const
{
    return !desenhandoImagem && (arrastando || esperaFimMovimento.isActive());
}

QImage TOGLView::RenderizaImagem(QSize Tamanho, bool FundoTransparente)
{
    Q_ASSERT(Tamanho.width() >= 1 && Tamanho.width() <= LadoMaximoImagem);
    Q_ASSERT(Tamanho.height() >= 1 && Tamanho.height() <= LadoMaximoImagem);
    // The context exists once the view has been shown.
    if (!context())
        return {};
    makeCurrent();
    QImage imagem;
    {
        QOpenGLFramebufferObject quadro(Tamanho, QOpenGLFramebufferObject::Depth);
        if (quadro.isValid() && quadro.bind()) {
            PreparaQuadro(Tamanho.width(), Tamanho.height(), FundoTransparente);
            desenhandoImagem = true;
            emit OnPaint();
            desenhandoImagem = false;
            imagem = quadro.toImage();
            quadro.release();
        }
    }
    doneCurrent();
    if (imagem.isNull())
        return imagem;
    // An opaque frame in the format the view's own grab gives, so the two
    // compare pixel for pixel; a transparent one with straight alpha, as PNG
    // keeps it.
    return imagem.convertToFormat(FundoTransparente ? QImage::Format_ARGB32 : QImage::Format_RGB32);
}

void TOGLView::PreparaQuadro(int Largura, int Altura, bool FundoTransparente)
{
    // Colour material left on by the last frame would make the material
    // calls below follow the current colour instead of taking their values.
    glDisable(GL_COLOR_MATERIAL);

    glClear(GL_DEPTH_BUFFER_BIT);
    glClearColor(CorFundo[0], CorFundo[1], CorFundo[2], FundoTransparente ? 0.0f : CorFundo[3]);
    glClear(GL_COLOR_BUFFER_BIT);

    glViewport(0, 0, Largura, Altura);

    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    // Aspect 1 whatever the view's shape: a view taller than wide shows the
    // solid stretched vertically.
    gluPerspective(static_cast<GLdouble>(vista.AnguloVisao), 1.0, Perto, Longe);

    glDisable(GL_CULL_FACE);
    glHint(GL_PERSPECTIVE_CORRECTION_HINT, GL_DONT_CARE);
    glPolygonMode(GL_FRONT_AND_BACK, ModoGL(polygonMode));
    glShadeModel(GL_SMOOTH);
    glDisable(GL_POINT_SMOOTH);
    glDisable(GL_LINE_SMOOTH);
    glDisable(GL_POLYGON_SMOOTH);
    glEnable(GL_DITHER);
    glDisable(GL_FOG);
    glEnable(GL_DEPTH_TEST);

    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glTranslated(0.0, 0.0, -DistanciaCamera);
    ConfiguraLuz();
    ConfiguraMaterial(vista);
    // The user's transform goes onto the camera's.
    glTranslated(vista.TranslacaoX, vista.TranslacaoY, vista.TranslacaoZ);
    glRotated(vista.RotacaoX, 1.0, 0.0, 0.0);
    glRotated(vista.RotacaoY, 0.0, 1.0, 0.0);
    glRotated(vista.RotacaoZ, 0.0, 0.0, 1.0);
}

// ---- Gestures ------------------------------------------------------------

namespace {

// One wheel notch, in eighths of a degree.
constexpr int PassoRoda = 120;

} // namespace

void TOGLView::mousePressEvent(QMouseEvent* Evento)
{
    const bool esquerdo = Evento->button() == Qt::LeftButton;
    if (!esquerdo && Evento->button() != Qt::MiddleButton) {
        // The right button opens the context menu.
        QOpenGLWidget::mousePressEvent(Evento);
        return;
    }
    setFocus(Qt::MouseFocusReason);
    ReportaArrasto();
    arrastando = true;
    modoArrasto
        = esquerdo && !(Evento->modifiers() & Qt::ShiftModifier) ? TModoArrasto::Gira : TModoArrasto::Move;
    ultimaPosicao = Evento->position().toPoint();
    Evento->accept();
}

void TOGLView::mouseMoveEvent(QMouseEvent* Evento)
{
    if (!arrastando) {
        QOpenGLWidget::mouseMoveEvent(Evento);
        return;
    }
    const QPoint p = Evento->position().toPoint();
    arrastoPendente += p - ultimaPosicao;
    ultimaPosicao = p;
    AgendaArrasto();
    Evento->accept();
}

void TOGLView::mouseReleaseEvent(QMouseEvent* Evento)
{
    if (!arrastando || (Evento->buttons() & (Qt::LeftButton | Qt::MiddleButton))) {
        QOpenGLWidget::mouseReleaseEvent(Evento);
        return;
    }
    const QPoint p = Evento->position().toPoint();
    arrastoPendente += p - ultimaPosicao;
    TerminaArrasto();
    Evento->accept();
}

void TOGLView::TerminaArrasto()
{
    if (!arrastando)
        return;
    ReportaArrasto();
    arrastando = false;
    if (!esperaFimMovimento.isActive())
        emit FimMovimento();
}

void TOGLView::focusOutEvent(QFocusEvent* Evento)
{
    if (Evento->reason() == Qt::ActiveWindowFocusReason || Evento->reason() == Qt::PopupFocusReason)
        TerminaArrasto();
    QOpenGLWidget::focusOutEvent(Evento);
}

void TOGLView::hideEvent(QHideEvent* Evento)
{
    TerminaArrasto();
    QOpenGLWidget::hideEvent(Evento);
}

void TOGLView::ProlongaMovimento()
{
    esperaFimMovimento.start(EsperaFimMovimentoMs);
}

void TOGLView::AcabouEspera()
{
    if (!arrastando)
        emit FimMovimento();
}

void TOGLView::mouseDoubleClickEvent(QMouseEvent* Evento)
{
    if (Evento->button() != Qt::LeftButton) {
        QOpenGLWidget::mouseDoubleClickEvent(Evento);
        return;
    }
    TerminaArrasto();
    emit OnDuploClique();
    Evento->accept();
}

void TOGLView::wheelEvent(QWheelEvent* Evento)
{
    // Fine-grained wheels and touchpads send fractions of a notch: they add
    // up to whole steps.
    rodaPendente += Evento->angleDelta().y();
    const int passos = rodaPendente / PassoRoda;
    rodaPendente -= passos * PassoRoda;
    if (passos != 0) {
        ProlongaMovimento();
        emit OnRoda(passos);
    }
    Evento->accept();
}

void TOGLView::keyPressEvent(QKeyEvent* Evento)
{
    switch (Evento->key()) {
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_Plus:
    case Qt::Key_Minus:
        ProlongaMovimento();
        emit OnTecla(Evento->key());
        Evento->accept();
        return;
    case Qt::Key_Equal: // '+' without Shift on most keyboards
        ProlongaMovimento();
        emit OnTecla(Qt::Key_Plus);
        Evento->accept();
        return;
    default:
        // Left to the window: Enter, Backspace, shortcuts.
        QOpenGLWidget::keyPressEvent(Evento);
    }
}

// Reports the gathered motion at the next frame boundary: right away when a
// frame has passed since the last report, otherwise when it will have.
void TOGLView::AgendaArrasto()
{
    if (relogioQuadro.isActive())
        return;
    const qreal hz = screen() && screen()->refreshRate() > 1 ? screen()->refreshRate() : 60.0;
    const auto quadroMs = static_cast<qint64>(std::ceil(1000.0 / hz));
    const qint64 falta = quadroMs - desdeUltimoQuadro.elapsed();
    relogioQuadro.start(static_cast<int>(qMax<qint64>(0, falta)));
}

void TOGLView::ReportaArrasto()
{
    relogioQuadro.stop();
    if (arrastoPendente.isNull())
        return;
    const QPoint d = arrastoPendente;
    arrastoPendente = {};
    desdeUltimoQuadro.restart();
    emit OnArrasta(modoArrasto, d.x(), d.y());
}
