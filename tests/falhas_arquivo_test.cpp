// SPDX-License-Identifier: MIT
// "Arquivar" when the disk or the file system fails: a directory named
// "points.TXT" in the way, the current directory removed, the file size limit
// reached part way, a full disk, a read-only directory, a file nobody may
// write. Each fault is real for root too (as in CI): the ones that need a
// mount are made in a private mount namespace (MontagemPrivada.h); where that
// is impossible the row reports itself skipped with the reason. Every time the
// user must see the reason, and neither the status text nor the confirmation;
// the earlier "points.TXT" stays byte for byte, no temporary file is left, and
// the next export into a good directory works.
#include "ConfereModelo.h"
#include "JanelaDeTeste.h"
#include "MontagemPrivada.h"
#include "RovelLote.h"
#include "RovelUnit.h"
#include "Rovelprinc.h"
#include "TImagem.h"
#include "TOGLView.h"
#include "TSpinEdit.h"

#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>
#include <sys/resource.h>
#include <unistd.h>

using namespace RovelUnit;

namespace {

enum class TFalha {
    DiretorioNoCaminho,
    DiretorioRemovido,
    LimiteTamanho,
    DiscoCheio,
    DiretorioSomenteLeitura,
    ArquivoSomenteLeitura
};

bool Grava(const QString& Caminho, const QByteArray& Conteudo)
{
    QFile f(Caminho);
    return f.open(QIODevice::WriteOnly) && f.write(Conteudo) == Conteudo.size();
}

QByteArray Le(const QString& Caminho)
{
    QFile f(Caminho);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

// Names, kinds and sizes of everything in Dir: a temporary file left behind
// or a changed file shows up as a difference.
QStringList Conteudo(const QString& Dir)
{
    QStringList r;
    for (const QFileInfo& i : QDir(Dir).entryInfoList(
             QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name))
        r << QStringLiteral("%1 %2 %3").arg(i.fileName()).arg(i.isDir() ? "dir" : "file").arg(i.size());
    return r;
}

} // namespace

class FalhasArquivoTest : public QObject {
    Q_OBJECT

public:
    // The namespace must be entered while the process has one thread.
    static void initMain()
    {
        TOGLView::DefineFormatoPadrao();
        semMontagem = MontagemPrivada::Entra();
    }

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void exportFaultChangesNothingAndTheNextExportWorks_data();
    void exportFaultChangesNothingAndTheNextExportWorks();

private:
    // A solid whose text (about 150 KB) is far larger than the limits below,
    // so that the write fails part way.
    void GeraSolidoGrande()
    {
        for (int i = 0; i < MaxPontosPerfil; ++i)
            QTest::mouseClick(form->Image1, Qt::LeftButton, {}, QPoint(30 + i, 10 + 2 * i));
        form->Perfis->SetValue(36);
        QTest::mouseClick(form->BtGeraFaces, Qt::LeftButton);
        QCOMPARE(form->Armazem.NumVertices, 3636);
        for (const TMensagemVista& m : std::as_const(mensagens))
            QCOMPARE(m.texto, QString::fromUtf8(MensagemExcessoFaces));
        mensagens.clear();
    }

    static inline QString semMontagem;
    QString inicial;
    QTemporaryDir base;
    std::unique_ptr<TForm1> form;
    QList<TMensagemVista> mensagens;
    QString montado; // mount point to take away in cleanup()
    QString restaurar; // file or directory whose permissions cleanup() gives back
    rlimit limiteOriginal {};
};

void FalhasArquivoTest::initTestCase()
{
    QVERIFY(base.isValid());
    inicial = QDir::currentPath();
    QCOMPARE(getrlimit(RLIMIT_FSIZE, &limiteOriginal), 0);
    // The program's own set-up, as its main makes it: a write past the size
    // limit fails with EFBIG instead of killing the window.
    PreparaProcesso();
    if (!semMontagem.isEmpty())
        qInfo("no private mount namespace: %s", qPrintable(semMontagem));
}

void FalhasArquivoTest::init()
{
    mensagens.clear();
    form = std::make_unique<TForm1>();
    GravaMensagens(*form, mensagens);
    QVERIFY(MostraAtiva(*form));
}

void FalhasArquivoTest::cleanup()
{
    setrlimit(RLIMIT_FSIZE, &limiteOriginal);
    QDir::setCurrent(inicial);
    if (!montado.isEmpty())
        MontagemPrivada::Desmonta(montado);
    if (!restaurar.isEmpty())
        QFile::setPermissions(restaurar, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    montado.clear();
    restaurar.clear();
    form.reset();
}

void FalhasArquivoTest::exportFaultChangesNothingAndTheNextExportWorks_data()
{
    QTest::addColumn<TFalha>("falha");
    QTest::newRow("a directory named points.TXT") << TFalha::DiretorioNoCaminho;
    QTest::newRow("current directory removed") << TFalha::DiretorioRemovido;
    QTest::newRow("file size limit") << TFalha::LimiteTamanho;
    QTest::newRow("disk full") << TFalha::DiscoCheio;
    QTest::newRow("read-only directory") << TFalha::DiretorioSomenteLeitura;
    QTest::newRow("read-only points.TXT") << TFalha::ArquivoSomenteLeitura;
}

void FalhasArquivoTest::exportFaultChangesNothingAndTheNextExportWorks()
{
    QFETCH(TFalha, falha);
    const QString dir = base.filePath(QString::fromLatin1(QTest::currentDataTag()).replace(' ', '_'));
    QVERIFY(QDir().mkpath(dir));
    const QString arquivo = QDir(dir).filePath(QStringLiteral("points.TXT"));
    const QByteArray anterior = "OBJETO GERADO PELO ROVEL\r\nVERTICES 0\r\nFACES 0\r\nFIM\r\n";
    // Without a namespace, permission bits still stop a user who is not root.
    const bool porPermissoes = !semMontagem.isEmpty() && geteuid() != 0;

    GeraSolidoGrande();
    QVERIFY(QDir::setCurrent(dir));
    QString semFalha; // why the fault cannot be made here
    switch (falha) {
    case TFalha::DiretorioNoCaminho:
        QVERIFY(QDir(dir).mkdir(QStringLiteral("points.TXT")));
        break;
    case TFalha::DiretorioRemovido:
        QVERIFY(QDir().rmdir(dir));
        break;
    case TFalha::LimiteTamanho: {
        QVERIFY(Grava(arquivo, anterior));
        rlimit limite = limiteOriginal;
        limite.rlim_cur = 4096;
        QCOMPARE(setrlimit(RLIMIT_FSIZE, &limite), 0);
        break;
    }
    case TFalha::DiscoCheio:
        semFalha = MontagemPrivada::MontaTmpfs(dir, 64 * 1024);
        if (semFalha.isEmpty())
            montado = dir;
        QVERIFY(QDir::setCurrent(dir)); // onto the tmpfs just mounted there
        QVERIFY(semFalha.isEmpty() || Grava(arquivo, anterior));
        break;
    case TFalha::DiretorioSomenteLeitura:
    case TFalha::ArquivoSomenteLeitura: {
        QVERIFY(Grava(arquivo, anterior));
        const QString alvo = falha == TFalha::DiretorioSomenteLeitura ? dir : arquivo;
        if (porPermissoes) {
            QVERIFY(QFile::setPermissions(alvo, QFile::ReadOwner | QFile::ExeOwner));
            restaurar = alvo;
        } else {
            semFalha = MontagemPrivada::TornaSomenteLeitura(alvo);
            if (semFalha.isEmpty())
                montado = alvo;
        }
        break;
    }
    }
    if (!semFalha.isEmpty())
        QSKIP(qPrintable(QStringLiteral("cannot make this fault real here: ") + semFalha));
    const QStringList antes = Conteudo(dir);
    const QByteArray bytesAntes = Le(arquivo);

    form->Status->showMessage(QStringLiteral("antes"));
    QTest::mouseClick(form->Graarq, Qt::LeftButton);
    setrlimit(RLIMIT_FSIZE, &limiteOriginal);

    QCOMPARE(mensagens.size(), 1);
    QCOMPARE(mensagens[0].tipo, TTipoMensagem::Erro);
    // The file and the system's reason, on a line of its own.
    const QStringList linhas = mensagens[0].texto.split('\n');
    qInfo("%s", qPrintable(mensagens[0].texto));
    QCOMPARE(linhas.size(), 2);
    QVERIFY2(linhas[0].contains(QStringLiteral("points.TXT")), qPrintable(linhas[0]));
    QVERIFY2(!linhas[1].trimmed().isEmpty() && !linhas[1].contains(QStringLiteral("Unknown error")),
        qPrintable(linhas[1]));
    QCOMPARE(form->Status->currentMessage(), QStringLiteral("antes"));
    QCOMPARE(Le(arquivo), bytesAntes);
    QCOMPARE(Conteudo(dir), antes);

    // The same solid into a good directory.
    QTemporaryDir bom;
    QVERIFY(QDir::setCurrent(bom.path()));
    QTest::mouseClick(form->Graarq, Qt::LeftButton);
    QCOMPARE(mensagens.size(), 2);
    QCOMPARE(mensagens[1].tipo, TTipoMensagem::Informacao);
    QCOMPARE(form->Status->currentMessage(), QStringLiteral("..."));
    const std::string erro = ConfereExportacao(form->Armazem, Le(bom.filePath(QStringLiteral("points.TXT"))));
    QVERIFY2(erro.empty(), erro.c_str());
    QCOMPARE(QDir(bom.path()).entryList(QDir::Files | QDir::Hidden), QStringList { "points.TXT" });
}

QTEST_MAIN(FalhasArquivoTest)
#include "falhas_arquivo_test.moc"
