// SPDX-License-Identifier: MIT
// The export and picture dialogs are Qt's own file dialog (not the
// platform's) so that their options (the weld, the scale, a picture's size)
// can sit in its layout, under the file type. The colour dialog is Qt's own too, so it
// speaks the language of Qt's translations whatever the desktop.
#include "DialogosArquivo.h"

#include "Formatacao.h"
#include "Preferencias.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>

#include <algorithm>
#include <limits>

using RovelUnit::FormatosMalha;
using RovelUnit::TDadosFormato;

namespace {

// The dialog's file type for a format: "STL binário (*.stl)".
QString Filtro(const TDadosFormato& F)
{
    return QStringLiteral("%1 (*.%2)").arg(QString::fromUtf8(F.Descricao), QLatin1String(F.Nome));
}

const TDadosFormato* FormatoDoFiltro(const QString& Texto)
{
    for (const TDadosFormato& f : FormatosMalha)
        if (Texto == Filtro(f))
            return &f;
    return nullptr;
}

const TDadosFormato* FormatoDoSufixo(const QString& Arquivo)
{
    const QString sufixo = QFileInfo(Arquivo).suffix();
    for (const TDadosFormato& f : FormatosMalha)
        if (sufixo.compare(QLatin1String(f.Nome), Qt::CaseInsensitive) == 0)
            return &f;
    return nullptr;
}

// Each dialog starts in the folder it was last accepted in (remembered
// between runs), while that folder is still there.
void ComecaNaUltimaPasta(QFileDialog& Dialogo, const QString& Chave)
{
    const QString pasta = LePreferencia(QStringLiteral("Pastas/") + Chave).toString();
    if (!pasta.isEmpty() && QFileInfo(pasta).isDir())
        Dialogo.setDirectory(pasta);
}

// The file chosen, or empty; its folder is remembered under Chave.
QString ArquivoEscolhido(QFileDialog& Dialogo, const QString& Chave)
{
    if (Dialogo.exec() != QDialog::Accepted || Dialogo.selectedFiles().isEmpty())
        return QString();
    const QString arquivo = Dialogo.selectedFiles().first();
    GravaPreferencia(QStringLiteral("Pastas/") + Chave, QFileInfo(arquivo).absolutePath());
    return arquivo;
}

// The scale's field, under the check boxes: empty, the file gets the
// format's own scale, which the field shows greyed while it is empty.
QLineEdit* CriaCampoEscala(QFileDialog& Dialogo, QGridLayout* Grade)
{
    auto* linha = new QWidget(&Dialogo);
    auto* caixa = new QHBoxLayout(linha);
    caixa->setContentsMargins(0, 0, 0, 0);
    auto* campo = new QLineEdit(linha);
    campo->setObjectName(QStringLiteral("escala"));
    campo->setToolTip(
        QStringLiteral("Unidades do arquivo por milímetro do desenho. Vazio: a escala do formato "
                       "(1 em STL, OBJ, PLY e 3MF; 0,001 em glTF, que usa metros)."));
    campo->setText(LePreferencia(QStringLiteral("Exportacao/Escala")).toString());
    auto* rotulo = new QLabel(QStringLiteral("&Escala:"), linha);
    rotulo->setBuddy(campo);
    caixa->addWidget(rotulo);
    caixa->addWidget(campo);
    caixa->addStretch();
    if (Grade)
        Grade->addWidget(linha, Grade->rowCount(), 0, 1, -1);
    return campo;
}

void MostraEscalaDoFormato(QLineEdit& Campo, const TDadosFormato& Formato)
{
    Campo.setPlaceholderText(QStringLiteral("a do formato: %1").arg(FloatToStr(Formato.Escala)));
}

// The scale typed: nothing when the field is empty.
std::optional<double> EscalaDigitada(const QLineEdit& Campo)
{
    if (Campo.text().trimmed().isEmpty())
        return std::nullopt;
    return LeDecimal(Campo.text()).value_or(std::numeric_limits<double>::quiet_NaN());
}

} // namespace

std::optional<TEscolhaMalha> EscolheArquivoMalha(QWidget* Pai)
{
    QFileDialog dialogo(Pai, QStringLiteral("Exportar malha"));
    dialogo.setOption(QFileDialog::DontUseNativeDialog);
    dialogo.setAcceptMode(QFileDialog::AcceptSave);
    dialogo.setFileMode(QFileDialog::AnyFile);
    QStringList filtros;
    for (const TDadosFormato& f : FormatosMalha)
        filtros << Filtro(f);
    dialogo.setNameFilters(filtros);
    dialogo.setDefaultSuffix(QLatin1String(FormatosMalha.front().Nome));
    ComecaNaUltimaPasta(dialogo, QStringLiteral("Malha"));

    auto* solda = new QCheckBox(
        QStringLiteral("Soldar vértices repetidos (superfície fechada, para impressão 3D)"), &dialogo);
    solda->setChecked(LePreferencia(QStringLiteral("Exportacao/Solda"), true).toBool());
    auto* inverte = new QCheckBox(QStringLiteral("Inverter as faces (voltá-las para dentro)"), &dialogo);
    auto* grade = qobject_cast<QGridLayout*>(dialogo.layout());
    if (grade) {
        grade->addWidget(solda, grade->rowCount(), 0, 1, -1);
        grade->addWidget(inverte, grade->rowCount(), 0, 1, -1);
    }
    QLineEdit* escala = CriaCampoEscala(dialogo, grade);
    MostraEscalaDoFormato(*escala, FormatosMalha.front());

    QObject::connect(
        &dialogo, &QFileDialog::filterSelected, &dialogo, [&dialogo, escala](const QString& Texto) {
            if (const TDadosFormato* f = FormatoDoFiltro(Texto)) {
                dialogo.setDefaultSuffix(QLatin1String(f->Nome));
                MostraEscalaDoFormato(*escala, *f);
            }
        });
    // The format of the last export comes first again.
    const QString ultimoFiltro = LePreferencia(QStringLiteral("Exportacao/Formato")).toString();
    if (const TDadosFormato* f = FormatoDoFiltro(ultimoFiltro)) {
        dialogo.selectNameFilter(ultimoFiltro);
        dialogo.setDefaultSuffix(QLatin1String(f->Nome));
        MostraEscalaDoFormato(*escala, *f);
    }

    TEscolhaMalha escolha;
    escolha.Arquivo = ArquivoEscolhido(dialogo, QStringLiteral("Malha"));
    if (escolha.Arquivo.isEmpty())
        return std::nullopt;
    // A name typed with a known extension wins over the file type shown.
    const TDadosFormato* formato = FormatoDoSufixo(escolha.Arquivo);
    if (!formato)
        formato = FormatoDoFiltro(dialogo.selectedNameFilter());
    escolha.Formato = (formato ? *formato : FormatosMalha.front()).Formato;
    escolha.Solda = solda->isChecked();
    escolha.Inverte = inverte->isChecked();
    escolha.Escala = EscalaDigitada(*escala);
    GravaPreferencia(
        QStringLiteral("Exportacao/Formato"), Filtro(formato ? *formato : FormatosMalha.front()));
    GravaPreferencia(QStringLiteral("Exportacao/Solda"), escolha.Solda);
    GravaPreferencia(QStringLiteral("Exportacao/Escala"), escala->text().trimmed());
    return escolha;
}

QString EscolheArquivoPerfil(QWidget* Pai, bool Abrir)
{
    QFileDialog dialogo(Pai, Abrir ? QStringLiteral("Abrir perfil") : QStringLiteral("Salvar perfil"));
    dialogo.setAcceptMode(Abrir ? QFileDialog::AcceptOpen : QFileDialog::AcceptSave);
    dialogo.setFileMode(Abrir ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
    // Profiles are text either way: ".rovel" is the suffix the desktop knows
    // as ours (dist/io.github.rovel.rovel.xml), ".txt" the one they had before.
    const QString rovel = QStringLiteral("Perfis do Rovel (*.rovel)");
    const QString texto = QStringLiteral("Perfis em texto (*.txt)");
    const QString todos = QStringLiteral("Todos os arquivos (*)");
    dialogo.setNameFilters(Abrir
            ? QStringList { QStringLiteral("Perfis (*.rovel *.txt)"), rovel, texto, todos }
            : QStringList { rovel, texto, todos });
    // Saving, a name typed without a dot gets the suffix of the file type
    // shown; opening, the file is taken by the name it has (the suffix would
    // name one that is not there).
    if (!Abrir) {
        dialogo.setDefaultSuffix(QStringLiteral("rovel"));
        QObject::connect(
            &dialogo, &QFileDialog::filterSelected, &dialogo, [&dialogo, texto](const QString& F) {
                dialogo.setDefaultSuffix(F == texto ? QStringLiteral("txt") : QStringLiteral("rovel"));
            });
    }
    ComecaNaUltimaPasta(dialogo, QStringLiteral("Perfil"));
    return ArquivoEscolhido(dialogo, QStringLiteral("Perfil"));
}

QString EscolheArquivoCsv(QWidget* Pai)
{
    QFileDialog dialogo(Pai, QStringLiteral("Salvar como CSV"));
    dialogo.setAcceptMode(QFileDialog::AcceptSave);
    dialogo.setFileMode(QFileDialog::AnyFile);
    dialogo.setNameFilters(
        { QStringLiteral("Planilhas CSV (*.csv)"), QStringLiteral("Todos os arquivos (*)") });
    dialogo.setDefaultSuffix(QStringLiteral("csv"));
    ComecaNaUltimaPasta(dialogo, QStringLiteral("Csv"));
    return ArquivoEscolhido(dialogo, QStringLiteral("Csv"));
}

std::optional<TEscolhaImagem> EscolheArquivoImagem(QWidget* Pai, QSize TamanhoVista, int LadoMaximo)
{
    QFileDialog dialogo(Pai, QStringLiteral("Salvar imagem"));
    dialogo.setOption(QFileDialog::DontUseNativeDialog);
    dialogo.setAcceptMode(QFileDialog::AcceptSave);
    dialogo.setFileMode(QFileDialog::AnyFile);
    dialogo.setNameFilters({ QStringLiteral("Imagens PNG (*.png)") });
    dialogo.setDefaultSuffix(QStringLiteral("png"));

    auto* opcoes = new QWidget(&dialogo);
    auto* linha = new QHBoxLayout(opcoes);
    linha->setContentsMargins(0, 0, 0, 0);
    const auto criaLado = [&](const QString& Rotulo, int Valor) {
        auto* campo = new QSpinBox(opcoes);
        campo->setRange(1, LadoMaximo);
        campo->setValue(std::clamp(Valor, 1, LadoMaximo));
        campo->setSuffix(QStringLiteral(" px"));
        auto* rotulo = new QLabel(Rotulo, opcoes);
        rotulo->setBuddy(campo);
        linha->addWidget(rotulo);
        linha->addWidget(campo);
        return campo;
    };
    QSpinBox* largura = criaLado(QStringLiteral("&Largura:"), TamanhoVista.width());
    QSpinBox* altura = criaLado(QStringLiteral("A&ltura:"), TamanhoVista.height());
    auto* transparente = new QCheckBox(QStringLiteral("Fundo &transparente"), opcoes);
    linha->addWidget(transparente);
    linha->addStretch();
    if (auto* grade = qobject_cast<QGridLayout*>(dialogo.layout()))
        grade->addWidget(opcoes, grade->rowCount(), 0, 1, -1);

    ComecaNaUltimaPasta(dialogo, QStringLiteral("Imagem"));
    const QString arquivo = ArquivoEscolhido(dialogo, QStringLiteral("Imagem"));
    if (arquivo.isEmpty())
        return std::nullopt;
    return TEscolhaImagem { arquivo, QSize(largura->value(), altura->value()), transparente->isChecked() };
}

std::optional<QColor> EscolheCorSolido(QWidget* Pai, QColor Inicial)
{
    const QColor cor = QColorDialog::getColor(
        Inicial, Pai, QStringLiteral("Cor do sólido"), QColorDialog::DontUseNativeDialog);
    if (!cor.isValid())
        return std::nullopt;
    return cor;
}
