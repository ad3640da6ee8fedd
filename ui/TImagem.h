// TImagem: the drawing area. It owns an image of its own size, white at start,
// and a canvas over it with a current pen position, a black one-pixel pen and
// a white solid brush, as the form library's image control did. What is drawn
// stays. Mouse presses and moves over it are reported in widget pixels.
#pragma once

#include <QImage>
#include <QPoint>
#include <QWidget>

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

signals:
    void OnMouseDown(Qt::MouseButton Botao, int X, int Y);
    void OnMouseMove(int X, int Y);

protected:
    void paintEvent(QPaintEvent* Evento) override;
    void resizeEvent(QResizeEvent* Evento) override;
    void mousePressEvent(QMouseEvent* Evento) override;
    void mouseMoveEvent(QMouseEvent* Evento) override;

private:
    void AjustaTamanho();

    QImage imagem;
    QPoint pen;
};
