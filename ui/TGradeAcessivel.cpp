// SPDX-License-Identifier: MIT
// The accessible table of a string grid and its cells. A cell holds no text
// of its own: it reads the grid each time, so it is never stale.
#include "TGradeAcessivel.h"

#include "TStringGrid.h"

#include <QPointer>
#include <QWidget>
#include <QWindow>

namespace {

// Accessible cell (col, row) of the grid, counting header rows and columns. It keeps only the grid
// pointer and its coordinates, and asks the grid for text, geometry and selection on each call.
class TCelulaAcessivel : public QAccessibleInterface, public QAccessibleTableCellInterface {
public:
    TCelulaAcessivel(TStringGrid* Grade, int Col, int Row)
        : grade(Grade)
        , col(Col)
        , row(Row)
    {
    }

    // The check runs again on every call, so a cell made before the grid shrank, or whose grid is
    // gone, answers empty instead of reading outside the grid.
    bool isValid() const override { return grade && col < grade->ColCount() && row < grade->RowCount(); }
    QObject* object() const override { return nullptr; }
    QWindow* window() const override { return grade ? grade->window()->windowHandle() : nullptr; }
    QAccessibleInterface* parent() const override { return QAccessible::queryAccessibleInterface(grade); }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }

    QString text(QAccessible::Text Tipo) const override
    {
        return isValid() && Tipo == QAccessible::Name ? grade->Cells(col, row) : QString();
    }
    void setText(QAccessible::Text, const QString&) override { }

    QRect rect() const override
    {
        if (!isValid())
            return {};
        const QRect r = grade->RetanguloCelula(col, row);
        // The grid gives the rectangle in viewport coordinates, which are mapped to the screen
        // here. An empty rectangle gives a null rect.
        return r.isEmpty() ? QRect() : QRect(grade->viewport()->mapToGlobal(r.topLeft()), r.size());
    }

    QAccessible::Role role() const override
    {
        // Row 0 is tested first, so the corner cell (0, 0) counts as a column header.
        if (row == 0)
            return QAccessible::ColumnHeader;
        return col == 0 ? QAccessible::RowHeader : QAccessible::Cell;
    }

    QAccessible::State state() const override
    {
        QAccessible::State estado;
        estado.readOnly = true;
        if (!isValid())
            return estado;
        estado.invisible = grade->RetanguloCelula(col, row).isEmpty();
        estado.selectable = row > 0 && col > 0;
        estado.selected = isSelected();
        // Only the grid's current cell can be focused, and only while the grid has keyboard focus.
        // In a range of several rows, the other selected cells are selected but not focused.
        estado.focused = estado.selected && grade->hasFocus() && row == grade->Row() && col == grade->Col();
        return estado;
    }

    void* interface_cast(QAccessible::InterfaceType Tipo) override
    {
        // Header cells have no table-cell interface, because the table's rows and columns count
        // from the first data cell.
        if (Tipo == QAccessible::TableCellInterface && row > 0 && col > 0)
            return static_cast<QAccessibleTableCellInterface*>(this);
        return nullptr;
    }

    bool isSelected() const override
    {
        if (!isValid() || row == 0 || col == 0)
            return false;
        // A range of two or more rows selects every data cell in those rows. A range of one row
        // selects only the current cell, matching TGradeAcessivel::selectedRowCount.
        if (grade->PrimeiraLinhaSelecionada() != grade->UltimaLinhaSelecionada())
            return row >= grade->PrimeiraLinhaSelecionada() && row <= grade->UltimaLinhaSelecionada();
        return row == grade->Row() && col == grade->Col();
    }
    QList<QAccessibleInterface*> columnHeaderCells() const override { return { Cabecalho(col, 0) }; }
    QList<QAccessibleInterface*> rowHeaderCells() const override { return { Cabecalho(0, row) }; }
    // Indices count from 0 over the data cells only: grid column 3 is table column 2.
    int columnIndex() const override { return col - 1; }
    int rowIndex() const override { return row - 1; }
    int columnExtent() const override { return 1; }
    int rowExtent() const override { return 1; }
    QAccessibleInterface* table() const override { return parent(); }

private:
    // Goes through the table, so a header is the same registered interface that the table hands
    // out. This relies on the grid's interface being a TGradeAcessivel.
    QAccessibleInterface* Cabecalho(int Col, int Row) const
    {
        auto* tabela = static_cast<TGradeAcessivel*>(parent());
        return tabela ? tabela->Celula(Col, Row) : nullptr;
    }

    // The QPointer becomes null when the grid is destroyed, which makes isValid false from then
    // on.
    QPointer<TStringGrid> grade;
    int col;
    int row;
};

QAccessibleInterface* FabricaGrade(const QString& Classe, QObject* Objeto)
{
    if (Classe == QLatin1String("TStringGrid") && Objeto && Objeto->isWidgetType())
        return new TGradeAcessivel(static_cast<TStringGrid*>(Objeto));
    return nullptr;
}

} // namespace

void InstalaAcessibilidadeGrade()
{
    // A function-local static is initialised only once, so repeated calls install the factory just
    // once.
    static const bool instalada = [] {
        QAccessible::installFactory(FabricaGrade);
        return true;
    }();
    (void)instalada;
}

void NotificaSelecao(TStringGrid* Grade)
{
    if (!QAccessible::isActive())
        return;
    // The cast fails, and nothing is sent, when the grid's interface is not a TGradeAcessivel.
    auto* tabela = dynamic_cast<TGradeAcessivel*>(QAccessible::queryAccessibleInterface(Grade));
    if (!tabela)
        return;
    QAccessibleInterface* celula = tabela->Celula(Grade->Col(), Grade->Row());
    if (!celula)
        return;
    // The Selection event always goes out. Focus follows it only while the grid holds keyboard
    // focus.
    QAccessibleEvent selecao(celula, QAccessible::Selection);
    QAccessible::updateAccessibility(&selecao);
    if (Grade->hasFocus()) {
        QAccessibleEvent foco(celula, QAccessible::Focus);
        QAccessible::updateAccessibility(&foco);
    }
}

TGradeAcessivel::TGradeAcessivel(TStringGrid* Grade)
    : QAccessibleWidget(Grade, QAccessible::Table)
{
}

TGradeAcessivel::~TGradeAcessivel()
{
    // Unregisters every cell this table registered, so no cell outlives the table.
    for (const auto& [celula, id] : celulas)
        QAccessible::deleteAccessibleInterface(id);
}

TStringGrid* TGradeAcessivel::Grade() const
{
    return static_cast<TStringGrid*>(widget());
}

void* TGradeAcessivel::interface_cast(QAccessible::InterfaceType Tipo)
{
    if (Tipo == QAccessible::TableInterface)
        return static_cast<QAccessibleTableInterface*>(this);
    return QAccessibleWidget::interface_cast(Tipo);
}

QAccessibleInterface* TGradeAcessivel::Celula(int Col, int Row) const
{
    // Rejects cells outside the grid before anything is made or cached.
    if (Col < 0 || Row < 0 || Col >= Grade()->ColCount() || Row >= Grade()->RowCount())
        return nullptr;
    const auto chave = std::make_pair(Col, Row);
    // A cached id is reused while Qt still maps it to an interface. Otherwise a new cell is made
    // and its id replaces the old entry.
    if (const auto achada = celulas.find(chave); achada != celulas.end())
        if (QAccessibleInterface* celula = QAccessible::accessibleInterface(achada->second))
            return celula;
    auto* celula = new TCelulaAcessivel(Grade(), Col, Row);
    celulas[chave] = QAccessible::registerAccessibleInterface(celula);
    return celula;
}

int TGradeAcessivel::childCount() const
{
    // Header cells are included: a grid of 5 columns and 4 rows has 20 children.
    return Grade()->ColCount() * Grade()->RowCount();
}

QAccessibleInterface* TGradeAcessivel::child(int Indice) const
{
    const int colunas = Grade()->ColCount();
    if (Indice < 0 || Indice >= childCount())
        return nullptr;
    // Children run row by row. With 5 columns, index 12 is column 12 % 5 = 2, row 12 / 5 = 2.
    return Celula(Indice % colunas, Indice / colunas);
}

int TGradeAcessivel::indexOfChild(const QAccessibleInterface* Filho) const
{
    // Only cells already made are in the map. This is the inverse of child: column 2, row 2 with 5
    // columns gives 2 * 5 + 2 = 12.
    for (const auto& [chave, id] : celulas)
        if (QAccessible::accessibleInterface(id) == Filho)
            return chave.second * Grade()->ColCount() + chave.first;
    return -1;
}

QAccessibleInterface* TGradeAcessivel::childAt(int X, int Y) const
{
    // CelulaEm takes viewport coordinates and gives a negative x when the point is over no cell.
    const QPoint celula = Grade()->CelulaEm(Grade()->viewport()->mapFromGlobal(QPoint(X, Y)));
    return celula.x() >= 0 ? Celula(celula.x(), celula.y()) : nullptr;
}

QAccessibleInterface* TGradeAcessivel::cellAt(int Linha, int Coluna) const
{
    // Qt passes the row first. Adding one skips the headers, so cellAt(0, 0) is grid cell (1, 1).
    return Celula(Coluna + 1, Linha + 1);
}

int TGradeAcessivel::selectedCellCount() const
{
    const int linhas = selectedRowCount();
    // With no row range, the current cell counts as one. Rows 2 to 4 of a 5-column grid give 3 * 4
    // = 12.
    return linhas > 0 ? linhas * columnCount() : 1;
}

QList<QAccessibleInterface*> TGradeAcessivel::selectedCells() const
{
    const TStringGrid* g = Grade();
    if (selectedRowCount() == 0)
        return { Celula(g->Col(), g->Row()) };
    QList<QAccessibleInterface*> selecionadas;
    for (int r = g->PrimeiraLinhaSelecionada(); r <= g->UltimaLinhaSelecionada(); ++r)
        for (int c = 1; c < g->ColCount(); ++c)
            selecionadas.append(Celula(c, r));
    return selecionadas;
}

QString TGradeAcessivel::columnDescription(int Coluna) const
{
    return Grade()->Cells(Coluna + 1, 0);
}

QString TGradeAcessivel::rowDescription(int Linha) const
{
    return Grade()->Cells(0, Linha + 1);
}

// One row selected is one cell, as the grid shows it; a range is whole rows.
int TGradeAcessivel::selectedRowCount() const
{
    const TStringGrid* g = Grade();
    // Rows 2 to 4 give 3. A single row gives 1, which reports as 0.
    const int linhas = g->UltimaLinhaSelecionada() - g->PrimeiraLinhaSelecionada() + 1;
    return linhas > 1 ? linhas : 0;
}

int TGradeAcessivel::columnCount() const
{
    return Grade()->ColCount() - 1;
}

int TGradeAcessivel::rowCount() const
{
    return Grade()->RowCount() - 1;
}

QList<int> TGradeAcessivel::selectedRows() const
{
    QList<int> linhas;
    if (selectedRowCount() == 0)
        return linhas;
    for (int r = Grade()->PrimeiraLinhaSelecionada(); r <= Grade()->UltimaLinhaSelecionada(); ++r)
        linhas.append(r - 1);
    return linhas;
}

bool TGradeAcessivel::isRowSelected(int Linha) const
{
    return selectedRows().contains(Linha);
}

bool TGradeAcessivel::selectRow(int Linha)
{
    // Linha counts data rows, so Linha 0 selects grid row 1.
    if (Linha < 0 || Linha >= rowCount())
        return false;
    Grade()->SelecionaLinhas(Linha + 1, Linha + 1);
    return true;
}
