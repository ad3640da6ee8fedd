// SPDX-License-Identifier: MIT
// The export dialog is Qt's own file dialog (not the platform's) so that a
// check box for welding can sit in its layout, under the file type.
#include "DialogosArquivo.h"

#include <QCheckBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>

using RovelUnit::TFormatoMalha;

namespace {

struct TTipoMalha {
    const char* Filtro;
    const char* Sufixo;
    TFormatoMalha Formato;
};

constexpr TTipoMalha TiposMalha[] = {
    { "STL binário (*.stl)", "stl", TFormatoMalha::Stl },
    { "Wavefront OBJ (*.obj)", "obj", TFormatoMalha::Obj },
    { "PLY binário (*.ply)", "ply", TFormatoMalha::Ply },
    { "3MF (*.3mf)", "3mf", TFormatoMalha::Tmf },
    { "glTF binário (*.glb)", "glb", TFormatoMalha::Glb },
};

const TTipoMalha* TipoDoFiltro(const QString& Filtro)
{
    for (const TTipoMalha& t : TiposMalha)
        if (Filtro == QString::fromUtf8(t.Filtro))
            return &t;
    return nullptr;
}

const TTipoMalha* TipoDoSufixo(const QString& Arquivo)
{
    const QString sufixo = QFileInfo(Arquivo).suffix();
    for (const TTipoMalha& t : TiposMalha)
        if (sufixo.compare(QLatin1String(t.Sufixo), Qt::CaseInsensitive) == 0)
            return &t;
    return nullptr;
}

} // namespace

std::optional<TEscolhaMalha> EscolheArquivoMalha(QWidget* Pai)
{
    QFileDialog dialogo(Pai, QStringLiteral("Exportar malha"));
    dialogo.setOption(QFileDialog::DontUseNativeDialog);
    dialogo.setAcceptMode(QFileDialog::AcceptSave);
    dialogo.setFileMode(QFileDialog::AnyFile);
    QStringList filtros;
    for (const TTipoMalha& t : TiposMalha)
        filtros << QString::fromUtf8(t.Filtro);
    dialogo.setNameFilters(filtros);
    dialogo.setDefaultSuffix(QLatin1String(TiposMalha[0].Sufixo));
    QObject::connect(&dialogo, &QFileDialog::filterSelected, &dialogo, [&dialogo](const QString& Filtro) {
        if (const TTipoMalha* t = TipoDoFiltro(Filtro))
            dialogo.setDefaultSuffix(QLatin1String(t->Sufixo));
    });

    auto* solda = new QCheckBox(
        QStringLiteral("Soldar vértices repetidos (superfície fechada, para impressão 3D)"), &dialogo);
    solda->setChecked(true);
    auto* inverte = new QCheckBox(QStringLiteral("Inverter as faces (voltá-las para dentro)"), &dialogo);
    if (auto* grade = qobject_cast<QGridLayout*>(dialogo.layout())) {
        grade->addWidget(solda, grade->rowCount(), 0, 1, -1);
        grade->addWidget(inverte, grade->rowCount(), 0, 1, -1);
    }

    if (dialogo.exec() != QDialog::Accepted || dialogo.selectedFiles().isEmpty())
        return std::nullopt;
    TEscolhaMalha escolha;
    escolha.Arquivo = dialogo.selectedFiles().first();
    // A name typed with a known extension wins over the file type shown.
    const TTipoMalha* tipo = TipoDoSufixo(escolha.Arquivo);
    if (!tipo)
        tipo = TipoDoFiltro(dialogo.selectedNameFilter());
    escolha.Formato = tipo ? tipo->Formato : TiposMalha[0].Formato;
    escolha.Solda = solda->isChecked();
    escolha.Inverte = inverte->isChecked();
    return escolha;
}

QString EscolheArquivoPerfil(QWidget* Pai, bool Abrir)
{
    QFileDialog dialogo(Pai, Abrir ? QStringLiteral("Abrir perfil") : QStringLiteral("Salvar perfil"));
    dialogo.setAcceptMode(Abrir ? QFileDialog::AcceptOpen : QFileDialog::AcceptSave);
    dialogo.setFileMode(Abrir ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
    dialogo.setNameFilters({ QStringLiteral("Perfis (*.txt)"), QStringLiteral("Todos os arquivos (*)") });
    // Saving, a name typed without a dot gets ".txt"; opening, the file is
    // taken by the name it has (the suffix would name one that is not there).
    if (!Abrir)
        dialogo.setDefaultSuffix(QStringLiteral("txt"));
    if (dialogo.exec() != QDialog::Accepted || dialogo.selectedFiles().isEmpty())
        return QString();
    return dialogo.selectedFiles().first();
}
