// SPDX-License-Identifier: MIT
// The main window driven as a user would: clicks on the drawing area, the
// buttons, typing in the spin edits, Enter; checked through what the user
// sees (grid cells, status text, pixels) and the model store behind it.
#include "Formatacao.h"
#include "JanelaDeTeste.h"
#include "RovelUnit.h"
#include "Rovelprinc.h"
#include "TImagem.h"
#include "TOGLView.h"
#include "TSpinEdit.h"
#include "TStringGrid.h"
#include "sobre.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

using namespace RovelUnit;

class JanelaTest : public QObject {
    Q_OBJECT

public:
    static void initMain() { TOGLView::DefineFormatoPadrao(); }

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void startUpState();
    void controlsSitWhereTheFormPutsThem_data();
    void controlsSitWhereTheFormPutsThem();
    void clickMapsToProfileCoordinates_data();
    void clickMapsToProfileCoordinates();
    void clicksDrawCirclesJoinedByLines();
    void pointerMoveShowsProfileCoordinates();
    void clickBeyondTheLastPointIsIgnored();
    void limparStartsAFreshProfile();
    void gerarBuildsAndResetsTheView();
    void gerarWithEmptyProfileGivesNoTriangles();
    void perfisChangeKeepsTheRotation();
    void typingInPerfisRegeneratesPerKeystroke();
    void perfisBelowOneDoesNotGenerate();
    void oversizedSolidWarnsAndStillGenerates();
    void arquivarWritesAndConfirms();
    void arquivarAfterLimparWritesTheLastSolid();
    void failedExportShowsTheReasonAndKeepsTheStatus();
    void enterInAFieldClicksArquivar();
    void sobreShowsTheAboutBoxWithoutModality();
    void tabOrderFollowsTheForm();

    void viewControlsSetTheirStatusText_data();
    void viewControlsSetTheirStatusText();
    void viewControlsChangeThePicture();
    void viewStaysBlackUntilGenerated();
    void listingsFollowEveryPaint();
    void listingsShowWhatTheLastPaintListed();
    void listingsStopAtAThousandRows();
    void vertexGridUsesTheGeneralFormat_data();
    void vertexGridUsesTheGeneralFormat();

private:
    // Presses and releases the left button at a pixel of the drawing area, in the widget's own
    // coordinates, with no modifier keys; every profile point in these tests is entered through
    // it.
    void Clica(int X, int Y) { QTest::mouseClick(form->Image1, Qt::LeftButton, {}, QPoint(X, Y)); }
    // Two points on the vertical line x = 40, one 50 above the axis and one 50 below; with the
    // default 10 copies the tests expect 20 vertices and 20 triangles from it.
    void PerfilDeDoisPontos()
    {
        // Row 92 lies above the axis row 142, so the profile y is 142 - 92 = 50.
        Clica(40, 92); // (40, 50)
        // Row 193 lies below the axis, where the profile y is 143 - 193 = -50.
        Clica(40, 193); // (40, -50)
    }
    // A straight wall at x = 150 from y 132 down to y -137, revolved in 36 copies and generated;
    // the tests expect 72 vertices and 72 triangles from it.
    void Cilindro()
    {
        Clica(150, 10); // (150, 132)
        Clica(150, 280); // (150, -137)
        form->Perfis->SetValue(36);
        form->BtGeraFaces->click();
    }
    // Paints the view now and reads it back.
    QImage Vista() const { return form->GL1->grabFramebuffer(); }
    // Reads Image1's image at the same widget coordinates Clica uses.
    QRgb Pixel(int X, int Y) const { return form->Image1->Imagem().pixel(X, Y); }
    // QStatusBar::currentMessage is the temporary message now shown, or an empty string if there
    // is none.
    QString StatusTexto() const { return form->Status->currentMessage(); }

    // Made the working directory once, so points.TXT, which the window writes by a relative name,
    // lands inside it.
    QTemporaryDir dir;
    // Created anew in init and destroyed in cleanup, so no test sees another test's profile, store
    // or view settings.
    std::unique_ptr<TForm1> form;
    // Emptied before each window is made; GravaMensagens fills it with the messages the form
    // raises, and the tests check their count, type and text.
    QList<TMensagemVista> mensagens;
};

void JanelaTest::initTestCase()
{
    QVERIFY(dir.isValid());
    // Must come before any window is made, since export tests look for points.TXT by a path inside
    // dir.
    QVERIFY(QDir::setCurrent(dir.path()));
}

void JanelaTest::init()
{
    // A file left by an earlier test would make the existence checks in
    // enterInAFieldClicksArquivar meaningless.
    QFile::remove(dir.filePath("points.TXT"));
    mensagens.clear();
    form = std::make_unique<TForm1>();
    // Set up before the window is shown, so messages raised from then on are caught.
    GravaMensagens(*form, mensagens);
    QVERIFY(MostraAtiva(*form));
}

void JanelaTest::cleanup()
{
    // The window is destroyed here, before init makes the next one.
    form.reset();
}

void JanelaTest::startUpState()
{
    // The view holds what FormCreate pushed (the colour) and nothing else.
    QCOMPARE(form->GL1->Vista().CorObjetoR, 255);
    QCOMPARE(form->GL1->Vista().CorObjetoG, 255);
    QCOMPARE(form->GL1->Vista().CorObjetoB, 255);
    QCOMPARE(form->GL1->Vista().RotacaoX, 0);
    QCOMPARE(form->GL1->Vista().RotacaoY, 0);
    QCOMPARE(form->GL1->Vista().RotacaoZ, 0);
    // Nothing has been generated yet, so the model store is empty.
    QCOMPARE(form->Armazem.NumVertices, 0);

    QVERIFY(form->windowTitle().startsWith("Rovel - "));
    QCOMPARE(form->size(), QSize(633, 444));
    QCOMPARE(form->minimumSize(), QSize(633, 444));
    // The window opens at its minimum size and can still be enlarged.
    QVERIFY(form->maximumWidth() > 633 && form->maximumHeight() > 444);

    QCOMPARE(form->CorR->Value(), 255);
    QCOMPARE(form->CorG->Value(), 255);
    QCOMPARE(form->CorB->Value(), 255);
    QCOMPARE(form->AnguloDeVisao->Value(), 90);
    QCOMPARE(form->RotaX->Value(), 15);
    QCOMPARE(form->RotaY->Value(), 0);
    QCOMPARE(form->RotaZ->Value(), 90);
    QCOMPARE(form->Perfis->Value(), 10);
    QVERIFY(!form->Inverte->isChecked());
    QVERIFY(!form->Wireframe->isChecked() && !form->Solido->isChecked());
    QVERIFY(!form->Editor->Gerado());

    // Row 0 of each grid holds the column titles. Faces and vert number their rows from 0 and
    // Pontos from 1, so row 1000 of vert reads 999 while row 100 of Pontos reads 100.
    QCOMPARE(form->Pontos->Cells(0, 0), QString("Nº"));
    QCOMPARE(form->Pontos->Cells(2, 0), QString("Y"));
    QCOMPARE(form->Faces->Cells(3, 0), QString("V3"));
    QCOMPARE(form->vert->Cells(3, 0), QString("Z"));
    QCOMPARE(form->Faces->Cells(0, 1), QString("0"));
    QCOMPARE(form->vert->Cells(0, 1000), QString("999"));
    QCOMPARE(form->Pontos->Cells(0, 1), QString("1"));
    QCOMPARE(form->Pontos->Cells(0, 100), QString("100"));
    // Before any click the Pontos cells are empty; after Limpar they hold "-" instead.
    QCOMPARE(form->Pontos->Cells(1, 1), QString());

    // The axis line across the drawing area at row 142, nothing else drawn.
    for (int x = 0; x < 231; ++x) {
        QCOMPARE(Pixel(x, 142), qRgb(0, 0, 0));
        QCOMPARE(Pixel(x, 141), qRgb(255, 255, 255));
        QCOMPARE(Pixel(x, 143), qRgb(255, 255, 255));
    }

    const QImage vista = form->GL1->grabFramebuffer();
    // The framebuffer has the GL1 widget's size; one pixel in each 7 by 7 block is sampled, and
    // every sample must be black because nothing has been generated.
    QCOMPARE(vista.size(), QSize(264, 289));
    for (int y = 0; y < vista.height(); y += 7)
        for (int x = 0; x < vista.width(); x += 7)
            QCOMPARE(qGray(vista.pixel(x, y)), 0);
}

void JanelaTest::controlsSitWhereTheFormPutsThem_data()
{
    // Each row gives an objectName, the widget's expected position and size, and its text. A
    // negative width means only the position is checked.
    QTest::addColumn<QString>("nome");
    QTest::addColumn<QRect>("lugar");
    QTest::addColumn<QString>("texto");
    QTest::newRow("Image1") << "Image1" << QRect(1, 9, 231, 285) << "";
    // The '&' marks the Alt shortcut letter in Qt's button text, so it is part of text().
    QTest::newRow("BtGeraFaces") << "BtGeraFaces" << QRect(240, 8, 50, 27) << "&Gerar";
    QTest::newRow("BtLimpa") << "BtLimpa" << QRect(309, 8, 50, 27) << "&Limpar";
    QTest::newRow("CorB") << "CorB" << QRect(316, 56, 41, 22) << "255";
    QTest::newRow("nfaces") << "nfaces" << QRect(248, 102, 33, 21) << "";
    QTest::newRow("AnguloDeVisao") << "AnguloDeVisao" << QRect(304, 102, 41, 22) << "90";
    QTest::newRow("TransZ") << "TransZ" << QRect(312, 197, 39, 22) << "0";
    QTest::newRow("Sobre") << "Sobre" << QRect(272, 232, 51, 25) << "&Sobre";
    QTest::newRow("Graarq") << "Graarq" << QRect(256, 264, 81, 31) << "&Arquivar";
    QTest::newRow("GL1") << "GL1" << QRect(365, 8, 264, 289) << "";
    QTest::newRow("Pontos") << "Pontos" << QRect(2, 322, 104, 98) << "";
    QTest::newRow("Faces") << "Faces" << QRect(116, 322, 165, 98) << "";
    QTest::newRow("vert") << "vert" << QRect(292, 322, 165, 98) << "";
    QTest::newRow("Inverte") << "Inverte" << QRect(488, 320, 113, 17) << "Inverter Normais";
    QTest::newRow("Solido") << "Solido" << QRect(488, 360, 113, 17) << "Sólido";
    QTest::newRow("Perfis") << "Perfis" << QRect(488, 399, 39, 22) << "10";
    QTest::newRow("Status") << "Status" << QRect(0, 425, 633, 19) << "";
    // Labels get only their position checked; the -1 width skips the size comparison below.
    QTest::newRow("Label9") << "Label9" << QRect(325, 300, -1, -1) << "Vértices Gerados";
    QTest::newRow("Label10") << "Label10" << QRect(488, 382, -1, -1) << "Número de Perfis";
}

void JanelaTest::controlsSitWhereTheFormPutsThem()
{
    QFETCH(QString, nome);
    QFETCH(QRect, lugar);
    QFETCH(QString, texto);
    // findChild searches all descendants of the form by objectName; a misspelt name fails at the
    // QVERIFY and not with a crash.
    auto* w = form->findChild<QWidget*>(nome);
    QVERIFY(w);
    QCOMPARE(w->pos(), lugar.topLeft());
    if (lugar.width() > 0)
        QCOMPARE(w->size(), lugar.size());
    // The text is compared only for buttons, line edits and labels; for the grids and the GL view
    // the text column is not used.
    if (auto* b = qobject_cast<QAbstractButton*>(w))
        QCOMPARE(b->text(), texto);
    else if (auto* e = qobject_cast<QLineEdit*>(w))
        QCOMPARE(e->text(), texto);
    else if (auto* l = qobject_cast<QLabel*>(w))
        QCOMPARE(l->text(), texto);
}

void JanelaTest::clickMapsToProfileCoordinates_data()
{
    // Above the axis the profile y is 142 - row and below it 143 - row, so rows 142 and 143 both
    // give 0. The profile x is the pixel column itself.
    QTest::addColumn<QPoint>("clique");
    QTest::addColumn<QString>("x");
    QTest::addColumn<QString>("y");
    QTest::newRow("axis row") << QPoint(10, 142) << "10"
                              << "0";
    QTest::newRow("row below axis") << QPoint(10, 143) << "10"
                                    << "0";
    QTest::newRow("top row") << QPoint(10, 0) << "10"
                             << "142";
    // 284 is the last row of the 285-pixel-high area: 143 - 284 = -141.
    QTest::newRow("bottom row") << QPoint(10, 284) << "10"
                                << "-141";
    // Column 0 is the axis of revolution, so x is 0. Row 100 gives y = 142 - 100 = 42.
    QTest::newRow("on the axis of revolution") << QPoint(0, 100) << "0"
                                               << "42";
    // Column 230 is the last of the 231: x = 230, and y = 143 - 200 = -57.
    QTest::newRow("right edge") << QPoint(230, 200) << "230"
                                << "-57";
}

void JanelaTest::clickMapsToProfileCoordinates()
{
    QFETCH(QPoint, clique);
    QFETCH(QString, x);
    QFETCH(QString, y);
    Clica(clique.x(), clique.y());
    // One click stores exactly one point. The grid shows it as text in row 1, and the editor holds
    // the same values as integers.
    QCOMPARE(form->Editor->NumPontos(), 1);
    QCOMPARE(form->Pontos->Cells(1, 1), x);
    QCOMPARE(form->Pontos->Cells(2, 1), y);
    QCOMPARE(form->Editor->Perfil()[0].X, x.toInt());
    QCOMPARE(form->Editor->Perfil()[0].Y, y.toInt());
    QCOMPARE(StatusTexto(), QString("Desenhando..."));
}

void JanelaTest::clicksDrawCirclesJoinedByLines()
{
    // The point is drawn as a small circle around (50, 40).
    Clica(50, 40);
    // The first point: a small circle, no line from the top-left corner.
    QCOMPARE(Pixel(48, 40), qRgb(0, 0, 0));
    // (25, 20) lies halfway between the top-left corner and the point, so a white pixel there
    // means no line was drawn from the origin.
    QCOMPARE(Pixel(25, 20), qRgb(255, 255, 255));
    Clica(150, 40);
    // The joining line is black over the whole span between the two circles, three pixels short of
    // each centre.
    for (int x = 53; x < 148; ++x)
        QCOMPARE(Pixel(x, 40), qRgb(0, 0, 0));
    // The row just above the line stays white, so the horizontal line is a single pixel thick.
    QCOMPARE(Pixel(100, 39), qRgb(255, 255, 255));
    QCOMPARE(form->Pontos->Cells(1, 2), QString("150"));
    QCOMPARE(form->Pontos->Cells(1, 3), QString());
    // Two clicks on one pixel store two equal points.
    Clica(150, 40);
    QCOMPARE(form->Editor->NumPontos(), 3);
    QCOMPARE(form->Editor->Perfil()[2], form->Editor->Perfil()[1]);
}

void JanelaTest::pointerMoveShowsProfileCoordinates()
{
    // A message set first proves that the pointer move replaces it.
    form->Status->showMessage("outro");
    QTest::mouseMove(form->Image1, QPoint(20, 100));
    // QTRY_COMPARE keeps processing events and retrying, so it does not depend on when the move
    // event is delivered.
    QTRY_COMPARE(StatusTexto(), QString("x=20, y=42"));
}

void JanelaTest::clickBeyondTheLastPointIsIgnored()
{
    // Each click lands two pixels right and two down from the last. The last of the 101 points is
    // at column 210, row 220, that is profile point (210, 143 - 220 = -77).
    for (int i = 0; i < MaxPontosPerfil; ++i)
        Clica(10 + i * 2, 20 + i * 2);
    QCOMPARE(form->Editor->NumPontos(), 101);
    const QImage antes = form->Image1->Imagem();
    // One click past the limit: it adds no point, leaves the drawing unchanged and shows a notice
    // naming 101.
    Clica(5, 5);
    QCOMPARE(form->Editor->NumPontos(), 101);
    QCOMPARE(form->Editor->Perfil()[100].X, 210);
    QVERIFY(StatusTexto().contains("101"));
    QCOMPARE(form->Image1->Imagem(), antes);
    // Row 100 holds the 100th point, from i = 99: x = 10 + 198 = 208.
    QCOMPARE(form->Pontos->Cells(1, 100), QString("208"));
    // Every point has its row, the 101st too.
    QCOMPARE(form->Pontos->Cells(0, 101), QString("101"));
    QCOMPARE(form->Pontos->Cells(1, 101), QString("210"));
    QCOMPARE(form->Pontos->Cells(2, 101), QString("-77"));
    // The notice outlives pointer moves, until the next command.
    const QString aviso = StatusTexto();
    QTest::mouseMove(form->Image1, QPoint(10, 163));
    QTest::mouseMove(form->Image1, QPoint(30, 40));
    // Delivers both moves before the comparison, so the notice is checked after they were handled.
    QCoreApplication::processEvents();
    QCOMPARE(StatusTexto(), aviso);
    // A view command replaces the notice, and pointer moves then show coordinates again.
    form->RotaX->SetValue(30);
    QCOMPARE(StatusTexto(), QString("Rotação..."));
    QTest::mouseMove(form->Image1, QPoint(20, 100));
    QTRY_COMPARE(StatusTexto(), QString("x=20, y=42"));
}

void JanelaTest::limparStartsAFreshProfile()
{
    PerfilDeDoisPontos();
    form->BtGeraFaces->click();
    // The face count appears only after the view paints, so it is awaited and not read at once.
    QTRY_COMPARE(form->nfaces->text(), QString("20"));
    QTest::mouseClick(form->BtLimpa, Qt::LeftButton);

    QVERIFY(!form->Editor->Gerado());
    QCOMPARE(form->Editor->NumPontos(), 0);
    QCOMPARE(StatusTexto(), QString("Limpando..."));
    QCOMPARE(form->nfaces->text(), QString("0"));
    // Every Pontos, Faces and vert cell becomes "-", while the row numbers in column 0 stay.
    QCOMPARE(form->Pontos->Cells(1, 1), QString("-"));
    QCOMPARE(form->Pontos->Cells(2, 100), QString("-"));
    QCOMPARE(form->Faces->Cells(1, 1), QString("-"));
    QCOMPARE(form->vert->Cells(3, 1000), QString("-"));
    QCOMPARE(form->vert->Cells(0, 1000), QString("999"));
    // The drawing area is back to the bare axis: (40, 120) lay on the line between the two old
    // points.
    QCOMPARE(Pixel(40, 120), qRgb(255, 255, 255));
    QCOMPARE(Pixel(200, 142), qRgb(0, 0, 0));
    // Limpar clears the profile and the listings but not the store, which
    // arquivarAfterLimparWritesTheLastSolid relies on.
    QCOMPARE(form->Armazem.NumVertices, 20); // the model keeps its solid

    Clica(120, 60);
    QCOMPARE(form->Pontos->Cells(1, 1), QString("120"));
    // (80, 120) lies near the segment from the old last point (40, 193) to the new one, so white
    // there means the new profile starts with no link to the old one.
    QCOMPARE(Pixel(80, 120), qRgb(255, 255, 255)); // no line from the old last point
    QCOMPARE(Pixel(118, 60), qRgb(0, 0, 0));
}

void JanelaTest::gerarBuildsAndResetsTheView()
{
    PerfilDeDoisPontos();
    // RotaY and the view angle are set away from their defaults so the reset done by Gerar can be
    // seen.
    form->RotaY->SetValue(45);
    form->AnguloDeVisao->SetValue(30);
    QTest::mouseClick(form->BtGeraFaces, Qt::LeftButton);

    QVERIFY(form->Editor->Gerado());
    QCOMPARE(form->Armazem.NumVertices, 20);
    QCOMPARE(form->Armazem.NumTriangulos, 20);
    // Gerar sets all three rotations to 0, RotaX and RotaZ included, although they start at 15 and
    // 90, and sets the view angle back to 90.
    QCOMPARE(form->RotaX->Value(), 0);
    QCOMPARE(form->RotaY->Value(), 0);
    QCOMPARE(form->RotaZ->Value(), 0);
    QCOMPARE(form->AnguloDeVisao->Value(), 90);
    QCOMPARE(form->GL1->Vista().RotacaoX, 0);
    QCOMPARE(form->GL1->Vista().AnguloVisao, 90);
    QCOMPARE(StatusTexto(), QString("Desenhando..."));
    QTRY_COMPARE(form->nfaces->text(), QString("20"));
    QCOMPARE(form->Faces->Cells(1, 1), QString("0"));
    // The first vertex is the first profile point (40, 50), and the second has y -50.
    QCOMPARE(form->vert->Cells(1, 1), QString("40"));
    QCOMPARE(form->vert->Cells(2, 2), QString("-50"));
    // A solid of 20 faces raises no warning.
    QVERIFY(mensagens.isEmpty());
}

void JanelaTest::gerarWithEmptyProfileGivesNoTriangles()
{
    QTest::mouseClick(form->BtGeraFaces, Qt::LeftButton);
    // An empty profile still counts as generated and simply gives an empty store.
    QVERIFY(form->Editor->Gerado());
    QCOMPARE(form->Armazem.NumVertices, 0);
    QCOMPARE(form->Armazem.NumTriangulos, 0);
    QTRY_COMPARE(form->nfaces->text(), QString("0"));
}

void JanelaTest::perfisChangeKeepsTheRotation()
{
    PerfilDeDoisPontos();
    form->BtGeraFaces->click();
    form->RotaY->SetValue(30);
    form->Perfis->SetValue(11);
    // Once generated, a new copy count regenerates at once: 2 points times 11 copies gives 22
    // vertices. Unlike Gerar, this keeps the rotation the user set.
    QCOMPARE(form->Armazem.NumVertices, 22);
    QCOMPARE(form->RotaY->Value(), 30);
    QCOMPARE(form->GL1->Vista().RotacaoY, 30);
    QCOMPARE(StatusTexto(), QString("Desenhando..."));
}

void JanelaTest::typingInPerfisRegeneratesPerKeystroke()
{
    PerfilDeDoisPontos();
    form->Perfis->setFocus();
    form->Perfis->selectAll();
    // Each keystroke regenerates from the text as it stands: "2" gives 2 times 2 = 4 vertices,
    // "20" gives 40, "200" gives 400, even though no Gerar was clicked.
    QTest::keyClick(form->Perfis, Qt::Key_2);
    QCOMPARE(form->Armazem.NumVertices, 4); // the raw typed value, below the range
    QTest::keyClick(form->Perfis, Qt::Key_0);
    QCOMPARE(form->Armazem.NumVertices, 40);
    QTest::keyClick(form->Perfis, Qt::Key_0);
    QCOMPARE(form->Armazem.NumVertices, 400);
    QVERIFY(form->Editor->Gerado());
    // Leaving the field clamps to 36, which regenerates once more.
    form->BtLimpa->setFocus();
    // Moving the focus away clamps 200 to 36, and the regeneration that follows gives 2 times 36 =
    // 72.
    QCOMPARE(form->Perfis->Value(), 36);
    QCOMPARE(form->Armazem.NumVertices, 72);
}

void JanelaTest::perfisBelowOneDoesNotGenerate()
{
    PerfilDeDoisPontos();
    form->BtGeraFaces->click();
    QCOMPARE(form->Armazem.NumVertices, 20);
    form->Perfis->setFocus();
    form->Perfis->selectAll();
    // Texts that read as zero or below leave the store at its 20 vertices and 20 triangles and
    // raise no message.
    for (const char* texto : { "0", "-3", "-0" }) {
        form->Perfis->setText(texto);
        QCOMPARE(form->Armazem.NumVertices, 20);
        QCOMPARE(form->Armazem.NumTriangulos, 20);
    }
    QVERIFY(mensagens.isEmpty());
}

void JanelaTest::oversizedSolidWarnsAndStillGenerates()
{
    // 47 points, each four columns right and five rows down from the last; with the default 10
    // copies they give 470 vertices.
    for (int i = 0; i < 47; ++i)
        Clica(20 + i * 4, 20 + i * 5);
    form->BtGeraFaces->click();
    // A single warning is raised, and the solid is still generated and stored.
    QCOMPARE(mensagens.size(), 1);
    QCOMPARE(mensagens[0].texto, QString("Número Excessivo de Faces !"));
    QCOMPARE(form->Armazem.NumVertices, 470);
    QVERIFY(form->Editor->Gerado());
}

void JanelaTest::arquivarWritesAndConfirms()
{
    PerfilDeDoisPontos();
    // With 4 copies the two points give the small solid whose text file is kept in the test data.
    form->Perfis->SetValue(4);
    QTest::mouseClick(form->Graarq, Qt::LeftButton);
    QFile f(dir.filePath("points.TXT"));
    QVERIFY(f.open(QIODevice::ReadOnly));
    QFile esperado(ROVEL_TEST_DATA "/exemplo_2x4.TXT");
    QVERIFY(esperado.open(QIODevice::ReadOnly));
    // The file is compared byte for byte, line endings included.
    QCOMPARE(f.readAll(), esperado.readAll());
    QCOMPARE(mensagens.size(), 1);
    QCOMPARE(mensagens[0].tipo, TTipoMensagem::Informacao);
    QCOMPARE(mensagens[0].texto, QString("Informações arquivadas em \"points.txt\"!"));
    // A successful export leaves "..." in the status bar.
    QCOMPARE(StatusTexto(), QString("..."));
}

void JanelaTest::arquivarAfterLimparWritesTheLastSolid()
{
    PerfilDeDoisPontos();
    form->BtGeraFaces->click();
    form->BtLimpa->click();
    form->Graarq->click();
    QFile f(dir.filePath("points.TXT"));
    QVERIFY(f.open(QIODevice::ReadOnly));
    // The file holds the solid still in the store, and its lines end in CRLF.
    QVERIFY(f.readAll().contains("VERTICES 20\r\n"));
}

void JanelaTest::failedExportShowsTheReasonAndKeepsTheStatus()
{
    // A directory where the file should be: no user, root included, can replace it.
    QVERIFY(QDir(dir.path()).mkdir("points.TXT"));
    // Set beforehand so the check below proves the failed export left it untouched.
    form->Status->showMessage("antes");
    form->Graarq->click();
    // Removed before the checks so the second export can write even if one of them fails, since
    // init deletes only files.
    QVERIFY(QDir(dir.path()).rmdir("points.TXT"));
    QCOMPARE(mensagens.size(), 1);
    QCOMPARE(mensagens[0].tipo, TTipoMensagem::Erro);
    // QVERIFY2 prints the message text when the check fails.
    QVERIFY2(mensagens[0].texto.contains("points.TXT"), qPrintable(mensagens[0].texto));
    QCOMPARE(StatusTexto(), QString("antes"));
    // The next export into a good place works.
    form->Graarq->click();
    QCOMPARE(mensagens.size(), 2);
    QCOMPARE(mensagens[1].tipo, TTipoMensagem::Informacao);
}

void JanelaTest::enterInAFieldClicksArquivar()
{
    form->CorR->setFocus();
    // Enter in a spin edit runs Arquivar: a file is written and one message is raised.
    QTest::keyClick(form->CorR, Qt::Key_Return);
    QVERIFY(QFile::exists(dir.filePath("points.TXT")));
    QCOMPARE(mensagens.size(), 1);

    // A focused push button takes Enter itself.
    QFile::remove(dir.filePath("points.TXT"));
    form->BtLimpa->setFocus();
    // With a push button focused, Enter goes to that button, so Limpar runs and nothing is
    // written.
    QTest::keyClick(form->BtLimpa, Qt::Key_Return);
    QCOMPARE(StatusTexto(), QString("Limpando..."));
    QVERIFY(!QFile::exists(dir.filePath("points.TXT")));
}

void JanelaTest::sobreShowsTheAboutBoxWithoutModality()
{
    QTest::mouseClick(form->Sobre, Qt::LeftButton);
    QCOMPARE(StatusTexto(), QString("Sobre..."));
    QVERIFY(form->AboutBox->isVisible());
    // The box is not modal, so the main window keeps taking input while the box is open.
    QVERIFY(!form->AboutBox->isModal());
    QCOMPARE(form->AboutBox->windowTitle(), QString("About"));
    QCOMPARE(form->AboutBox->size(), QSize(298, 213));
    // The icon rendered from dist/rovel.svg into the resources, and the
    // project's version.
    QVERIFY(!form->AboutBox->ProgramIcon->pixmap().isNull());
    QVERIFY(!form->windowIcon().pixmap(16, 16).isNull());
    // The string literals join at compile time into "Versão " followed by the project's version.
    QCOMPARE(form->AboutBox->Version->text(), QString("Versão " ROVEL_VERSAO));
    // The main window still takes clicks while the box is up.
    Clica(30, 30);
    QCOMPARE(form->Editor->NumPontos(), 1);
    // Clicking Sobre again while the box is open leaves it shown, and OK hides it.
    form->Sobre->click();
    QVERIFY(form->AboutBox->isVisible());
    QTest::mouseClick(form->AboutBox->OKButton, Qt::LeftButton);
    QVERIFY(!form->AboutBox->isVisible());
}

void JanelaTest::tabOrderFollowsTheForm()
{
    // The expected focus order, naming only widgets that take focus and have an objectName.
    const char* ordem[] = { "BtLimpa", "BtGeraFaces", "GL1", "AnguloDeVisao", "RotaY", "RotaX", "RotaZ",
        "TransX", "TransY", "TransZ", "Pontos", "Faces", "nfaces", "Graarq", "CorR", "CorG", "CorB",
        "Inverte", "vert", "Wireframe", "Solido", "Perfis", "Sobre" };
    QWidget* w = form->findChild<QWidget*>(ordem[0]);
    for (std::size_t i = 1; i < std::size(ordem); ++i) {
        w = w->nextInFocusChain();
        // Widgets that take no focus or have no objectName, such as labels and inner parts of
        // composite widgets, are skipped.
        while (w->focusPolicy() == Qt::NoFocus || !w->objectName().size())
            w = w->nextInFocusChain();
        QCOMPARE(w->objectName(), QString(ordem[i]));
    }
}

namespace {

// What Mede finds in one picture: how many pixels are lit, how bright they are on average, and how
// blue.
struct TLuz {
    int acesos = 0;
    double nivelMedio = 0;
    double azulMedio = 0;
};

// A pixel counts as lit when its brightest channel is above 20. For example (200, 180, 0) is lit,
// with level 200 and blue 0. Both averages are taken over lit pixels only.
TLuz Mede(const QImage& Imagem)
{
    TLuz r;
    double nivel = 0, azul = 0;
    for (int y = 0; y < Imagem.height(); ++y)
        for (int x = 0; x < Imagem.width(); ++x) {
            const QRgb p = Imagem.pixel(x, y);
            const int n = qMax(qRed(p), qMax(qGreen(p), qBlue(p)));
            if (n <= 20)
                continue;
            ++r.acesos;
            nivel += n;
            azul += qBlue(p);
        }
    // A fully black picture leaves both averages at 0 and does not divide by zero.
    if (r.acesos) {
        r.nivelMedio = nivel / r.acesos;
        r.azulMedio = azul / r.acesos;
    }
    return r;
}

} // namespace

void JanelaTest::viewControlsSetTheirStatusText_data()
{
    // Each row sets one spin edit and gives the status text that must follow; a colour change
    // leaves the status as it was.
    QTest::addColumn<QString>("controle");
    QTest::addColumn<int>("valor");
    QTest::addColumn<QString>("status");
    QTest::newRow("zoom") << "AnguloDeVisao" << 45 << "Angulo de visão...";
    QTest::newRow("rotation X") << "RotaX" << 30 << "Rotação...";
    // -400 must reach the view as given, neither wrapped nor clamped, because the check below
    // looks for that exact value.
    QTest::newRow("rotation Z") << "RotaZ" << -400 << "Rotação...";
    QTest::newRow("translation Y") << "TransY" << 25 << "Translação...";
    QTest::newRow("colour keeps the status") << "CorG" << 10 << "antes";
}

void JanelaTest::viewControlsSetTheirStatusText()
{
    QFETCH(QString, controle);
    QFETCH(int, valor);
    QFETCH(QString, status);
    form->Status->showMessage("antes");
    form->findChild<TSpinEdit*>(controle)->SetValue(valor);
    QCOMPARE(StatusTexto(), status);
    // The five view fields that the rows drive. The value must turn up in one of them, so a single
    // check covers every row.
    const int modelo[] = { form->GL1->Vista().AnguloVisao, form->GL1->Vista().RotacaoX,
        form->GL1->Vista().RotacaoZ, form->GL1->Vista().TranslacaoY, form->GL1->Vista().CorObjetoG };
    QVERIFY(std::find(std::begin(modelo), std::end(modelo), valor) != std::end(modelo));
}

void JanelaTest::viewControlsChangeThePicture()
{
    Cilindro();
    const TLuz solido = Mede(Vista());
    // The generated cylinder fills a good part of the view and is lit brightly.
    QVERIFY(solido.acesos > 5000);
    QVERIFY(solido.nivelMedio > 150);

    form->Inverte->click();
    const TLuz invertido = Mede(Vista());
    // Flipping the normals changes the shading but not which pixels the solid covers.
    QCOMPARE(invertido.acesos, solido.acesos);
    QVERIFY(invertido.nivelMedio < solido.nivelMedio - 20);
    form->Inverte->click();

    form->Wireframe->click();
    QCOMPARE(form->GL1->PolygonMode(), TPolygonMode::pmLine);
    // In line mode only the edges are drawn, so fewer than half as many pixels are lit.
    QVERIFY(Mede(Vista()).acesos < solido.acesos / 2);
    form->Solido->click();
    QCOMPARE(Mede(Vista()).acesos, solido.acesos);

    form->Status->showMessage("antes");
    form->CorB->SetValue(0);
    const TLuz amarelo = Mede(Vista());
    // With blue at 0 the white solid turns yellow: almost no blue, yet still bright. A colour
    // change does not touch the status.
    QVERIFY(amarelo.azulMedio < 5);
    QVERIFY(amarelo.nivelMedio > 150);
    QCOMPARE(StatusTexto(), QString("antes"));

    // A whole turn shows the same solid. Not bit for bit: the turn's matrix
    // is the identity only to rounding, which moves a few edge pixels.
    const QImage zero = Vista();
    form->RotaY->SetValue(360);
    const QImage volta = Vista();
    int diferentes = 0;
    for (int y = 0; y < zero.height(); ++y)
        for (int x = 0; x < zero.width(); ++x)
            diferentes += zero.pixel(x, y) != volta.pixel(x, y);
    // 264 * 289 / 200 = 381, so under 0.5% of the pixels may differ.
    QVERIFY2(diferentes < zero.width() * zero.height() / 200, qPrintable(QString::number(diferentes)));
    QVERIFY(qAbs(Mede(volta).acesos - amarelo.acesos) < amarelo.acesos / 200);

    form->AnguloDeVisao->SetValue(5);
    // A 5 degree view magnifies the solid until it covers more than 90% of the 76296 pixels, that
    // is more than 68666.
    QVERIFY(Mede(Vista()).acesos > 264 * 289 * 9 / 10);
    form->AnguloDeVisao->SetValue(170);
    // A 170 degree view shrinks it to under a tenth of the pixels it covered at 90.
    QVERIFY(Mede(Vista()).acesos < solido.acesos / 10);
}

void JanelaTest::viewStaysBlackUntilGenerated()
{
    Cilindro();
    QVERIFY(Mede(Vista()).acesos > 0);
    // After Limpar the picture must stay black through every change below.
    form->BtLimpa->click();
    // Each step runs and is measured on its own, so a step that draws anything fails at that step.
    for (auto passo : std::initializer_list<std::function<void()>> {
             [&] { form->RotaX->SetValue(40); },
             [&] { form->AnguloDeVisao->SetValue(20); },
             [&] { form->TransX->SetValue(-30); },
             [&] { form->CorR->SetValue(0); },
             [&] { form->Wireframe->click(); },
             [&] { form->Inverte->click(); },
         }) {
        passo();
        QCOMPARE(Mede(Vista()).acesos, 0);
    }
    QCOMPARE(form->nfaces->text(), QString("0"));
    QCOMPARE(form->vert->Cells(1, 1), QString("-"));
    // The values were stored and drive the next generation's picture.
    QCOMPARE(form->GL1->Vista().RotacaoX, 40);
    QCOMPARE(form->GL1->Vista().TranslacaoX, -30);
}

void JanelaTest::listingsFollowEveryPaint()
{
    Cilindro();
    // The grids and the face count are filled when the view paints, so the paint comes before they
    // are read.
    Vista();
    QCOMPARE(form->nfaces->text(), QString::number(form->Armazem.NumTriangulos));
    QCOMPARE(form->nfaces->text(), QString("72"));
    // Row 72 lists vertex 71, which lies at height -137, the wall's lower end.
    QCOMPARE(form->vert->Cells(2, 72), QString("-137"));
    QCOMPARE(form->Faces->Cells(3, 72), QString::number(form->Armazem.Triangulos[71].V3));

    // A smaller solid leaves the tail of the larger one's listing.
    form->Perfis->SetValue(4);
    Vista();
    QCOMPARE(form->nfaces->text(), QString("8"));
    QCOMPARE(form->vert->Cells(1, 9), FloatToStr(form->Armazem.Vertices[8].x));
    QCOMPARE(form->Faces->Cells(1, 9), QString::number(form->Armazem.Triangulos[8].V1));
}

// The grids show the solid as the last paint listed it, even where the store
// has moved on: a generation no paint showed leaves no trace in them.
void JanelaTest::listingsShowWhatTheLastPaintListed()
{
    Cilindro();
    Vista();
    // Vertex 8 as the 36-copy paint listed it.
    const double listadoA36 = form->Armazem.Vertices[8].x;
    // The 30-copy solid overwrites entry 8 in the store but is never painted, so the grids never
    // show it.
    form->Perfis->SetValue(30); // generated, never painted
    form->Perfis->SetValue(4);
    QVERIFY(FloatToStr(form->Armazem.Vertices[8].x) != FloatToStr(listadoA36));
    Vista();
    // Row 9 lies past the 8 vertices listed at 4 copies, so it keeps the value listed at 36.
    QCOMPARE(form->vert->Cells(1, 9), FloatToStr(listadoA36));

    const double listadoA4 = form->Armazem.Vertices[2].x;
    const int32_t faceA4 = form->Armazem.Triangulos[3].V2;
    form->Perfis->SetValue(5); // not painted yet
    QVERIFY(FloatToStr(form->Armazem.Vertices[2].x) != FloatToStr(listadoA4));
    // Unpainted, the 5-copy solid leaves rows 3 and 4 as the 4-copy paint listed them, until the
    // next paint.
    QCOMPARE(form->vert->Cells(1, 3), FloatToStr(listadoA4));
    QCOMPARE(form->Faces->Cells(2, 4), QString::number(faceA4));
    Vista();
    QCOMPARE(form->vert->Cells(1, 3), FloatToStr(form->Armazem.Vertices[2].x));
}

void JanelaTest::listingsStopAtAThousandRows()
{
    for (int i = 0; i < MaxPontosPerfil; ++i)
        Clica(30 + i, 10 + 2 * i);
    form->Perfis->SetValue(36);
    form->BtGeraFaces->click();
    Vista();
    QCOMPARE(form->Armazem.NumVertices, 3636);
    QCOMPARE(form->nfaces->text(), QString::number(form->Armazem.NumTriangulos));
    QCOMPARE(form->vert->Cells(0, 1000), QString("999"));
    QCOMPARE(form->vert->Cells(1, 1000), FloatToStr(form->Armazem.Vertices[999].x));
    QCOMPARE(form->Faces->Cells(2, 1000), QString::number(form->Armazem.Triangulos[999].V2));
    // One title row plus 1000 rows, the last of them numbered 999.
    QCOMPARE(form->vert->RowCount(), 1001);
}

void JanelaTest::vertexGridUsesTheGeneralFormat_data()
{
    // FloatToStr keeps up to 15 significant digits. It drops a trailing zero and a negative zero's
    // sign, and switches to a capital E with no plus sign or leading zeros below 1e-5 or past 15
    // integer digits.
    QTest::addColumn<double>("valor");
    QTest::addColumn<QString>("texto");
    QTest::newRow("integer") << 40.0 << "40";
    QTest::newRow("negative") << -50.0 << "-50";
    QTest::newRow("zero") << 0.0 << "0";
    QTest::newRow("negative zero") << -0.0 << "0";
    QTest::newRow("fraction") << 12.5 << "12.5";
    // Rounded to 15 significant digits, 28.284271247461902 becomes 28.2842712474619.
    QTest::newRow("fifteen digits") << 28.284271247461902 << "28.2842712474619";
    QTest::newRow("tiny turned zero") << 2.4492935982947064e-15 << "2.44929359829471E-15";
    QTest::newRow("negative tiny") << -1.5e-18 << "-1.5E-18";
    QTest::newRow("just below 1e-5") << 0.0000099 << "9.9E-6";
    QTest::newRow("1e-5 is fixed") << 0.00001 << "0.00001";
    QTest::newRow("fifteen integer digits") << 123456789012345.0 << "123456789012345";
    // Sixteen integer digits are too many, so 1234567890123456 rounds to 1.23456789012346 times 10
    // to the 15th.
    QTest::newRow("sixteen integer digits") << 1234567890123456.0 << "1.23456789012346E15";
}

void JanelaTest::vertexGridUsesTheGeneralFormat()
{
    QFETCH(double, valor);
    QFETCH(QString, texto);
    QCOMPARE(FloatToStr(valor), texto);
    // The separator is the locale's.
    const QLocale antes;
    // The Brazilian Portuguese locale uses a comma as decimal separator, so every '.' in the
    // expected text becomes ','.
    QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
    QCOMPARE(FloatToStr(valor), QString(texto).replace('.', ','));
    // Putting back the default locale keeps later rows and tests from seeing the comma.
    QLocale::setDefault(antes);
}

// Builds the application, calls initMain before creating it, then runs every private slot of
// JanelaTest.
QTEST_MAIN(JanelaTest)
#include "janela_test.moc"
