// SPDX-License-Identifier: MIT
// TOGLView: the 3D view. A QOpenGLWidget that owns how the solid is seen and
// sets up every frame from it (cleared buffers, viewport, projection, camera,
// the user's rotation and translation, display settings, the light and the
// solid's material), then emits OnPaint with the context current, so the
// window's paint handler sends the geometry. Outside OnPaint no context is
// current.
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
#include <QImage>
#include <QOpenGLWidget>
#include <QPoint>
#include <QTimer>

#include <cstdint>

// The polygon rasterisation of front and back faces.
enum class TPolygonMode { pmPoint, pmLine, pmFill };

// What a drag over the view does: left button turns, middle button or
// Shift + left moves.
enum class TModoArrasto { Gira, Move };

// What the user set about how the solid is seen: rotation about X, Y and Z
// (degrees, applied X first), translation (pixels), the solid's colour (0..255
// a component) and the field of view (degrees). The view owns it and applies
// it to every frame; the setters keep the names the program has always used.
struct TEstadoVista {
    int32_t RotacaoX = 0, RotacaoY = 0, RotacaoZ = 0;
    int32_t TranslacaoX = 0, TranslacaoY = 0, TranslacaoZ = 0;
    int32_t CorObjetoR = 0, CorObjetoG = 0, CorObjetoB = 0;
    int32_t AnguloVisao = 0;

    void DefineAnguloVisao(int32_t A) { AnguloVisao = A; }
    void DefineRotacao(int32_t X, int32_t Y, int32_t Z)
    {
        RotacaoX = X;
        RotacaoY = Y;
        RotacaoZ = Z;
    }
    void DefineTranslacao(int32_t X, int32_t Y, int32_t Z)
    {
        TranslacaoX = X;
        TranslacaoY = Y;
        TranslacaoZ = Z;
    }
    void DefineCor(int32_t R, int32_t G, int32_t B)
    {
        CorObjetoR = R;
        CorObjetoG = G;
        CorObjetoB = B;
    }
    bool operator==(const TEstadoVista&) const = default;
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

    // The settings the next frames are drawn with. Changing them does not
    // repaint by itself: call Invalidate() after.
    TEstadoVista& Vista() { return vista; }
    const TEstadoVista& Vista() const { return vista; }

    // Asks for a repaint; repeated requests before the next paint merge.
    void Invalidate() { update(); }

    // The largest side, in pixels, of a picture of the view.
    static constexpr int LadoMaximoImagem = 4096;
    // The view as the next paint would show it, drawn off-screen at Tamanho
    // pixels (each side 1 to LadoMaximoImagem) through the same frame set-up
    // and OnPaint. The projection keeps its aspect of 1, so the solid scales
    // with the picture as it does with the view. FundoTransparente: where
    // nothing is drawn, alpha 0 (Format_ARGB32); otherwise opaque
    // (Format_RGB32), as grabFramebuffer() gives the view. A null image when
    // the view has no context yet (never shown) or GL cannot make the buffer.
    QImage RenderizaImagem(QSize Tamanho, bool FundoTransparente);

    // True while the user moves the view: from a press of the button that
    // drags until it is let go, and until EsperaFimMovimentoMs after the last
    // wheel step or key. Never while a picture of the view is drawn.
    bool EmMovimento() const;
    static constexpr int EsperaFimMovimentoMs = 150;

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
    // The motion EmMovimento tells of has ended.
    void FimMovimento();
    // After each paint of the view on the screen: its cost in milliseconds,
    // from the frame's set-up until GL has drawn its last pixel.
    void QuadroPintado(double Ms);

protected:
    void initializeGL() override;
    void paintGL() override;
    void mousePressEvent(QMouseEvent* Evento) override;
    void mouseMoveEvent(QMouseEvent* Evento) override;
    void mouseReleaseEvent(QMouseEvent* Evento) override;
    void mouseDoubleClickEvent(QMouseEvent* Evento) override;
    void wheelEvent(QWheelEvent* Evento) override;
    void keyPressEvent(QKeyEvent* Evento) override;
    void focusOutEvent(QFocusEvent* Evento) override;
    void hideEvent(QHideEvent* Evento) override;

private:
    // Sets up a frame of Largura x Altura pixels in the framebuffer bound now.
    void PreparaQuadro(int Largura, int Altura, bool FundoTransparente);
    void AgendaArrasto();
    void ReportaArrasto();
    // A drag ends by its button let go, or when the view loses the mouse to
    // another window or a dialog that would keep the release from it.
    void TerminaArrasto();
    // A wheel step or a key: motion until EsperaFimMovimentoMs from now.
    void ProlongaMovimento();
    void AcabouEspera();

    TPolygonMode polygonMode = TPolygonMode::pmFill;
    TEstadoVista vista;

    // The drag in progress: its mode, the last pointer position, the motion
    // not yet reported, and when the last report went out.
    bool arrastando = false;
    TModoArrasto modoArrasto = TModoArrasto::Gira;
    QPoint ultimaPosicao;
    QPoint arrastoPendente;
    QTimer relogioQuadro;
    QElapsedTimer desdeUltimoQuadro;
    int rodaPendente = 0; // eighths of a degree short of a whole wheel step
    // Runs from each wheel step or key until the motion counts as ended.
    QTimer esperaFimMovimento;
    bool desenhandoImagem = false;
};
