// SPDX-License-Identifier: MIT
// The drawing area's canvas. Lines follow the old raster rule: a line from the
// pen to (X, Y) covers every pixel but the last, and leaves the pen at (X, Y);
// an ellipse fills its box but the right column and bottom row.
#include "TImagem.h"

#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>

#include <cstdlib>

TImagem::TImagem(QWidget* Parent)
    : QWidget(Parent)
{
    setMouseTracking(true);
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void TImagem::MoveTo(int X, int Y)
{
    pen = { X, Y };
}

void TImagem::LineTo(int X, int Y)
{
    AjustaTamanho();
    if (pen != QPoint(X, Y))
        tracos.push_back({ TTraco::Reta, QLine(pen, QPoint(X, Y)), {} });
    // Bresenham from the pen to the end, the end pixel left out.
    int x = pen.x(), y = pen.y();
    const int dx = std::abs(X - x), dy = -std::abs(Y - y);
    const int sx = x < X ? 1 : -1, sy = y < Y ? 1 : -1;
    int erro = dx + dy;
    while (x != X || y != Y) {
        if (imagem.valid(x, y))
            imagem.setPixel(x, y, qRgb(0, 0, 0));
        const int e2 = 2 * erro;
        if (e2 >= dy) {
            erro += dy;
            x += sx;
        }
        if (e2 <= dx) {
            erro += dx;
            y += sy;
        }
    }
    pen = { X, Y };
    update();
}

void TImagem::Ellipse(int X1, int Y1, int X2, int Y2)
{
    AjustaTamanho();
    QPainter p(&imagem);
    p.setPen(QPen(Qt::black, 0));
    p.setBrush(Qt::white);
    p.drawEllipse(QRect(X1, Y1, X2 - X1 - 1, Y2 - Y1 - 1));
    tracos.push_back({ TTraco::Elipse, {}, QRect(X1, Y1, X2 - X1 - 1, Y2 - Y1 - 1) });
    update();
}

void TImagem::Limpa()
{
    AjustaTamanho();
    imagem.fill(Qt::white);
    tracos.clear();
    imagemTela = QImage();
    update();
}

void TImagem::DefinePintor(TPintor Pintor)
{
    pintorProprio = std::move(Pintor);
    update();
}

void TImagem::paintEvent(QPaintEvent*)
{
    AjustaTamanho();
    if (pintorProprio) {
        QPainter p(this);
        pintorProprio(p);
        return;
    }
    const qreal escala = devicePixelRatioF();
    QPainter pintor(this);
    if (escala == 1.0)
        pintor.drawImage(0, 0, imagem);
    else
        pintor.drawImage(QRectF(rect()), Renderiza(escala));
}

// The last rendering is kept and brought up to date with the strokes drawn
// since, so a click costs one circle and one line, not the whole drawing.
// note: what was drawn before the control last changed size is redrawn from
// the strokes only, which is all the canvas ever holds.
QImage TImagem::Renderiza(qreal Escala) const
{
    const QSize tamanho = (QSizeF(size()) * Escala).toSize();
    if (imagemTela.size() != tamanho || imagemTela.devicePixelRatio() != Escala
        || tracosNaTela > tracos.size()) {
        imagemTela = QImage(tamanho, QImage::Format_RGB32);
        imagemTela.setDevicePixelRatio(Escala);
        imagemTela.fill(Qt::white);
        tracosNaTela = 0;
    }
    QPainter p(&imagemTela);
    p.setRenderHint(QPainter::Antialiasing);
    // Pixel centres: a one-pixel line at row y covers device rows y*Escala to (y+1)*Escala.
    p.translate(0.5, 0.5);
    for (; tracosNaTela < tracos.size(); ++tracosNaTela) {
        const TTraco& t = tracos[tracosNaTela];
        if (t.Tipo == TTraco::Reta) {
            p.setPen(QPen(Qt::black, 1.0, Qt::SolidLine, Qt::SquareCap));
            p.drawLine(QLineF(t.Linha));
        } else {
            p.setPen(QPen(Qt::black, 1.0));
            p.setBrush(Qt::white);
            p.drawEllipse(QRectF(t.Caixa));
        }
    }
    return imagemTela;
}

void TImagem::resizeEvent(QResizeEvent*)
{
    AjustaTamanho();
}

// The image takes the control's size; what was drawn stays where it was.
// Drawing may start before the control is first shown and gets its resize
// event, so every canvas operation checks too.
void TImagem::AjustaTamanho()
{
    if (imagem.size() == size())
        return;
    QImage nova(size(), QImage::Format_RGB32);
    nova.fill(Qt::white);
    QPainter(&nova).drawImage(0, 0, imagem);
    imagem = nova;
}

void TImagem::mousePressEvent(QMouseEvent* Evento)
{
    const QPoint p = Evento->position().toPoint();
    emit OnMouseDown(Evento->button(), Evento->modifiers(), p.x(), p.y());
}

void TImagem::mouseReleaseEvent(QMouseEvent* Evento)
{
    const QPoint p = Evento->position().toPoint();
    emit OnMouseUp(Evento->button(), p.x(), p.y());
}

void TImagem::mouseMoveEvent(QMouseEvent* Evento)
{
    const QPoint p = Evento->position().toPoint();
    emit OnMouseMove(p.x(), p.y());
}

void TImagem::wheelEvent(QWheelEvent* Evento)
{
    const int graus = Evento->angleDelta().y();
    if (graus == 0 || !pintorProprio) {
        // The canvas does not zoom: the wheel goes on to the window.
        Evento->ignore();
        return;
    }
    emit OnRoda(graus, Evento->position());
}
