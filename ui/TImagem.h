// SPDX-License-Identifier: MIT
// TImagem: the drawing area. It owns an image of its own size, white at start,
// and a canvas over it with a current pen position, a black one-pixel pen and
// a white solid brush, as the form library's image control did. What is drawn
// stays. Mouse presses, moves and releases over it are reported in widget pixels.
//
// The image is the canvas at one pixel per profile unit. On a screen with
// more device pixels per unit the area shows a drawing of its own made at
// that density from the same operations, so lines and circles stay sharp
// instead of being scaled up.
#pragma once

#include <QImage>
#include <QLine>
#include <QPoint>
#include <QRect>
#include <QWidget>

#include <functional>
#include <vector>

class TImagem : public QWidget {
    Q_OBJECT
public:
    explicit TImagem(QWidget* Parent = nullptr);

    const QImage& Imagem() const { return imagem; }

    // Canvas operations.
    void MoveTo(int X, int Y);
    void LineTo(int X, int Y);
    // Outline with the pen, filled with the brush, inside the box (X1, Y1)-(X2, Y2),
    // the right and bottom edges excluded.
    void Ellipse(int X1, int Y1, int X2, int Y2);
    // Fills the whole image with the brush.
    void Limpa();
    QPoint PenPos() const { return pen; }

    // The drawing at Escala device pixels per pixel, as the area shows it.
    QImage Renderiza(qreal Escala) const;

    // A drawing of the caller's own, painted instead of the canvas while one
    // is set (the modelling panel's zoomable view); the canvas keeps its
    // strokes for when it is shown again. An empty function shows the canvas.
    using TPintor = std::function<void(QPainter& Pintor)>;
    void DefinePintor(TPintor Pintor);

signals:
    void OnMouseDown(Qt::MouseButton Botao, Qt::KeyboardModifiers Teclas, int X, int Y);
    void OnMouseMove(int X, int Y);
    void OnMouseUp(Qt::MouseButton Botao, int X, int Y);
    // The wheel turned: Graus in eighths of a degree (120 a notch), at Lugar.
    void OnRoda(int Graus, QPointF Lugar);

protected:
    void paintEvent(QPaintEvent* Evento) override;
    void resizeEvent(QResizeEvent* Evento) override;
    void mousePressEvent(QMouseEvent* Evento) override;
    void mouseMoveEvent(QMouseEvent* Evento) override;
    void mouseReleaseEvent(QMouseEvent* Evento) override;
    void wheelEvent(QWheelEvent* Evento) override;

private:
    void AjustaTamanho();

    // What has been drawn since the last Limpa, replayed for the screen at
    // its own density.
    struct TTraco {
        enum { Reta, Elipse } Tipo;
        QLine Linha;
        QRect Caixa;
    };

    QImage imagem;
    QPoint pen;
    std::vector<TTraco> tracos;
    mutable QImage imagemTela;
    mutable std::size_t tracosNaTela = 0; // how many of tracos imagemTela shows
    TPintor pintorProprio;
};
