// SPDX-License-Identifier: MIT
#include "PainelModelagem.h"

#include "RovelCurva.h"
#include "VistaPerfil.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

template <typename T> T* Nomeia(T* Controle, const char* Nome)
{
    Controle->setObjectName(QString::fromLatin1(Nome));
    return Controle;
}

} // namespace

TPainelModelagem::TPainelModelagem(QWidget* Pai)
    : QFrame(Pai)
{
    setObjectName(QStringLiteral("Modelagem"));
    setFrameStyle(QFrame::StyledPanel | QFrame::Plain);

    auto* titulo = new QLabel(QStringLiteral("<b>Modelagem</b>"), this);
    Fechar = Nomeia(new QToolButton(this), "FechaModelagem");
    Fechar->setText(QStringLiteral("×"));
    Fechar->setAutoRaise(true);
    Fechar->setToolTip(QStringLiteral("Fecha o painel e volta ao desenho clássico (Ctrl+M)"));
    auto* topo = new QHBoxLayout;
    topo->addWidget(titulo, 1);
    topo->addWidget(Fechar);

    PassoGrade = Nomeia(new QComboBox(this), "PassoGrade");
    const QLocale local;
    for (double passo : TVistaPerfil::PassosGrade)
        PassoGrade->addItem(QStringLiteral("%1 mm").arg(local.toString(passo)), passo);
    DefineIndicePasso(2); // 1 mm: clicks at the first zoom give what they give without the panel
    PassoGrade->setToolTip(QStringLiteral("Os pontos caem na grade; segure Alt para soltá-los dela.\n"
                                          "A menos de 6 pixels do eixo, caem sobre ele."));

    CurvaSuave = Nomeia(new QCheckBox(QStringLiteral("Curva suave"), this), "CurvaSuave");
    CurvaSuave->setToolTip(QStringLiteral("Todos os pontos entre as pontas ficam suaves.\n"
                                          "Alt+clique num ponto alterna suave e canto."));

    Tolerancia = Nomeia(new QDoubleSpinBox(this), "Tolerancia");
    Tolerancia->setDecimals(3);
    Tolerancia->setRange(RovelUnit::ToleranciaMinima, 10.0);
    Tolerancia->setSingleStep(0.01);
    Tolerancia->setValue(RovelUnit::ToleranciaPadrao);
    Tolerancia->setSuffix(QStringLiteral(" mm"));
    Tolerancia->setToolTip(QStringLiteral("Quanto o perfil girado pode se afastar da curva"));

    Enquadrar = Nomeia(new QPushButton(QStringLiteral("&Enquadrar"), this), "Enquadrar");
    Enquadrar->setToolTip(QStringLiteral("Mostra o perfil inteiro na área de desenho"));
    RotuloZoom = Nomeia(new QLabel(this), "RotuloZoom");
    RotuloPontos = Nomeia(new QLabel(this), "RotuloPontos");
    RotuloPontos->setWordWrap(true);

    auto* formulario = new QFormLayout;
    formulario->addRow(QStringLiteral("Grade:"), PassoGrade);
    formulario->addRow(QStringLiteral("Tolerância:"), Tolerancia);

    auto* dica = new QLabel(QStringLiteral("Roda: zoom · botão do meio: arrastar a vista · "
                                           "Shift+arrastar: mover ponto · Ctrl+clique: apagar · "
                                           "Alt+clique: suave/canto · duplo clique na tabela: editar"),
        this);
    dica->setWordWrap(true);
    dica->setObjectName(QStringLiteral("DicaModelagem"));
    QFont pequena = dica->font();
    pequena.setPixelSize(10);
    dica->setFont(pequena);

    auto* coluna = new QVBoxLayout(this);
    coluna->setContentsMargins(8, 6, 8, 6);
    coluna->addLayout(topo);
    coluna->addLayout(formulario);
    coluna->addWidget(CurvaSuave);
    coluna->addWidget(Enquadrar);
    coluna->addWidget(RotuloZoom);
    coluna->addWidget(RotuloPontos);
    coluna->addStretch(1);
    coluna->addWidget(dica);
}

double TPainelModelagem::Passo() const
{
    return PassoGrade->currentData().toDouble();
}

void TPainelModelagem::DefineIndicePasso(int Indice)
{
    if (Indice >= 0 && Indice < PassoGrade->count())
        PassoGrade->setCurrentIndex(Indice);
}
