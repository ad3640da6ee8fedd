// TOGLView: the 3D view. A QOpenGLWidget that prepares every frame the way the
// solid's drawing expects (cleared buffers, viewport, projection and camera,
// display settings, eight default lights, default material, white current
// colour), then emits OnPaint with the context current, so the window's
// paint handler can draw. Outside OnPaint no context is current.
//
// Setters store and request a repaint (update()); Qt merges repeated
// requests into one paint.
#pragma once

#include <QOpenGLWidget>

// The polygon rasterisation of front and back faces.
enum class TPolygonMode { pmPoint, pmLine, pmFill };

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

protected:
    void initializeGL() override;
    void paintGL() override;

private:
    TPolygonMode polygonMode = TPolygonMode::pmFill;
    TOGLCamera camera;
};
