// SPDX-License-Identifier: MIT
// The drawn profile as a document: the title once it has a file, the
// question before unsaved changes are lost (each answer, for each way of
// losing them), the recent files, the window's size and place, and the
// export dialog's choices kept for the next start.
#include "DialogosArquivo.h"
#include "Formatacao.h"
#include "JanelaDeTeste.h"
#include "RovelPerfil.h"
#include "TImagem.h"
#include "TOGLView.h"

#include <QAction>
#include <QCheckBox>
#include <QCloseEvent>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <cstring>
#include <functional>
#include <memory>
#include <vector>

using namespace RovelUnit;

class DocumentoTest : public QObject {
    Q_OBJECT

public:
    static void initMain() { TOGLView::DefineFormatoPadrao(); }

private slots:
    void init();
    void cleanup();

    void titleNamesTheFileAndMarksChanges();
    void unsavedChangesAreAskedAbout_data();
    void unsavedChangesAreAskedAbout();
    void recentProfilesAreListedAndOpen();
    void sizeAndPlaceAreRemembered();
    void exportDialogStartsAsTheLastOneEnded();
    void exportScaleIsTypedAndRemembered_data();
    void exportScaleIsTypedAndRemembered();

private:
    QString Grava(const QString& Nome, const QByteArray& Texto)
    {
        QFile f(pasta.filePath(Nome));
        if (!f.open(QIODevice::WriteOnly) || f.write(Texto) != Texto.size())
            return {};
        return f.fileName();
    }
    void Clica(QPoint P) { QTest::mouseClick(form->Image1, Qt::LeftButton, {}, P); }
    // Answers the modal dialog once it shows: Responde sees it and says
    // which file to take (empty: the user cancels).
    static void Responde(std::function<QString(QFileDialog*)> Responde)
    {
        QTimer::singleShot(0, [Responde] {
            QFileDialog* dialogo = nullptr;
            QTRY_VERIFY((dialogo = qobject_cast<QFileDialog*>(QApplication::activeModalWidget())));
            const QString arquivo = Responde(dialogo);
            if (arquivo.isEmpty()) {
                dialogo->reject();
                return;
            }
            dialogo->selectFile(arquivo);
            static_cast<QDialog*>(dialogo)->accept(); // QFileDialog hides it, QDialog does not
        });
    }

    QTemporaryDir pasta;
    std::unique_ptr<TForm1> form;
    QList<TMensagemVista> mensagens;
    QStringList perguntas;
    TRespostaSalvar resposta = TRespostaSalvar::Cancelar;
};

void DocumentoTest::init()
{
    EsquecePreferencias();
    mensagens.clear();
    perguntas.clear();
    form = std::make_unique<TForm1>();
    GravaMensagens(*form, mensagens);
    form->PerguntaSalvar = [this](const QString& Nome) {
        perguntas << Nome;
        return resposta;
    };
    QVERIFY(MostraAtiva(*form));
}

void DocumentoTest::cleanup()
{
    form.reset();
}

// The program's caption until the drawing has a file; then the file's name,
// with the mark while there are unsaved changes, gone after saving or undo.
void DocumentoTest::titleNamesTheFileAndMarksChanges()
{
    const QString caption = QStringLiteral("Rovel - Equipe Rovel");
    QCOMPARE(form->windowTitle(), caption);
    Clica({ 40, 40 });
    QCOMPARE(form->windowTitle(), caption);
    QVERIFY(!form->isWindowModified());

    const QString arquivo = pasta.filePath(QStringLiteral("vaso.rovel"));
    form->EscolhePerfil = [&arquivo](bool) { return arquivo; };
    form->SalvarPerfilClick();
    QCOMPARE(form->windowTitle(), QStringLiteral("vaso.rovel[*] - ") + caption);
    QVERIFY(!form->isWindowModified());
    Clica({ 60, 200 });
    QVERIFY(form->isWindowModified());
    form->Desfazer->trigger();
    QVERIFY(!form->isWindowModified());

    // "Limpar" leaves a drawing with no file: the caption comes back.
    form->BtLimpa->click();
    QCOMPARE(form->windowTitle(), caption);
    QVERIFY(perguntas.isEmpty());
}

void DocumentoTest::unsavedChangesAreAskedAbout_data()
{
    QTest::addColumn<QString>("como");
    QTest::addColumn<int>("resposta");
    QTest::addColumn<bool>("perdido"); // the drawing was replaced or the window closed
    QTest::addColumn<bool>("gravado"); // the changes went to the file
    for (const char* como : { "Limpar", "abrir outro", "fechar" }) {
        QTest::addRow("%s, Salvar", como) << como << int(TRespostaSalvar::Salvar) << true << true;
        QTest::addRow("%s, Descartar", como) << como << int(TRespostaSalvar::Descartar) << true << false;
        QTest::addRow("%s, Cancelar", como) << como << int(TRespostaSalvar::Cancelar) << false << false;
    }
}

// Each way of losing the changes asks once, naming the file; Salvar writes
// them first, Descartar goes on without, Cancelar keeps everything.
void DocumentoTest::unsavedChangesAreAskedAbout()
{
    QFETCH(QString, como);
    QFETCH(int, resposta);
    QFETCH(bool, perdido);
    QFETCH(bool, gravado);
    const QString arquivo = Grava(QStringLiteral("copo.rovel"), "0 100\n60 50\n");
    const QString outro = Grava(QStringLiteral("outro.rovel"), "0 10\n20 10\n");
    form->AbreArquivoPerfil(arquivo);
    Clica({ 100, 250 });
    this->resposta = TRespostaSalvar(resposta);

    if (como == "Limpar") {
        form->BtLimpa->click();
        QCOMPARE(form->Editor->NumPontos(), perdido ? 0 : 3);
    } else if (como == "abrir outro") {
        form->AbreArquivoPerfil(outro);
        QCOMPARE(form->Editor->Curva()[0].Y, perdido ? 10.0 : 100.0);
    } else {
        QCloseEvent fechar;
        QApplication::sendEvent(form.get(), &fechar);
        QCOMPARE(fechar.isAccepted(), perdido);
    }
    QCOMPARE(perguntas, QStringList { QStringLiteral("copo.rovel") });
    QCOMPARE(LePerfilDesenhado(arquivo).Pontos.size(), std::size_t(gravado ? 3 : 2));
    QVERIFY(mensagens.isEmpty());
}

// Opened and saved files go first in "Perfis recentes", ten at most, each
// once; choosing one opens it.
void DocumentoTest::recentProfilesAreListedAndOpen()
{
    QVERIFY(!form->MenuRecentes->isEnabled());
    QStringList abertos;
    for (int i = 0; i < 12; ++i) {
        abertos.prepend(Grava(QStringLiteral("p%1.rovel").arg(i), QByteArray::number(i) + " 5\n"));
        form->AbreArquivoPerfil(abertos.front());
    }
    form->AbreArquivoPerfil(abertos[3]);
    abertos.move(3, 0);
    QCOMPARE(form->PerfisRecentes(), abertos.mid(0, TForm1::MaxRecentes));
    const QList<QAction*> acoes = form->MenuRecentes->actions();
    QCOMPARE(acoes.size(), TForm1::MaxRecentes);
    QCOMPARE(acoes[1]->text(), QStringLiteral("&2 p11.rovel"));
    acoes[1]->trigger();
    QCOMPARE(form->Editor->Curva()[0].X, 11.0);
    QCOMPARE(form->ArquivoPerfil(), abertos[1]);

    // A new window shows the same list.
    form = std::make_unique<TForm1>();
    QCOMPARE(form->MenuRecentes->actions().size(), TForm1::MaxRecentes);
}

void DocumentoTest::sizeAndPlaceAreRemembered()
{
    form->resize(900, 600);
    QTRY_COMPARE(form->size(), QSize(900, 600));
    QVERIFY(form->close());
    form = std::make_unique<TForm1>();
    QVERIFY(MostraAtiva(*form));
    QTRY_COMPARE(form->size(), QSize(900, 600));
}

// The export dialog opens in the folder, with the format and the weld of the
// last export, a run later as well.
void DocumentoTest::exportDialogStartsAsTheLastOneEnded()
{
    Responde([this](QFileDialog* Dialogo) {
        Dialogo->setDirectory(pasta.path());
        Dialogo->selectNameFilter(Dialogo->nameFilters()[2]);
        Dialogo->findChildren<QCheckBox*>().front()->setChecked(false);
        return pasta.filePath(QStringLiteral("a.ply"));
    });
    const std::optional<TEscolhaMalha> primeira = EscolheArquivoMalha(form.get());
    QVERIFY(primeira && primeira->Formato == TFormatoMalha::Ply && !primeira->Solda);

    QString filtro, pastaVista;
    bool solda = true;
    Responde([&](QFileDialog* Dialogo) {
        filtro = Dialogo->selectedNameFilter();
        pastaVista = Dialogo->directory().absolutePath();
        solda = Dialogo->findChildren<QCheckBox*>().front()->isChecked();
        return pasta.filePath(QStringLiteral("b"));
    });
    const std::optional<TEscolhaMalha> segunda = EscolheArquivoMalha(form.get());
    QVERIFY(segunda);
    QVERIFY(filtro.contains(QStringLiteral("*.ply")));
    QCOMPARE(pastaVista, QDir(pasta.path()).absolutePath());
    QVERIFY(!solda);
    QCOMPARE(segunda->Formato, TFormatoMalha::Ply);
}

namespace {

// The corners' coordinates of a binary STL, facet after facet (each facet is
// a normal, three corners and two bytes after the 84 of the header).
std::vector<float> CantosStl(const QString& Arquivo)
{
    QFile f(Arquivo);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    const QByteArray stl = f.readAll();
    std::vector<float> cantos;
    for (qsizetype faceta = 84; faceta + 50 <= stl.size(); faceta += 50)
        for (int i = 3; i < 12; ++i) {
            float c;
            std::memcpy(&c, stl.constData() + faceta + 4 * i, sizeof c);
            cantos.push_back(c);
        }
    return cantos;
}

} // namespace

void DocumentoTest::exportScaleIsTypedAndRemembered_data()
{
    QTest::addColumn<QString>("texto");
    QTest::addColumn<double>("fator"); // 0: refused
    QTest::addColumn<QString>("recusa");
    QTest::newRow("empty: the format's own") << "" << 1.0 << "";
    QTest::newRow("comma for decimals") << "2,5" << 2.5 << "";
    QTest::newRow("point, spaces around") << " 0.5 " << 0.5 << "";
    QTest::newRow("exponent") << "1e3" << 1000.0 << "";
    QTest::newRow("zero") << "0" << 0.0 << "a escala deve ser um número maior que zero";
    QTest::newRow("negative") << "-2" << 0.0 << "a escala deve ser um número maior que zero";
    QTest::newRow("not a number") << "dois" << 0.0 << "a escala deve ser um número maior que zero";
    QTest::newRow("beyond single precision")
        << "1e37" << 0.0 << "escala 1e+37 grande demais para este perfil em stl";
    QTest::newRow("coordinates turned to zero")
        << "1e-40" << 0.0 << "escala 1e-40 pequena demais para este perfil em stl";
}

// The scale typed in the export dialog multiplies every coordinate of the
// file; empty, the file is the one the dialog always wrote. A scale the
// format cannot hold for this solid writes nothing and says why. Whatever
// was typed is in the field when the dialog opens again, a run later.
void DocumentoTest::exportScaleIsTypedAndRemembered()
{
    QFETCH(QString, texto);
    QFETCH(double, fator);
    QFETCH(QString, recusa);
    Clica({ 0, 42 });
    Clica({ 60, 92 });
    Clica({ 60, 193 });
    Clica({ 0, 243 });
    form->BtGeraFaces->click();
    const QString referencia = pasta.filePath(QStringLiteral("referencia.stl"));
    const QString arquivo = pasta.filePath(QStringLiteral("escalada.stl"));
    QFile::remove(arquivo); // a row before wrote it, and the dialog would ask to replace it
    const TFuncaoEscolheMalha dialogo = form->EscolheMalha;
    form->EscolheMalha = [&referencia] {
        return TEscolhaMalha { referencia, TFormatoMalha::Stl, true, false, std::nullopt };
    };
    form->ExportarMalha->trigger();
    form->EscolheMalha = dialogo;

    QString vazioAoAbrir = QStringLiteral("<not shown>");
    Responde([&](QFileDialog* Dialogo) {
        auto* campo = Dialogo->findChild<QLineEdit*>(QStringLiteral("escala"));
        if (!campo)
            return QString();
        vazioAoAbrir = campo->text();
        campo->setText(texto);
        return arquivo;
    });
    form->ExportarMalha->trigger();
    QCOMPARE(vazioAoAbrir, QString());
    QCOMPARE(mensagens.size(), 2);
    if (fator == 0) {
        QCOMPARE(
            mensagens[1].texto.left(mensagens[1].texto.indexOf(':')), QStringLiteral("Malha não gravada"));
        QVERIFY2(mensagens[1].texto.contains(recusa), qPrintable(mensagens[1].texto));
        QVERIFY(!QFile::exists(arquivo));
    } else {
        QVERIFY2(
            mensagens[1].texto.startsWith(QStringLiteral("Malha gravada")), qPrintable(mensagens[1].texto));
        const std::vector<float> antes = CantosStl(referencia), depois = CantosStl(arquivo);
        QCOMPARE(depois.size(), antes.size());
        QVERIFY(!antes.empty());
        for (std::size_t i = 0; i < antes.size(); ++i)
            QVERIFY2(qAbs(depois[i] - antes[i] * fator) <= 1e-6 * qAbs(antes[i] * fator),
                qPrintable(QStringLiteral("coordinate %1: %2, not %3 × %4")
                               .arg(i)
                               .arg(depois[i])
                               .arg(fator)
                               .arg(antes[i])));
        if (texto.isEmpty()) {
            QFile a(referencia), b(arquivo);
            QVERIFY(a.open(QIODevice::ReadOnly) && b.open(QIODevice::ReadOnly));
            QCOMPARE(b.readAll(), a.readAll());
        }
    }

    // The next run's dialog shows the scale typed, and while it is empty,
    // the scale of the format chosen.
    form = std::make_unique<TForm1>();
    QString visto, padrao;
    Responde([&](QFileDialog* Dialogo) {
        if (auto* campo = Dialogo->findChild<QLineEdit*>(QStringLiteral("escala"))) {
            visto = campo->text();
            padrao = campo->placeholderText();
        }
        return QString();
    });
    QVERIFY(!EscolheArquivoMalha(form.get()));
    QCOMPARE(visto, texto.trimmed());
    QCOMPARE(padrao, QStringLiteral("a do formato: ") + FloatToStr(1));
}

QTEST_MAIN(DocumentoTest)
#include "documento_test.moc"
