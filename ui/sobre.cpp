// SPDX-License-Identifier: MIT
#include "sobre.h"

#include "Aparencia.h"

#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QScreen>

// Each size listed in ROVEL_TAMANHOS_ICONE adds its own PNG at that size, so the icon's pixmap
// calls can pick the closest match instead of scaling one image.
QIcon IconePrograma()
{
    // dist/rovel.svg, rendered at build time (ui/CMakeLists.txt).
    QIcon icone;
    for (const int n : { ROVEL_TAMANHOS_ICONE })
        icone.addFile(QStringLiteral(":/rovel/icones/%1.png").arg(n), QSize(n, n));
    return icone;
}

namespace {

QLabel* Rotulo(QWidget* Pai, const QString& Texto, int X, int Y)
{
    // The label is sized to its text and font at this moment, so a caller that changes the font
    // afterwards must call adjustSize again.
    auto* r = new QLabel(Texto, Pai);
    r->move(X, Y);
    r->adjustSize();
    return r;
}

} // namespace

TAboutBox::TAboutBox(QWidget* Parent)
    : QDialog(Parent,
        Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
            | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("AboutBox"));
    setWindowTitle(QStringLiteral("About"));
    setFixedSize(298, 213);
    setModal(false);
    setFont(FonteSans(11));

    // A raised bevel inside a lowered one.
    auto* externo = new QFrame(this);
    externo->setObjectName(QStringLiteral("Panel1"));
    externo->setGeometry(8, 8, 281, 161);
    externo->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    auto* painel = new QFrame(externo);
    painel->setGeometry(1, 1, 279, 159);
    painel->setFrameStyle(QFrame::Panel | QFrame::Raised);

    ProgramIcon = new QLabel(externo);
    ProgramIcon->setObjectName(QStringLiteral("ProgramIcon"));
    ProgramIcon->setGeometry(8, 8, 65, 57);
    // scaled ignores the aspect ratio by default, so the 64 by 64 image is stretched to fill the
    // label's 65 by 57 area.
    ProgramIcon->setPixmap(IconePrograma().pixmap(64, 64).scaled(65, 57));

    ProductName = Rotulo(externo, QStringLiteral("Rovel"), 128, 8);
    ProductName->setObjectName(QStringLiteral("ProductName"));
    ProductName->setFont(FonteTimes(27));
    // Resized again because the larger font was set after Rotulo fitted the label to the default
    // one.
    ProductName->adjustSize();

    Version = Rotulo(externo, QStringLiteral("Versão " ROVEL_VERSAO), 136, 40);
    Version->setObjectName(QStringLiteral("Version"));

    Copyright = Rotulo(externo, QStringLiteral("Dezembro de 2026"), 8, 80);
    Copyright->setObjectName(QStringLiteral("Copyright"));
    Copyright->setWordWrap(true);
    // The fixed width gives word wrap a line length to break at.
    Copyright->setFixedWidth(265);

    Comments = Rotulo(externo, QStringLiteral("Equipe Rovel: modelagem de sólidos de revolução."), 8, 104);
    Comments->setObjectName(QStringLiteral("Comments"));
    Comments->setWordWrap(true);
    Comments->setGeometry(8, 104, 265, 40);

    OKButton = new QPushButton(QStringLiteral("OK"), this);
    OKButton->setObjectName(QStringLiteral("OKButton"));
    OKButton->setGeometry(111, 180, 75, 25);
    OKButton->setDefault(true);
    connect(OKButton, &QPushButton::clicked, this, &TAboutBox::OKButtonClick);
}

// Hiding rather than destroying keeps the same dialog object for the next time it is shown.
void TAboutBox::OKButtonClick()
{
    hide();
}

void TAboutBox::showEvent(QShowEvent* Evento)
{
    // Centres the whole window frame on the screen's free area each time the box appears; with no
    // screen it stays where it was.
    if (QScreen* tela = screen())
        move(tela->availableGeometry().center()
            - QPoint(frameGeometry().width() / 2, frameGeometry().height() / 2));
    QDialog::showEvent(Evento);
}
