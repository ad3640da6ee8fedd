// SPDX-License-Identifier: MIT
// The 3D view's frame set-up. Every paint puts the whole fixed-function state
// the solid's drawing relies on back in place (buffers, viewport, projection
// and camera, display settings, eight lights at their defaults, default
// material, white colour), because the previous frame's drawing changed some
// of it: the projection, light 0 and colour material. Then OnPaint runs with
// the context current and the matrix mode on GL_MODELVIEW.
//
// GL 1.1 calls go straight to the system libGL: the view's context is a
// compatibility profile, which keeps immediate mode and fixed-function lighting.
#include "TOGLView.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QScreen>
#include <QSurfaceFormat>
#include <QWheelEvent>

#include <cmath>

#include <GL/gl.h>
#include <GL/glu.h>

namespace {

const GLfloat CorFundo[] = { 0.0f, 0.0f, 0.0f, 1.0f };
const GLfloat CorAmbiente[] = { 1.0f, 1.0f, 1.0f, 1.0f };

// The OpenGL defaults of a light, loaded every frame: the drawing changes
// light 0, and the next frame must find all eight as a fresh context has them.
const GLfloat Branco[] = { 1.0f, 1.0f, 1.0f, 1.0f };
const GLfloat Preto[] = { 0.0f, 0.0f, 0.0f, 1.0f };
const GLfloat PosicaoPadrao[] = { 0.0f, 0.0f, 1.0f, 0.0f };
const GLfloat DirecaoFocoPadrao[] = { 0.0f, 0.0f, -1.0f };

const GLfloat MaterialAmbiente[] = { 0.2f, 0.2f, 0.2f, 1.0f };
const GLfloat MaterialDifuso[] = { 0.8f, 0.8f, 0.8f, 1.0f };

constexpr int NumLuzes = 8;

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

// Position and spot direction are transformed by the modelview current at the
// call. The caller has only a translation there, which leaves a direction
// (w = 0) and the spot direction as they are, so they land on their defaults.
void CarregaLuzPadrao(GLenum Luz)
{
    const GLfloat* cor = Luz == GL_LIGHT0 ? Branco : Preto;
    glLightfv(Luz, GL_AMBIENT, Preto);
    glLightfv(Luz, GL_DIFFUSE, cor);
    glLightfv(Luz, GL_SPECULAR, cor);
    glLightfv(Luz, GL_POSITION, PosicaoPadrao);
    glLightfv(Luz, GL_SPOT_DIRECTION, DirecaoFocoPadrao);
    glLightf(Luz, GL_SPOT_EXPONENT, 0.0f);
    glLightf(Luz, GL_SPOT_CUTOFF, 180.0f);
    glLightf(Luz, GL_CONSTANT_ATTENUATION, 1.0f);
    glLightf(Luz, GL_LINEAR_ATTENUATION, 0.0f);
    glLightf(Luz, GL_QUADRATIC_ATTENUATION, 0.0f);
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
    // Colour material left on by the last frame would make the material
    // calls below follow the current colour instead of taking their values.
    glDisable(GL_COLOR_MATERIAL);
    glColorMaterial(GL_FRONT_AND_BACK, GL_AMBIENT_AND_DIFFUSE);

    glClear(GL_DEPTH_BUFFER_BIT);
    glClearColor(CorFundo[0], CorFundo[1], CorFundo[2], CorFundo[3]);
    glClear(GL_COLOR_BUFFER_BIT);

    const qreal escala = devicePixelRatioF();
    glViewport(0, 0, qRound(width() * escala), qRound(height() * escala));

    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    const double aspecto = height() > 0 ? double(width()) / double(height()) : 1.0;
    gluPerspective(camera.ViewAngle, aspecto, camera.ViewNear, camera.ViewFar);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glTranslated(-camera.PositionX, -camera.PositionY, -camera.PositionZ);
    // The camera turns the projection, so the modelview keeps only the
    // translation: the drawing's light position is placed relative to it.
    glMatrixMode(GL_PROJECTION);
    glRotated(camera.RotationZ, 0.0, 0.0, 1.0);
    glRotated(camera.RotationX, 1.0, 0.0, 0.0);
    glRotated(camera.RotationY, 0.0, 1.0, 0.0);

    glDisable(GL_CULL_FACE);
    glHint(GL_PERSPECTIVE_CORRECTION_HINT, GL_DONT_CARE);
    glPolygonMode(GL_FRONT_AND_BACK, ModoGL(polygonMode));
    glShadeModel(GL_SMOOTH);
    glDisable(GL_POINT_SMOOTH);
    glDisable(GL_LINE_SMOOTH);
    glDisable(GL_POLYGON_SMOOTH);
    glEnable(GL_DITHER);
    glLightModelfv(GL_LIGHT_MODEL_AMBIENT, CorAmbiente);
    glEnable(GL_LIGHTING);
    glDisable(GL_FOG);

    glMatrixMode(GL_MODELVIEW);
    glEnable(GL_DEPTH_TEST);
    for (int i = 0; i < NumLuzes; ++i) {
        const auto luz = static_cast<GLenum>(GL_LIGHT0 + i);
        CarregaLuzPadrao(luz);
        glEnable(luz);
    }
    glMaterialfv(GL_FRONT_AND_BACK, GL_AMBIENT, MaterialAmbiente);
    glMaterialfv(GL_FRONT_AND_BACK, GL_DIFFUSE, MaterialDifuso);
    glMaterialfv(GL_FRONT_AND_BACK, GL_SPECULAR, Preto);
    glMaterialfv(GL_FRONT_AND_BACK, GL_EMISSION, Preto);
    glMaterialf(GL_FRONT_AND_BACK, GL_SHININESS, 0.0f);
    glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
    glEnable(GL_LIGHTING);
    // note: Mesa applies glMaterial and glColor calls made outside glBegin/glEnd
    // lazily. Left pending, the material above lands after the drawing's
    // glEnable(GL_COLOR_MATERIAL) and replaces the colour it copied: a white
    // solid came out with the default grey material. Reading state applies
    // them now, so colour material starts from this frame's values.
    GLfloat corAtual[4];
    glGetFloatv(GL_CURRENT_COLOR, corAtual);

    emit OnPaint();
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
    ReportaArrasto();
    arrastando = false;
    Evento->accept();
}

void TOGLView::mouseDoubleClickEvent(QMouseEvent* Evento)
{
    if (Evento->button() != Qt::LeftButton) {
        QOpenGLWidget::mouseDoubleClickEvent(Evento);
        return;
    }
    ReportaArrasto();
    arrastando = false;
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
    if (passos != 0)
        emit OnRoda(passos);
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
        emit OnTecla(Evento->key());
        Evento->accept();
        return;
    case Qt::Key_Equal: // '+' without Shift on most keyboards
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
