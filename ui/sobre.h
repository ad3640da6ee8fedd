// SPDX-License-Identifier: MIT
// The About box: the program's name, version, date and credit. It is created
// once, hidden, and only shown and hidden afterwards, never modal.
#pragma once

#include <QDialog>
#include <QIcon>

class QLabel;
class QPushButton;

// The program's icon: a profile turned into a vase (dist/rovel.svg, rendered
// at build time in the sizes desktops use).
QIcon IconePrograma();

class TAboutBox : public QDialog {
    Q_OBJECT
public:
    explicit TAboutBox(QWidget* Parent = nullptr);

    QLabel* ProgramIcon;
    QLabel* ProductName;
    QLabel* Version;
    QLabel* Copyright;
    QLabel* Comments;
    QPushButton* OKButton;

    void OKButtonClick();

protected:
    void showEvent(QShowEvent* Evento) override;
};
