// SPDX-License-Identifier: MIT
// "Salvar imagem..." and "Cor..." in the 3D view's menu, driven as a user
// would with the window's choosers replaced: the PNG written is read back
// and compared with what the view shows, and the colour chosen must reach
// the colour fields as typed values do. The real dialogs are answered once
// each. The failed write uses a full tmpfs in a private mount namespace
// (see MontagemPrivada.h), entered before the application starts its threads.
#include "JanelaDeTeste.h"
#include "MontagemPrivada.h"
#include "Rovelprinc.h"
#include "TImagem.h"
#include "TOGLView.h"
#include "TSpinEdit.h"
#include "Traducao.h"

#include <QAction>
#include <QCheckBox>
#include <QColorDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QImage>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <memory>
#include <optional>

class ImagemJanelaTest : public QObject {
    Q_OBJECT

public:
    static void initMain()
    {
        TOGLView::DefineFormatoPadrao();
        semMontagem = MontagemPrivada::Entra();
    }

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void pictureAtTheViewsSizeIsTheViewsFrame_data();
    void pictureAtTheViewsSizeIsTheViewsFrame();
    void largerPictureScalesTheSolidAsTheProjectionDoes_data();
    void largerPictureScalesTheSolidAsTheProjectionDoes();
    void transparentBackgroundKeepsTheSolidOpaque();
    void withoutASolidThePictureIsTheBareBackground_data();
    void withoutASolidThePictureIsTheBareBackground();
    void sizeOutsideTheLimitsIsRefused_data();
    void sizeOutsideTheLimitsIsRefused();
    void largestPictureIsWritten();
    void cancelledPictureWritesNothing();
    void pictureDialogStartsAtTheViewsSizeAndCapsIt();
    void failedWriteKeepsTheEarlierFileAndSaysWhy();

    void chosenColourReachesTheFieldsAndTheView();
    void cancelledColourChangesNothing();
    void colourDialogIsQtsOwnInPortuguese();

private:
    void Gera()
    {
        // (0, 100), (60, 50), (60, -50), (0, -100): both ends on the axis.
        for (const QPoint& p : { QPoint(0, 42), QPoint(60, 92), QPoint(60, 193), QPoint(0, 243) })
            QTest::mouseClick(form->Image1, Qt::LeftButton, {}, p);
        form->BtGeraFaces->click();
        form->RotaX->SetValue(25);
        form->RotaY->SetValue(40);
    }
    QSize TamanhoVista() const { return form->GL1->size() * form->GL1->devicePixelRatio(); }
    // Triggers "Salvar imagem..." with the chooser answering Tamanho; returns
    // the picture read back (null when nothing was written).
    QImage Salva(QSize Tamanho, bool Transparente, const QString& Nome = QStringLiteral("vista.png"))
    {
        escolhaImagem = TEscolhaImagem { dir.filePath(Nome), Tamanho, Transparente };
        form->SalvarImagem->trigger();
        return QImage(dir.filePath(Nome), "PNG");
    }
    // The box around the pixels that are not the background (black or
    // transparent).
    static QRect Contorno(const QImage& Imagem)
    {
        QRect r;
        for (int y = 0; y < Imagem.height(); ++y)
            for (int x = 0; x < Imagem.width(); ++x)
                if ((Imagem.pixel(x, y) & 0x00ffffffu) != 0)
                    r |= QRect(x, y, 1, 1);
        return r;
    }

    static inline QString semMontagem;
    QTemporaryDir dir;
    std::unique_ptr<TForm1> form;
    QList<TMensagemVista> mensagens;
    std::optional<TEscolhaImagem> escolhaImagem;
    QSize tamanhoOferecido;
    std::optional<QColor> corEscolhida;
    QList<QColor> coresIniciais;
    QString montado;
};

void ImagemJanelaTest::initTestCase()
{
    QVERIFY(dir.isValid());
    QVERIFY(CarregaTraducoesQt());
}

void ImagemJanelaTest::init()
{
    mensagens.clear();
    escolhaImagem.reset();
    corEscolhida.reset();
    coresIniciais.clear();
    form = std::make_unique<TForm1>();
    GravaMensagens(*form, mensagens);
    form->EscolheImagem = [this](QSize Tamanho) {
        tamanhoOferecido = Tamanho;
        return escolhaImagem;
    };
    form->EscolheCor = [this](QColor Inicial) {
        coresIniciais.append(Inicial);
        return corEscolhida;
    };
    QVERIFY(MostraAtiva(*form));
}

void ImagemJanelaTest::cleanup()
{
    form.reset();
    if (!montado.isEmpty())
        MontagemPrivada::Desmonta(montado);
    montado.clear();
    QDir(dir.path()).removeRecursively();
    QDir().mkpath(dir.path());
}

// The off-screen frame runs the paint's own set-up and drawing, so it is the
// view's frame exactly, in each display mode.
void ImagemJanelaTest::pictureAtTheViewsSizeIsTheViewsFrame_data()
{
    QTest::addColumn<bool>("wireframe");
    QTest::addColumn<bool>("suave");
    QTest::addColumn<bool>("inverte");
    QTest::newRow("filled") << false << false << false;
    QTest::newRow("wireframe") << true << false << false;
    QTest::newRow("smooth shading") << false << true << false;
    QTest::newRow("reversed normals") << false << false << true;
}

void ImagemJanelaTest::pictureAtTheViewsSizeIsTheViewsFrame()
{
    QFETCH(bool, wireframe);
    QFETCH(bool, suave);
    QFETCH(bool, inverte);
    Gera();
    form->CorR->SetValue(200);
    form->CorB->SetValue(40);
    if (wireframe)
        form->Wireframe->click();
    form->SombreamentoSuave->setChecked(suave);
    if (inverte)
        form->Inverte->click();

    const QImage imagem = Salva(TamanhoVista(), false);
    QCOMPARE(tamanhoOferecido, TamanhoVista());
    QVERIFY(mensagens.isEmpty());
    QCOMPARE(form->Status->currentMessage(), QStringLiteral("Imagem salva em \"vista.png\""));
    const QImage vista = form->GL1->grabFramebuffer().convertToFormat(QImage::Format_RGB32);
    QCOMPARE(imagem.convertToFormat(QImage::Format_RGB32), vista);
    QVERIFY(Contorno(vista).width() > 20);
}

// The projection's aspect is 1 whatever the shape: the solid stretches with
// each side of the picture, as it does with the view's.
void ImagemJanelaTest::largerPictureScalesTheSolidAsTheProjectionDoes_data()
{
    QTest::addColumn<int>("fatorX");
    QTest::addColumn<int>("fatorY");
    QTest::newRow("twice the view") << 2 << 2;
    QTest::newRow("three times as wide") << 3 << 1;
    QTest::newRow("four times as tall") << 1 << 4;
}

void ImagemJanelaTest::largerPictureScalesTheSolidAsTheProjectionDoes()
{
    QFETCH(int, fatorX);
    QFETCH(int, fatorY);
    Gera();
    const QSize vista = TamanhoVista();
    const QImage imagem = Salva(QSize(vista.width() * fatorX, vista.height() * fatorY), false);
    QCOMPARE(imagem.size(), QSize(vista.width() * fatorX, vista.height() * fatorY));

    // The solid's box, measured from the view's centre, grows by each factor.
    const QRect naVista = Contorno(form->GL1->grabFramebuffer());
    const QRect naImagem = Contorno(imagem);
    const auto confere = [](double Vista, double Imagem, int Fator, const char* Lado) {
        QVERIFY2(std::abs(Imagem - Vista * Fator) <= Fator + 1,
            qPrintable(QStringLiteral("%1: view %2, picture %3, factor %4")
                           .arg(Lado)
                           .arg(Vista)
                           .arg(Imagem)
                           .arg(Fator)));
    };
    const QPointF c(vista.width() / 2.0, vista.height() / 2.0);
    confere(naVista.left() - c.x(), naImagem.left() - c.x() * fatorX, fatorX, "left");
    confere(naVista.right() + 1 - c.x(), naImagem.right() + 1 - c.x() * fatorX, fatorX, "right");
    confere(naVista.top() - c.y(), naImagem.top() - c.y() * fatorY, fatorY, "top");
    confere(naVista.bottom() + 1 - c.y(), naImagem.bottom() + 1 - c.y() * fatorY, fatorY, "bottom");
}

void ImagemJanelaTest::transparentBackgroundKeepsTheSolidOpaque()
{
    Gera();
    const QImage opaca = Salva(TamanhoVista(), false, QStringLiteral("opaca.png"));
    const QImage imagem = Salva(TamanhoVista(), true);
    QVERIFY(imagem.hasAlphaChannel());
    const QPoint centro(imagem.width() / 2, imagem.height() / 2);
    for (const QPoint& canto : { QPoint(0, 0), QPoint(imagem.width() - 1, imagem.height() - 1) })
        QCOMPARE(qAlpha(imagem.pixel(canto)), 0);
    QCOMPARE(qAlpha(imagem.pixel(centro)), 255);
    // Same colours where the solid is; only the background changed.
    for (int y = 0; y < imagem.height(); ++y)
        for (int x = 0; x < imagem.width(); ++x) {
            const QRgb p = imagem.pixel(x, y);
            const QRgb o = opaca.pixel(x, y);
            if (qAlpha(p) != 0)
                QCOMPARE(p, o);
            else
                QCOMPARE(o & 0x00ffffffu, 0u);
        }
}

// With nothing generated, the picture is the background alone: black when
// opaque, alpha 0 everywhere when transparent.
void ImagemJanelaTest::withoutASolidThePictureIsTheBareBackground_data()
{
    QTest::addColumn<bool>("transparente");
    QTest::addColumn<QRgb>("pixel");
    QTest::newRow("opaque: black") << false << qRgba(0, 0, 0, 255);
    QTest::newRow("transparent: alpha 0") << true << qRgba(0, 0, 0, 0);
}

void ImagemJanelaTest::withoutASolidThePictureIsTheBareBackground()
{
    QFETCH(bool, transparente);
    QFETCH(QRgb, pixel);
    QTest::mouseClick(form->Image1, Qt::LeftButton, {}, QPoint(40, 60));
    const QImage imagem = Salva(QSize(50, 40), transparente).convertToFormat(QImage::Format_ARGB32);
    QCOMPARE(imagem.size(), QSize(50, 40));
    QVERIFY(mensagens.isEmpty());
    for (int y = 0; y < imagem.height(); ++y)
        for (int x = 0; x < imagem.width(); ++x)
            QCOMPARE(imagem.pixel(x, y), pixel);
}

void ImagemJanelaTest::sizeOutsideTheLimitsIsRefused_data()
{
    QTest::addColumn<QSize>("tamanho");
    QTest::newRow("too wide") << QSize(4097, 100);
    QTest::newRow("too tall") << QSize(100, 4097);
    QTest::newRow("no width") << QSize(0, 100);
    QTest::newRow("negative height") << QSize(100, -1);
}

void ImagemJanelaTest::sizeOutsideTheLimitsIsRefused()
{
    QFETCH(QSize, tamanho);
    Gera();
    QFile anterior(dir.filePath("vista.png"));
    QVERIFY(anterior.open(QIODevice::WriteOnly));
    anterior.write("anterior");
    anterior.close();
    Salva(tamanho, false);
    QCOMPARE(mensagens.size(), 1);
    QCOMPARE(mensagens[0].tipo, TTipoMensagem::Informacao);
    QVERIFY2(
        mensagens[0].texto.contains(QStringLiteral("de 1 a 4096 pixels")), qPrintable(mensagens[0].texto));
    QVERIFY(anterior.open(QIODevice::ReadOnly));
    QCOMPARE(anterior.readAll(), QByteArray("anterior"));
}

void ImagemJanelaTest::largestPictureIsWritten()
{
    Gera();
    const QImage imagem = Salva(QSize(4096, 4096), false);
    QVERIFY(mensagens.isEmpty());
    QCOMPARE(imagem.size(), QSize(4096, 4096));
    QCOMPARE(qGray(imagem.pixel(2048, 2048)) > 0, true);
}

void ImagemJanelaTest::cancelledPictureWritesNothing()
{
    Gera();
    form->SalvarImagem->trigger();
    QCOMPARE(tamanhoOferecido, TamanhoVista());
    QVERIFY(mensagens.isEmpty());
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList());
}

// The window's own chooser, answered as a user would: a name without an
// extension, a width set past the limit, the transparent box ticked.
void ImagemJanelaTest::pictureDialogStartsAtTheViewsSizeAndCapsIt()
{
    QList<int> valores, maximos;
    QList<bool> caixas;
    QTimer::singleShot(0, this, [&] {
        auto* d = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        if (!d)
            return;
        const QList<QSpinBox*> lados = d->findChildren<QSpinBox*>();
        for (QSpinBox* l : lados) {
            valores << l->value();
            maximos << l->maximum();
        }
        for (const QCheckBox* c : d->findChildren<QCheckBox*>())
            caixas << c->isChecked();
        if (lados.size() == 2) {
            lados[0]->setValue(5000);
            lados[1]->setValue(300);
        }
        if (auto* c = d->findChild<QCheckBox*>())
            c->setChecked(true);
        d->setDirectory(dir.path());
        d->selectFile(QStringLiteral("foto"));
        static_cast<QDialog*>(d)->accept();
    });
    const std::optional<TEscolhaImagem> escolha = EscolheArquivoImagem(form.get(), QSize(264, 289), 4096);
    QCOMPARE(valores, QList<int>({ 264, 289 }));
    QCOMPARE(maximos, QList<int>({ 4096, 4096 }));
    QCOMPARE(caixas, QList<bool>({ false }));
    QVERIFY(escolha);
    QCOMPARE(escolha->Arquivo, dir.filePath("foto.png"));
    QCOMPARE(escolha->Tamanho, QSize(4096, 300));
    QVERIFY(escolha->FundoTransparente);
}

// A disk that fills up part way: the earlier file stays as it was, no
// temporary is left, and an error box names the file and the reason.
void ImagemJanelaTest::failedWriteKeepsTheEarlierFileAndSaysWhy()
{
    if (!semMontagem.isEmpty())
        QSKIP(qPrintable(QStringLiteral("no private mount namespace: %1").arg(semMontagem)));
    const QString cheio = dir.filePath("cheio");
    QVERIFY(QDir().mkpath(cheio));
    // Two pages: one for the earlier file, too few for the new picture.
    const QString motivo = MontagemPrivada::MontaTmpfs(cheio, 8192);
    if (!motivo.isEmpty())
        QSKIP(qPrintable(motivo));
    montado = cheio;
    QFile anterior(cheio + "/vista.png");
    QVERIFY(anterior.open(QIODevice::WriteOnly));
    anterior.write("anterior");
    anterior.close();

    Gera();
    const QString antes = form->Status->currentMessage();
    escolhaImagem = TEscolhaImagem { anterior.fileName(), QSize(1024, 1024), false };
    form->SalvarImagem->trigger();
    QCOMPARE(mensagens.size(), 1);
    QCOMPARE(mensagens[0].tipo, TTipoMensagem::Erro);
    QVERIFY2(mensagens[0].texto.contains(QStringLiteral("Não foi possível gravar")),
        qPrintable(mensagens[0].texto));
    QVERIFY2(mensagens[0].texto.contains(anterior.fileName()), qPrintable(mensagens[0].texto));
    QCOMPARE(form->Status->currentMessage(), antes);
    QVERIFY(anterior.open(QIODevice::ReadOnly));
    QCOMPARE(anterior.readAll(), QByteArray("anterior"));
    QCOMPARE(QDir(cheio).entryList(QDir::Files | QDir::Hidden), QStringList({ "vista.png" }));
}

// The fields change as if typed: their handler sets the view's colour, and
// the solid is drawn in it.
void ImagemJanelaTest::chosenColourReachesTheFieldsAndTheView()
{
    Gera();
    form->CorR->SetValue(10);
    form->CorG->SetValue(20);
    form->CorB->SetValue(30);
    corEscolhida = QColor(255, 0, 0);
    form->EscolherCor->trigger();
    QCOMPARE(coresIniciais, QList<QColor>({ QColor(10, 20, 30) }));
    QCOMPARE(form->CorR->text(), QStringLiteral("255"));
    QCOMPARE(form->CorG->text(), QStringLiteral("0"));
    QCOMPARE(form->CorB->text(), QStringLiteral("0"));
    const TEstadoVista& vista = form->GL1->Vista();
    QCOMPARE(QColor(vista.CorObjetoR, vista.CorObjetoG, vista.CorObjetoB), QColor(255, 0, 0));
    const QImage imagem = form->GL1->grabFramebuffer();
    const QRgb centro = imagem.pixel(imagem.width() / 2, imagem.height() / 2);
    QVERIFY(qRed(centro) > 0);
    QCOMPARE(qGreen(centro), 0);
    QCOMPARE(qBlue(centro), 0);
}

void ImagemJanelaTest::cancelledColourChangesNothing()
{
    Gera();
    const TEstadoVista antes = form->GL1->Vista();
    const QString status = form->Status->currentMessage();
    form->EscolherCor->trigger();
    QCOMPARE(coresIniciais.size(), 1);
    QCOMPARE(QStringList({ form->CorR->text(), form->CorG->text(), form->CorB->text() }),
        QStringList({ "255", "255", "255" }));
    QVERIFY(form->GL1->Vista() == antes);
    QCOMPARE(form->Status->currentMessage(), status);
}

// The window's own chooser: Qt's colour dialog, in Portuguese, starting from
// the fields; its OK is the user's answer.
void ImagemJanelaTest::colourDialogIsQtsOwnInPortuguese()
{
    form->EscolheCor = [this](QColor Inicial) { return EscolheCorSolido(form.get(), Inicial); };
    form->CorG->SetValue(128);
    QString titulo;
    QStringList botoes;
    QColor inicial;
    QTimer::singleShot(0, this, [&] {
        auto* dialogo = qobject_cast<QColorDialog*>(QApplication::activeModalWidget());
        if (!dialogo)
            return;
        titulo = dialogo->windowTitle();
        inicial = dialogo->currentColor();
        if (auto* caixa = dialogo->findChild<QDialogButtonBox*>())
            for (QAbstractButton* b : caixa->buttons())
                botoes << b->text().remove('&');
        dialogo->setCurrentColor(QColor(12, 34, 56));
        dialogo->accept();
    });
    form->EscolherCor->trigger();
    QCOMPARE(titulo, QStringLiteral("Cor do sólido"));
    QCOMPARE(inicial, QColor(255, 128, 255));
    QVERIFY2(botoes.contains(QStringLiteral("Cancelar")), qPrintable(botoes.join(", ")));
    QCOMPARE(form->CorR->Value(), 12);
    QCOMPARE(form->CorG->Value(), 34);
    QCOMPARE(form->CorB->Value(), 56);
}

QTEST_MAIN(ImagemJanelaTest)
#include "imagem_janela_test.moc"
