// SPDX-License-Identifier: MIT
// The string grid as assistive technology sees it: a table (Qt's
// QAccessibleTableInterface) whose rows and columns are the grid's data rows
// and columns, with the fixed row and column as their headers, and one
// accessible cell per cell giving its text. Screen readers and UI test tools
// read the listings through it, cell by cell.
#pragma once

#include <QAccessibleWidget>

#include <map>
#include <utility>

class TStringGrid;

// Lets Qt build TGradeAcessivel for every TStringGrid; once per process.
void InstalaAcessibilidadeGrade();

// Tells assistive technology, when one is listening, that the grid's
// selected cell changed.
void NotificaSelecao(TStringGrid* Grade);

class TGradeAcessivel : public QAccessibleWidget, public QAccessibleTableInterface {
public:
    explicit TGradeAcessivel(TStringGrid* Grade);
    ~TGradeAcessivel() override;

    void* interface_cast(QAccessible::InterfaceType Tipo) override;

    // Children: every cell, headers included, row by row.
    int childCount() const override;
    QAccessibleInterface* child(int Indice) const override;
    int indexOfChild(const QAccessibleInterface* Filho) const override;
    QAccessibleInterface* childAt(int X, int Y) const override;

    // The table: data rows and columns from 0.
    QAccessibleInterface* caption() const override { return nullptr; }
    QAccessibleInterface* summary() const override { return nullptr; }
    QAccessibleInterface* cellAt(int Linha, int Coluna) const override;
    int selectedCellCount() const override;
    QList<QAccessibleInterface*> selectedCells() const override;
    QString columnDescription(int Coluna) const override;
    QString rowDescription(int Linha) const override;
    int selectedColumnCount() const override { return 0; }
    int selectedRowCount() const override;
    int columnCount() const override;
    int rowCount() const override;
    QList<int> selectedColumns() const override { return {}; }
    QList<int> selectedRows() const override;
    bool isColumnSelected(int) const override { return false; }
    bool isRowSelected(int Linha) const override;
    bool selectRow(int Linha) override;
    bool selectColumn(int) override { return false; }
    bool unselectRow(int) override { return false; }
    bool unselectColumn(int) override { return false; }
    void modelChange(QAccessibleTableModelChangeEvent*) override { }

    // The cell (Col, Row) of the grid, headers included; null outside it.
    QAccessibleInterface* Celula(int Col, int Row) const;

private:
    TStringGrid* Grade() const;

    // Cells are made when first asked for and registered with Qt, which
    // hands out the same interface for as long as the grid lives.
    mutable std::map<std::pair<int, int>, QAccessible::Id> celulas;
};
