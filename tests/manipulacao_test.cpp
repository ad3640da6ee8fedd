// SPDX-License-Identifier: MIT
// Direct manipulation on the real window: orbit, pan, zoom and reset with the
// mouse and keys in the 3D view; profile edits with undo and redo; the window
// grown; the listings read by assistive technology, copied and with tooltips;
// shortcuts, tooltips and Qt's Portuguese texts; the drawing area at a high
// device pixel ratio.
#include "JanelaDeTeste.h"
#include "RovelUnit.h"
#include "Rovelprinc.h"
#include "TImagem.h"
#include "TOGLView.h"
#include "TSpinEdit.h"
#include "TStringGrid.h"
#include "Traducao.h"

#include <QAccessible>
#include <QAccessibleInterface>
#include <QAction>
#include <QClipboard>
#include <QDialogButtonBox>
#include <QFile>
#include <QHelpEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QToolTip>
#include <QUndoStack>
#include <QtTest>

#include <algorithm>
#include <memory>

using namespace RovelUnit;

namespace {

// A sequence of edits, one per word: "c X,Y" clicks, "s X,Y>X2,Y2" Shift-drags,
// "k X,Y" Ctrl-clicks, "b" Backspace, "l" Limpar, "g" Gerar, "u" Ctrl+Z,
// "r" Ctrl+Shift+Z, "y" Ctrl+Y. Coordinates are the drawing area's pixels.
QPoint Ponto(const QString& Texto)
{
    // Splits "X,Y" at its comma into a point, so "40,92" gives (40, 92); it expects exactly the
    // form the scripts and rows use, with both parts present.
    const QStringList xy = Texto.split(u',');
    return { xy[0].toInt(), xy[1].toInt() };
}

// A solid's vertices and triangles below its counts.
struct TListas {
    // Plain copies of a solid's used vertices and triangles. The defaulted equality makes two
    // solids match only when both lists agree element by element and in the same order.
    std::vector<TVertice> vertices;
    std::vector<TTriangulo> triangulos;
    bool operator==(const TListas&) const = default;
};

TListas ListasDe(const TSolido& Solido)
{
    // Copies the used ranges into vectors, so the lists stay fixed when the store is later
    // regenerated or cleared.
    const auto v = Solido.VerticesUsados();
    const auto t = Solido.TriangulosUsados();
    return { { v.begin(), v.end() }, { t.begin(), t.end() } };
}

} // namespace

// Each private slot is a QtTest test function, and a slot with the _data suffix supplies its rows.
// The init and cleanup slots give every test function, and every data row, a fresh window.
class ManipulacaoTest : public QObject {
    Q_OBJECT

public:
    // QTEST_MAIN calls this before it creates the application, so the view's default surface
    // format is set before any GL widget exists.
    static void initMain() { TOGLView::DefineFormatoPadrao(); }

private slots:
    // Runs before every test function and before each of its data rows.
    void init();
    void cleanup();

    void dragInTheViewStepsTheControls_data();
    void dragInTheViewStepsTheControls();
    void dragEventsMergeIntoOnePaintPerFrame();
    void wheelStepsTheZoomWithinItsRange_data();
    void wheelStepsTheZoomWithinItsRange();
    void doubleClickRestoresTheView();
    void focusedViewShowsAFrameAndTakesKeys();
    void rightButtonStillOpensTheMenu();

    void editsUndoAndRedo_data();
    void editsUndoAndRedo();
    void shiftDragMovesAPointAsOneUndoStep();
    void backspaceInATextFieldEditsTheField();
    void editsUnderAGeneratedSolidDoNotRepeatTheSizeWarning();

    void maximisedWindowKeepsTheLayout_data();
    void maximisedWindowKeepsTheLayout();
    void windowDoesNotShrinkBelowItsStartingSize();

    void listingsReadThroughAccessibility_data();
    void listingsReadThroughAccessibility();
    void copyPutsSelectedRowsOnTheClipboard();
    void listingsCopyOnlyTheSolidsRows_data();
    void listingsCopyOnlyTheSolidsRows();
    void cutOffCellShowsItsWholeText();

    void shortcutsWorkFromAnyControl_data();
    void shortcutsWorkFromAnyControl();
    void everyControlHasATooltip();
    void qtSpeaksPortuguese();
    void drawingAreaIsSharpAtTwiceTheDensity();

private:
    // Left-clicks the profile drawing area, Image1, at P in that widget's own pixel coordinates.
    void Clica(QPoint P, Qt::KeyboardModifiers Teclas = {})
    {
        QTest::mouseClick(form->Image1, Qt::LeftButton, Teclas, P);
    }
    // Press, two moves and a release, so every drag passes through a midpoint: from (100, 120) to
    // (130, 120) the pointer stops at (115, 120) on the way.
    void Arrasta(QWidget* Alvo, Qt::MouseButton Botao, Qt::KeyboardModifiers Teclas, QPoint De, QPoint Ate)
    {
        QTest::mousePress(Alvo, Botao, Teclas, De);
        const QPoint meio = (De + Ate) / 2;
        QTest::mouseMove(Alvo, meio);
        QTest::mouseMove(Alvo, Ate);
        QTest::mouseRelease(Alvo, Botao, Teclas, Ate);
    }
    // Sends the key to whatever has focus, or to the window when nothing does. Because init
    // focuses BtLimpa, keys reach a control that is not a text field unless a test moves the
    // focus.
    void Tecla(Qt::Key K, Qt::KeyboardModifiers Teclas = {})
    {
        QWidget* alvo = form->focusWidget() ? form->focusWidget() : form.get();
        QTest::keyClick(alvo, K, Teclas);
    }
    void Executa(const QString& Roteiro);
    // Draws a two-point profile at x = 150, sets 36 copies and presses Gerar, so the view and the
    // listings have a solid to show.
    void Cilindro()
    {
        Clica({ 150, 10 });
        Clica({ 150, 280 });
        form->Perfis->SetValue(36);
        form->BtGeraFaces->click();
    }
    // The message the status bar currently shows.
    QString StatusTexto() const { return form->Status->currentMessage(); }

    // Owned here and destroyed in cleanup, so no state carries from one test to the next.
    std::unique_ptr<TForm1> form;
    // Filled by GravaMensagens with every message the window shows; tests that expect none check
    // that it is empty.
    QList<TMensagemVista> mensagens;
};

void ManipulacaoTest::init()
{
    mensagens.clear();
    form = std::make_unique<TForm1>();
    GravaMensagens(*form, mensagens);
    // The window must be shown and active before events are sent to it, or the test stops here.
    QVERIFY(MostraAtiva(*form));
    // Keys go to a control that is not a text field unless a test says otherwise.
    form->BtLimpa->setFocus();
}

void ManipulacaoTest::cleanup()
{
    // Destroys the window after each test, before the next init builds a new one.
    form.reset();
}

// ---- The 3D view ---------------------------------------------------------

void ManipulacaoTest::dragInTheViewStepsTheControls_data()
{
    // Button and modifiers are kept as ints and cast back to Qt's types when they are used.
    QTest::addColumn<int>("botao");
    QTest::addColumn<int>("teclas");
    QTest::addColumn<QPoint>("movimento");
    QTest::addColumn<QList<int>>("esperado"); // RotaX, RotaY, TransX, TransY
    QTest::addColumn<QString>("status");
    // Local int copies of the enum values, so each row streams the same type the columns declare.
    const int esquerdo = Qt::LeftButton, meio = Qt::MiddleButton;
    const int nenhuma = Qt::NoModifier, shift = Qt::ShiftModifier;
    // One degree per pixel: 30 pixels to the right adds 30 to RotaY and leaves everything else at
    // 0.
    QTest::newRow("right turns about Y")
        << esquerdo << nenhuma << QPoint(30, 0) << QList<int> { 0, 30, 0, 0 } << "Rotação...";
    QTest::newRow("down turns about X")
        << esquerdo << nenhuma << QPoint(0, 20) << QList<int> { 20, 0, 0, 0 } << "Rotação...";
    // Horizontal motion goes to RotaY and vertical motion to RotaX, so (-12, -7) gives RotaX -7
    // and RotaY -12.
    QTest::newRow("diagonal up-left")
        << esquerdo << nenhuma << QPoint(-12, -7) << QList<int> { -7, -12, 0, 0 } << "Rotação...";
    // Starting from RotaY 200, a move of 250 gives 450, which wraps to 90; the expected value is
    // written as 250 - 360 + 200.
    QTest::newRow("past a whole turn wraps")
        << esquerdo << nenhuma << QPoint(250, 0) << QList<int> { 0, 250 - 360 + 200, 0, 0 } << "Rotação...";
    // With Shift the drag pans instead: x keeps its sign and y flips, so (25, 10) gives TransX 25
    // and TransY -10.
    QTest::newRow("shift moves") << esquerdo << shift << QPoint(25, 10) << QList<int> { 0, 0, 25, -10 }
                                 << "Translação...";
    // The middle button pans like Shift does: (-8, -16) gives TransX -8 and TransY 16.
    QTest::newRow("middle button moves")
        << meio << nenhuma << QPoint(-8, -16) << QList<int> { 0, 0, -8, 16 } << "Translação...";
}

void ManipulacaoTest::dragInTheViewStepsTheControls()
{
    QFETCH(int, botao);
    QFETCH(int, teclas);
    QFETCH(QPoint, movimento);
    QFETCH(QList<int>, esperado);
    QFETCH(QString, status);
    // A generated solid makes the frame change visibly once the view turns or moves.
    Cilindro();
    QCOMPARE(form->RotaX->Value(), 0);
    // The wrap row starts at 200: 200 + 250 = 450, one turn past 90.
    if (QTest::currentDataTag() == QByteArray("past a whole turn wraps"))
        form->RotaY->SetValue(200);
    // The frame before the drag; the last check needs the drag to change the picture.
    const QImage antes = form->GL1->grabFramebuffer();
    const QPoint inicio(100, 120);
    // Every row drags from the same start point, (100, 120), by its own offset.
    Arrasta(form->GL1, Qt::MouseButton(botao), Qt::KeyboardModifiers(teclas), inicio, inicio + movimento);

    QCOMPARE(form->RotaX->Value(), esperado[0]);
    QCOMPARE(form->RotaY->Value(), esperado[1]);
    QCOMPARE(form->TransX->Value(), esperado[2]);
    QCOMPARE(form->TransY->Value(), esperado[3]);
    // Through the fields, into the store, as typed values go.
    QCOMPARE(form->GL1->Vista().RotacaoX, esperado[0]);
    QCOMPARE(form->GL1->Vista().RotacaoY, esperado[1]);
    QCOMPARE(form->GL1->Vista().TranslacaoX, esperado[2]);
    QCOMPARE(form->GL1->Vista().TranslacaoY, esperado[3]);
    // Rotation rows and translation rows each leave their own status message.
    QCOMPARE(StatusTexto(), status);
    // The drag must reach the painted frame, not only the fields and the stored view.
    QVERIFY(form->GL1->grabFramebuffer() != antes);
}

// However many motion events arrive within one frame, the view is told once
// and paints once; the motion is not lost.
void ManipulacaoTest::dragEventsMergeIntoOnePaintPerFrame()
{
    Cilindro();
    // Lets the paints that follow generation finish, so they are not counted below.
    QTest::qWait(50);
    // Counts how many times the view reports the drag to the window.
    int relatos = 0;
    connect(form->GL1, &TOGLView::OnArrasta, this, [&relatos] { ++relatos; });
    // Counts the paints of the view.
    int pinturas = 0;
    connect(form->GL1, &TOGLView::OnPaint, this, [&pinturas] { ++pinturas; });
    QTest::mousePress(form->GL1, Qt::LeftButton, {}, QPoint(50, 100));
    // Forty moves, x = 51 to 90, sent one after another with no wait between them.
    for (int x = 51; x <= 90; ++x)
        QTest::mouseMove(form->GL1, QPoint(x, 100));
    // Forty events sent in far less than a frame: at most the first goes out
    // at once, the rest wait for the frame.
    QVERIFY2(relatos <= 1, qPrintable(QString::number(relatos)));
    // Waits until all 40 pixels of motion arrive: 90 - 50 gives RotaY 40.
    QTRY_COMPARE(form->RotaY->Value(), 40);
    QTRY_VERIFY(pinturas >= 1);
    // Gives the view time for any later frames; more than two paints would mean the moves were not
    // merged.
    QTest::qWait(100);
    QVERIFY2(pinturas <= 2, qPrintable(QString::number(pinturas)));
    // The release comes at the last move's position, so it adds no more turn.
    QTest::mouseRelease(form->GL1, Qt::LeftButton, {}, QPoint(90, 100));
    QCOMPARE(form->RotaY->Value(), 40);
}

void ManipulacaoTest::wheelStepsTheZoomWithinItsRange_data()
{
    QTest::addColumn<int>("inicio");
    // 120 eighths of a degree is one standard wheel notch.
    QTest::addColumn<QList<int>>("giros"); // angle deltas, in eighths of a degree
    QTest::addColumn<int>("esperado");
    // One notch forward narrows the view angle by 5 degrees: 90 becomes 85.
    QTest::newRow("forward narrows") << 90 << QList<int> { 120 } << 85;
    // Two notches back widen it by 10: 90 becomes 100.
    QTest::newRow("back widens") << 90 << QList<int> { -120, -120 } << 100;
    // From 20, five notches forward would reach -5, but the angle stops at 5.
    QTest::newRow("stops at 5") << 20 << QList<int> { 120, 120, 120, 120, 120 } << 5;
    // A single event worth five notches back: 160 would become 185, and it stops at 170.
    QTest::newRow("stops at 170") << 160 << QList<int> { -120 * 5 } << 170;
    // Three half notches: the first two make one step to 85, and the third is not yet a whole
    // step, so the angle stays there.
    QTest::newRow("halves add up") << 90 << QList<int> { 60, 60, 60 } << 85;
    // A typed value outside the range comes back to the bound after one notch.
    QTest::newRow("typed out of range comes back") << 400 << QList<int> { 120 } << 170;
    // The extreme int values must still end at the bounds, 170 and 5, after one notch.
    QTest::newRow("typed int max, wheel back") << INT_MAX << QList<int> { -120 } << 170;
    QTest::newRow("typed int min, wheel forward") << INT_MIN << QList<int> { 120 } << 5;
}

void ManipulacaoTest::wheelStepsTheZoomWithinItsRange()
{
    QFETCH(int, inicio);
    QFETCH(QList<int>, giros);
    QFETCH(int, esperado);
    // Writes the text directly, so out-of-range values reach the field as typed.
    form->AnguloDeVisao->setText(QString::number(inicio));
    const QPoint centro(132, 144);
    for (int g : giros) {
        // A wheel event with only an angle delta, (0, g), and no pixel delta, sent straight to the
        // view.
        QWheelEvent roda(centro, form->GL1->mapToGlobal(centro), QPoint(), QPoint(0, g), Qt::NoButton,
            Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(form->GL1, &roda);
    }
    // The field and the view's stored angle must agree.
    QCOMPARE(form->AnguloDeVisao->Value(), esperado);
    QCOMPARE(form->GL1->Vista().AnguloVisao, esperado);
    QCOMPARE(StatusTexto(), QString("Angulo de visão..."));
}

void ManipulacaoTest::doubleClickRestoresTheView()
{
    // Gives the view a solid whose starting picture can be compared.
    Cilindro();
    const QImage inicial = form->GL1->grabFramebuffer();
    // Moves four different controls away from the starting view.
    form->RotaX->SetValue(40);
    form->RotaZ->SetValue(15);
    form->TransY->SetValue(-30);
    form->AnguloDeVisao->SetValue(45);
    QVERIFY(form->GL1->grabFramebuffer() != inicial);
    // The double-click must restore every control, not only the ones changed above.
    QTest::mouseDClick(form->GL1, Qt::LeftButton, {}, QPoint(100, 100));
    for (TSpinEdit* s : { form->RotaX, form->RotaY, form->RotaZ, form->TransX, form->TransY, form->TransZ })
        QCOMPARE(s->Value(), 0);
    // The starting view angle is 90.
    QCOMPARE(form->AnguloDeVisao->Value(), 90);
    QCOMPARE(form->GL1->Vista().RotacaoX, 0);
    QCOMPARE(form->GL1->Vista().RotacaoZ, 0);
    QCOMPARE(form->GL1->Vista().TranslacaoY, 0);
    QCOMPARE(form->GL1->Vista().AnguloVisao, 90);
    const QImage depois = form->GL1->grabFramebuffer();
    // Counts every pixel that differs from the starting frame; the view must look exactly as it
    // did at the start.
    int diferentes = 0;
    for (int y = 0; y < depois.height(); ++y)
        for (int x = 0; x < depois.width(); ++x)
            diferentes += depois.pixel(x, y) != inicial.pixel(x, y);
    QVERIFY2(diferentes == 0, qPrintable(QString::number(diferentes)));
}

void ManipulacaoTest::focusedViewShowsAFrameAndTakesKeys()
{
    // Takes a picture of the whole window and reads the pixel one step left of and above GL1's
    // top-left corner, moved 50 pixels down, which lies on the frame's left side.
    const auto moldura = [this] {
        const QImage janela = form->grab().toImage();
        const QPoint canto = form->GL1->geometry().topLeft() - QPoint(1, 1);
        return janela.pixelColor(canto.x(), canto.y() + 50);
    };
    const QColor semFoco = moldura();
    // Tab focus, as the keyboard would give it.
    form->GL1->setFocus(Qt::TabFocusReason);
    // When focused, the frame is drawn in the palette's highlight colour.
    QTRY_COMPARE(moldura(), form->palette().color(QPalette::Highlight));
    QVERIFY(semFoco != moldura());

    // Each key with the RotaX, RotaY and view angle expected after it. The values build on the row
    // before: Left and Right change RotaY by 5, Up and Down change RotaX by 5, Plus and Equal
    // narrow the angle by 5, and Minus widens it.
    const struct {
        Qt::Key tecla;
        int rotaX, rotaY, angulo;
    } passos[] = {
        { Qt::Key_Right, 15, 5, 90 },
        { Qt::Key_Right, 15, 10, 90 },
        { Qt::Key_Up, 10, 10, 90 },
        { Qt::Key_Down, 15, 10, 90 },
        { Qt::Key_Left, 15, 5, 90 },
        { Qt::Key_Plus, 15, 5, 85 },
        { Qt::Key_Equal, 15, 5, 80 },
        { Qt::Key_Minus, 15, 5, 85 },
    };
    for (const auto& p : passos) {
        // Sent to the view itself, which has the focus at this point.
        QTest::keyClick(form->GL1, p.tecla);
        QCOMPARE(form->RotaX->Value(), p.rotaX);
        QCOMPARE(form->RotaY->Value(), p.rotaY);
        QCOMPARE(form->AnguloDeVisao->Value(), p.angulo);
    }
    // With the focus gone, the frame must go back to its colour without focus.
    form->BtLimpa->setFocus(Qt::TabFocusReason);
    QTRY_COMPARE(moldura(), semFoco);
}

// The right button does not turn the view; it keeps the menu.
void ManipulacaoTest::rightButtonStillOpensTheMenu()
{
    Cilindro();
    // A drag with the right button must change neither rotation field.
    Arrasta(form->GL1, Qt::RightButton, {}, QPoint(100, 100), QPoint(140, 130));
    QCOMPARE(form->RotaY->Value(), 0);
    QCOMPARE(form->RotaX->Value(), 0);
    const QPoint ponto(100, 100);
    // A mouse context-menu event is sent directly, as a right click would produce one.
    QContextMenuEvent evento(QContextMenuEvent::Mouse, ponto, form->GL1->mapToGlobal(ponto));
    QApplication::sendEvent(form->GL1, &evento);
    // The view's own menu must become the open popup.
    QTRY_COMPARE(QApplication::activePopupWidget(), static_cast<QWidget*>(form->MenuGL1));
    // The first action of the menu carries the mesh export shortcut, shown in the platform's own
    // text.
    const QString atalhos = form->MenuGL1->actions().value(0)->shortcut().toString(QKeySequence::NativeText);
    QCOMPARE(atalhos, QString("Ctrl+E"));
    // Closes the popup so it does not stay open into the next test.
    form->MenuGL1->close();
}

// ---- Profile edits and undo ----------------------------------------------

void ManipulacaoTest::Executa(const QString& Roteiro)
{
    // Words separated by spaces. The first letter picks the step and the rest of the word is its
    // argument, so "c40,92" clicks at (40, 92).
    for (const QString& passo : Roteiro.split(u' ', Qt::SkipEmptyParts)) {
        const QString arg = passo.mid(1);
        switch (passo[0].unicode()) {
        case 'c':
            Clica(Ponto(arg));
            break;
        case 'k':
            Clica(Ponto(arg), Qt::ControlModifier);
            break;
        // "s60,150>120,30": the part before '>' is the press point and the part after it is the
        // release point.
        case 's': {
            const QStringList pontos = arg.split(u'>');
            Arrasta(form->Image1, Qt::LeftButton, Qt::ShiftModifier, Ponto(pontos[0]), Ponto(pontos[1]));
            break;
        }
        case 'b':
            Tecla(Qt::Key_Backspace);
            break;
        case 'l':
            form->BtLimpa->click();
            break;
        case 'g':
            form->BtGeraFaces->click();
            break;
        case 'u':
            Tecla(Qt::Key_Z, Qt::ControlModifier);
            break;
        case 'r':
            Tecla(Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
            break;
        case 'y':
            Tecla(Qt::Key_Y, Qt::ControlModifier);
            break;
        // A letter the script language does not define fails the test.
        default:
            QFAIL(qPrintable(QStringLiteral("unknown step ") + passo));
        }
    }
}

void ManipulacaoTest::editsUndoAndRedo_data()
{
    // A script in the Executa language, the profile points expected after it, and whether a solid
    // is expected to be generated at the end.
    QTest::addColumn<QString>("roteiro");
    QTest::addColumn<QString>("pontos"); // where the profile's points are drawn, in order
    QTest::addColumn<bool>("gerado");
    // Two clicks, then one undo, leave the first point.
    QTest::newRow("undo a click") << "c40,92 c40,193 u"
                                  << "40,92" << false;
    QTest::newRow("redo it with Ctrl+Shift+Z") << "c40,92 c40,193 u r"
                                               << "40,92 40,193" << false;
    // Two undos empty the profile, and Ctrl+Y redoes only the first click.
    QTest::newRow("redo it with Ctrl+Y") << "c40,92 c40,193 u u y"
                                         << "40,92" << false;
    // Undos past the first edit leave the empty profile unchanged.
    QTest::newRow("undo past the start does nothing") << "c40,92 u u u"
                                                      << "" << false;
    // A click after an undo drops the redo, so "r" then does nothing.
    QTest::newRow("a new edit drops the redo") << "c40,92 c40,193 u c80,60 r"
                                               << "40,92 80,60" << false;
    // Once generated, each click regenerates the solid from the new profile.
    QTest::newRow("solid follows a click") << "c40,92 c40,193 g c90,250"
                                           << "40,92 40,193 90,250" << true;
    QTest::newRow("solid follows the undo") << "c40,92 c40,193 c90,250 g u"
                                            << "40,92 40,193" << true;
    // A Ctrl-click near a point, (61, 148) next to (60, 150), removes that point.
    QTest::newRow("ctrl-click removes the point") << "c40,92 c60,150 c40,193 g k61,148"
                                                  << "40,92 40,193" << true;
    // A Ctrl-click away from every point adds a point instead.
    QTest::newRow("ctrl-click away from points adds") << "c40,92 k100,100"
                                                      << "40,92 100,100" << false;
    QTest::newRow("undo a removal") << "c40,92 c60,150 c40,193 g k60,150 u"
                                    << "40,92 60,150 40,193" << true;
    QTest::newRow("backspace removes the last") << "c40,92 c60,150 c40,193 g b b"
                                                << "40,92" << true;
    // Backspace on an empty profile records nothing that the undo could change.
    QTest::newRow("backspace on no points") << "b u"
                                            << "" << false;
    // The drag takes the point from (60, 150) to (120, 30), and one undo puts it back.
    QTest::newRow("shift-drag moves, undo puts back") << "c40,92 c60,150 g s60,150>120,30 u"
                                                      << "40,92 60,150" << true;
    QTest::newRow("shift-drag moves the solid") << "c40,92 c60,150 g s60,150>120,30"
                                                << "40,92 120,30" << true;
    // Undoing Limpar brings back the points and the generated solid.
    QTest::newRow("undo Limpar brings the solid back") << "c40,92 c40,193 g l u"
                                                       << "40,92 40,193" << true;
    QTest::newRow("redo Limpar clears again") << "c40,92 c40,193 g l u r"
                                              << "" << false;
    // The first undo removes the click at (70, 70), and the second undoes Limpar, bringing back
    // the generated one-point profile.
    QTest::newRow("undo after Limpar then a click") << "c40,92 g l c70,70 u u"
                                                    << "40,92" << true;
    // Of two points at the same place, one Ctrl-click removes only one.
    QTest::newRow("two equal points, one removed") << "c50,50 c50,50 g k50,50"
                                                   << "50,50" << true;
}

// After each sequence the profile, its listing, its drawing and the solid are
// those of the final profile clicked and generated directly.
void ManipulacaoTest::editsUndoAndRedo()
{
    QFETCH(QString, roteiro);
    QFETCH(QString, pontos);
    QFETCH(bool, gerado);
    // Runs the whole script before anything is checked.
    Executa(roteiro);

    QList<QPoint> esperados;
    for (const QString& p : pontos.split(u' ', Qt::SkipEmptyParts))
        esperados << Ponto(p);
    // The editor must hold exactly the expected number of points.
    QCOMPARE(form->Editor->NumPontos(), esperados.size());
    QCOMPARE(form->Editor->Gerado(), gerado);
    // The solid is captured before the reference window is built.
    const TListas solido = ListasDe(form->Armazem);

    // A second window reaches the expected profile by plain clicks alone, with no undo history, to
    // serve as the reference.
    TForm1 direto;
    // Keeps the reference window from showing or recording messages.
    direto.MostraMensagem = [](TTipoMensagem, const QString&) {};
    for (const QPoint& p : esperados)
        direto.Image1MouseDown(p.x(), p.y());
    // Row 0 of the listing is its header, so point i sits on row i + 1; columns 1 and 2 hold the
    // coordinates.
    for (int i = 0; i < esperados.size(); ++i) {
        QCOMPARE(form->Editor->Perfil()[std::size_t(i)], direto.Editor->Perfil()[std::size_t(i)]);
        QCOMPARE(form->Pontos->Cells(1, i + 1), direto.Pontos->Cells(1, i + 1));
        QCOMPARE(form->Pontos->Cells(2, i + 1), direto.Pontos->Cells(2, i + 1));
    }
    // The row after the last point must be blank or hold the "-" filler.
    const QString depois = form->Pontos->Cells(1, int(esperados.size()) + 1);
    QVERIFY2(depois.isEmpty() || depois == "-", qPrintable(depois));
    // The drawing must be identical pixel for pixel to the reference.
    QCOMPARE(form->Image1->Imagem(), direto.Image1->Imagem());
    QVERIFY(mensagens.isEmpty());

    if (gerado) {
        // The reference solid is generated with the same number of copies, 360 / Perfis degrees
        // apart.
        direto.Armazem.GeraSolido(
            direto.Editor->Perfil(), direto.Editor->NumPontos(), 360.0 / form->Perfis->Value());
        // The vertex counts are compared first, and then both whole lists.
        QCOMPARE(solido.vertices.size(), ListasDe(direto.Armazem).vertices.size());
        QVERIFY(solido == ListasDe(direto.Armazem));
        // The paint lists what the store holds.
        form->GL1->grabFramebuffer();
        // The face count label must show the number of triangles in the store.
        QCOMPARE(form->nfaces->text(), QString::number(solido.triangulos.size()));
    }
}

void ManipulacaoTest::shiftDragMovesAPointAsOneUndoStep()
{
    Clica({ 40, 92 });
    Clica({ 60, 150 });
    // Each click is one undo command.
    QCOMPARE(form->Editor->PilhaDesfazer()->count(), 2);
    // The press lands near, not on, the second point, (60, 150), and still takes it.
    QTest::mousePress(form->Image1, Qt::LeftButton, Qt::ShiftModifier, QPoint(62, 152));
    // Moves at x = 70 from y = 150 up to y = 100, one move every 10 pixels.
    for (int y = 150; y >= 100; y -= 10)
        QTest::mouseMove(form->Image1, QPoint(70, y));
    // The status bar and the listing follow the point while it is dragged.
    QCOMPARE(StatusTexto(), QString("x=70, y=42"));
    QCOMPARE(form->Pontos->Cells(2, 2), QString("42"));
    // Dragged out of the area, the point stays on its edge.
    QTest::mouseMove(form->Image1, QPoint(-40, 400));
    // The release also comes outside the area.
    QTest::mouseRelease(form->Image1, Qt::LeftButton, Qt::ShiftModifier, QPoint(-40, 400));
    // Clamped to the area's edge: X 0 and Y -141.
    QCOMPARE(form->Editor->Perfil()[1].X, 0);
    QCOMPARE(form->Editor->Perfil()[1].Y, -141);
    QCOMPARE(form->Editor->NumPontos(), 2);
    // The whole drag, however many moves it had, adds one undo command.
    QCOMPARE(form->Editor->PilhaDesfazer()->count(), 3);
    form->Desfazer->trigger();
    // Undo restores both the point and its listing row.
    QCOMPARE(form->Editor->Perfil()[1].X, 60);
    QCOMPARE(form->Pontos->Cells(2, 2), QString("-7"));
    QCOMPARE(StatusTexto(), QString("Desfazendo..."));
}

void ManipulacaoTest::backspaceInATextFieldEditsTheField()
{
    Clica({ 40, 92 });
    Clica({ 40, 193 });
    // A text field with the focus keeps Backspace for itself.
    form->RotaY->setFocus();
    form->RotaY->setText("123");
    form->RotaY->setCursorPosition(3);
    QTest::keyClick(form->RotaY, Qt::Key_Backspace);
    QCOMPARE(form->RotaY->text(), QString("12"));
    // The profile is untouched by the Backspace in the field.
    QCOMPARE(form->Editor->NumPontos(), 2);
    // From a grid Backspace reaches the window.
    form->vert->setFocus();
    // Backspace from a grid removes the last profile point.
    QTest::keyClick(form->vert, Qt::Key_Backspace);
    QCOMPARE(form->Editor->NumPontos(), 1);
}

// The size warning belongs to "Gerar": clicks that keep a large solid
// growing regenerate it silently.
void ManipulacaoTest::editsUnderAGeneratedSolidDoNotRepeatTheSizeWarning()
{
    // Thirty points along a diagonal; with 36 copies the solid is large enough for the size
    // warning.
    for (int i = 0; i < 30; ++i)
        Clica({ 20 + i * 5, 20 + i * 8 });
    form->Perfis->SetValue(36);
    // Clears the messages before Gerar, so that only Gerar's own messages are counted.
    mensagens.clear();
    form->BtGeraFaces->click();
    // Gerar shows exactly one message, the warning.
    QCOMPARE(mensagens.size(), 1);
    // A click, a Backspace and an undo each regenerate the solid.
    Clica({ 200, 270 });
    Tecla(Qt::Key_Backspace);
    Tecla(Qt::Key_Z, Qt::ControlModifier);
    // 31 points: the click makes 31, the Backspace 30, the undo 31 again, so 31 × 36 = 1116
    // vertices.
    QCOMPARE(form->Armazem.NumVertices, 31 * 36);
    // The regenerations added no message.
    QCOMPARE(mensagens.size(), 1);
}

// ---- The window grown ----------------------------------------------------

void ManipulacaoTest::maximisedWindowKeepsTheLayout_data()
{
    // Each control's geometry at the starting size of 633 × 444, and how it moves as the window
    // grows.
    QTest::addColumn<QString>("nome");
    QTest::addColumn<QRect>("lugar");
    QTest::addColumn<QString>("como"); // fixo, cresce, desce, desce-cresce, barra
    QTest::newRow("Image1") << "Image1" << QRect(1, 9, 231, 285) << "fixo";
    QTest::newRow("Shape1") << "Shape1" << QRect(0, 8, 233, 287) << "fixo";
    QTest::newRow("BtGeraFaces") << "BtGeraFaces" << QRect(240, 8, 50, 27) << "fixo";
    QTest::newRow("BtLimpa") << "BtLimpa" << QRect(309, 8, 50, 27) << "fixo";
    QTest::newRow("CorR") << "CorR" << QRect(235, 56, 41, 22) << "fixo";
    QTest::newRow("AnguloDeVisao") << "AnguloDeVisao" << QRect(304, 102, 41, 22) << "fixo";
    QTest::newRow("RotaY") << "RotaY" << QRect(243, 170, 38, 22) << "fixo";
    QTest::newRow("TransZ") << "TransZ" << QRect(312, 197, 39, 22) << "fixo";
    QTest::newRow("Sobre") << "Sobre" << QRect(272, 232, 51, 25) << "fixo";
    QTest::newRow("Graarq") << "Graarq" << QRect(256, 264, 81, 31) << "fixo";
    QTest::newRow("GL1") << "GL1" << QRect(365, 8, 264, 289) << "cresce";
    // A width of -1 means that only the position is checked.
    QTest::newRow("Label5") << "Label5" << QRect(19, 300, -1, -1) << "desce";
    QTest::newRow("Pontos") << "Pontos" << QRect(2, 322, 104, 98) << "desce-cresce";
    QTest::newRow("Faces") << "Faces" << QRect(116, 322, 165, 98) << "desce-cresce";
    QTest::newRow("vert") << "vert" << QRect(292, 322, 165, 98) << "desce-cresce";
    QTest::newRow("Inverte") << "Inverte" << QRect(488, 320, 113, 17) << "desce";
    QTest::newRow("Solido") << "Solido" << QRect(488, 360, 113, 17) << "desce";
    QTest::newRow("Label10") << "Label10" << QRect(488, 382, -1, -1) << "desce";
    QTest::newRow("Perfis") << "Perfis" << QRect(488, 399, 39, 22) << "desce";
    // The status bar fills the bottom 19 pixels: 444 - 19 = 425.
    QTest::newRow("Status") << "Status" << QRect(0, 425, 633, 19) << "barra";
}

void ManipulacaoTest::maximisedWindowKeepsTheLayout()
{
    QFETCH(QString, nome);
    QFETCH(QRect, lugar);
    QFETCH(QString, como);
    // As large as the screen lets a window be (Xvfb has no window manager to
    // maximise it).
    form->resize(form->screen()->availableGeometry().size() - QSize(20, 40));
    // Waits until the window is at least 200 pixels larger in both directions.
    QTRY_VERIFY(form->width() > 633 + 200 && form->height() > 444 + 200);
    // How much the window grew in each direction.
    const int dx = form->width() - 633, dy = form->height() - 444;
    auto* w = form->findChild<QWidget*>(nome);
    QVERIFY(w);
    const QRect r = w->geometry();
    // Every control keeps its left edge.
    QCOMPARE(r.left(), lugar.left());
    if (como == "fixo") {
        QCOMPARE(r.topLeft(), lugar.topLeft());
    } else if (como == "cresce") {
        QCOMPARE(r.topLeft(), lugar.topLeft());
        // The view takes all of the extra width and more than half of the extra height.
        QCOMPARE(r.width(), lugar.width() + dx);
        QVERIFY(r.height() > lugar.height() + dy / 2);
    } else if (como == "barra") {
        // The status bar stays full width, along the bottom edge.
        QCOMPARE(r, QRect(0, form->height() - 19, form->width(), 19));
    } else {
        // Below the grown view, and the listings taller by the rest of the height.
        QCOMPARE(r.top(), lugar.top() + form->GL1->height() - 289);
        if (como == "desce-cresce")
            QCOMPARE(r.height(), lugar.height() + dy - (form->GL1->height() - 289));
    }
    // Only controls whose starting size is known, and that do not stretch, must keep that size.
    if (lugar.width() > 0 && como != "cresce" && como != "barra" && como != "desce-cresce")
        QCOMPARE(r.size(), lugar.size());
    // Nothing overlaps the grown view, and everything stays inside the window.
    if (w != form->GL1)
        QVERIFY(!r.intersects(form->GL1->geometry()));
    // The control must lie entirely inside the window.
    QVERIFY(form->rect().contains(r));

    // Back at the starting size, exactly the starting layout.
    form->resize(633, 444);
    // Waits for the resize to take effect before comparing.
    QTRY_COMPARE(form->size(), QSize(633, 444));
    // Controls with a known size must get back their whole starting geometry; the others, only
    // their position.
    if (lugar.width() > 0)
        QCOMPARE(w->geometry(), lugar);
    else
        QCOMPARE(w->pos(), lugar.topLeft());
}

void ManipulacaoTest::windowDoesNotShrinkBelowItsStartingSize()
{
    // A size below the starting size must be refused.
    form->resize(400, 300);
    QTest::qWait(50);
    QCOMPARE(form->size(), QSize(633, 444));
    // The view also keeps its starting place.
    QCOMPARE(form->GL1->geometry(), QRect(365, 8, 264, 289));
}

// ---- The listings --------------------------------------------------------

void ManipulacaoTest::listingsReadThroughAccessibility_data()
{
    QTest::addColumn<QString>("grade");
    QTest::newRow("Pontos") << "Pontos";
    QTest::newRow("Faces") << "Faces";
    QTest::newRow("vert") << "vert";
}

void ManipulacaoTest::listingsReadThroughAccessibility()
{
    QFETCH(QString, grade);
    // Fills all three listings with a solid.
    Cilindro();
    // The paint is what fills the listings with the store's contents.
    form->GL1->grabFramebuffer();
    auto* g = form->findChild<TStringGrid*>(grade);
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(g);
    QVERIFY(iface);
    QCOMPARE(iface->role(), QAccessible::Table);
    QAccessibleTableInterface* tabela = iface->tableInterface();
    QVERIFY(tabela);
    // The accessible table leaves out the grid's header row and header column, so it is one
    // smaller in each direction.
    QCOMPARE(tabela->rowCount(), g->RowCount() - 1);
    QCOMPARE(tabela->columnCount(), g->ColCount() - 1);
    // Column names come from the grid's header row, row 0.
    for (int c = 0; c < tabela->columnCount(); ++c)
        QCOMPARE(tabela->columnDescription(c), g->Cells(c + 1, 0));
    // The first rows, one inside the list and the last one.
    for (int r : { 0, 1, 2, 71, tabela->rowCount() - 1 }) {
        // Row names come from the grid's column 0.
        QCOMPARE(tabela->rowDescription(r), g->Cells(0, r + 1));
        for (int c = 0; c < tabela->columnCount(); ++c) {
            QAccessibleInterface* celula = tabela->cellAt(r, c);
            QVERIFY(celula);
            QCOMPARE(celula->text(QAccessible::Name), g->Cells(c + 1, r + 1));
            QCOMPARE(celula->role(), QAccessible::Cell);
            QCOMPARE(celula->parent(), iface);
            // The child index must lead back to the same cell.
            QCOMPARE(iface->child(iface->indexOfChild(celula)), celula);
            QAccessibleTableCellInterface* dados = celula->tableCellInterface();
            QVERIFY(dados);
            QCOMPARE(dados->rowIndex(), r);
            QCOMPARE(dados->columnIndex(), c);
            QCOMPARE(dados->columnHeaderCells().value(0)->text(QAccessible::Name), g->Cells(c + 1, 0));
        }
    }
    // In the Pontos listing, the first cell is the X of Cilindro's first click, x = 150.
    QCOMPARE(tabela->cellAt(0, 0)->text(QAccessible::Name), grade == "Pontos" ? "150" : g->Cells(1, 1));
    // A row past the last gives no cell.
    QVERIFY(!tabela->cellAt(tabela->rowCount(), 0));
    // The same interface, with cells that follow the grid.
    g->SetCells(1, 1, "novo");
    QCOMPARE(
        QAccessible::queryAccessibleInterface(g)->tableInterface()->cellAt(0, 0)->text(QAccessible::Name),
        QString("novo"));
    // The visible cell under a point is found by its screen position.
    const QRect r = tabela->cellAt(0, 1)->rect();
    QVERIFY(!r.isEmpty());
    // Hit testing at a cell's centre must find that same cell.
    QCOMPARE(iface->childAt(r.center().x(), r.center().y()), tabela->cellAt(0, 1));
}

void ManipulacaoTest::copyPutsSelectedRowsOnTheClipboard()
{
    Clica({ 40, 92 });
    Clica({ 40, 193 });
    // Three points, listed in rows 1 to 3.
    Clica({ 70, 10 });
    // The y of data row R inside the viewport: row 1 is at 28 and row 3 at 66, 19 pixels apart.
    const auto linha = [](int R) { return 28 + (R - 1) * 19; };
    QTest::mouseClick(form->Pontos->viewport(), Qt::LeftButton, {}, QPoint(40, linha(1)));
    // The Shift-click extends the selection from row 1 to row 3.
    QTest::mouseClick(form->Pontos->viewport(), Qt::LeftButton, Qt::ShiftModifier, QPoint(70, linha(3)));
    QCOMPARE(form->Pontos->PrimeiraLinhaSelecionada(), 1);
    QCOMPARE(form->Pontos->UltimaLinhaSelecionada(), 3);
    QTest::keyClick(form->Pontos, Qt::Key_C, Qt::ControlModifier);
    // One line per row: index, X and Y separated by tabs, each line ending in a newline.
    QCOMPARE(QApplication::clipboard()->text(), QString("1\t40\t50\n2\t40\t-50\n3\t70\t132\n"));
    QAccessibleTableInterface* tabela = QAccessible::queryAccessibleInterface(form->Pontos)->tableInterface();
    // Accessibility reports the same rows, counted from 0.
    QCOMPARE(tabela->selectedRows(), QList<int>({ 0, 1, 2 }));

    // Shift + arrow shrinks the range from its anchor; a plain click starts over.
    QTest::keyClick(form->Pontos, Qt::Key_Up, Qt::ShiftModifier);
    QTest::keyClick(form->Pontos, Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(QApplication::clipboard()->text(), QString("1\t40\t50\n2\t40\t-50\n"));
    QTest::mouseClick(form->Pontos->viewport(), Qt::LeftButton, {}, QPoint(40, linha(2)));
    QTest::keyClick(form->Pontos, Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(QApplication::clipboard()->text(), QString("2\t40\t-50\n"));
    QTest::keyClick(form->Pontos, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(form->Pontos, Qt::Key_C, Qt::ControlModifier);
    // Ctrl+A selects all of this listing's rows, and all 101 lines are copied.
    QCOMPARE(QApplication::clipboard()->text().count(u'\n'), 101);
}

// Ctrl+A, Ctrl+C copies the rows that list the solid, not the filler after
// them; the menu says how many of the solid's rows the listing leaves out,
// and gives them all as CSV. The listing keeps its 1000 rows as they are.
void ManipulacaoTest::listingsCopyOnlyTheSolidsRows_data()
{
    QTest::addColumn<int>("pontos");
    QTest::addColumn<QString>("copias");
    QTest::addColumn<int>("vertices");
    // Points × copies: 16 × 36 = 576 vertices.
    QTest::newRow("576 vertices") << 16 << "36" << 576;
    // 100 × 10 = 1000: exactly fills the listing.
    QTest::newRow("1000 vertices") << 100 << "10" << 1000;
    // Typed copies are taken unclamped until the field is left.
    QTest::newRow("7200 vertices") << 100 << "72" << 7200;
}

void ManipulacaoTest::listingsCopyOnlyTheSolidsRows()
{
    QFETCH(int, pontos);
    QFETCH(QString, copias);
    QFETCH(int, vertices);
    // A temporary directory for the saved CSV file.
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // Distinct points on a diagonal, one per click.
    for (int i = 0; i < pontos; ++i)
        Clica({ 30 + i, 10 + 2 * i });
    // Sets the text of the field without leaving it, so 72 copies are taken as typed.
    form->Perfis->setText(copias);
    form->BtGeraFaces->click();
    // The paint fills the listings.
    form->GL1->grabFramebuffer();
    QCOMPARE(form->Armazem.NumVertices, vertices);

    const std::pair<TStringGrid*, int> listagens[]
        = { { form->vert, vertices }, { form->Faces, form->Armazem.NumTriangulos } };
    for (const auto& [grade, total] : listagens) {
        // The listing shows at most 1000 rows: 7200 vertices list 1000.
        const int listadas = std::min(total, 1000);
        grade->setFocus();
        QTest::keyClick(grade, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(grade, Qt::Key_C, Qt::ControlModifier);
        const QStringList linhas = QApplication::clipboard()->text().split(u'\n', Qt::SkipEmptyParts);
        QCOMPARE(linhas.size(), listadas);
        // Indices start at 0, so the last copied line starts with listadas - 1 followed by a tab.
        QVERIFY(linhas.last().startsWith(QString::number(listadas - 1) + u'\t'));
        for (const QString& linha : linhas)
            QVERIFY2(!linha.split(u'\t').contains(QStringLiteral("-")), qPrintable(linha));
        // A header row plus 1000 rows, whatever the total.
        QCOMPARE(grade->RowCount(), 1001);
        QCOMPARE(grade->Cells(0, 1000), QString("999"));

        const QPoint ponto(40, 40);
        // A context-menu event at (40, 40) in the grid's viewport.
        QContextMenuEvent evento(QContextMenuEvent::Mouse, ponto, grade->viewport()->mapToGlobal(ponto));
        QApplication::sendEvent(grade->viewport(), &evento);
        QTRY_COMPARE(QApplication::activePopupWidget(), static_cast<QWidget*>(form->MenuListagem));
        const QString resumo = form->LinhasNaoMostradas->text();
        // The summary starts with the full total; with 7200 it ends ", 6200 não mostrados".
        QVERIFY2(resumo.startsWith(QString::number(total) + u' '), qPrintable(resumo));
        QVERIFY2(total > 1000 ? resumo.endsWith(QStringLiteral(", %1 não mostrados").arg(total - 1000))
                              : resumo.endsWith(QStringLiteral(", todos na lista")),
            qPrintable(resumo));
        form->MenuListagem->close();

        // The CSV copy holds every row of the solid, even those the listing leaves out.
        form->CopiarCsv->trigger();
        const QString csv = QApplication::clipboard()->text();
        const QStringList linhasCsv = csv.split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
        // A header line plus one line per element; lines end in CR LF.
        QCOMPARE(linhasCsv.size(), total + 1);
        QVERIFY(linhasCsv.value(1).startsWith(QStringLiteral("0,")));
        QVERIFY(linhasCsv.last().startsWith(QString::number(total - 1) + u','));

        const QString arquivo = dir.filePath(QStringLiteral("lista.csv"));
        // Hands back a fixed path in place of a file dialog.
        form->EscolheCsv = [&arquivo] { return arquivo; };
        form->SalvarCsv->trigger();
        QFile salvo(arquivo);
        QVERIFY(salvo.open(QIODevice::ReadOnly));
        // The saved file must hold exactly the UTF-8 bytes of the copied text.
        QCOMPARE(salvo.readAll(), csv.toUtf8());
    }
}

void ManipulacaoTest::cutOffCellShowsItsWholeText()
{
    const QString longo = QStringLiteral("1.59265981952815E-15");
    // Too long to fit in its column.
    form->vert->SetCells(1, 1, longo);
    // Short enough to fit.
    form->vert->SetCells(2, 1, QStringLiteral("40"));
    // Hides any tooltip still open, then sends a tooltip help event to data row 1 of column Col
    // (at x = 46 for column 1 and x = 82 for column 2) and returns the text shown.
    const auto dica = [this](int Col) {
        QToolTip::hideText();
        const QPoint ponto(36 * Col + 10, 28);
        QHelpEvent evento(QEvent::ToolTip, ponto, form->vert->viewport()->mapToGlobal(ponto));
        QApplication::sendEvent(form->vert->viewport(), &evento);
        return QToolTip::text();
    };
    // A cut-off cell shows its whole text as a tooltip.
    QCOMPARE(dica(1), longo);
    // A cell that fits falls back to the grid's own tooltip.
    QCOMPARE(dica(2), form->vert->toolTip());
}

// ---- Shortcuts, tooltips, translations ----------------------------------

void ManipulacaoTest::shortcutsWorkFromAnyControl_data()
{
    QTest::addColumn<QString>("foco");
    QTest::addColumn<int>("tecla");
    QTest::addColumn<QString>("esperado");
    // Five controls × three shortcuts gives 15 rows.
    for (const char* foco : { "GL1", "RotaY", "Perfis", "vert", "Graarq" }) {
        QTest::addRow("Ctrl+O in %s", foco) << foco << int(Qt::Key_O) << "abrir";
        QTest::addRow("Ctrl+S in %s", foco) << foco << int(Qt::Key_S) << "salvar";
        QTest::addRow("Ctrl+E in %s", foco) << foco << int(Qt::Key_E) << "malha";
    }
}

void ManipulacaoTest::shortcutsWorkFromAnyControl()
{
    QFETCH(QString, foco);
    QFETCH(int, tecla);
    QFETCH(QString, esperado);
    // A solid to export: the mesh chooser opens only when there is one.
    Clica({ 40, 92 });
    form->BtGeraFaces->click();
    QStringList pedidos;
    // Records the request in place of a dialog and returns an empty name, so nothing is opened or
    // saved.
    form->EscolhePerfil = [&pedidos](bool Abrir) {
        pedidos << (Abrir ? "abrir" : "salvar");
        return QString();
    };
    // Records the request and returns no choice, so nothing is exported.
    form->EscolheMalha = [&pedidos] {
        pedidos << "malha";
        return std::optional<TEscolhaMalha>();
    };
    auto* w = form->findChild<QWidget*>(foco);
    w->setFocus();
    // Waits until the control really has the focus before sending the key.
    QTRY_VERIFY(w->hasFocus());
    QTest::keyClick(w, Qt::Key(tecla), Qt::ControlModifier);
    // Exactly one chooser, the expected one, must have been asked.
    QCOMPARE(pedidos, QStringList { esperado });
}

void ManipulacaoTest::everyControlHasATooltip()
{
    QCOMPARE(form->Image1->toolTip(),
        QString("Clique: novo ponto · Shift+arrastar: mover · Ctrl+clique: apagar · Ctrl+Z: desfazer\n"
                "Ctrl+M: painel Modelagem (zoom, grade, curvas suaves, coordenadas em mm)"));
    QCOMPARE(form->GL1->toolTip(),
        QString("Arrastar: girar · Shift/botão do meio: mover · Roda: zoom · Duplo clique: vista inicial"));
    // Only the window's direct children are checked; those that take no focus, or have no object
    // name, are skipped.
    for (QWidget* w : form->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (w->focusPolicy() == Qt::NoFocus || w->objectName().isEmpty())
            continue;
        QVERIFY2(!w->toolTip().isEmpty(), qPrintable(w->objectName()));
    }
}

void ManipulacaoTest::qtSpeaksPortuguese()
{
    // The translations must load, or the texts below stay in English.
    QVERIFY(CarregaTraducoesQt());
    // Standard buttons take their texts from Qt's translations.
    QDialogButtonBox botoes(QDialogButtonBox::Cancel | QDialogButtonBox::Save);
    QCOMPARE(botoes.button(QDialogButtonBox::Cancel)->text(), QString("Cancelar"));
    QCOMPARE(botoes.button(QDialogButtonBox::Save)->text(), QString("Salvar"));
}

// At two device pixels per pixel the drawing is made at that density: the
// axis line covers exactly two device rows, with no grey on either side.
void ManipulacaoTest::drawingAreaIsSharpAtTwiceTheDensity()
{
    // Two points on the same row, y = 40, joined by a line.
    Clica({ 50, 40 });
    Clica({ 150, 40 });
    const QImage tela = form->Image1->Renderiza(2.0);
    // Twice the drawing area's 231 × 285.
    QCOMPARE(tela.size(), QSize(462, 570));
    // Samples every 11th column across the full width.
    for (int x = 0; x < 462; x += 11) {
        // Device rows 284 and 285 are black and the rows on either side are white: the axis line
        // takes exactly two rows.
        QCOMPARE(tela.pixel(x, 284), qRgb(0, 0, 0));
        QCOMPARE(tela.pixel(x, 285), qRgb(0, 0, 0));
        QCOMPARE(tela.pixel(x, 283), qRgb(255, 255, 255));
        QCOMPARE(tela.pixel(x, 286), qRgb(255, 255, 255));
    }
    // The line between the points: two black device rows at y = 40.
    QCOMPARE(tela.pixel(200, 80), qRgb(0, 0, 0));
    // 2 × 40 = 80: device rows 80 and 81 are black.
    QCOMPARE(tela.pixel(200, 81), qRgb(0, 0, 0));
    QCOMPARE(tela.pixel(200, 79), qRgb(255, 255, 255));
    // Undone, the rendering follows.
    Tecla(Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(form->Image1->Renderiza(2.0).pixel(200, 80), qRgb(255, 255, 255));
}

// Creates the application, calls initMain first, and runs every private slot as a test.
QTEST_MAIN(ManipulacaoTest)
#include "manipulacao_test.moc"
