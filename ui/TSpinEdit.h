// SPDX-License-Identifier: MIT
// TSpinEdit: an integer text box with up and down arrows that behaves as the
// form library's spin edit did, which QSpinBox does not:
//  - OnChange fires on every change of the text, typed or set by the program;
//    setting the value it already shows fires nothing;
//  - Value() parses the text and gives MinValue() when it does not parse,
//    without clamping;
//  - SetValue() and the arrows (buttons, Up/Down keys) clamp to the range,
//    unless minimum and maximum are both 0 (unbounded);
//  - leaving the field clamps an out-of-range value;
//  - typing accepts only digits, '+', '-', the decimal separator and control
//    keys, up to MaxLength characters when one is set (0: no limit).
// It is a QLineEdit with a pair of arrow buttons at its right edge, so focus,
// tab order and the window's default button treat it as an edit field.
#pragma once

#include <QLineEdit>

class QToolButton;

class TSpinEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit TSpinEdit(QWidget* Parent = nullptr);

    int Value() const;
    void SetValue(int Valor);

    int MinValue() const { return minValue; }
    int MaxValue() const { return maxValue; }
    void SetMinValue(int Valor) { minValue = Valor; }
    void SetMaxValue(int Valor) { maxValue = Valor; }

    int Increment() const { return increment; }
    void SetIncrement(int Valor) { increment = Valor; }

    // 0 means no limit. Limits typing only, not SetValue().
    void SetMaxLength(int N);

    // The clamped value, as SetValue() would store it.
    int CheckValue(int Valor) const;

    void UpClick();
    void DownClick();

signals:
    void OnChange();

protected:
    void keyPressEvent(QKeyEvent* Evento) override;
    void focusOutEvent(QFocusEvent* Evento) override;
    void resizeEvent(QResizeEvent* Evento) override;

private:
    int minValue = 0;
    int maxValue = 0;
    int increment = 1;
    int limiteTexto = 0; // SetMaxLength(); 0: no limit
    QToolButton* botaoCima;
    QToolButton* botaoBaixo;
};
