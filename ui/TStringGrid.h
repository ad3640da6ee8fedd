// SPDX-License-Identifier: MIT
// TStringGrid: a grid of text cells with one fixed header row and one fixed
// header column, as the form library's string grid. Cells are addressed
// (column, row) from (0, 0); row 0 and column 0 are the headers. Each cell
// keeps its text until written again.
//
// The grid paints straight from its own cell store: writing a cell costs a
// string assignment and one merged repaint request, so refreshing a thousand
// rows is cheap (no item objects, no per-cell signals). Cheaper still, a run
// of data cells can be handed over unwritten (AdiaLinhas): each is made by the
// grid's source only when painted, read or copied, so a refresh costs nothing
// per row that is not on screen.
//
// Beyond the old control: a range of rows can be selected (Shift + click or
// arrow, Ctrl+A) and copied with Ctrl+C as tab-separated text; a cell whose
// text its column cuts off shows the whole text as a tooltip; and assistive
// technology reads the cells through Qt's table interface (TGradeAcessivel.h).
#pragma once

#include <QAbstractScrollArea>
#include <QString>

#include <algorithm>
#include <functional>
#include <limits>
#include <vector>

class TStringGrid : public QAbstractScrollArea {
    Q_OBJECT
public:
    explicit TStringGrid(QWidget* Parent = nullptr);

    int ColCount() const { return colCount; }
    int RowCount() const { return rowCount; }
    // Existing texts are kept where they still fit. Counts below 2 (one
    // fixed and one data row or column) are raised to 2.
    void SetColCount(int N);
    void SetRowCount(int N);

    // Width of every column in pixels (the form library's DefaultColWidth),
    // not counting the 1-pixel grid line drawn after each column.
    void SetDefaultColWidth(int Pixels);
    // Height of every row in pixels, not counting the 1-pixel grid line drawn
    // below each row: rows of 18 pixels are 19 pixels apart.
    void SetDefaultRowHeight(int Pixels);

    // An empty string for out-of-range addresses.
    const QString& Cells(int Col, int Row) const;
    // Out-of-range addresses are ignored.
    void SetCells(int Col, int Row, const QString& Texto);

    // Makes the text of a deferred cell (data cells only).
    using TFonteCelula = std::function<QString(int Col, int Row)>;
    void DefineFonte(TFonteCelula Fonte) { fonte = std::move(Fonte); }
    // The data cells of rows 1 to Ate (clamped) take their texts from the
    // source, made the first time each is needed after this call: the caller
    // promises the source gives, for those rows, what it would have written
    // now, until the next AdiaLinhas or SetCells on them.
    void AdiaLinhas(int Ate);

    // First data row shown at the top (1 when scrolled to the top).
    int TopRow() const;
    void SetTopRow(int Row);

    // The selected cell, a data cell (col >= 1, row >= 1).
    int Col() const { return col; }
    int Row() const { return row; }

    // The selected rows: from the anchor (where the selection started) to
    // the selected cell's row, both data rows.
    int PrimeiraLinhaSelecionada() const { return std::min(ancora, row); }
    int UltimaLinhaSelecionada() const { return std::max(ancora, row); }
    // Selects data rows De to Ate (clamped), the cell in column Col() of Ate current.
    void SelecionaLinhas(int De, int Ate);
    // Data rows 1 to N hold data; the rows after them hold filler, which
    // is shown but never copied. All rows hold data until this is called.
    void DefineLinhasDados(int N) { linhasDados = std::max(N, 0); }
    int LinhasDados() const { return std::min(linhasDados, rowCount - 1); }
    // The selected rows that hold data, every column, as tab-separated lines
    // ending in '\n'.
    QString TextoSelecionado() const;
    // The data cell at a point of the viewport: (column, row), or (-1, -1).
    QPoint CelulaEm(const QPoint& Ponto) const;
    // The cell's rectangle in viewport coordinates, or an empty one when it is not shown.
    QRect RetanguloCelula(int Col, int Row) const;
    // The cell's text does not fit its column.
    bool TextoCortado(int Col, int Row) const;

    // While set, a double-click on a data cell and F2 on the selected one ask
    // for the cell to be edited (PedeEdicao); the grid itself edits nothing.
    void DefineEditavel(bool Editavel) { editavel = Editavel; }
    bool Editavel() const { return editavel; }

signals:
    void PedeEdicao(int Col, int Row);

protected:
    void paintEvent(QPaintEvent* Evento) override;
    void resizeEvent(QResizeEvent* Evento) override;
    void mousePressEvent(QMouseEvent* Evento) override;
    void mouseReleaseEvent(QMouseEvent* Evento) override;
    void mouseDoubleClickEvent(QMouseEvent* Evento) override;
    void keyPressEvent(QKeyEvent* Evento) override;
    void scrollContentsBy(int Dx, int Dy) override;
    bool viewportEvent(QEvent* Evento) override;

private:
    void AtualizaBarras();
    int LeftCol() const; // first data column shown at the left
    int LinhasInteiras() const; // data rows that fit whole below row 0 (>= 1)
    int ColunasInteiras() const; // data columns that fit whole right of column 0 (>= 1)
    bool CelulaVisivel(int Col, int Row) const;
    // Clamps to the data cells and scrolls it into view; Estende keeps the
    // anchor, so the rows between stay selected.
    void Seleciona(int Col, int Row, bool Estende = false);

    int colCount = 5;
    int rowCount = 5;
    int colWidth = 64;
    int rowHeight = 24;
    int col = 1;
    int row = 1;
    int ancora = 1;
    int linhasDados = std::numeric_limits<int>::max();
    // Row-major, rowCount x colCount. A deferred cell's text is made on its
    // first read, so reading is logically const.
    mutable std::vector<QString> celulas;
    mutable std::vector<char> adiadas; // 1 where the cell waits for the source
    TFonteCelula fonte;
    bool editavel = false;
};
