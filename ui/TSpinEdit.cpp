// SPDX-License-Identifier: MIT
// TSpinEdit: the integer spin edit. The text is the state: Value() reads it
// back every time, so whatever the user typed (even text that is not a number)
// is what the program sees, and every change of the text is one OnChange.
//
// Typing is filtered twice: keyPressEvent swallows forbidden characters and
// keystrokes beyond the length limit, and a validator rejects pastes and drops
// with forbidden characters or too long a result. Neither touches text set by
// the program (SetValue, setText), which may be longer than the typing limit.
#include "TSpinEdit.h"

#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLocale>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QToolButton>
#include <QValidator>

#include <algorithm>
#include <cstdint>
#include <limits>

namespace {

// Width of each arrow button, in pixels, as the form library drew them.
constexpr int LarguraBotao = 15;

bool CaractereAceito(QChar C, const QString& SeparadorDecimal)
{
    return (C >= u'0' && C <= u'9') || C == u'+' || C == u'-' || SeparadorDecimal.contains(C);
}

bool TextoAceito(const QString& Texto)
{
    const QString separador = QLocale().decimalPoint();
    for (const QChar c : Texto) {
        if (!CaractereAceito(c, separador))
            return false;
    }
    return true;
}

// Accepts only the characters a spin edit may hold, and at most MaxLength of
// them when a limit is set. QLineEdit consults it for typing, paste and drops,
// never for setText().
class TValidadorSpin : public QValidator {
public:
    // Limite: the spin edit's length limit, read at each validation.
    TValidadorSpin(const int& Limite, QObject* Parent)
        : QValidator(Parent)
        , limite(Limite)
    {
    }

    State validate(QString& Texto, int&) const override
    {
        if (limite > 0 && Texto.size() > limite)
            return Invalid;
        return TextoAceito(Texto) ? Acceptable : Invalid;
    }

private:
    const int& limite;
};

// Strict decimal parse of a 32-bit integer: an optional sign, then one or more
// ASCII digits, nothing else. No blanks, no hexadecimal.
bool LeInteiro(const QString& Texto, int& Valor)
{
    qsizetype i = 0;
    bool negativo = false;
    if (i < Texto.size() && (Texto[i] == u'+' || Texto[i] == u'-')) {
        negativo = Texto[i] == u'-';
        ++i;
    }
    if (i == Texto.size())
        return false;
    // Accumulate the magnitude; the limit is one more for negatives so that
    // the smallest int32 parses.
    const std::int64_t limite = std::int64_t(std::numeric_limits<int>::max()) + (negativo ? 1 : 0);
    std::int64_t magnitude = 0;
    for (; i < Texto.size(); ++i) {
        const QChar c = Texto[i];
        if (c < u'0' || c > u'9')
            return false;
        magnitude = magnitude * 10 + (c.unicode() - u'0');
        if (magnitude > limite)
            return false;
    }
    Valor = int(negativo ? -magnitude : magnitude);
    return true;
}

// A step computed in 64 bits, brought back into int32 range.
int Satura(std::int64_t Valor)
{
    return int(
        std::clamp<std::int64_t>(Valor, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

QToolButton* CriaBotao(QWidget* Parent, Qt::ArrowType Seta)
{
    auto* botao = new QToolButton(Parent);
    botao->setArrowType(Seta);
    botao->setAutoRepeat(true);
    botao->setFocusPolicy(Qt::NoFocus);
    botao->setCursor(Qt::ArrowCursor);
    return botao;
}

} // namespace

TSpinEdit::TSpinEdit(QWidget* Parent)
    : QLineEdit(Parent)
    , botaoCima(CriaBotao(this, Qt::UpArrow))
    , botaoBaixo(CriaBotao(this, Qt::DownArrow))
{
    setValidator(new TValidadorSpin(limiteTexto, this));
    setTextMargins(0, 0, LarguraBotao, 0);
    setText(QStringLiteral("0"));
    connect(botaoCima, &QToolButton::clicked, this, &TSpinEdit::UpClick);
    connect(botaoBaixo, &QToolButton::clicked, this, &TSpinEdit::DownClick);
    // textChanged fires for typed and programmatic changes alike, and only when
    // the text really differs: exactly the OnChange contract.
    connect(this, &QLineEdit::textChanged, this, &TSpinEdit::OnChange);
}

int TSpinEdit::Value() const
{
    int valor = 0;
    return LeInteiro(text(), valor) ? valor : minValue;
}

void TSpinEdit::SetValue(int Valor)
{
    const QString texto = QString::number(CheckValue(Valor));
    // Same text: no change, no OnChange, and the cursor and selection stay.
    if (texto != text())
        setText(texto);
}

void TSpinEdit::SetMaxLength(int N)
{
    limiteTexto = qMax(0, N);
}

int TSpinEdit::CheckValue(int Valor) const
{
    if (minValue == 0 && maxValue == 0)
        return Valor;
    if (Valor < minValue)
        return minValue;
    if (Valor > maxValue)
        return maxValue;
    return Valor;
}

void TSpinEdit::UpClick()
{
    if (isReadOnly()) {
        QApplication::beep();
        return;
    }
    SetValue(Satura(std::int64_t(Value()) + increment));
}

void TSpinEdit::DownClick()
{
    if (isReadOnly()) {
        QApplication::beep();
        return;
    }
    SetValue(Satura(std::int64_t(Value()) - increment));
}

void TSpinEdit::keyPressEvent(QKeyEvent* Evento)
{
    switch (Evento->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // Left to the parent window, which clicks its default button.
        Evento->ignore();
        return;
    case Qt::Key_Up:
        UpClick();
        Evento->accept();
        return;
    case Qt::Key_Down:
        DownClick();
        Evento->accept();
        return;
    default:
        break;
    }

    const QString texto = Evento->text();
    const bool atalho = Evento->modifiers() & (Qt::ControlModifier | Qt::MetaModifier);
    const bool imprimivel = !texto.isEmpty() && texto.front().isPrint();
    if (imprimivel && !atalho) {
        // Also checked here, not only by the validator: QLineEdit stops
        // validating edits while the text is already invalid, e.g. longer
        // than the limit after SetValue().
        const qsizetype comprimento = text().size() - selectedText().size() + texto.size();
        if (!TextoAceito(texto) || (limiteTexto > 0 && comprimento > limiteTexto)) {
            Evento->accept(); // swallowed: typing it does nothing
            return;
        }
    }
    QLineEdit::keyPressEvent(Evento);
}

void TSpinEdit::focusOutEvent(QFocusEvent* Evento)
{
    QLineEdit::focusOutEvent(Evento);
    // A context menu opening or another window becoming active does not
    // leave the field: the focus comes straight back to it.
    if (Evento->reason() == Qt::PopupFocusReason || Evento->reason() == Qt::ActiveWindowFocusReason)
        return;
    const int valor = Value();
    if (CheckValue(valor) != valor)
        SetValue(valor);
}

void TSpinEdit::resizeEvent(QResizeEvent* Evento)
{
    QLineEdit::resizeEvent(Evento);
    // The arrows sit inside the frame at the right edge, one above the other.
    QStyleOptionFrame opcao;
    initStyleOption(&opcao);
    const QRect interior = style()->subElementRect(QStyle::SE_LineEditContents, &opcao, this);
    const int largura = qMin(LarguraBotao, interior.width() / 2);
    const int alturaCima = interior.height() / 2;
    const int x = interior.right() + 1 - largura;
    botaoCima->setGeometry(x, interior.top(), largura, alturaCima);
    botaoBaixo->setGeometry(x, interior.top() + alturaCima, largura, interior.height() - alturaCima);
    if (textMargins() != QMargins(0, 0, largura, 0))
        setTextMargins(0, 0, largura, 0);
}
