// SPDX-License-Identifier: MIT
// TOGLView: the 3D view. A QOpenGLWidget that prepares every frame the way the
// solid's drawing expects (cleared buffers, viewport, projection and camera,
// display settings, eight default lights, default material, white current
// colour), then emits OnPaint with the context current, so the window's
// paint handler can draw. Outside OnPaint no context is current.
//
// Setters store and request a repaint (update()); Qt merges repeated
// requests into one paint.
//
// The mouse and the keys over the view are reported as gestures (orbit, pan,
// zoom, reset, key steps); the window turns them into control values. Drag
// motion is gathered and reported at most once per displayed frame, so a
// fast drag costs one paint per frame however many events the mouse sends.
#pragma once

#include <QElapsedTimer>
#include <QOpenGLWidget>
#include <QPoint>
#include <QTimer>

// The polygon rasterisation of front and back faces.
enum class TPolygonMode { pmPoint, pmLine, pmFill };

// What a drag over the view does: left button turns, middle button or
// Shift + left moves.
enum class TModoArrasto { Gira, Move };

// The view's camera: where it stands and how it looks. The view applies it at
// the start of every frame.
struct TOGLCamera {
    double PositionX = 0, PositionY = 0, PositionZ = 400;
    double RotationX = 0, RotationY = 0, RotationZ = 0;
    double ViewNear = 0.1;
    double ViewFar = 1000;
    double ViewAngle = 90;
};

class TOGLView : public QOpenGLWidget {
    Q_OBJECT
public:
    explicit TOGLView(QWidget* Parent = nullptr);

    // The surface format the view needs (double buffer, RGBA 8/8/8, depth,
    // compatibility profile for immediate mode). Call once in main(), before
    // the QApplication exists.
    static void DefineFormatoPadrao();

    TPolygonMode PolygonMode() const { return polygonMode; }
    // Repaints only when the mode changes.
    void SetPolygonMode(TPolygonMode Modo);

    TOGLCamera& Camera() { return camera; }

    // Asks for a repaint; repeated requests before the next paint merge.
    void Invalidate() { update(); }

signals:
    // Emitted inside each paint, after the frame is prepared.
    void OnPaint();
    // Drag motion in pixels since the last report (y grows downwards); at
    // most one report per displayed frame, and the rest when the button is let go.
    void OnArrasta(TModoArrasto Modo, int Dx, int Dy);
    // Wheel steps: positive when the wheel turns forward (away from the user).
    void OnRoda(int Passos);
    // Double-click with the left button.
    void OnDuploClique();
    // An arrow key, '+' or '-' while the view has the focus.
    void OnTecla(int Tecla);

protected:
    void initializeGL() override;
    void paintGL() override;
    void mousePressEvent(QMouseEvent* Evento) override;
    void mouseMoveEvent(QMouseEvent* Evento) override;
    void mouseReleaseEvent(QMouseEvent* Evento) override;
    void mouseDoubleClickEvent(QMouseEvent* Evento) override;
    void wheelEvent(QWheelEvent* Evento) override;
    void keyPressEvent(QKeyEvent* Evento) override;

private:
    void AgendaArrasto();
    void ReportaArrasto();

    TPolygonMode polygonMode = TPolygonMode::pmFill;
    TOGLCamera camera;

    // The drag in progress: its mode, the last pointer position, the motion
    // not yet reported, and when the last report went out.
    bool arrastando = false;
    TModoArrasto modoArrasto = TModoArrasto::Gira;
    QPoint ultimaPosicao;
    QPoint arrastoPendente;
    QTimer relogioQuadro;
    QElapsedTimer desdeUltimoQuadro;
    int rodaPendente = 0; // eighths of a degree short of a whole wheel step
};
