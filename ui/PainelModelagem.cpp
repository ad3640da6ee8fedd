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

// Sets the object name and returns the same pointer, so a control can be created, named and stored
// in its member in one expression.
template <typename T> T* Nomeia(T* Controle, const char* Nome)
{
    Controle->setObjectName(QString::fromLatin1(Nome));
    return Controle;
}

} // namespace

// Every control is created with the panel as its parent, so the panel owns and deletes them. The
// layouts then place them: the title row, the form, the check box, the button, the labels, a
// stretch, and the hint last.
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
    // Each step's value in millimetres is stored as the item's data, and Passo() reads it back.
    // The item's text uses the locale's number format.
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
    // The lower bound comes from RovelUnit::ToleranciaMinima, so no smaller tolerance can be
    // typed.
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

    Angulo = Nomeia(new QDoubleSpinBox(this), "Angulo");
    Angulo->setDecimals(1);
    Angulo->setRange(1, 360);
    // The default is a full turn, 360°.
    Angulo->setValue(360);
    Angulo->setSuffix(QStringLiteral("°"));
    Angulo->setToolTip(
        QStringLiteral("Quanto o perfil gira; abaixo de 360°, um perfil fechado ganha tampas"));
    Espessura = Nomeia(new QDoubleSpinBox(this), "Espessura");
    Espessura->setDecimals(2);
    // The spin box starts at 0 in this range, which means no wall.
    Espessura->setRange(0, 100);
    Espessura->setSingleStep(0.5);
    Espessura->setSuffix(QStringLiteral(" mm"));
    Espessura->setToolTip(QStringLiteral("Dá parede a um perfil aberto (0: sem parede)"));
    InverteLado = Nomeia(new QCheckBox(QStringLiteral("Parede do outro lado"), this), "InverteLado");
    Material = Nomeia(new QComboBox(this), "Material");
    // The item data holds the density; "Outro" has 0 there.
    for (const TMaterial& m : Materiais)
        Material->addItem(QString::fromUtf8(m.Nome), m.Densidade);
    Densidade = Nomeia(new QDoubleSpinBox(this), "Densidade");
    Densidade->setDecimals(2);
    Densidade->setRange(0.01, 30);
    // The combo box is already at its first item here, and the connection below is made only
    // afterwards, so the first material's density has to be set by hand.
    Densidade->setValue(Materiais[0].Densidade);
    Densidade->setSuffix(QStringLiteral(" g/cm³"));
    // Choosing a material copies its density into Densidade. "Outro" has density 0, which fails
    // the d > 0 test, so choosing it keeps the density already shown. Typing a density never
    // changes the material.
    connect(Material, &QComboBox::currentIndexChanged, this, [this](int Indice) {
        if (const double d = Material->itemData(Indice).toDouble(); d > 0)
            Densidade->setValue(d);
    });
    RotuloFatos = Nomeia(new QLabel(this), "RotuloFatos");
    RotuloFatos->setWordWrap(true);
    // The text can be selected, so the figures can be copied.
    RotuloFatos->setTextInteractionFlags(Qt::TextSelectableByMouse);

    auto* formulario = new QFormLayout;
    formulario->addRow(QStringLiteral("Grade:"), PassoGrade);
    formulario->addRow(QStringLiteral("Tolerância:"), Tolerancia);
    formulario->addRow(QStringLiteral("Ângulo:"), Angulo);
    formulario->addRow(QStringLiteral("Parede:"), Espessura);
    formulario->addRow(InverteLado);
    formulario->addRow(QStringLiteral("Material:"), Material);
    formulario->addRow(QStringLiteral("Densidade:"), Densidade);

    auto* dica = new QLabel(QStringLiteral("Roda: zoom · botão do meio: arrastar a vista · "
                                           "Shift+arrastar: mover ponto · Ctrl+clique: apagar · "
                                           "Alt+clique: suave/canto · duplo clique na tabela: editar"),
        this);
    dica->setWordWrap(true);
    dica->setObjectName(QStringLiteral("DicaModelagem"));
    QFont pequena = dica->font();
    pequena.setPixelSize(10);
    dica->setFont(pequena);

    // Giving the layout this panel installs it as the panel's own layout.
    auto* coluna = new QVBoxLayout(this);
    coluna->setContentsMargins(8, 6, 8, 6);
    coluna->addLayout(topo);
    coluna->addLayout(formulario);
    coluna->addWidget(CurvaSuave);
    coluna->addWidget(Enquadrar);
    coluna->addWidget(RotuloZoom);
    coluna->addWidget(RotuloPontos);
    coluna->addWidget(RotuloFatos);
    // The stretch takes the spare height, which keeps the hint at the bottom.
    coluna->addStretch(1);
    coluna->addWidget(dica);
}

double TPainelModelagem::Passo() const
{
    // The current item's data holds the step in millimetres; with no items selected, the empty
    // QVariant converts to 0.
    return PassoGrade->currentData().toDouble();
}

void TPainelModelagem::DefineIndicePasso(int Indice)
{
    // Out-of-range indices leave the current step as it is.
    if (Indice >= 0 && Indice < PassoGrade->count())
        PassoGrade->setCurrentIndex(Indice);
}

void TPainelModelagem::DefineMaterial(const QString& Nome)
{
    // MatchFixedString ignores case, so "pla" selects PLA. A name not in the list selects the last
    // item, "Outro", and the density already shown is kept.
    const int i = Material->findText(Nome, Qt::MatchFixedString);
    Material->setCurrentIndex(i >= 0 ? i : Material->count() - 1);
}
