// SPDX-License-Identifier: MIT
// Tests of the two control stand-ins the main window is built from: the spin
// edit (parsing, clamping, change signals, arrows, typing filter, Enter) and
// the string grid (cell store, painted geometry and colours, scrolling,
// selection). They drive real widgets in a shown window and read what a user
// would see: the text of the field, the pixels of the grid.
#include "TSpinEdit.h"
#include "TStringGrid.h"

#include <QApplication>
#include <QClipboard>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <climits>
#include <memory>

namespace {

// A window holding a spin edit and a second field to move the focus to.
struct TJanelaSpin {
    // The window is declared before spin and outro, and members are built in declaration order, so
    // it already exists when they take it as parent; as its children they are deleted with it.
    QWidget janela;
    TSpinEdit* spin = new TSpinEdit(&janela);
    QLineEdit* outro = new QLineEdit(&janela);

    // Shows the window without waiting for it, so each test that needs it exposed or active waits
    // on its own. Min and Max both 0 is the unbounded case the rows below use.
    TJanelaSpin(int Min, int Max, int Incremento = 1)
    {
        auto* leiaute = new QVBoxLayout(&janela);
        leiaute->addWidget(spin);
        leiaute->addWidget(outro);
        spin->setFixedSize(41, 22);
        spin->SetMinValue(Min);
        spin->SetMaxValue(Max);
        spin->SetIncrement(Incremento);
        janela.show();
    }
};

// Finds the spin edit's child tool button with the given arrow; returns null when there is none.
QToolButton* Seta(TSpinEdit* Spin, Qt::ArrowType Tipo)
{
    for (QToolButton* botao : Spin->findChildren<QToolButton*>()) {
        if (botao->arrowType() == Tipo)
            return botao;
    }
    return nullptr;
}

// Steps of an arrow test: "b+"/"b-" click the up/down button, "k+"/"k-" press
// the Up/Down key.
void Passo(TSpinEdit* Spin, const QString& Acao)
{
    // QFAIL records the failure and returns from Passo only, so the caller's loop goes on with its
    // next step.
    if (Acao == "b+")
        QTest::mouseClick(Seta(Spin, Qt::UpArrow), Qt::LeftButton);
    else if (Acao == "b-")
        QTest::mouseClick(Seta(Spin, Qt::DownArrow), Qt::LeftButton);
    else if (Acao == "k+")
        QTest::keyClick(Spin, Qt::Key_Up);
    else if (Acao == "k-")
        QTest::keyClick(Spin, Qt::Key_Down);
    else
        QFAIL(qPrintable("unknown step " + Acao));
}

// A grid set up as the program's listing grids: 4 columns of 35 pixels,
// 1001 rows of 18 pixels, vertical scroll bar only, 165 x 98.
std::unique_ptr<TStringGrid> GradeListagem()
{
    // Row 0 and column 0 are the header, so data cells run from 1 to 3 across and from 1 to 1000
    // down. With one grid-line pixel after each cell, a column takes 36 pixels and a row 19, the
    // spacing the tests below compute with.
    auto grade = std::make_unique<TStringGrid>();
    grade->SetColCount(4);
    grade->SetRowCount(1001);
    grade->SetDefaultColWidth(35);
    grade->SetDefaultRowHeight(18);
    grade->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // At this height four data rows show under the header, the fourth only in part: the click,
    // wheel, key and repaint tests below depend on it.
    grade->resize(165, 98);
    return grade;
}

// Only the viewport is grabbed, without frame or scroll bars, so pixel (0, 0) is the top-left
// corner of the header corner cell.
QImage Imagem(TStringGrid& Grade)
{
    return Grade.viewport()->grab().toImage();
}

// Pixels in a rectangle of the picture that are not the base (white) colour:
// the ink of any text drawn there.
int PixelsTinta(const TStringGrid& Grade, const QImage& Imagem, const QRect& Area)
{
    // Grid lines differ from the base colour too, so a count includes them: callers compare with a
    // count taken while the area was empty. QRect's right and bottom are inclusive, so QRect(37,
    // 19, 34, 18) covers x 37 to 70 and y 19 to 36.
    const QRgb fundo = Grade.palette().color(QPalette::Base).rgb();
    int n = 0;
    for (int y = Area.top(); y <= Area.bottom(); ++y) {
        for (int x = Area.left(); x <= Area.right(); ++x)
            n += Imagem.pixel(x, y) != fundo;
    }
    return n;
}

// Counts paints of a widget.
class TContaPinturas : public QObject {
public:
    // Returns false so each paint still reaches the watched widget; the filter only counts.
    int pinturas = 0;
    bool eventFilter(QObject*, QEvent* Evento) override
    {
        pinturas += Evento->type() == QEvent::Paint;
        return false;
    }
};

} // namespace

// Each slot ending in _data fills a table, and Qt Test runs the slot of the same name once per
// row, reading it with QFETCH.
class ControlesTest : public QObject {
    Q_OBJECT

private slots:
    void ValueLeOTextoSemLimitar_data();
    void ValueLeOTextoSemLimitar();
    void SetValueLimitaAFaixa_data();
    void SetValueLimitaAFaixa();
    void OnChangeUmaVezPorMudancaDeTexto_data();
    void OnChangeUmaVezPorMudancaDeTexto();
    void SetasSomamOPassoELimitam_data();
    void SetasSomamOPassoELimitam();
    void SairDoCampoLimitaOValor_data();
    void SairDoCampoLimitaOValor();
    void DigitacaoSoAceitaNumeros_data();
    void DigitacaoSoAceitaNumeros();
    void MaxLengthLimitaDigitacaoNaoSetValue();
    void ColarRejeitaTextoProibido_data();
    void ColarRejeitaTextoProibido();
    void EnterFicaParaAJanela();

    void CelulasGuardamTextos_data();
    void CelulasGuardamTextos();
    void MudarDimensoesMantemTextos_data();
    void MudarDimensoesMantemTextos();
    void CelulasFixasTemCorDeBotao_data();
    void CelulasFixasTemCorDeBotao();
    void LinhasDeGradeAposCadaCelula_data();
    void LinhasDeGradeAposCadaCelula();
    void GradeDePontosCabeSemBarraHorizontal();
    void CelulaAbaixoSoApareceAoRolar();
    void EscritaSoRepintaCelulaVisivel_data();
    void EscritaSoRepintaCelulaVisivel();
    void LinhasAdiadasVemDaFonteUmaVez();
    void LinhasAdiadasPintamComoEscritas();
    void RodaRolaTresLinhas();
    void CliqueSelecionaCelula_data();
    void CliqueSelecionaCelula();
    void TeclasMovemSelecaoVisivel_data();
    void TeclasMovemSelecaoVisivel();
};

// ---- Spin edit ----

void ControlesTest::ValueLeOTextoSemLimitar_data()
{
    // Value parses the whole text as an int and never clamps it; any text that does not parse, or
    // overflows int, gives the minimum instead.
    QTest::addColumn<int>("minimo");
    QTest::addColumn<QString>("texto");
    QTest::addColumn<int>("valor");
    QTest::newRow("digits") << 4 << "12" << 12;
    QTest::newRow("plus sign") << 4 << "+7" << 7;
    QTest::newRow("minus sign") << 0 << "-15" << -15;
    QTest::newRow("below minimum, not clamped") << 4 << "2" << 2;
    QTest::newRow("above maximum, not clamped") << 4 << "99" << 99;
    // Both ends of int parse exactly; one past either end (the last two rows) is an overflow and
    // falls back to the minimum, -3, not to a limit of int.
    QTest::newRow("int max") << 0 << "2147483647" << INT_MAX;
    QTest::newRow("int min") << 0 << "-2147483648" << INT_MIN;
    QTest::newRow("leading zeros") << 0 << "007" << 7;
    QTest::newRow("empty") << 4 << "" << 4;
    QTest::newRow("sign only") << 4 << "-" << 4;
    QTest::newRow("letters") << 4 << "abc" << 4;
    QTest::newRow("trailing letter") << 4 << "12a" << 4;
    QTest::newRow("decimal") << 4 << "1.5" << 4;
    QTest::newRow("blank inside") << 4 << "1 2" << 4;
    QTest::newRow("leading blank") << 4 << " 12" << 4;
    QTest::newRow("two signs") << 4 << "--1" << 4;
    QTest::newRow("over int max") << 4 << "99999999999" << 4;
    QTest::newRow("just over int max") << -3 << "2147483648" << -3;
    QTest::newRow("just under int min") << -3 << "-2147483649" << -3;
}

// The maximum is 36 in every row, so "99" also shows that Value does not clamp to it.
void ControlesTest::ValueLeOTextoSemLimitar()
{
    QFETCH(int, minimo);
    QFETCH(QString, texto);
    QFETCH(int, valor);
    TSpinEdit spin;
    spin.SetMinValue(minimo);
    spin.SetMaxValue(36);
    spin.setText(texto);
    QCOMPARE(spin.Value(), valor);
}

// SetValue clamps to [minimum, maximum] before showing the number; both bounds 0 means no bounds,
// while minimum 0 with maximum 255 still clamps.
void ControlesTest::SetValueLimitaAFaixa_data()
{
    QTest::addColumn<int>("minimo");
    QTest::addColumn<int>("maximo");
    QTest::addColumn<int>("valor");
    QTest::addColumn<QString>("texto");
    QTest::newRow("inside") << 4 << 36 << 10 << "10";
    QTest::newRow("at minimum") << 4 << 36 << 4 << "4";
    QTest::newRow("below minimum") << 4 << 36 << 3 << "4";
    QTest::newRow("negative") << 4 << 36 << -50 << "4";
    QTest::newRow("above maximum") << 4 << 36 << 37 << "36";
    QTest::newRow("huge") << 4 << 36 << INT_MAX << "36";
    QTest::newRow("unbounded huge") << 0 << 0 << INT_MAX << "2147483647";
    QTest::newRow("unbounded negative") << 0 << 0 << -725 << "-725";
    QTest::newRow("unbounded int min") << 0 << 0 << INT_MIN << "-2147483648";
    QTest::newRow("minimum 0, maximum 255") << 0 << 255 << 300 << "255";
    QTest::newRow("minimum 0, maximum 255, negative") << 0 << 255 << -1 << "0";
}

void ControlesTest::SetValueLimitaAFaixa()
{
    QFETCH(int, minimo);
    QFETCH(int, maximo);
    QFETCH(int, valor);
    QFETCH(QString, texto);
    TSpinEdit spin;
    spin.SetMinValue(minimo);
    spin.SetMaxValue(maximo);
    spin.SetValue(valor);
    QCOMPARE(spin.text(), texto);
    // CheckValue is expected to give the same clamped number that SetValue shows, so the expected
    // text doubles as the expected int.
    QCOMPARE(spin.CheckValue(valor), texto.toInt());
}

// INT_MIN in the novo column means no SetValue call in that row; only the typed keys change the
// text.
void ControlesTest::OnChangeUmaVezPorMudancaDeTexto_data()
{
    QTest::addColumn<QString>("inicial");
    QTest::addColumn<int>("novo"); // SetValue(novo), unless INT_MIN
    QTest::addColumn<QString>("tecla"); // then typed, one key at a time
    QTest::addColumn<int>("sinais");
    QTest::addColumn<QString>("texto");
    QTest::newRow("SetValue to the value shown") << "10" << 10 << "" << 0 << "10";
    QTest::newRow("SetValue clamped to the value shown") << "36" << 99 << "" << 0 << "36";
    QTest::newRow("SetValue to another value") << "10" << 12 << "" << 1 << "12";
    QTest::newRow("SetValue over text that does not parse") << "" << 4 << "" << 1 << "4";
    // From empty text, typing 1, 2, 3 gives "1", "12", "123": one signal for each change, three in
    // all.
    QTest::newRow("three digits typed") << "" << INT_MIN << "123" << 3 << "123";
    QTest::newRow("rejected letter typed") << "1" << INT_MIN << "x" << 0 << "1";
    QTest::newRow("backspace") << "12" << INT_MIN << "\b" << 1 << "1";
}

void ControlesTest::OnChangeUmaVezPorMudancaDeTexto()
{
    QFETCH(QString, inicial);
    QFETCH(int, novo);
    QFETCH(QString, tecla);
    QFETCH(int, sinais);
    QFETCH(QString, texto);
    // The initial text is set before the spy exists, so that change is not counted.
    TJanelaSpin j(4, 36);
    j.spin->setText(inicial);
    QSignalSpy mudancas(j.spin, &TSpinEdit::OnChange);
    if (novo != INT_MIN)
        j.spin->SetValue(novo);
    // A backspace character in the table stands for the Backspace key; every other character is
    // sent as the key of its Latin-1 code.
    for (const QChar c : tecla) {
        if (c == u'\b')
            QTest::keyClick(j.spin, Qt::Key_Backspace);
        else
            QTest::keyClick(j.spin, c.toLatin1());
    }
    QCOMPARE(mudancas.count(), sinais);
    QCOMPARE(j.spin->text(), texto);
}

// An arrow step adds or takes the increment from the parsed value and then clamps: from "90" in
// 4..36, Down gives 89, clamped to 36 (clamping first would have given 35).
void ControlesTest::SetasSomamOPassoELimitam_data()
{
    QTest::addColumn<int>("minimo");
    QTest::addColumn<int>("maximo");
    QTest::addColumn<int>("incremento");
    QTest::addColumn<QString>("inicial");
    QTest::addColumn<QStringList>("passos");
    QTest::addColumn<QString>("texto");
    QTest::newRow("up button") << 0 << 255 << 5 << "250" << QStringList { "b+" } << "255";
    QTest::newRow("up button clamps") << 0 << 255 << 5 << "253" << QStringList { "b+" } << "255";
    QTest::newRow("down button") << 0 << 255 << 5 << "255" << QStringList { "b-", "b-" } << "245";
    QTest::newRow("down button clamps") << 0 << 255 << 5 << "3" << QStringList { "b-" } << "0";
    QTest::newRow("up key") << 4 << 36 << 1 << "10" << QStringList { "k+", "k+" } << "12";
    QTest::newRow("down key clamps") << 4 << 36 << 1 << "4" << QStringList { "k-" } << "4";
    // Unbounded steps cross zero freely: 0 minus 5 twice is -10.
    QTest::newRow("unbounded below zero") << 0 << 0 << 5 << "0" << QStringList { "k-", "b-" } << "-10";
    // 2147483645 + 5 would overflow int; the step stops at INT_MAX instead, and a second step
    // stays there.
    QTest::newRow("unbounded saturates at int max")
        << 0 << 0 << 5 << "2147483645" << QStringList { "b+", "k+" } << "2147483647";
    QTest::newRow("unbounded saturates at int min")
        << 0 << 0 << 5 << "-2147483645" << QStringList { "b-" } << "-2147483648";
    // Text that does not parse counts as the minimum: "x" in 5..170 is 5, and one step up makes
    // 10.
    QTest::newRow("text that does not parse steps from the minimum")
        << 5 << 170 << 5 << "x" << QStringList { "b+" } << "10";
    QTest::newRow("out of range text is clamped") << 4 << 36 << 1 << "90" << QStringList { "k-" } << "36";
}

void ControlesTest::SetasSomamOPassoELimitam()
{
    QFETCH(int, minimo);
    QFETCH(int, maximo);
    QFETCH(int, incremento);
    QFETCH(QString, inicial);
    QFETCH(QStringList, passos);
    QFETCH(QString, texto);
    TJanelaSpin j(minimo, maximo, incremento);
    // The mouse clicks land on the arrow buttons only once the window is exposed.
    QVERIFY(QTest::qWaitForWindowExposed(&j.janela));
    j.spin->setText(inicial);
    for (const QString& passo : passos)
        Passo(j.spin, passo);
    QCOMPARE(j.spin->text(), texto);
}

// On leaving the field, text that parses is clamped to the range; text that does not parse, or is
// empty, is kept as typed.
void ControlesTest::SairDoCampoLimitaOValor_data()
{
    QTest::addColumn<int>("minimo");
    QTest::addColumn<int>("maximo");
    QTest::addColumn<QString>("digitado");
    QTest::addColumn<QString>("texto");
    QTest::newRow("above maximum") << 4 << 36 << "99"
                                   << "36";
    QTest::newRow("below minimum") << 4 << 36 << "2"
                                   << "4";
    QTest::newRow("inside") << 4 << 36 << "20"
                            << "20";
    QTest::newRow("does not parse, left alone") << 4 << 36 << "-"
                                                << "-";
    QTest::newRow("empty, left alone") << 4 << 36 << ""
                                       << "";
    QTest::newRow("unbounded") << 0 << 0 << "-9999"
                               << "-9999";
}

void ControlesTest::SairDoCampoLimitaOValor()
{
    QFETCH(int, minimo);
    QFETCH(int, maximo);
    QFETCH(QString, digitado);
    QFETCH(QString, texto);
    TJanelaSpin j(minimo, maximo);
    // Focus changes, and so the focus-out that clamps, need an active window.
    j.janela.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&j.janela));
    j.spin->setFocus();
    QVERIFY(j.spin->hasFocus());
    j.spin->clear();
    QTest::keyClicks(j.spin, digitado);
    QCOMPARE(j.spin->text(), digitado);
    // A context menu taking the focus for a moment is not leaving the field.
    QFocusEvent menu(QEvent::FocusOut, Qt::PopupFocusReason);
    QApplication::sendEvent(j.spin, &menu);
    QCOMPARE(j.spin->text(), digitado);
    j.outro->setFocus();
    QVERIFY(!j.spin->hasFocus());
    QCOMPARE(j.spin->text(), texto);
}

// The separator is read from the current locale, so the row that types it holds in any locale.
void ControlesTest::DigitacaoSoAceitaNumeros_data()
{
    const QString separador = QLocale().decimalPoint();
    QTest::addColumn<QString>("digitado");
    QTest::addColumn<QString>("texto");
    QTest::newRow("digits") << "0123456789"
                            << "0123456789";
    // Keys are filtered one character at a time, not as a number: "+-5" is kept although it does
    // not parse.
    QTest::newRow("signs") << "+-5"
                           << "+-5";
    QTest::newRow("decimal separator") << "1" + separador + "5"
                                       << "1" + separador + "5";
    QTest::newRow("letters dropped") << "1a2B3"
                                     << "123";
    QTest::newRow("blank and symbols dropped") << "4 5*/=$"
                                               << "45";
    QTest::newRow("nothing but letters") << "abc"
                                         << "";
}

void ControlesTest::DigitacaoSoAceitaNumeros()
{
    QFETCH(QString, digitado);
    QFETCH(QString, texto);
    TJanelaSpin j(0, 0);
    j.spin->clear();
    QTest::keyClicks(j.spin, digitado);
    QCOMPARE(j.spin->text(), texto);
}

// The length limit applies only to typing. SetValue can show a longer number, and after it no
// typed key gets in while the field is over the limit.
void ControlesTest::MaxLengthLimitaDigitacaoNaoSetValue()
{
    TJanelaSpin j(0, 0);
    j.spin->SetMaxLength(4);
    j.spin->clear();
    QTest::keyClicks(j.spin, "123456");
    QCOMPARE(j.spin->text(), QString("1234"));

    // The program may show more than a user may type.
    j.spin->SetValue(-1234567);
    QCOMPARE(j.spin->text(), QString("-1234567"));
    QTest::keyClicks(j.spin, "8");
    QCOMPARE(j.spin->text(), QString("-1234567"));

    // Typing over a selection replaces it, within the limit.
    j.spin->selectAll();
    // The first key replaces the whole selection with "9"; 8, 7 and 6 reach the limit of four, and
    // 5 is dropped.
    QTest::keyClicks(j.spin, "98765");
    QCOMPARE(j.spin->text(), QString("9876"));

    // Shortcuts still work in a full field.
    QTest::keyClick(j.spin, Qt::Key_A, Qt::ControlModifier);
    QCOMPARE(j.spin->selectedText(), QString("9876"));

    // A maximum length of 0 removes the limit: End moves the cursor after "9876", and all five
    // digits are added, nine characters in all.
    j.spin->SetMaxLength(0);
    QTest::keyClick(j.spin, Qt::Key_End);
    QTest::keyClicks(j.spin, "54321");
    QCOMPARE(j.spin->text(), QString("987654321"));
}

// Pasting is all or nothing: text with any forbidden character, or that would pass the maximum
// length, is rejected whole, unlike typing, which drops single letters.
void ControlesTest::ColarRejeitaTextoProibido_data()
{
    QTest::addColumn<QString>("colado");
    QTest::addColumn<QString>("texto");
    QTest::newRow("digits") << "345"
                            << "12345";
    QTest::newRow("with a letter") << "3x"
                                   << "12";
    QTest::newRow("with a blank") << "3 4"
                                  << "12";
    // "12" plus six pasted digits would be eight characters, over the limit of six, so nothing is
    // pasted.
    QTest::newRow("too long") << "345678"
                              << "12";
}

void ControlesTest::ColarRejeitaTextoProibido()
{
    QFETCH(QString, colado);
    QFETCH(QString, texto);
    TJanelaSpin j(0, 0);
    j.spin->SetMaxLength(6);
    j.spin->setText("12");
    QApplication::clipboard()->setText(colado);
    // After setText the cursor is at the end, so accepted text is appended: "12" and "345" give
    // "12345".
    j.spin->paste();
    QCOMPARE(j.spin->text(), texto);
}

// A QDialog clicks its default button on Enter or Return only when the focused widget leaves the
// key unaccepted.
void ControlesTest::EnterFicaParaAJanela()
{
    // Not accepted by the spin edit itself...
    TSpinEdit solto;
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, "\r");
    QApplication::sendEvent(&solto, &enter);
    QVERIFY(!enter.isAccepted());

    // ...so it reaches the window, which clicks its default button.
    QDialog janela;
    auto* spin = new TSpinEdit(&janela);
    auto* botao = new QPushButton("OK", &janela);
    botao->setDefault(true);
    auto* leiaute = new QVBoxLayout(&janela);
    leiaute->addWidget(spin);
    leiaute->addWidget(botao);
    janela.show();
    QVERIFY(QTest::qWaitForWindowExposed(&janela));
    QSignalSpy cliques(botao, &QPushButton::clicked);
    // Keypad Enter and main Return must each click the button once, two clicks in all.
    QTest::keyClick(spin, Qt::Key_Enter, Qt::KeypadModifier);
    QTest::keyClick(spin, Qt::Key_Return);
    QCOMPARE(cliques.count(), 2);
}

// ---- String grid ----

void ControlesTest::CelulasGuardamTextos_data()
{
    QTest::addColumn<int>("coluna");
    QTest::addColumn<int>("linha");
    QTest::addColumn<bool>("guardada");
    QTest::newRow("header corner") << 0 << 0 << true;
    QTest::newRow("header row") << 3 << 0 << true;
    QTest::newRow("header column") << 0 << 1000 << true;
    QTest::newRow("first data cell") << 1 << 1 << true;
    QTest::newRow("last data cell") << 3 << 1000 << true;
    QTest::newRow("column past the end") << 4 << 1 << false;
    QTest::newRow("row past the end") << 1 << 1001 << false;
    QTest::newRow("negative column") << -1 << 1 << false;
    QTest::newRow("negative row") << 1 << -1 << false;
}

void ControlesTest::CelulasGuardamTextos()
{
    QFETCH(int, coluna);
    QFETCH(int, linha);
    QFETCH(bool, guardada);
    auto grade = GradeListagem();
    grade->SetCells(coluna, linha, "1.5E-18");
    QCOMPARE(grade->Cells(coluna, linha), QString(guardada ? "1.5E-18" : ""));
    // Neighbours are untouched.
    QCOMPARE(grade->Cells(coluna + 1, linha), QString());
    QCOMPARE(grade->Cells(coluna, linha + 1), QString());
    // Writing an empty string clears the cell.
    grade->SetCells(coluna, linha, "");
    QCOMPARE(grade->Cells(coluna, linha), QString());
}

// Resizing keeps every text whose cell is inside both the old and the new bounds; cells cut off
// are lost for good.
void ControlesTest::MudarDimensoesMantemTextos_data()
{
    QTest::addColumn<int>("colunas");
    QTest::addColumn<int>("linhas");
    QTest::newRow("more rows") << 4 << 20;
    QTest::newRow("fewer rows") << 4 << 3;
    QTest::newRow("more columns") << 7 << 10;
    QTest::newRow("fewer columns") << 2 << 10;
    QTest::newRow("fewer of both") << 3 << 5;
}

void ControlesTest::MudarDimensoesMantemTextos()
{
    QFETCH(int, colunas);
    QFETCH(int, linhas);
    TStringGrid grade;
    grade.SetColCount(4);
    grade.SetRowCount(10);
    const auto texto = [](int c, int r) { return QString("%1,%2").arg(c).arg(r); };
    for (int r = 0; r < 10; ++r) {
        for (int c = 0; c < 4; ++c)
            grade.SetCells(c, r, texto(c, r));
    }
    grade.SetColCount(colunas);
    grade.SetRowCount(linhas);
    QCOMPARE(grade.ColCount(), colunas);
    QCOMPARE(grade.RowCount(), linhas);
    for (int r = 0; r < linhas; ++r) {
        for (int c = 0; c < colunas; ++c)
            QCOMPARE(grade.Cells(c, r), c < 4 && r < 10 ? texto(c, r) : QString());
    }
    // Growing back does not bring dropped texts back.
    grade.SetColCount(4);
    grade.SetRowCount(10);
    // Only when neither count shrank below 4 by 10 does cell (3, 9) survive the round trip.
    QCOMPARE(grade.Cells(3, 9), colunas >= 4 && linhas >= 10 ? texto(3, 9) : QString());
}

// Row 0 and column 0 are fixed cells, painted in the palette's Button colour; data cells are
// painted in Base.
void ControlesTest::CelulasFixasTemCorDeBotao_data()
{
    QTest::addColumn<int>("coluna");
    QTest::addColumn<int>("linha");
    QTest::addColumn<bool>("fixa");
    QTest::newRow("corner") << 0 << 0 << true;
    QTest::newRow("header row") << 2 << 0 << true;
    QTest::newRow("header column") << 0 << 3 << true;
    QTest::newRow("first data cell") << 1 << 1 << false;
    QTest::newRow("inner data cell") << 3 << 2 << false;
}

void ControlesTest::CelulasFixasTemCorDeBotao()
{
    QFETCH(int, coluna);
    QFETCH(int, linha);
    QFETCH(bool, fixa);
    auto grade = GradeListagem();
    grade->show();
    QVERIFY(QTest::qWaitForWindowExposed(grade.get()));
    const QImage imagem = Imagem(*grade);
    // Middle of the empty cell: 36 x 19 pixels apart.
    const QRgb cor = imagem.pixel(coluna * 36 + 17, linha * 19 + 9);
    const QPalette& paleta = grade->palette();
    // If the style gave Button and Base the same colour the check below would prove nothing, so
    // the test requires them to differ.
    QCOMPARE_NE(paleta.color(QPalette::Button).rgb(), paleta.color(QPalette::Base).rgb());
    QCOMPARE(QColor(cor), paleta.color(fixa ? QPalette::Button : QPalette::Base));
}

// Each cell is followed by a one-pixel grid line on its right and below, so cell k starts at k *
// (size + 1) for any size.
void ControlesTest::LinhasDeGradeAposCadaCelula_data()
{
    QTest::addColumn<int>("largura");
    QTest::addColumn<int>("altura");
    QTest::newRow("profile points grid") << 27 << 18;
    QTest::newRow("listing grids") << 35 << 18;
    QTest::newRow("defaults") << 64 << 24;
    QTest::newRow("small") << 12 << 7;
}

void ControlesTest::LinhasDeGradeAposCadaCelula()
{
    QFETCH(int, largura);
    QFETCH(int, altura);
    TStringGrid grade;
    grade.SetDefaultColWidth(largura);
    grade.SetDefaultRowHeight(altura);
    grade.resize(400, 200);
    grade.show();
    QVERIFY(QTest::qWaitForWindowExposed(&grade));
    const QImage imagem = Imagem(grade);
    const QRgb fundo = grade.palette().color(QPalette::Base).rgb();

    // Down the middle of data column 1: a line after every row, base colour
    // in between, so data row k starts at k * (height + 1).
    const int x = largura + 1 + largura / 2;
    for (int k = 1; k <= 3; ++k) {
        const int inicio = k * (altura + 1);
        QCOMPARE_NE(imagem.pixel(x, inicio - 1), fundo);
        for (int y = inicio; y < inicio + altura; ++y)
            QCOMPARE(imagem.pixel(x, y), fundo);
    }
    // Across the middle of data row 1: the same for columns.
    const int y = altura + 1 + altura / 2;
    for (int k = 1; k <= 3; ++k) {
        const int inicio = k * (largura + 1);
        QCOMPARE_NE(imagem.pixel(inicio - 1, y), fundo);
        for (int xx = inicio; xx < inicio + largura; ++xx)
            QCOMPARE(imagem.pixel(xx, y), fundo);
    }
}

// 101 rows need the vertical bar. The viewport must be at least 3 * 28 = 84 pixels wide (three
// columns and their lines), within 104 less the frame on both sides and the bar.
void ControlesTest::GradeDePontosCabeSemBarraHorizontal()
{
    // 3 columns of 27 pixels in 104: columns, vertical bar and border fit
    // across, so no horizontal bar is needed.
    TStringGrid grade;
    grade.SetColCount(3);
    grade.SetRowCount(101);
    grade.SetDefaultColWidth(27);
    grade.SetDefaultRowHeight(18);
    grade.resize(104, 98);
    grade.show();
    QVERIFY(QTest::qWaitForWindowExposed(&grade));
    QVERIFY(grade.verticalScrollBar()->isVisible());
    QVERIFY(!grade.horizontalScrollBar()->isVisible());
    QCOMPARE(grade.frameWidth(), 2);
    QVERIFY(grade.viewport()->width() >= 3 * 28);
}

// Row 500 is far below the view: writing it must leave the picture as it was until the grid
// scrolls to it.
void ControlesTest::CelulaAbaixoSoApareceAoRolar()
{
    auto grade = GradeListagem();
    grade->show();
    QVERIFY(QTest::qWaitForWindowExposed(grade.get()));
    // Inside of data column 1 below the header: only grid lines so far.
    const QRect coluna1(37, 19, 34, grade->viewport()->height() - 19);
    const int linhasDeGrade = PixelsTinta(*grade, Imagem(*grade), coluna1);

    grade->SetCells(1, 500, "888");
    QCOMPARE(PixelsTinta(*grade, Imagem(*grade), coluna1), linhasDeGrade);

    // SetTopRow(500) puts row 500 right under the header, on screen row 1.
    grade->SetTopRow(500);
    QCOMPARE(grade->TopRow(), 500);
    const QImage imagem = Imagem(*grade);
    // The text is now on the first data row, and nowhere else.
    const QRect linha1(37, 19, 34, 18);
    QVERIFY(PixelsTinta(*grade, imagem, linha1) > 0);
    // The row 1 rectangle stops before its own lines, so it held no ink while empty; the rest of
    // the column equalling the baseline shows the text drew nowhere else.
    QCOMPARE(PixelsTinta(*grade, imagem, coluna1) - PixelsTinta(*grade, imagem, linha1), linhasDeGrade);
    QCOMPARE(grade->Cells(1, 500), QString("888"));
}

// SetCells repaints exactly once when the text changes and the cell shows, even in part; a hidden
// cell, an unchanged text or an out-of-range cell paint nothing.
void ControlesTest::EscritaSoRepintaCelulaVisivel_data()
{
    QTest::addColumn<int>("coluna");
    QTest::addColumn<int>("linha");
    QTest::addColumn<QString>("texto");
    QTest::addColumn<bool>("repinta");
    QTest::newRow("visible data cell") << 2 << 1 << "7" << true;
    QTest::newRow("partly visible last row") << 2 << 4 << "7" << true;
    QTest::newRow("header cell") << 1 << 0 << "V1" << true;
    QTest::newRow("row below the view") << 2 << 6 << "7" << false;
    QTest::newRow("far row") << 3 << 1000 << "7" << false;
    // Every cell starts empty, so writing an empty string is no change.
    QTest::newRow("same text on a visible cell") << 2 << 1 << "" << false;
    QTest::newRow("out of range") << 9 << 1 << "7" << false;
}

void ControlesTest::EscritaSoRepintaCelulaVisivel()
{
    QFETCH(int, coluna);
    QFETCH(int, linha);
    QFETCH(QString, texto);
    QFETCH(bool, repinta);
    auto grade = GradeListagem();
    TContaPinturas contador;
    grade->viewport()->installEventFilter(&contador);
    grade->show();
    QVERIFY(QTest::qWaitForWindowExposed(grade.get()));
    // The paints of the first showing are waited for and given 20 ms to settle, so the counter
    // starts from zero with none still pending.
    QTRY_VERIFY(contador.pinturas > 0);
    QTest::qWait(20);
    contador.pinturas = 0;

    grade->SetCells(coluna, linha, texto);
    if (repinta) {
        QTRY_COMPARE(contador.pinturas, 1);
    } else {
        // A paint that is not coming cannot be waited for; the test gives it 50 ms and then
        // requires none.
        QTest::qWait(50);
        QCOMPARE(contador.pinturas, 0);
    }
}

// Deferred cells are made by the source when first read, once each, from
// what it gives at that moment; the header column, written cells and rows
// past the deferred ones keep their texts.
void ControlesTest::LinhasAdiadasVemDaFonteUmaVez()
{
    auto grade = GradeListagem();
    // Each call of the source is counted, and versao is put in its text, so the test sees when
    // each cell was made.
    int chamadas = 0;
    int versao = 1;
    grade->DefineFonte([&](int C, int R) {
        ++chamadas;
        return QString("%1:%2,%3").arg(versao).arg(C).arg(R);
    });
    grade->SetCells(0, 1, "0");
    grade->SetCells(1, 3, "antigo");
    // Defers data rows 1 and 2: no cell is made until one is read, and row 3 keeps what was
    // written to it.
    grade->AdiaLinhas(2);
    QCOMPARE(chamadas, 0);
    QCOMPARE(grade->Cells(2, 2), QString("1:2,2"));
    QCOMPARE(grade->Cells(2, 2), QString("1:2,2"));
    // The repeated read gives the stored text: the source ran once.
    QCOMPARE(chamadas, 1);
    QCOMPARE(grade->Cells(0, 1), QString("0"));
    QCOMPARE(grade->Cells(1, 3), QString("antigo"));

    versao = 2;
    // Cell (1, 1) is made only now, so it takes the source's current version; (2, 2) keeps what it
    // was made from.
    QCOMPARE(grade->Cells(1, 1), QString("2:1,1"));
    QCOMPARE(grade->Cells(2, 2), QString("1:2,2"));
    // A write to a deferred row replaces the made text until the rows are deferred again.
    grade->SetCells(3, 1, "escrito");
    QCOMPARE(grade->Cells(3, 1), QString("escrito"));

    // Deferring again forgets what was made; past the last row it clamps.
    grade->AdiaLinhas(5000);
    QCOMPARE(grade->Cells(2, 2), QString("2:2,2"));
    QCOMPARE(grade->Cells(3, 1), QString("2:3,1"));
    QCOMPARE(grade->Cells(3, 1000), QString("2:3,1000"));
    QCOMPARE(grade->Cells(3, 1001), QString());
}

// A grid of deferred rows paints as the same grid written cell by cell, asks
// for its repaint, and makes only the cells it shows.
void ControlesTest::LinhasAdiadasPintamComoEscritas()
{
    // Each data cell gets a different number from its row and column, so a cell drawn in the wrong
    // place would change the picture.
    const auto texto = [](int C, int R) { return QString::number(R * 10 + C - 5); };
    auto escrita = GradeListagem();
    auto adiada = GradeListagem();
    int chamadas = 0;
    adiada->DefineFonte([&](int C, int R) {
        ++chamadas;
        return texto(C, R);
    });
    for (auto* grade : { escrita.get(), adiada.get() }) {
        grade->show();
        QVERIFY(QTest::qWaitForWindowExposed(grade));
    }
    // The written grid is filled with all 3000 data cells, while the deferred grid gets its texts
    // only from the source.
    for (int r = 1; r <= 1000; ++r)
        for (int c = 1; c <= 3; ++c)
            escrita->SetCells(c, r, texto(c, r));
    TContaPinturas contador;
    adiada->viewport()->installEventFilter(&contador);
    QTest::qWait(20);
    contador.pinturas = 0;
    // Deferring all 1000 rows asks for one repaint of the viewport, not one per cell.
    adiada->AdiaLinhas(1000);
    QTRY_COMPARE(contador.pinturas, 1);
    // The deferred grid must paint pixel for pixel as the grid written cell by cell.
    QCOMPARE(Imagem(*adiada), Imagem(*escrita));
    // Four rows show, the last in part.
    QCOMPARE(chamadas, 4 * 3);
}

// One wheel notch scrolls three rows: the top row goes 1, 4, 7 and back to 4.
void ControlesTest::RodaRolaTresLinhas()
{
    auto grade = GradeListagem();
    grade->show();
    QVERIFY(QTest::qWaitForWindowExposed(grade.get()));
    const QPointF ponto(60, 40);
    const auto roda = [&](int Delta) {
        // The empty argument is the pixel delta; the angle delta of ±120 is one notch, sent
        // straight to the viewport.
        QWheelEvent evento(ponto, grade->viewport()->mapToGlobal(ponto), {}, QPoint(0, Delta), Qt::NoButton,
            Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(grade->viewport(), &evento);
    };
    roda(-120); // one notch towards the user
    QCOMPARE(grade->TopRow(), 4);
    roda(-120);
    QCOMPARE(grade->TopRow(), 7);
    roda(120);
    QCOMPARE(grade->TopRow(), 4);
    // The selection stays where it was.
    QCOMPARE(grade->Row(), 1);
}

// A click maps x / 36 to a column and y / 19 to an on-screen row, counted from the top row; clicks
// on the header row or column leave the selection as it was.
void ControlesTest::CliqueSelecionaCelula_data()
{
    QTest::addColumn<int>("topo");
    QTest::addColumn<QPoint>("ponto");
    QTest::addColumn<int>("coluna");
    QTest::addColumn<int>("linha");
    QTest::newRow("cell 2, 3") << 1 << QPoint(36 * 2 + 10, 19 * 3 + 5) << 2 << 3;
    QTest::newRow("last column, first row") << 1 << QPoint(36 * 3 + 1, 19 + 1) << 3 << 1;
    // x 71 is column 1's grid line and y 56 is row 2's, so a grid line belongs to the cell before
    // it.
    QTest::newRow("on the grid line after cell 1, 2") << 1 << QPoint(36 + 35, 19 * 2 + 18) << 1 << 2;
    QTest::newRow("header row: no change") << 1 << QPoint(36 * 2 + 10, 5) << 1 << 1;
    QTest::newRow("header column: no change") << 1 << QPoint(10, 19 * 2 + 5) << 1 << 1;
    // With top row 200, on-screen row 2 is data row 200 + 2 - 1 = 201.
    QTest::newRow("scrolled") << 200 << QPoint(36 * 2 + 10, 19 * 2 + 5) << 2 << 201;
}

void ControlesTest::CliqueSelecionaCelula()
{
    QFETCH(int, topo);
    QFETCH(QPoint, ponto);
    QFETCH(int, coluna);
    QFETCH(int, linha);
    auto grade = GradeListagem();
    grade->show();
    grade->activateWindow();
    // The grid is made active so the click can give it focus and the selection is painted
    // highlighted.
    QVERIFY(QTest::qWaitForWindowActive(grade.get()));
    grade->SetTopRow(topo);
    QCOMPARE(grade->Col(), 1);
    QCOMPARE(grade->Row(), 1);

    QTest::mouseClick(grade->viewport(), Qt::LeftButton, {}, ponto);
    QCOMPARE(grade->Col(), coluna);
    QCOMPARE(grade->Row(), linha);
    QVERIFY(grade->hasFocus());

    // With the focus, the selected cell is drawn highlighted.
    if (linha >= topo) {
        const QImage imagem = Imagem(*grade);
        const QPoint canto(coluna * 36 + 30, (linha - topo + 1) * 19 + 2);
        QCOMPARE(QColor(imagem.pixel(canto)), grade->palette().color(QPalette::Highlight));
    }
}

void ControlesTest::TeclasMovemSelecaoVisivel_data()
{
    using Teclas = QList<int>;
    QTest::addColumn<Teclas>("teclas");
    QTest::addColumn<int>("coluna");
    QTest::addColumn<int>("linha");
    // Each table entry packs the modifiers and the key into one int; the test splits them again
    // with the modifier mask.
    const int ctrl = int(Qt::ControlModifier);
    QTest::newRow("down") << Teclas { Qt::Key_Down } << 1 << 2;
    QTest::newRow("down past the view")
        << Teclas { Qt::Key_Down, Qt::Key_Down, Qt::Key_Down, Qt::Key_Down, Qt::Key_Down } << 1 << 6;
    QTest::newRow("up at the top") << Teclas { Qt::Key_Up } << 1 << 1;
    QTest::newRow("left at the first column") << Teclas { Qt::Key_Left } << 1 << 1;
    QTest::newRow("right twice") << Teclas { Qt::Key_Right, Qt::Key_Right } << 3 << 1;
    // End goes to the last data column, 3; Right past it stays on 3.
    QTest::newRow("right past the last column") << Teclas { Qt::Key_End, Qt::Key_Right } << 3 << 1;
    // Each PageDown moves the selection three rows: 1, 4, 7.
    QTest::newRow("page down") << Teclas { Qt::Key_PageDown, Qt::Key_PageDown } << 1 << 7;
    QTest::newRow("page up") << Teclas { Qt::Key_PageDown, Qt::Key_PageUp } << 1 << 1;
    QTest::newRow("end, home") << Teclas { Qt::Key_End, Qt::Key_Home } << 1 << 1;
    // Ctrl+End goes to the last data cell (3, 1000) and Ctrl+Home back to the first, (1, 1).
    QTest::newRow("ctrl+end") << Teclas { ctrl | Qt::Key_End } << 3 << 1000;
    QTest::newRow("ctrl+end, up") << Teclas { ctrl | Qt::Key_End, Qt::Key_Up } << 3 << 999;
    QTest::newRow("ctrl+end, ctrl+home") << Teclas { ctrl | Qt::Key_End, ctrl | Qt::Key_Home } << 1 << 1;
}

void ControlesTest::TeclasMovemSelecaoVisivel()
{
    QFETCH(QList<int>, teclas);
    QFETCH(int, coluna);
    QFETCH(int, linha);
    auto grade = GradeListagem();
    grade->show();
    QVERIFY(QTest::qWaitForWindowExposed(grade.get()));
    for (const int tecla : teclas) {
        QTest::keyClick(grade.get(), Qt::Key(tecla & ~int(Qt::KeyboardModifierMask)),
            Qt::KeyboardModifiers(tecla & int(Qt::KeyboardModifierMask)));
    }
    QCOMPARE(grade->Col(), coluna);
    QCOMPARE(grade->Row(), linha);
    // The selected row is shown whole: it starts at or below the header and
    // ends inside the viewport.
    const int inicio = (grade->Row() - grade->TopRow() + 1) * 19;
    QVERIFY(inicio >= 19);
    QVERIFY(inicio + 18 <= grade->viewport()->height());
}

// Runs every private slot of ControlesTest in declaration order, each data-driven slot once for
// each row of its table.
QTEST_MAIN(ControlesTest)
#include "controles_test.moc"
