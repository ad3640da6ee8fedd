// SPDX-License-Identifier: MIT
// The 3D view's menu, driven as a user would: the right button on the view,
// then "Exportar malha...", "Salvar perfil..." and "Abrir perfil...", with the
// window's file choosers replaced so that no dialog blocks the test, and
// "Sombreamento suave".
#include "Formatacao.h"
#include "JanelaDeTeste.h"
#include "RovelArranjo.h"
#include "RovelDesenho.h"
#include "RovelMalha.h"
#include "RovelPerfil.h"
#include "Rovelprinc.h"
#include "TImagem.h"
#include "TOGLView.h"
#include "TSpinEdit.h"
#include "TStringGrid.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QMimeData>
#include <QPushButton>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTimer>
#include <QUndoStack>
#include <QUrl>
#include <QtTest>

#include <cstring>
#include <memory>
#include <new>
#include <optional>
#include <utility>

using namespace RovelUnit;

class MalhaJanelaTest : public QObject {
    Q_OBJECT

public:
    static void initMain() { TOGLView::DefineFormatoPadrao(); }

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void rightButtonOnTheViewOpensTheMenu();
    void exportDialogOffersTheFormatsAndTheWeld_data();
    void exportDialogOffersTheFormatsAndTheWeld();
    void exportWritesTheChosenFormat_data();
    void exportWritesTheChosenFormat();
    void exportFacesOutwardWhateverTheView();
    void exportKeepsTheColour();
    void exportNeedsTriangles();
    void cancelledExportWritesNothing();
    void failedExportShowsTheReasonAndKeepsTheStatus();
    void savedProfileReadsBackAsDrawn();
    void emptyProfileIsNotSaved();
    void openedProfileIsDrawnAndListedAsClicks();
    void profileTooLongForTheWindowChangesNothing();
    void badProfileFileNamesTheLine();
    void openDialogTakesANameWithoutADot();
    void profileDialogsOfferOurSuffixAndText_data();
    void profileDialogsOfferOurSuffixAndText();
    void pointsOutsideTheAreaAreCounted();
    void profileFromOutsideOpensAsFromTheMenu_data();
    void profileFromOutsideOpensAsFromTheMenu();
    void badFileFromOutsideShowsTheMenusError_data();
    void badFileFromOutsideShowsTheMenusError();
    void dropOtherThanOneLocalFileChangesNothing_data();
    void dropOtherThanOneLocalFileChangesNothing();
    void memoryRunningOutInACommandKeepsTheDrawing();
    void smoothShadingChangesTheLightNotTheShape();
    void solidTooLargeForArraysIsDrawnAndSaysSo();

private:
    void Clica(int X, int Y) { QTest::mouseClick(form->Image1, Qt::LeftButton, {}, QPoint(X, Y)); }
    // (0, 100), (60, 50), (60, -50), (0, -100): both ends on the axis.
    void PerfilFechado()
    {
        Clica(0, 42);
        Clica(60, 92);
        Clica(60, 193);
        Clica(0, 243);
    }
    void Gera()
    {
        PerfilFechado();
        form->BtGeraFaces->click();
    }
    void Exporta(const QString& Nome, TFormatoMalha Formato, bool Solda, bool Inverte = false)
    {
        escolhaMalha = TEscolhaMalha { dir.filePath(Nome), Formato, Solda, Inverte, std::nullopt };
        form->ExportarMalha->trigger();
    }
    QByteArray Le(const QString& Nome) const
    {
        QFile f(dir.filePath(Nome));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
    }
    void Grava(const QString& Nome, const QByteArray& Conteudo) const
    {
        QFile f(dir.filePath(Nome));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(Conteudo);
    }
    // Opens Arquivo as the program does from outside the menu: "linha" as
    // main() does with the file named on the command line, "solta" as a
    // drop of its URL on the 3D view. Returns whether the window took the drop.
    bool AbreDeFora(const QByteArray& Via, const QString& Arquivo)
    {
        if (Via == "linha") {
            form->AbreArquivoPerfil(Arquivo);
            return true;
        }
        QMimeData dados;
        dados.setUrls({ QUrl::fromLocalFile(dir.filePath(Arquivo)) });
        return Solta(dados);
    }
    // Drags Dados onto the 3D view and drops them there: whether the window
    // took them, at the drag's entry and at the drop.
    bool Solta(const QMimeData& Dados)
    {
        const QPoint lugar = form->GL1->geometry().center();
        const Qt::DropActions acoes = Qt::CopyAction | Qt::MoveAction;
        QDragEnterEvent entra(lugar, acoes, &Dados, Qt::LeftButton, {});
        QApplication::sendEvent(form.get(), &entra);
        QDropEvent solta(QPointF(lugar), acoes, &Dados, Qt::LeftButton, {});
        QApplication::sendEvent(form.get(), &solta);
        return entra.isAccepted() && solta.isAccepted();
    }
    QStringList Pontos() const
    {
        QStringList celulas;
        for (int r = 1; r <= form->Editor->NumPontos(); ++r)
            celulas << form->Pontos->Cells(1, r) + ' ' + form->Pontos->Cells(2, r);
        return celulas;
    }

    QTemporaryDir dir;
    std::unique_ptr<TForm1> form;
    QList<TMensagemVista> mensagens;
    std::optional<TEscolhaMalha> escolhaMalha;
    QString arquivoPerfil;
    QList<bool> perfisPedidos; // true: open, false: save
};

void MalhaJanelaTest::initTestCase()
{
    QVERIFY(dir.isValid());
}

void MalhaJanelaTest::init()
{
    mensagens.clear();
    perfisPedidos.clear();
    escolhaMalha.reset();
    arquivoPerfil.clear();
    EsquecePreferencias();
    form = std::make_unique<TForm1>();
    GravaMensagens(*form, mensagens);
    form->EscolheMalha = [this] { return escolhaMalha; };
    form->EscolhePerfil = [this](bool Abrir) {
        perfisPedidos.append(Abrir);
        return arquivoPerfil;
    };
    QVERIFY(MostraAtiva(*form));
}

void MalhaJanelaTest::cleanup()
{
    form.reset();
}

void MalhaJanelaTest::rightButtonOnTheViewOpensTheMenu()
{
    const QPoint ponto(100, 120);
    QContextMenuEvent evento(QContextMenuEvent::Mouse, ponto, form->GL1->mapToGlobal(ponto));
    QApplication::sendEvent(form->GL1, &evento);
    QTRY_COMPARE(QApplication::activePopupWidget(), form->MenuGL1);
    QStringList textos;
    QStringList atalhos;
    for (QAction* a : form->MenuGL1->actions())
        if (!a->isSeparator()) {
            textos << a->text();
            atalhos << a->shortcut().toString();
        }
    QCOMPARE(textos,
        QStringList({ "Exportar malha...", "Salvar imagem...", "Salvar perfil...", "Abrir perfil...",
            "Perfis &recentes", "Sombreamento suave", "Simplificar durante o movimento", "Cor...",
            "&Desfazer", "&Refazer", "&Modelagem" }));
    QCOMPARE(atalhos,
        QStringList(
            { "Ctrl+E", "", "Ctrl+S", "Ctrl+O", "", "", "", "", "Ctrl+Z", "Ctrl+Shift+Z", "Ctrl+M" }));
    QVERIFY(form->SombreamentoSuave->isCheckable());
    QVERIFY(!form->SombreamentoSuave->isChecked());
    QVERIFY(form->SimplificarMovimento->isCheckable());
    QVERIFY(form->SimplificarMovimento->isChecked());
    form->MenuGL1->close();
    QCOMPARE(form->Editor->NumPontos(), 0);
}

// The window's own chooser, answered as a user would: a file type from the
// list, a name (with or without an extension), the weld box.
void MalhaJanelaTest::exportDialogOffersTheFormatsAndTheWeld_data()
{
    QTest::addColumn<int>("tipo");
    QTest::addColumn<QString>("nome");
    QTest::addColumn<bool>("solda");
    QTest::addColumn<QString>("arquivo");
    QTest::addColumn<int>("formato");
    QTest::newRow("type from the list") << 2 << "modelo" << true << "modelo.ply" << int(TFormatoMalha::Ply);
    QTest::newRow("typed extension wins")
        << 0 << "peca.obj" << false << "peca.obj" << int(TFormatoMalha::Obj);
    QTest::newRow("default type") << 0 << "vaso" << false << "vaso.stl" << int(TFormatoMalha::Stl);
    QTest::newRow("glTF, in metres") << 4 << "cena" << true << "cena.glb" << int(TFormatoMalha::Glb);
}

void MalhaJanelaTest::exportDialogOffersTheFormatsAndTheWeld()
{
    QFETCH(int, tipo);
    QFETCH(QString, nome);
    QFETCH(bool, solda);
    QFETCH(QString, arquivo);
    QFETCH(int, formato);
    QStringList filtros;
    QList<bool> caixasAoAbrir;
    QString escalaVista;
    QTimer::singleShot(0, this, [&] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* d = qobject_cast<QFileDialog*>(w); d && d->isVisible()) {
                filtros = d->nameFilters();
                for (const QCheckBox* c : d->findChildren<QCheckBox*>())
                    caixasAoAbrir << c->isChecked();
                if (auto* tipos = d->findChild<QComboBox*>(QStringLiteral("fileTypeCombo"))) {
                    tipos->setCurrentIndex(tipo);
                    emit tipos->activated(tipo);
                    emit tipos->textActivated(tipos->itemText(tipo));
                }
                if (auto* escala = d->findChild<QLineEdit*>(QStringLiteral("escala")))
                    escalaVista = escala->placeholderText();
                if (auto* caixa = d->findChild<QCheckBox*>())
                    caixa->setChecked(solda);
                d->setDirectory(dir.path());
                d->selectFile(nome);
                static_cast<QDialog*>(d)->accept();
            }
    });
    const std::optional<TEscolhaMalha> escolha = EscolheArquivoMalha(form.get());
    QCOMPARE(filtros,
        QStringList({ "STL binário (*.stl)", "Wavefront OBJ (*.obj)", "PLY binário (*.ply)", "3MF (*.3mf)",
            "glTF binário (*.glb)" }));
    // Welded, not reversed, until the user says otherwise.
    QCOMPARE(caixasAoAbrir, QList<bool>({ true, false }));
    QVERIFY(escolha);
    QVERIFY(!escolha->Inverte);
    QCOMPARE(escolha->Arquivo, dir.filePath(arquivo));
    QCOMPARE(int(escolha->Formato), formato);
    QCOMPARE(escolha->Solda, solda);
    // The scale is the format's own until one is typed.
    QVERIFY(!escolha->Escala);
    QCOMPARE(escalaVista, "a do formato: " + FloatToStr(EscalaPadrao(escolha->Formato)));
}

void MalhaJanelaTest::exportWritesTheChosenFormat_data()
{
    QTest::addColumn<int>("formato");
    QTest::addColumn<bool>("solda");
    QTest::addColumn<QByteArray>("inicio");
    QTest::addColumn<QString>("contagens");
    QTest::addColumn<QString>("fim");
    QTest::addColumn<QString>("nota");
    const auto stl = static_cast<int>(TFormatoMalha::Stl), obj = static_cast<int>(TFormatoMalha::Obj),
               ply = static_cast<int>(TFormatoMalha::Ply), tmf = static_cast<int>(TFormatoMalha::Tmf),
               glb = static_cast<int>(TFormatoMalha::Glb);
    // Welded, the two axis points are one vertex each: a closed solid. Not
    // welded, each copy keeps its own in the file; readers joining corners
    // by position still read the closed solid, and the box says which
    // readers see what.
    const QString soldada = "22 vértices, 40 triângulos, 0 arestas de borda, 0 arestas não-manifold";
    // Z up for the slicers' formats, Y up for glTF.
    const QString emPe = "caixa [-60, 60] x [-57.06339, 57.06339] x [-100, 100], fechada";
    QTest::newRow("stl welded") << stl << true << QByteArray("Rovel: solido") << soldada << emPe << "";
    QTest::newRow("stl") << stl << false << QByteArray("Rovel: solido") << soldada << emPe << "";
    QTest::newRow("obj welded") << obj << true << QByteArray("# Rovel") << soldada << emPe << "";
    QTest::newRow("ply welded") << ply << true << QByteArray("ply\n") << soldada << emPe << "";
    QTest::newRow("ply") << ply << false << QByteArray("ply\n") << soldada << emPe
                         << "o arquivo guarda 40 vértices para 22 posições";
    QTest::newRow("3mf welded") << tmf << true << QByteArray("PK\x03\x04") << soldada << emPe << "";
    QTest::newRow("glb welded") << glb << true << QByteArray("glTF") << soldada
                                << "caixa [-0.06, 0.06] x [-0.1, 0.1] x [-0.05706339, 0.05706339], fechada"
                                << "o glTF guarda os cantos de cada face à parte (120 vértices no arquivo)";
}

void MalhaJanelaTest::exportWritesTheChosenFormat()
{
    QFETCH(int, formato);
    QFETCH(bool, solda);
    QFETCH(QByteArray, inicio);
    QFETCH(QString, contagens);
    QFETCH(QString, fim);
    QFETCH(QString, nota);
    Gera();
    Exporta("malha", static_cast<TFormatoMalha>(formato), solda);
    QVERIFY(Le("malha").startsWith(inicio));
    QCOMPARE(mensagens.size(), 1);
    QCOMPARE(mensagens[0].tipo, TTipoMensagem::Informacao);
    QVERIFY2(mensagens[0].texto.startsWith("Malha gravada em \"malha\":\n" + contagens),
        qPrintable(mensagens[0].texto));
    QVERIFY2(mensagens[0].texto.section("\n\n", 0, 0).endsWith(fim), qPrintable(mensagens[0].texto));
    QVERIFY2(
        nota.isEmpty() ? !mensagens[0].texto.contains("Nota:") : mensagens[0].texto.contains("Nota: " + nota),
        qPrintable(mensagens[0].texto));
}

// A closed solid goes out facing outward, however the profile was drawn;
// "Inverter Normais" turns it inward, as the view shows it.
// A closed solid is written facing out, whether or not the view's "Inverter
// Normais" is ticked (it says how the view lights the solid, and a solid
// drawn from the bottom up looks right only with it); reversing the file is
// the dialog's own choice.
void MalhaJanelaTest::exportFacesOutwardWhateverTheView()
{
    // Drawn from the bottom up, the opposite of Gera's profile.
    Clica(0, 243);
    Clica(60, 193);
    Clica(60, 92);
    Clica(0, 42);
    form->BtGeraFaces->click();
    for (const bool vistaInvertida : { false, true })
        for (const bool inverte : { false, true }) {
            form->Inverte->setChecked(vistaInvertida);
            Exporta("malha.stl", TFormatoMalha::Stl, true, inverte);
            const QByteArray stl = Le("malha.stl");
            QCOMPARE(stl.size(), 84 + 50 * 40);
            for (qsizetype p = 84; p < stl.size(); p += 50) {
                float v[12];
                std::memcpy(v, stl.constData() + p, sizeof v);
                const float fora = v[0] * (v[3] + v[6] + v[9]) + v[1] * (v[4] + v[7] + v[10])
                    + v[2] * (v[5] + v[8] + v[11]);
                QCOMPARE(fora > 0, !inverte);
            }
            QVERIFY2(mensagens.last().texto.endsWith(inverte ? "invertida" : "fechada"),
                qPrintable(mensagens.last().texto));
        }
}

// The colour shown is the colour of the 3MF material, the glTF base colour
// and the OBJ's material; the solid is named after the file.
void MalhaJanelaTest::exportKeepsTheColour()
{
    Gera();
    form->CorB->SetValue(0);
    Exporta("malha.glb", TFormatoMalha::Glb, true);
    QVERIFY2(Le("malha.glb").contains("\"baseColorFactor\":[1.0,1.0,0.0,1.0]"),
        Le("malha.glb").left(600).constData());
    QVERIFY(Le("malha.glb").contains("\"name\":\"malha\""));
    Exporta("vaso.obj", TFormatoMalha::Obj, true);
    QVERIFY(Le("vaso.obj").contains("\nmtllib vaso.mtl\no vaso\n"));
    QVERIFY2(Le("vaso.mtl").contains("\nKd 1 1 0\n"), Le("vaso.mtl").constData());
}

// Nothing to write: no solid generated yet, or a solid with no triangles.
void MalhaJanelaTest::exportNeedsTriangles()
{
    escolhaMalha = TEscolhaMalha { dir.filePath("vazia.stl"), TFormatoMalha::Stl, true, false, std::nullopt };
    form->ExportarMalha->trigger();
    Clica(40, 100);
    form->BtGeraFaces->click();
    form->ExportarMalha->trigger();
    QCOMPARE(mensagens.size(), 2);
    QVERIFY2(mensagens[0].texto.contains("Gerar"), qPrintable(mensagens[0].texto));
    QVERIFY2(mensagens[1].texto.contains("vazia"), qPrintable(mensagens[1].texto));
    QVERIFY(!QFile::exists(dir.filePath("vazia.stl")));
}

void MalhaJanelaTest::cancelledExportWritesNothing()
{
    Gera();
    const QStringList antes = QDir(dir.path()).entryList(QDir::Files);
    form->ExportarMalha->trigger();
    QCOMPARE(mensagens.size(), 0);
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files), antes);
}

void MalhaJanelaTest::failedExportShowsTheReasonAndKeepsTheStatus()
{
    Gera();
    const QString antes = form->Status->currentMessage();
    Exporta("nao/existe.ply", TFormatoMalha::Ply, false);
    QCOMPARE(mensagens.size(), 1);
    QCOMPARE(mensagens[0].tipo, TTipoMensagem::Erro);
    QVERIFY2(mensagens[0].texto.contains(dir.filePath("nao/existe.ply")), qPrintable(mensagens[0].texto));
    QCOMPARE(form->Status->currentMessage(), antes);
}

void MalhaJanelaTest::savedProfileReadsBackAsDrawn()
{
    PerfilFechado();
    arquivoPerfil = dir.filePath("salvo.txt");
    form->SalvarPerfil->trigger();
    QCOMPARE(perfisPedidos, QList<bool> { false });
    QCOMPARE(mensagens.size(), 0);
    const std::vector<TPontoPerfil> esperado = { { 0, 100 }, { 60, 50 }, { 60, -50 }, { 0, -100 } };
    QVERIFY(LePerfil(arquivoPerfil) == esperado);
}

void MalhaJanelaTest::emptyProfileIsNotSaved()
{
    arquivoPerfil = dir.filePath("vazio.txt");
    form->SalvarPerfil->trigger();
    QCOMPARE(mensagens.size(), 1);
    QCOMPARE(mensagens[0].tipo, TTipoMensagem::Informacao);
    QVERIFY(!QFile::exists(arquivoPerfil));
}

// The file's points end up where clicks at the same places put them: the
// same profile, the same grid, the same pixels.
void MalhaJanelaTest::openedProfileIsDrawnAndListedAsClicks()
{
    Clica(100, 100); // replaced by the file's profile
    Grava("aberto.txt", "# from the top of the axis\n0 100\n60 50\n10 0\n230 -141\n0 -100\n");
    arquivoPerfil = dir.filePath("aberto.txt");
    form->AbrirPerfil->trigger();
    QCOMPARE(perfisPedidos, QList<bool> { true });
    QCOMPARE(mensagens.size(), 0);
    QCOMPARE(form->Editor->NumPontos(), 5);
    const QStringList grade = Pontos();
    QCOMPARE(grade, QStringList({ "0 100", "60 50", "10 0", "230 -141", "0 -100" }));
    const QImage aberto = form->Image1->Imagem();
    const auto perfil = form->Editor->Perfil();

    form->BtLimpa->click();
    for (const QPoint p :
        { QPoint(0, 42), QPoint(60, 92), QPoint(10, 142), QPoint(230, 284), QPoint(0, 243) })
        Clica(p.x(), p.y());
    QCOMPARE(Pontos(), grade);
    QVERIFY(form->Editor->Perfil() == perfil);
    QCOMPARE(form->Image1->Imagem(), aberto);
}

void MalhaJanelaTest::profileTooLongForTheWindowChangesNothing()
{
    PerfilFechado();
    const QImage antes = form->Image1->Imagem();
    QByteArray longo;
    for (int i = 0; i <= MaxPontosPerfil; ++i)
        longo += "5 " + QByteArray::number(i) + '\n';
    Grava("longo.txt", longo);
    arquivoPerfil = dir.filePath("longo.txt");
    form->AbrirPerfil->trigger();
    QCOMPARE(mensagens.size(), 1);
    QCOMPARE(mensagens[0].tipo, TTipoMensagem::Erro);
    QVERIFY2(mensagens[0].texto.contains("102 pontos") && mensagens[0].texto.contains("101"),
        qPrintable(mensagens[0].texto));
    QCOMPARE(form->Editor->NumPontos(), 4);
    QCOMPARE(Pontos(), QStringList({ "0 100", "60 50", "60 -50", "0 -100" }));
    QCOMPARE(form->Image1->Imagem(), antes);
}

void MalhaJanelaTest::badProfileFileNamesTheLine()
{
    Grava("ruim.txt", "1 2\n3\n");
    arquivoPerfil = dir.filePath("ruim.txt");
    form->AbrirPerfil->trigger();
    QCOMPARE(mensagens.size(), 1);
    QCOMPARE(mensagens[0].tipo, TTipoMensagem::Erro);
    QVERIFY2(mensagens[0].texto.contains(arquivoPerfil + ":2: "), qPrintable(mensagens[0].texto));
    QCOMPARE(form->Editor->NumPontos(), 0);
}

// The window's own chooser, answered as a user would: a profile whose name
// has no dot is opened by that name, not by one with ".txt" added.
void MalhaJanelaTest::openDialogTakesANameWithoutADot()
{
    Grava("perfil", "0 100\n60 0\n0 -100\n");
    QTimer::singleShot(0, this, [&] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* d = qobject_cast<QFileDialog*>(w); d && d->isVisible()) {
                d->setDirectory(dir.path());
                d->selectFile(QStringLiteral("perfil"));
                // A "file not found" box would stop the dialog here: closed,
                // the test fails instead of waiting.
                QTimer::singleShot(500, d, [] {
                    if (auto* caixa = qobject_cast<QMessageBox*>(QApplication::activeModalWidget()))
                        caixa->reject();
                });
                static_cast<QDialog*>(d)->accept();
                if (d->isVisible())
                    d->reject();
            }
    });
    QCOMPARE(EscolheArquivoPerfil(form.get(), true), dir.filePath("perfil"));
}

// The profile choosers answered as a user would: saving, a name without a
// dot gets the suffix of the file type shown, ".rovel" first; a ".txt"
// typed or chosen stays; opening, the first type shows both.
void MalhaJanelaTest::profileDialogsOfferOurSuffixAndText_data()
{
    QTest::addColumn<bool>("abrir");
    QTest::addColumn<int>("tipo");
    QTest::addColumn<QString>("nome");
    QTest::addColumn<QString>("arquivo");
    QTest::addColumn<QStringList>("filtros");
    const QStringList salvar { "Perfis do Rovel (*.rovel)", "Perfis em texto (*.txt)",
        "Todos os arquivos (*)" };
    QTest::newRow("save, default type") << false << 0 << "vaso"
                                        << "vaso.rovel" << salvar;
    QTest::newRow("save, text type") << false << 1 << "vaso"
                                     << "vaso.txt" << salvar;
    QTest::newRow("save, text type and back") << false << -1 << "vaso"
                                              << "vaso.rovel" << salvar;
    QTest::newRow("save, typed .txt") << false << 0 << "vaso.txt"
                                      << "vaso.txt" << salvar;
    QTest::newRow("open, a .txt") << true << 0 << "velho.txt"
                                  << "velho.txt" << (QStringList { "Perfis (*.rovel *.txt)" } + salvar);
}

void MalhaJanelaTest::profileDialogsOfferOurSuffixAndText()
{
    QFETCH(bool, abrir);
    QFETCH(int, tipo);
    QFETCH(QString, nome);
    QFETCH(QString, arquivo);
    QFETCH(QStringList, filtros);
    Grava("velho.txt", "0 100\n60 0\n0 -100\n");
    QStringList vistos;
    QTimer::singleShot(0, this, [&] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* d = qobject_cast<QFileDialog*>(w); d && d->isVisible()) {
                vistos = d->nameFilters();
                auto* tipos = d->findChild<QComboBox*>(QStringLiteral("fileTypeCombo"));
                // -1: the text type, then the first again.
                for (const int t : tipo < 0 ? QList<int> { 1, 0 } : QList<int> { tipo })
                    if (tipos) {
                        tipos->setCurrentIndex(t);
                        emit tipos->activated(t);
                        emit tipos->textActivated(tipos->itemText(t));
                    }
                d->setDirectory(dir.path());
                d->selectFile(nome);
                static_cast<QDialog*>(d)->accept();
                if (d->isVisible())
                    d->reject();
            }
    });
    QCOMPARE(EscolheArquivoPerfil(form.get(), abrir), dir.filePath(arquivo));
    QCOMPARE(vistos, filtros);
}

// Points a file puts outside the drawing area are taken, and counted in the
// status bar, since the drawing cannot show them.
void MalhaJanelaTest::pointsOutsideTheAreaAreCounted()
{
    Grava("largo.txt", "0 100\n500 0\n60 -900\n-10 -100\n0 -100\n");
    arquivoPerfil = dir.filePath("largo.txt");
    form->AbrirPerfil->trigger();
    QCOMPARE(mensagens.size(), 0);
    QCOMPARE(form->Editor->NumPontos(), 5);
    QCOMPARE(
        form->Status->currentMessage(), QStringLiteral("Perfil aberto: 5 pontos, 3 fora da área de desenho"));

    Grava("dentro.txt", "0 100\n60 0\n0 -100\n");
    arquivoPerfil = dir.filePath("dentro.txt");
    form->AbrirPerfil->trigger();
    QCOMPARE(form->Status->currentMessage(), QStringLiteral("Perfil aberto: 3 pontos"));
}

// Memory running out inside a command (here where the file chooser would
// allocate) is reported; the drawing and the solid stay as they were.
void MalhaJanelaTest::memoryRunningOutInACommandKeepsTheDrawing()
{
    Gera();
    int32_t triangulos = 0;
    form->Armazem.LeNumTriangulos(triangulos);
    const QImage antes = form->Image1->Imagem();
    form->EscolhePerfil = [](bool) -> QString { throw std::bad_alloc(); };
    for (QAction* comando : { form->AbrirPerfil, form->SalvarPerfil }) {
        mensagens.clear();
        comando->trigger();
        QCOMPARE(mensagens.size(), 1);
        QCOMPARE(mensagens[0].tipo, TTipoMensagem::Erro);
        QVERIFY2(mensagens[0].texto.startsWith(QStringLiteral("Memória insuficiente")),
            qPrintable(mensagens[0].texto));
    }
    QCOMPARE(form->Editor->NumPontos(), 4);
    QCOMPARE(form->Image1->Imagem(), antes);
    int32_t depois = 0;
    form->Armazem.LeNumTriangulos(depois);
    QCOMPARE(depois, triangulos);
    QVERIFY(form->Editor->Gerado());
}

// Checked, the same pixels are lit with other levels; unchecked again, the
// flat picture comes back pixel for pixel.
void MalhaJanelaTest::smoothShadingChangesTheLightNotTheShape()
{
    Gera();
    const auto quadro = [this] { return form->GL1->grabFramebuffer().convertToFormat(QImage::Format_RGB32); };
    const auto mascara = [](const QImage& Imagem) {
        QList<bool> m;
        for (int y = 0; y < Imagem.height(); ++y)
            for (int x = 0; x < Imagem.width(); ++x)
                m << (qGray(Imagem.pixel(x, y)) > 20);
        return m;
    };
    const QImage plana = quadro();
    form->SombreamentoSuave->trigger();
    QVERIFY(form->SombreamentoSuave->isChecked());
    const QImage suave = quadro();
    QVERIFY(suave != plana);
    QCOMPARE(mascara(suave), mascara(plana));
    form->SombreamentoSuave->trigger();
    QCOMPARE(quadro(), plana);
}

// Arrays over the memory allowed for them: the solid is still drawn, flat,
// and the status bar tells why the view is slower and not smooth.
void MalhaJanelaTest::solidTooLargeForArraysIsDrawnAndSaysSo()
{
    Gera();
    form->SombreamentoSuave->trigger();
    const QImage comArranjos = form->GL1->grabFramebuffer();
    form->ArranjoSolido.DefineLimiteBytes(100);
    const QImage semArranjos = form->GL1->grabFramebuffer();
    const QString status = form->Status->currentMessage();
    form->ArranjoSolido.DefineLimiteBytes(TArranjoSolido::LimitePadrao);
    QVERIFY(semArranjos != comArranjos);
    QCOMPARE(status,
        QStringLiteral(
            "Sólido grande demais para a memória: desenho direto, mais lento e sem sombreamento suave"));
    form->SombreamentoSuave->trigger();
    QCOMPARE(form->GL1->grabFramebuffer(), semArranjos);
}

// A file named on the command line (relative to the working folder) or
// dropped on the window gives what "Abrir perfil..." gives for it: the same
// points, status text and undo step, with no dialog asked for.
void MalhaJanelaTest::profileFromOutsideOpensAsFromTheMenu_data()
{
    QTest::addColumn<QByteArray>("via");
    QTest::newRow("command line") << QByteArray("linha");
    QTest::newRow("dropped") << QByteArray("solta");
}

void MalhaJanelaTest::profileFromOutsideOpensAsFromTheMenu()
{
    QFETCH(QByteArray, via);
    Grava("fora.rovel", "0 100\n500 0\n60 -50\n0 -100\n");
    Clica(100, 100);
    arquivoPerfil = dir.filePath("fora.rovel");
    form->AbrirPerfil->trigger();
    const QStringList grade = Pontos();
    const QString status = form->Status->currentMessage();
    const QString passo = form->Editor->PilhaDesfazer()->undoText();
    form->Desfazer->trigger();
    QCOMPARE(Pontos(), QStringList { "100 42" });
    perfisPedidos.clear();

    const QString antes = QDir::currentPath();
    QVERIFY(QDir::setCurrent(dir.path()));
    const bool aceito = AbreDeFora(via, QStringLiteral("fora.rovel"));
    QDir::setCurrent(antes);
    QVERIFY(aceito);
    QCOMPARE(mensagens.size(), 0);
    QCOMPARE(perfisPedidos, QList<bool> {});
    QCOMPARE(Pontos(), grade);
    QCOMPARE(form->Status->currentMessage(), status);
    QCOMPARE(form->Editor->PilhaDesfazer()->undoText(), passo);
    form->Desfazer->trigger();
    QCOMPARE(Pontos(), QStringList { "100 42" });
}

// A file that cannot be read shows the menu's error box, word for word, and
// leaves the drawing as it was. A name that looks like one of Qt's resources
// is a file of the working folder, like any other.
void MalhaJanelaTest::badFileFromOutsideShowsTheMenusError_data()
{
    QTest::addColumn<QByteArray>("via");
    QTest::addColumn<QString>("arquivo");
    QTest::newRow("command line, missing") << QByteArray("linha") << "falta.txt";
    QTest::newRow("command line, bad line") << QByteArray("linha") << "ruim.txt";
    QTest::newRow("command line, resource-like name") << QByteArray("linha") << ":/rovel/icones/16.png";
    QTest::newRow("dropped, bad line") << QByteArray("solta") << "ruim.txt";
}

void MalhaJanelaTest::badFileFromOutsideShowsTheMenusError()
{
    QFETCH(QByteArray, via);
    QFETCH(QString, arquivo);
    Grava("ruim.txt", "1 2\n3\n");
    Clica(100, 100);
    arquivoPerfil = dir.path() + '/' + arquivo;
    form->AbrirPerfil->trigger();
    QCOMPARE(mensagens.size(), 1);
    const TMensagemVista doMenu = mensagens.takeFirst();
    QCOMPARE(doMenu.tipo, TTipoMensagem::Erro);

    const QString antes = QDir::currentPath();
    QVERIFY(QDir::setCurrent(dir.path()));
    AbreDeFora(via, arquivo);
    QDir::setCurrent(antes);
    QCOMPARE(mensagens.size(), 1);
    QCOMPARE(mensagens[0].tipo, TTipoMensagem::Erro);
    QCOMPARE(mensagens[0].texto, doMenu.texto);
    QCOMPARE(Pontos(), QStringList { "100 42" });
}

// Several files, a URL that is not a file of this computer, and text are
// refused at the drag and at the drop, with a word in the status bar and
// nothing else.
void MalhaJanelaTest::dropOtherThanOneLocalFileChangesNothing_data()
{
    QTest::addColumn<QList<QUrl>>("urls");
    QTest::addColumn<QString>("texto");
    QTest::addColumn<QString>("status");
    const QString local = QDir::temp().filePath("perfil.txt");
    const QString deFora = QStringLiteral("Só se abrem perfis guardados neste computador");
    QTest::newRow("two local files") << QList<QUrl> { QUrl::fromLocalFile(local), QUrl::fromLocalFile(local) }
                                     << QString() << "Solte um só arquivo de perfil de cada vez";
    QTest::newRow("web address") << QList<QUrl> { QUrl("https://example.org/perfil.txt") } << QString()
                                 << deFora;
    QTest::newRow("file on another host")
        << QList<QUrl> { QUrl("file://outro/tmp/perfil.txt") } << QString() << deFora;
    QTest::newRow("resource") << QList<QUrl> { QUrl("qrc:/rovel/icones/16.png") } << QString() << deFora;
    QTest::newRow("text") << QList<QUrl> {} << local << "Para abrir um perfil, solte aqui o seu arquivo";
}

void MalhaJanelaTest::dropOtherThanOneLocalFileChangesNothing()
{
    QFETCH(QList<QUrl>, urls);
    QFETCH(QString, texto);
    QFETCH(QString, status);
    QVERIFY(form->acceptDrops());
    Grava("perfil.txt", "0 100\n60 0\n0 -100\n");
    Clica(100, 100);
    QMimeData dados;
    if (!urls.isEmpty())
        dados.setUrls(urls);
    if (!texto.isEmpty())
        dados.setText(texto);
    QVERIFY(!Solta(dados));
    QCOMPARE(mensagens.size(), 0);
    QCOMPARE(Pontos(), QStringList { "100 42" });
    QCOMPARE(form->Status->currentMessage(), status);
    QCOMPARE(form->Editor->PilhaDesfazer()->count(), 1);
}

QTEST_MAIN(MalhaJanelaTest)
#include "malha_janela_test.moc"
