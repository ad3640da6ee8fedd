// SPDX-License-Identifier: MIT
// TStringGrid: the string grid, painted by hand from a flat vector of texts.
//
// Geometry: every column is colWidth pixels plus a 1-pixel grid line, every
// row rowHeight plus a grid line. Row 0 and column 0 are fixed at the top and
// left of the viewport; the scroll bars count whole data rows and columns, so
// the vertical bar's value is TopRow() - 1 and the horizontal one's is
// LeftCol() - 1. The frame is a 2-pixel sunken Windows panel, so a grid sized
// for the form library (columns + scroll bar + 2 x 2 border) fits the same way.
//
// Writing a cell is a string assignment; only a visible cell whose text really
// changes also asks for a repaint, which Qt merges with the others.
#include "TStringGrid.h"

#include "TGradeAcessivel.h"

#include <QApplication>
#include <QClipboard>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>
#include <QToolTip>

#include <algorithm>

namespace {

// Text is drawn this far from the cell's left edge.
constexpr int MargemTexto = 2;

} // namespace

TStringGrid::TStringGrid(QWidget* Parent)
    : QAbstractScrollArea(Parent)
    , celulas(std::size_t(rowCount) * std::size_t(colCount))
    , adiadas(celulas.size(), 0)
{
    setFrameStyle(QFrame::WinPanel | QFrame::Sunken);
    setFocusPolicy(Qt::StrongFocus);
    viewport()->setBackgroundRole(QPalette::Base);
    AtualizaBarras();
    InstalaAcessibilidadeGrade();
}

void TStringGrid::SetColCount(int N)
{
    // One fixed and at least one data column.
    N = std::max(N, 2);
    if (N == colCount)
        return;
    std::vector<QString> novas(std::size_t(rowCount) * std::size_t(N));
    std::vector<char> novasAdiadas(novas.size(), 0);
    const int comuns = std::min(N, colCount);
    for (int r = 0; r < rowCount; ++r) {
        for (int c = 0; c < comuns; ++c) {
            novas[std::size_t(r) * N + c] = std::move(celulas[std::size_t(r) * colCount + c]);
            novasAdiadas[std::size_t(r) * N + c] = adiadas[std::size_t(r) * colCount + c];
        }
    }
    celulas = std::move(novas);
    adiadas = std::move(novasAdiadas);
    colCount = N;
    col = std::min(col, colCount - 1);
    ancora = std::min(ancora, rowCount - 1);
    AtualizaBarras();
    viewport()->update();
}

void TStringGrid::SetRowCount(int N)
{
    // One fixed and at least one data row.
    N = std::max(N, 2);
    if (N == rowCount)
        return;
    // Row-major: rows come and go at the end of the store.
    celulas.resize(std::size_t(N) * std::size_t(colCount));
    adiadas.resize(celulas.size(), 0);
    rowCount = N;
    row = std::min(row, rowCount - 1);
    ancora = std::min(ancora, rowCount - 1);
    AtualizaBarras();
    viewport()->update();
}

void TStringGrid::SetDefaultColWidth(int Pixels)
{
    colWidth = std::max(Pixels, 0);
    AtualizaBarras();
    viewport()->update();
}

void TStringGrid::SetDefaultRowHeight(int Pixels)
{
    rowHeight = std::max(Pixels, 0);
    AtualizaBarras();
    viewport()->update();
}

const QString& TStringGrid::Cells(int Col, int Row) const
{
    static const QString vazio;
    if (Col < 0 || Col >= colCount || Row < 0 || Row >= rowCount)
        return vazio;
    const std::size_t i = std::size_t(Row) * colCount + Col;
    if (adiadas[i]) {
        adiadas[i] = 0;
        celulas[i] = fonte ? fonte(Col, Row) : QString();
    }
    return celulas[i];
}

void TStringGrid::SetCells(int Col, int Row, const QString& Texto)
{
    if (Col < 0 || Col >= colCount || Row < 0 || Row >= rowCount)
        return;
    const std::size_t i = std::size_t(Row) * colCount + Col;
    const bool eraAdiada = adiadas[i] != 0;
    adiadas[i] = 0;
    QString& celula = celulas[i];
    if (!CelulaVisivel(Col, Row)) {
        celula = Texto;
        return;
    }
    if (!eraAdiada && celula == Texto)
        return;
    celula = Texto;
    viewport()->update();
}

void TStringGrid::AdiaLinhas(int Ate)
{
    Ate = std::min(Ate, rowCount - 1);
    if (Ate < 1)
        return;
    for (int r = 1; r <= Ate; ++r)
        std::fill_n(adiadas.begin() + std::ptrdiff_t(r) * colCount + 1, colCount - 1, char(1));
    // Which of them changed is not known without making them: repaint the
    // rows shown if any of them is among the deferred.
    if (TopRow() <= Ate)
        viewport()->update();
}

int TStringGrid::TopRow() const
{
    return verticalScrollBar()->value() + 1;
}

void TStringGrid::SetTopRow(int Row)
{
    // The scroll bar clamps to the rows that exist.
    verticalScrollBar()->setValue(Row - 1);
}

int TStringGrid::LeftCol() const
{
    return horizontalScrollBar()->value() + 1;
}

int TStringGrid::LinhasInteiras() const
{
    const int passo = rowHeight + 1;
    return std::max(1, (viewport()->height() - passo) / passo);
}

int TStringGrid::ColunasInteiras() const
{
    const int passo = colWidth + 1;
    return std::max(1, (viewport()->width() - passo) / passo);
}

bool TStringGrid::CelulaVisivel(int Col, int Row) const
{
    // A data row r is drawn at y = (r - TopRow() + 1) * step; partly shown
    // rows at the bottom count as visible.
    if (Row > 0) {
        const int topo = TopRow();
        if (Row < topo || (Row - topo + 1) * (rowHeight + 1) >= viewport()->height())
            return false;
    }
    if (Col > 0) {
        const int esquerda = LeftCol();
        if (Col < esquerda || (Col - esquerda + 1) * (colWidth + 1) >= viewport()->width())
            return false;
    }
    return true;
}

void TStringGrid::AtualizaBarras()
{
    // Scrolled to the end, the last row and column are shown whole.
    const int linhas = LinhasInteiras();
    QScrollBar* vertical = verticalScrollBar();
    vertical->setRange(0, std::max(0, rowCount - 1 - linhas));
    vertical->setPageStep(linhas);
    vertical->setSingleStep(1);

    const int colunas = ColunasInteiras();
    QScrollBar* horizontal = horizontalScrollBar();
    horizontal->setRange(0, std::max(0, colCount - 1 - colunas));
    horizontal->setPageStep(colunas);
    horizontal->setSingleStep(1);
}

void TStringGrid::Seleciona(int Col, int Row, bool Estende)
{
    Col = std::clamp(Col, 1, colCount - 1);
    Row = std::clamp(Row, 1, rowCount - 1);
    const int novaAncora = Estende ? ancora : Row;
    if (Col != col || Row != row || novaAncora != ancora) {
        col = Col;
        row = Row;
        ancora = novaAncora;
        viewport()->update();
        NotificaSelecao(this);
    }

    const int linhas = LinhasInteiras();
    if (row < TopRow())
        SetTopRow(row);
    else if (row >= TopRow() + linhas)
        SetTopRow(row - linhas + 1);

    const int colunas = ColunasInteiras();
    if (col < LeftCol())
        horizontalScrollBar()->setValue(col - 1);
    else if (col >= LeftCol() + colunas)
        horizontalScrollBar()->setValue(col - colunas);
}

void TStringGrid::SelecionaLinhas(int De, int Ate)
{
    Seleciona(col, std::clamp(De, 1, rowCount - 1));
    Seleciona(col, Ate, true);
}

QString TStringGrid::TextoSelecionado() const
{
    QString texto;
    const int ultima = std::min(UltimaLinhaSelecionada(), LinhasDados());
    for (int r = PrimeiraLinhaSelecionada(); r <= ultima; ++r) {
        for (int c = 0; c < colCount; ++c) {
            if (c > 0)
                texto += u'\t';
            texto += Cells(c, r);
        }
        texto += u'\n';
    }
    return texto;
}

QPoint TStringGrid::CelulaEm(const QPoint& Ponto) const
{
    const int passoX = colWidth + 1;
    const int passoY = rowHeight + 1;
    if (Ponto.x() < passoX || Ponto.y() < passoY || Ponto.x() >= viewport()->width()
        || Ponto.y() >= viewport()->height())
        return { -1, -1 };
    const int c = LeftCol() + (Ponto.x() - passoX) / passoX;
    const int r = TopRow() + (Ponto.y() - passoY) / passoY;
    if (c >= colCount || r >= rowCount)
        return { -1, -1 };
    return { c, r };
}

QRect TStringGrid::RetanguloCelula(int Col, int Row) const
{
    if (Col < 0 || Col >= colCount || Row < 0 || Row >= rowCount || !CelulaVisivel(Col, Row))
        return {};
    const int x = Col == 0 ? 0 : (Col - LeftCol() + 1) * (colWidth + 1);
    const int y = Row == 0 ? 0 : (Row - TopRow() + 1) * (rowHeight + 1);
    return { x, y, colWidth, rowHeight };
}

bool TStringGrid::TextoCortado(int Col, int Row) const
{
    return fontMetrics().horizontalAdvance(Cells(Col, Row)) > colWidth - MargemTexto;
}

// A cut-off cell shows its whole text; elsewhere the grid's own tooltip.
bool TStringGrid::viewportEvent(QEvent* Evento)
{
    if (Evento->type() != QEvent::ToolTip)
        return QAbstractScrollArea::viewportEvent(Evento);
    const auto* ajuda = static_cast<QHelpEvent*>(Evento);
    const QPoint celula = CelulaEm(ajuda->pos());
    if (celula.x() >= 0 && TextoCortado(celula.x(), celula.y()))
        QToolTip::showText(ajuda->globalPos(), Cells(celula.x(), celula.y()), viewport(),
            RetanguloCelula(celula.x(), celula.y()));
    else if (!toolTip().isEmpty())
        QToolTip::showText(ajuda->globalPos(), toolTip(), viewport());
    else
        QToolTip::hideText();
    return true;
}

void TStringGrid::paintEvent(QPaintEvent* Evento)
{
    QPainter pintor(viewport());
    const QPalette& paleta = palette();
    const int largura = viewport()->width();
    const int altura = viewport()->height();
    const int passoX = colWidth + 1;
    const int passoY = rowHeight + 1;

    pintor.fillRect(Evento->rect(), paleta.base());

    // The columns and rows on screen: the fixed one, then the data ones from
    // the scroll position until the viewport ends.
    struct TFaixa {
        int indice;
        int inicio;
    };
    std::vector<TFaixa> colunas { { 0, 0 } };
    for (int c = LeftCol(), x = passoX; c < colCount && x < largura; ++c, x += passoX)
        colunas.push_back({ c, x });
    std::vector<TFaixa> linhas { { 0, 0 } };
    for (int r = TopRow(), y = passoY; r < rowCount && y < altura; ++r, y += passoY)
        linhas.push_back({ r, y });
    const int fimX = colunas.back().inicio + passoX; // just past the last grid line
    const int fimY = linhas.back().inicio + passoY;

    // Backgrounds of the fixed row and column; their cells get a raised edge.
    pintor.fillRect(QRect(0, 0, std::min(fimX, largura), passoY), paleta.button());
    pintor.fillRect(QRect(0, 0, passoX, std::min(fimY, altura)), paleta.button());
    const bool realca = hasFocus();
    const bool variasLinhas = ancora != row;
    for (const TFaixa& l : linhas) {
        for (const TFaixa& c : colunas) {
            const QRect celula(c.inicio, l.inicio, colWidth, rowHeight);
            if (!celula.intersects(Evento->rect()))
                continue;
            const bool fixa = l.indice == 0 || c.indice == 0;
            const bool naFaixa
                = l.indice >= PrimeiraLinhaSelecionada() && l.indice <= UltimaLinhaSelecionada();
            const bool selecionada = realca && (variasLinhas ? naFaixa : l.indice == row && c.indice == col);
            if (fixa) {
                pintor.setPen(paleta.color(QPalette::Light));
                pintor.drawLine(celula.topLeft(), celula.topRight());
                pintor.drawLine(celula.topLeft(), celula.bottomLeft());
                pintor.setPen(paleta.color(QPalette::Dark));
                pintor.drawLine(celula.bottomLeft(), celula.bottomRight());
                pintor.drawLine(celula.topRight(), celula.bottomRight());
            } else if (selecionada) {
                pintor.fillRect(celula, paleta.highlight());
            }
            const QString& texto = Cells(c.indice, l.indice);
            if (texto.isEmpty())
                continue;
            pintor.setPen(paleta.color(fixa ? QPalette::ButtonText
                    : selecionada           ? QPalette::HighlightedText
                                            : QPalette::Text));
            // drawText clips to the rectangle it is given.
            pintor.drawText(celula.adjusted(MargemTexto, 0, 0, 0),
                Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, texto);
        }
    }

    // Grid lines after each cell: dark around the fixed cells, light between
    // the data cells.
    QList<QLine> linhasFixas;
    QList<QLine> linhasDados;
    for (const TFaixa& c : colunas) {
        const int x = c.inicio + colWidth;
        linhasFixas.append(QLine(x, 0, x, rowHeight));
        (c.indice == 0 ? linhasFixas : linhasDados).append(QLine(x, passoY, x, fimY - 1));
    }
    for (const TFaixa& l : linhas) {
        const int y = l.inicio + rowHeight;
        linhasFixas.append(QLine(0, y, colWidth, y));
        (l.indice == 0 ? linhasFixas : linhasDados).append(QLine(passoX, y, fimX - 1, y));
    }
    pintor.setPen(paleta.color(QPalette::Midlight));
    pintor.drawLines(linhasDados);
    pintor.setPen(paleta.color(QPalette::Shadow));
    pintor.drawLines(linhasFixas);
}

void TStringGrid::resizeEvent(QResizeEvent* Evento)
{
    QAbstractScrollArea::resizeEvent(Evento);
    AtualizaBarras();
}

void TStringGrid::mousePressEvent(QMouseEvent* Evento)
{
    if (Evento->button() != Qt::LeftButton) {
        QAbstractScrollArea::mousePressEvent(Evento);
        return;
    }
    // A press on a grid line belongs to the cell before it; fixed cells and
    // the empty area beyond the last cell select nothing.
    const QPoint celula = CelulaEm(Evento->position().toPoint());
    if (celula.x() >= 0)
        Seleciona(celula.x(), celula.y(), Evento->modifiers().testFlag(Qt::ShiftModifier));
    Evento->accept();
}

// The press did the work; the release ends the click here rather than
// reaching the parent window.
void TStringGrid::mouseReleaseEvent(QMouseEvent* Evento)
{
    if (Evento->button() != Qt::LeftButton) {
        QAbstractScrollArea::mouseReleaseEvent(Evento);
        return;
    }
    Evento->accept();
}

void TStringGrid::mouseDoubleClickEvent(QMouseEvent* Evento)
{
    const QPoint celula = CelulaEm(Evento->position().toPoint());
    if (!editavel || Evento->button() != Qt::LeftButton || celula.x() < 0) {
        QAbstractScrollArea::mouseDoubleClickEvent(Evento);
        return;
    }
    Seleciona(celula.x(), celula.y());
    Evento->accept();
    emit PedeEdicao(celula.x(), celula.y());
}

void TStringGrid::keyPressEvent(QKeyEvent* Evento)
{
    if (editavel && Evento->key() == Qt::Key_F2 && Evento->modifiers() == Qt::NoModifier) {
        Evento->accept();
        emit PedeEdicao(col, row);
        return;
    }
    if (Evento->matches(QKeySequence::Copy)) {
        QApplication::clipboard()->setText(TextoSelecionado());
        Evento->accept();
        return;
    }
    if (Evento->matches(QKeySequence::SelectAll)) {
        SelecionaLinhas(1, rowCount - 1);
        Evento->accept();
        return;
    }
    const bool ctrl = Evento->modifiers() & Qt::ControlModifier;
    // Shift with a row move extends the selected rows.
    const bool estende = Evento->modifiers() & Qt::ShiftModifier;
    switch (Evento->key()) {
    case Qt::Key_Up:
        Seleciona(col, row - 1, estende);
        break;
    case Qt::Key_Down:
        Seleciona(col, row + 1, estende);
        break;
    case Qt::Key_Left:
        Seleciona(col - 1, row, estende);
        break;
    case Qt::Key_Right:
        Seleciona(col + 1, row, estende);
        break;
    case Qt::Key_PageUp:
        Seleciona(col, row - LinhasInteiras(), estende);
        break;
    case Qt::Key_PageDown:
        Seleciona(col, row + LinhasInteiras(), estende);
        break;
    case Qt::Key_Home: // first column; with Ctrl, first row as well
        Seleciona(1, ctrl ? 1 : row, estende);
        break;
    case Qt::Key_End: // last column; with Ctrl, last row as well
        Seleciona(colCount - 1, ctrl ? rowCount - 1 : row, estende);
        break;
    default:
        QAbstractScrollArea::keyPressEvent(Evento);
        return;
    }
    Evento->accept();
}

void TStringGrid::scrollContentsBy(int, int)
{
    viewport()->update();
}
