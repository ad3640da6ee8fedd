// SPDX-License-Identifier: MIT
// The profile editor on its own, with no window and no display: clicks turned
// into profile points, the point limit, hit-testing, drags, removal, "Limpar"
// and opening a profile, each undone and redone exactly, the generated solid
// dropped and brought back, and the signals the window redraws on.
#include "EditorPerfil.h"
#include "RovelUnit.h"
#include "VistaPerfil.h"

#include <QSignalSpy>
#include <QUndoStack>
#include <QtTest>

#include <vector>

using namespace RovelUnit;

namespace {

// The window's drawing area: rows 0 to 284, height 0 half way down.
const QSize Area(231, 285);

// A profile file's points and where clicks would have drawn them.
const std::vector<TPontoPerfil> PerfilAberto = { { 0, 100 }, { 60, 50 }, { 60, -50 }, { 0, -100 } };
// Height 100 lands on row 142 − 100 = 42 and height −100 on row 143 + 100 = 243, because rows 142
// and 143 both give height 0; heights 50 and −50 give rows 92 and 193 the same way.
const char* const LugaresAbertos = "0,42 60,92 60,193 0,243";

// Expects one "X,Y" pair, so "60,92" gives QPoint(60, 92); a part that is not a number becomes 0
// through toInt.
QPoint Lugar(const QString& Texto)
{
    const QStringList xy = Texto.split(u',');
    return { xy[0].toInt(), xy[1].toInt() };
}

// SkipEmptyParts lets an empty string stand for no places, as the "no points" and "the only point
// removed" rows use.
QList<QPoint> Lugares(const QString& Texto)
{
    QList<QPoint> lugares;
    for (const QString& l : Texto.split(u' ', Qt::SkipEmptyParts))
        lugares << Lugar(l);
    return lugares;
}

// A sequence of edits, one per word: "cX,Y" clicks, "kI" removes point I,
// "mI>X,Y>X,Y..." drags point I through those places and lets go, "l"
// Limpar, "o" opens PerfilAberto, "g" generates a solid, "u" undoes, "r" redoes.
void Executa(TEditorPerfil& Editor, const QString& Passo)
{
    // Never empty: both callers split on spaces with SkipEmptyParts, so each word has at least its
    // command letter.
    const QChar comando = Passo.front();
    const QString resto = Passo.mid(1);
    if (comando == u'c') {
        const QPoint l = Lugar(resto);
        Editor.AcrescentaPonto(l.x(), l.y());
    } else if (comando == u'k') {
        Editor.ApagaPonto(resto.toInt());
    } else if (comando == u'm') {
        // partes[0] is the point's index; every later part is one place of the drag. Letting go at
        // the end is what closes the drag into a single undo step.
        const QStringList partes = resto.split(u'>');
        Editor.ComecaArrasto(partes[0].toInt());
        for (qsizetype i = 1; i < partes.size(); ++i) {
            const QPoint l = Lugar(partes[i]);
            Editor.Arrasta(l.x(), l.y());
        }
        Editor.TerminaArrasto();
    } else if (comando == u'l') {
        Editor.Limpa();
    } else if (comando == u'o') {
        Editor.AbrePerfil(PerfilAberto);
    } else if (comando == u'g') {
        // Marks the solid as generated without pushing a step: "g l" leaves only "Limpar" on the
        // stack and "c40,92 g o" only two steps.
        Editor.DefineGerado(true);
    } else if (comando == u'u') {
        Editor.PilhaDesfazer()->undo();
    } else if (comando == u'r') {
        Editor.PilhaDesfazer()->redo();
    } else {
        QFAIL(qPrintable(QStringLiteral("unknown edit ") + Passo));
    }
}

void ExecutaRoteiro(TEditorPerfil& Editor, const QString& Roteiro)
{
    for (const QString& passo : Roteiro.split(u' ', Qt::SkipEmptyParts))
        Executa(Editor, passo);
}

// The profile as undo must put it back: the points and where each was drawn.
struct TFoto {
    // The profile's points, one per point held.
    std::vector<TPontoPerfil> pontos;
    // Where each point sits on the area, the same index as pontos.
    std::vector<QPoint> lugares;
    // Compares both vectors member by member, which is what lets QCOMPARE take whole snapshots.
    bool operator==(const TFoto&) const = default;
};

// Copies only the first NumPontos entries of each container, so anything past the count never
// takes part in a comparison.
TFoto Foto(const TEditorPerfil& Editor)
{
    const auto n = static_cast<std::size_t>(Editor.NumPontos());
    return { std::vector<TPontoPerfil>(Editor.Perfil().begin(), Editor.Perfil().begin() + n),
        std::vector<QPoint>(Editor.LugarPontos().begin(), Editor.LugarPontos().begin() + n) };
}

// Found by QCOMPARE through argument-dependent lookup.
char* toString(const TFoto& Foto)
{
    // Builds one "(x, y) at X,Y" group per point; QTest frees the qstrdup copy after printing it.
    QString texto;
    for (std::size_t i = 0; i < Foto.pontos.size(); ++i)
        texto += QStringLiteral("(%1, %2) at %3,%4 ")
                     .arg(Foto.pontos[i].X)
                     .arg(Foto.pontos[i].Y)
                     .arg(Foto.lugares[i].x())
                     .arg(Foto.lugares[i].y());
    return qstrdup(qPrintable(texto.isEmpty() ? QStringLiteral("no points") : texto));
}

} // namespace

// Runs TEditorPerfil against the fixed Area, with its QUndoStack and its signals read directly and
// no widget around it.
class EditorPerfilTest : public QObject {
    Q_OBJECT
private slots:
    void clickGivesAProfilePoint_data();
    void clickGivesAProfilePoint();
    void profileHoldsAtMostMaxPontosPerfilPoints();
    void hitTestFindsTheNearestPointWithinTheRadius_data();
    void hitTestFindsTheNearestPointWithinTheRadius();
    void editsUndoAndRedoExactly_data();
    void editsUndoAndRedoExactly();
    void clearingAndOpeningDropTheSolidAndUndoBringsItBack();
    void changesAreSignalled_data();
    void changesAreSignalled();
    void undoEndsADrag();
    void openedProfileIsDrawnWhereClicksWouldPutIt();
    void millimetreEditsUndoAndRedoExactly();
    void snappingLandsOnTheStepAndTheAxis_data();
    void snappingLandsOnTheStepAndTheAxis();
};

// The column x is unchanged; y is 142 minus the row above the axis and 143 minus the row below it,
// so (230, 284) gives height −141.
void EditorPerfilTest::clickGivesAProfilePoint_data()
{
    QTest::addColumn<QPoint>("clique");
    QTest::addColumn<int>("x");
    QTest::addColumn<int>("y");
    QTest::newRow("top left corner") << QPoint(0, 0) << 0 << 142;
    QTest::newRow("on the axis line, above") << QPoint(40, 142) << 40 << 0;
    QTest::newRow("on the axis line, below") << QPoint(40, 143) << 40 << 0;
    QTest::newRow("first row under the axis") << QPoint(40, 144) << 40 << -1;
    QTest::newRow("on the axis of revolution") << QPoint(0, 100) << 0 << 42;
    QTest::newRow("bottom right corner") << QPoint(230, 284) << 230 << -141;
}

void EditorPerfilTest::clickGivesAProfilePoint()
{
    QFETCH(QPoint, clique);
    QFETCH(int, x);
    QFETCH(int, y);
    TEditorPerfil editor(Area);
    QSignalSpy alterado(&editor, &TEditorPerfil::Alterado);
    // One click gives one point: its place is the click itself, PontoDoLugar maps that place back
    // to the same point, Alterado carries index 0 and the stack names the step.
    QVERIFY(editor.AcrescentaPonto(clique.x(), clique.y()));
    QCOMPARE(editor.NumPontos(), 1);
    QCOMPARE(editor.Perfil()[0], (TPontoPerfil { x, y }));
    QCOMPARE(editor.LugarPontos()[0], clique);
    QCOMPARE(editor.PontoDoLugar(clique.x(), clique.y()), (TPontoPerfil { x, y }));
    QCOMPARE(alterado.count(), 1);
    QCOMPARE(alterado[0][0].toInt(), 0);
    QCOMPARE(editor.PilhaDesfazer()->undoText(), QString("Novo ponto"));
}

void EditorPerfilTest::profileHoldsAtMostMaxPontosPerfilPoints()
{
    TEditorPerfil editor(Area);
    // Steps of 2 pixels keep every place distinct, so each click adds a point and none lands on an
    // earlier one.
    for (int i = 0; i < MaxPontosPerfil; ++i)
        QVERIFY(editor.AcrescentaPonto(10 + i * 2, 20 + i * 2));
    QCOMPARE(editor.NumPontos(), MaxPontosPerfil);
    const TFoto cheio = Foto(editor);
    QSignalSpy alterado(&editor, &TEditorPerfil::Alterado);

    // A click past the limit returns false and leaves the points, the stack and the signals
    // untouched.
    QVERIFY(!editor.AcrescentaPonto(5, 5));
    QCOMPARE(Foto(editor), cheio);
    QCOMPARE(editor.PilhaDesfazer()->count(), MaxPontosPerfil);
    QCOMPARE(alterado.count(), 0);

    // The limit is on the points held, not on the clicks made.
    editor.ApagaPonto(0);
    QVERIFY(editor.AcrescentaPonto(5, 5));
    // The new point goes at the end, in slot MaxPontosPerfil − 1, and not into the slot that was
    // freed.
    QCOMPARE(editor.LugarPontos()[MaxPontosPerfil - 1], QPoint(5, 5));
}

// The radius is 4 pixels measured as a distance: (54, 50) is 4 away and hits, (55, 50) is 5 away,
// and (53, 53) is about 4.24 away, so both miss. Ties go to the later point.
void EditorPerfilTest::hitTestFindsTheNearestPointWithinTheRadius_data()
{
    QTest::addColumn<QString>("cliques");
    QTest::addColumn<QPoint>("alvo");
    QTest::addColumn<int>("ponto");
    QTest::newRow("no points") << "" << QPoint(50, 50) << -1;
    QTest::newRow("on the point") << "50,50" << QPoint(50, 50) << 0;
    QTest::newRow("at the radius") << "50,50" << QPoint(54, 50) << 0;
    QTest::newRow("one pixel past the radius") << "50,50" << QPoint(55, 50) << -1;
    QTest::newRow("diagonal past the radius") << "50,50" << QPoint(53, 53) << -1;
    QTest::newRow("nearest of two") << "50,50 56,50" << QPoint(52, 50) << 0;
    QTest::newRow("equally near: the later, drawn on top") << "50,50 56,50" << QPoint(53, 50) << 1;
    QTest::newRow("clicked twice: the later") << "50,50 50,50" << QPoint(50, 50) << 1;
    QTest::newRow("among many, the one near") << "10,10 100,100 200,200" << QPoint(101, 98) << 1;
}

void EditorPerfilTest::hitTestFindsTheNearestPointWithinTheRadius()
{
    QFETCH(QString, cliques);
    QFETCH(QPoint, alvo);
    QFETCH(int, ponto);
    TEditorPerfil editor(Area);
    for (const QPoint& l : Lugares(cliques))
        editor.AcrescentaPonto(l.x(), l.y());
    // PontoEm gives the index of the point hit, or −1 when none is within the radius.
    QCOMPARE(editor.PontoEm(alvo.x(), alvo.y()), ponto);
}

// lugares are the final places which, clicked in order on a fresh editor, give the expected
// profile; passos is the stack's step names joined by "|".
void EditorPerfilTest::editsUndoAndRedoExactly_data()
{
    QTest::addColumn<QString>("roteiro");
    QTest::addColumn<QString>("lugares");
    QTest::addColumn<bool>("gerado");
    QTest::addColumn<QString>("passos");
    QTest::newRow("clicks") << "c40,92 c60,150 c40,193"
                            << "40,92 60,150 40,193" << false << "Novo ponto|Novo ponto|Novo ponto";
    QTest::newRow("points on the axis")
        << "c0,142 c60,143 c0,143"
        << "0,142 60,143 0,143" << false << "Novo ponto|Novo ponto|Novo ponto";
    QTest::newRow("the middle point removed")
        << "c40,92 c60,150 c40,193 k1"
        << "40,92 40,193" << false << "Novo ponto|Novo ponto|Novo ponto|Apagar ponto";
    QTest::newRow("the only point removed") << "c50,50 k0"
                                            << "" << false << "Novo ponto|Apagar ponto";
    QTest::newRow("a point clicked twice, the later removed")
        << "c50,50 c50,50 k1"
        << "50,50" << false << "Novo ponto|Novo ponto|Apagar ponto";
    QTest::newRow("a drag is one step") << "c40,92 c60,150 m1>70,140>70,120>70,100"
                                        << "40,92 70,100" << false << "Novo ponto|Novo ponto|Mover ponto";
    // The drag to (−40, 400) is clamped to column 0 and to the last row, 284.
    QTest::newRow("dragged out of the area, the point stays on its edge")
        << "c40,92 m0>-40,400"
        << "0,284" << false << "Novo ponto|Mover ponto";
    QTest::newRow("dragged back to where it was: no step") << "c40,92 m0>70,100>40,92"
                                                           << "40,92" << false << "Novo ponto";
    QTest::newRow("Limpar") << "c40,92 c60,150 l"
                            << "" << false << "Novo ponto|Novo ponto|Limpar";
    // With no points and no solid, Limpar pushes nothing; "g l" pushes a step because it drops the
    // solid.
    QTest::newRow("Limpar on an empty drawing: no step") << "l"
                                                         << "" << false << "";
    QTest::newRow("Limpar with no points but a solid") << "g l"
                                                       << "" << false << "Limpar";
    QTest::newRow("edits under a solid keep it")
        << "c40,92 g c60,150 m1>61,150 k0"
        << "61,150" << true << "Novo ponto|Novo ponto|Mover ponto|Apagar ponto";
    QTest::newRow("a profile opened over a solid")
        << "c40,92 g o" << LugaresAbertos << false << "Novo ponto|Abrir perfil";
    QTest::newRow("the same profile opened twice: one step")
        << "o o" << LugaresAbertos << false << "Abrir perfil";
    // The undone second click is replaced on the stack, so only two steps remain.
    QTest::newRow("a click after undo drops the redo") << "c40,92 c60,150 u c70,70"
                                                       << "40,92 70,70" << false << "Novo ponto|Novo ponto";
}

// After the edits the profile is the one its final places clicked in order
// give; then each undo puts back the profile before its step, and each redo
// the profile after it, points and places alike.
void EditorPerfilTest::editsUndoAndRedoExactly()
{
    QFETCH(QString, roteiro);
    QFETCH(QString, lugares);
    QFETCH(bool, gerado);
    QFETCH(QString, passos);
    TEditorPerfil editor(Area);
    QUndoStack* pilha = editor.PilhaDesfazer();

    // The profile after each step on the stack, the empty one first.
    std::vector<TFoto> fotos { Foto(editor) };
    for (const QString& passo : roteiro.split(u' ', Qt::SkipEmptyParts)) {
        Executa(editor, passo);
        // Sizing the list by the stack index keeps it in step with the stack: an edit that pushes
        // nothing rewrites the last snapshot with an equal one, and a click after an undo cuts off
        // the undone snapshots. For "c c u c" the index goes 1, 2, 1, 2, and the list ends with 3
        // entries.
        fotos.resize(static_cast<std::size_t>(pilha->index()) + 1);
        fotos.back() = Foto(editor);
    }

    // The reference editor: the same profile built from plain clicks alone.
    TEditorPerfil direto(Area);
    for (const QPoint& l : Lugares(lugares))
        QVERIFY(direto.AcrescentaPonto(l.x(), l.y()));
    QCOMPARE(Foto(editor), Foto(direto));
    QCOMPARE(editor.Gerado(), gerado);
    QStringList textos;
    for (int i = 0; i < pilha->count(); ++i)
        textos << pilha->text(i);
    QCOMPARE(textos.join(u'|'), passos);

    // Undoes from the current index down to 0, checking each time against the snapshot taken one
    // step earlier.
    for (int i = pilha->index(); i > 0; --i) {
        pilha->undo();
        QCOMPARE(Foto(editor), fotos[std::size_t(i - 1)]);
    }
    // The walk has reached the start of the stack; the redo loop then replays every snapshot in
    // order.
    QVERIFY(!pilha->canUndo());
    for (std::size_t i = 1; i < fotos.size(); ++i) {
        pilha->redo();
        QCOMPARE(Foto(editor), fotos[i]);
    }
    QCOMPARE(Foto(editor), Foto(direto));
}

void EditorPerfilTest::clearingAndOpeningDropTheSolidAndUndoBringsItBack()
{
    TEditorPerfil editor(Area);
    ExecutaRoteiro(editor, "c40,92 c60,150 g");
    QVERIFY(editor.Gerado());
    // Each replacement drops the solid, undo brings it back and redo drops it again. The last undo
    // returns the editor to where the loop began, so "o" also starts over a solid.
    for (const char* troca : { "l", "o" }) {
        Executa(editor, troca);
        QVERIFY2(!editor.Gerado(), troca);
        editor.PilhaDesfazer()->undo();
        QVERIFY2(editor.Gerado(), troca);
        editor.PilhaDesfazer()->redo();
        QVERIFY2(!editor.Gerado(), troca);
        editor.PilhaDesfazer()->undo();
    }
    // Undoing a step that did not touch the solid leaves it as it is now.
    editor.PilhaDesfazer()->undo();
    QVERIFY(editor.Gerado());
    editor.DefineGerado(false);
    // Redoing the click does not restore the solid state that held when the click was made: the
    // solid stays dropped.
    editor.PilhaDesfazer()->redo();
    QVERIFY(!editor.Gerado());
}

// The base script leaves point 1 at 60,150 and a solid generated, so a new click gets index 3 and
// a change to the whole profile is signalled as −1.
void EditorPerfilTest::changesAreSignalled_data()
{
    QTest::addColumn<QString>("roteiro");
    QTest::addColumn<QString>("sinais");
    QTest::newRow("a click: the new point") << "c100,100"
                                            << "A3";
    // A move to the place the point already holds emits nothing: three moves, two of them to new
    // places, give two signals.
    QTest::newRow("a drag: the point, at each new place") << "m1>70,140>70,140>70,100"
                                                          << "A1 A1";
    QTest::newRow("a drag that never moves") << "m1>60,150"
                                             << "";
    QTest::newRow("a point removed") << "k1"
                                     << "A-1";
    QTest::newRow("Limpar: the solid dropped first") << "l"
                                                     << "D A-1";
    QTest::newRow("a profile opened") << "o"
                                      << "D A-1";
    // The undo emits no D because the solid comes back; each Limpar, the redone one included,
    // drops it first.
    QTest::newRow("Limpar undone and redone") << "l u r"
                                              << "D A-1 A-1 D A-1";
    QTest::newRow("a click undone") << "c100,100 u"
                                    << "A3 A-1";
    QTest::newRow("Limpar twice: the second changes nothing but still redraws") << "l l"
                                                                                << "D A-1 D A-1";
}

// The signals in the order they come: "A<ponto>" for Alterado, "D" for
// GeracaoDescartada.
void EditorPerfilTest::changesAreSignalled()
{
    QFETCH(QString, roteiro);
    QFETCH(QString, sinais);
    TEditorPerfil editor(Area);
    // Connected only after the base script, so its own signals are not recorded; the lambdas live
    // only as long as this test object.
    ExecutaRoteiro(editor, "c40,92 c60,150 c40,193 g");
    QStringList gravados;
    connect(&editor, &TEditorPerfil::Alterado, this,
        [&gravados](int Ponto) { gravados << QStringLiteral("A%1").arg(Ponto); });
    connect(&editor, &TEditorPerfil::GeracaoDescartada, this, [&gravados] { gravados << "D"; });
    ExecutaRoteiro(editor, roteiro);
    QCOMPARE(gravados.join(u' '), sinais);
}

// Undo in the middle of a drag puts the profile back and ends the drag: the
// moves after it change nothing, and letting go records no step.
void EditorPerfilTest::undoEndsADrag()
{
    TEditorPerfil editor(Area);
    ExecutaRoteiro(editor, "c40,92 c60,150");
    // The profile before the second click: with the drag still open, undo takes back the last
    // click step.
    TEditorPerfil umPonto(Area);
    umPonto.AcrescentaPonto(40, 92);
    editor.ComecaArrasto(1);
    QCOMPARE(editor.PontoArrastado(), 1);
    QVERIFY(editor.Arrasta(70, 100));
    editor.PilhaDesfazer()->undo();
    QCOMPARE(editor.PontoArrastado(), -1);
    QCOMPARE(Foto(editor), Foto(umPonto));
    // Arrasta returns false once the drag has ended.
    QVERIFY(!editor.Arrasta(80, 80));
    editor.TerminaArrasto();
    // The undone click stays on the stack for redo, and the drag adds no step.
    QCOMPARE(editor.PilhaDesfazer()->count(), 2);
    QCOMPARE(Foto(editor), Foto(umPonto));
}

// Each point sits where a click gives it back, inside the area or not; how
// many lie outside is told. Absurd coordinates are kept within what the
// canvas draws.
void EditorPerfilTest::openedProfileIsDrawnWhereClicksWouldPutIt()
{
    TEditorPerfil editor(Area);
    const std::vector<TPontoPerfil> perfil
        = { { 0, 100 }, { 60, 0 }, { 230, -141 }, { 500, 0 }, { 10, -200 }, { 0, 142 } };
    // (500, 0) lies past column 230 and (10, −200) falls on row 343, past row 284, so 2 points lie
    // outside; (230, −141) and (0, 142) sit on the corners.
    QCOMPARE(editor.AbrePerfil(perfil), 2);
    QCOMPARE(editor.NumPontos(), int(perfil.size()));
    for (std::size_t i = 0; i < perfil.size(); ++i) {
        const QPoint l = editor.LugarPontos()[i];
        QCOMPARE(editor.Perfil()[i], perfil[i]);
        QCOMPARE(editor.PontoDoLugar(l.x(), l.y()), perfil[i]);
    }

    // The points keep their values, but their places are clamped to ±1000000: (2e9, 2e9) is drawn
    // at (1000000, −1000000) and (−5, −2e9) at (−5, 1000000). Both points count as outside.
    const std::vector<TPontoPerfil> absurdo = { { 2000000000, 2000000000 }, { -5, -2000000000 } };
    QCOMPARE(editor.AbrePerfil(absurdo), 2);
    QCOMPARE(editor.Perfil()[0], absurdo[0]);
    QCOMPARE(editor.LugarPontos()[0], QPoint(1000000, -1000000));
    QCOMPARE(editor.LugarPontos()[1], QPoint(-5, 1000000));

    // No points over no points: nothing to undo.
    TEditorPerfil vazio(Area);
    QCOMPARE(vazio.AbrePerfil({}), 0);
    QCOMPARE(vazio.PilhaDesfazer()->count(), 0);
}

// Points typed, made smooth and made corners are steps like any other: undo
// walks back through exactly the profiles seen, flags and decimals included,
// and the whole-millimetre copy follows.
void EditorPerfilTest::millimetreEditsUndoAndRedoExactly()
{
    TEditorPerfil editor(Area);
    std::vector<std::vector<TPontoCurva>> vistos;
    // Millimetre points, decimals and the Suave flag included, cut to the count of points held.
    const auto foto = [&editor] {
        return std::vector<TPontoCurva>(editor.Curva().begin(), editor.Curva().begin() + editor.NumPontos());
    };
    vistos.push_back(foto());
    for (TPontoCurva p : { TPontoCurva { 0, 40.5 }, TPontoCurva { 30.25, 0 }, TPontoCurva { 0, -40.5 } }) {
        QVERIFY(editor.AcrescentaPontoMm(p));
        vistos.push_back(foto());
    }
    QVERIFY(editor.DefinePonto(1, 12.5, -3.25));
    vistos.push_back(foto());
    QVERIFY(!editor.DefinePonto(1, 12.5, -3.25)); // no change, no step
    editor.AlternaSuave(1);
    QVERIFY(editor.Curva()[1].Suave && editor.CurvaSuave());
    vistos.push_back(foto());
    QVERIFY(!editor.DefineCurvaSuave(true));
    QVERIFY(editor.DefineCurvaSuave(false));
    vistos.push_back(foto());
    // The whole-millimetre copy is the rounded one: 12.5 gives 13 and −3.25 gives −3.
    QCOMPARE(editor.Perfil()[1], (TPontoPerfil { 13, -3 }));
    // Six steps: three points, one edit, one toggle and one change to the whole curve. The calls
    // that returned false pushed nothing.
    QCOMPARE(editor.PilhaDesfazer()->count(), int(vistos.size()) - 1);

    // The test runs before the decrement, so the unsigned index goes from size − 2 down to 0 and
    // never wraps.
    for (auto i = vistos.size() - 1; i-- > 0;) {
        editor.PilhaDesfazer()->undo();
        // QVERIFY rather than QCOMPARE, since TPontoCurva vectors have no toString here.
        QVERIFY(foto() == vistos[i]);
    }
    for (std::size_t i = 1; i < vistos.size(); ++i) {
        editor.PilhaDesfazer()->redo();
        QVERIFY(foto() == vistos[i]);
    }
}

// A screen point gives mm as ((x − 0) / escala, (142.5 − y) / escala), then snaps to the step,
// with halves going toward zero: (101, 60) at 20 px/mm is (5.05, 4.125), which gives (5.0, 4.1),
// and (50, 150) at 1 px/mm is y −7.5, which gives −5.
void EditorPerfilTest::snappingLandsOnTheStepAndTheAxis_data()
{
    QTest::addColumn<double>("escala");
    QTest::addColumn<QPointF>("tela");
    QTest::addColumn<double>("passo");
    QTest::addColumn<bool>("semGrade");
    QTest::addColumn<double>("x");
    QTest::addColumn<double>("y");
    // Origin at (0, 142.5), the unzoomed area's.
    QTest::newRow("tenths at 20 px/mm") << 20.0 << QPointF(101, 60) << 0.1 << false << 5.0 << 4.1;
    QTest::newRow("three tenths exactly") << 20.0 << QPointF(206, 142.5) << 0.1 << false << 10.3 << 0.0;
    QTest::newRow("half a step, toward zero") << 1.0 << QPointF(50, 150) << 5.0 << false << 50.0 << -5.0;
    QTest::newRow("no grid: hundredths") << 20.0 << QPointF(101, 60) << 0.1 << true << 5.05 << 4.12;
    // 6 pixels from the axis, which is 0.3 mm here, lands on x 0; 7 pixels gives 0.35, which snaps
    // to 0.3 and stays off the axis.
    QTest::newRow("axis at 20 px/mm") << 20.0 << QPointF(6, 60) << 0.1 << false << 0.0 << 4.1;
    QTest::newRow("off the axis at 20 px/mm") << 20.0 << QPointF(7, 60) << 0.1 << false << 0.3 << 4.1;
    // −24 mm would snap to −20 on a 10 mm step, but being 6 pixels from the axis puts it on 0.
    QTest::newRow("axis zoomed out") << 0.25 << QPointF(-6, 142.5) << 10.0 << false << 0.0 << 0.0;
    QTest::newRow("axis from its other side") << 1.0 << QPointF(-5, 100) << 1.0 << false << 0.0 << 42.0;
    // The height is −0.5 / 20 = −0.025, which snaps to zero, and the zero must come out positive.
    QTest::newRow("no negative zero") << 20.0 << QPointF(100, 143) << 0.1 << false << 5.0 << 0.0;
}

void EditorPerfilTest::snappingLandsOnTheStepAndTheAxis()
{
    QFETCH(double, escala);
    QFETCH(QPointF, tela);
    QFETCH(double, passo);
    QFETCH(bool, semGrade);
    QFETCH(double, x);
    QFETCH(double, y);
    const TVistaPerfil vista { escala, QPointF(0, 142.5) };
    const TPontoCurva p = vista.Encaixa(tela, passo, semGrade);
    // Exactly the double a user would type, not one an ulp away.
    QVERIFY2(
        p.X == x && p.Y == y, qPrintable(QStringLiteral("%1, %2").arg(p.X, 0, 'g', 17).arg(p.Y, 0, 'g', 17)));
    for (double v : { p.X, p.Y })
        QVERIFY(v != 0 || !std::signbit(v)); // a zero lists as "0", never "-0"
}

// Runs with a QCoreApplication only, so no display is needed.
QTEST_GUILESS_MAIN(EditorPerfilTest)
#include "editor_perfil_test.moc"
