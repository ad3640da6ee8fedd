// SPDX-License-Identifier: MIT
#include "Formatacao.h"

#include <QLocale>

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>

namespace {

// Writes N zeros at P and returns the end.
char* Zeros(char* P, int N)
{
    // memset takes an unsigned size, so N must not be negative; each caller passes a count that is
    // zero or more.
    std::memset(P, '0', static_cast<std::size_t>(N));
    return P + N;
}

} // namespace

// Formats |Valor| in scientific notation with 14 decimals (15 significant digits), then takes the
// exponent and the digit string from it and lays the digits out again. For example, 1234.5 gives
// "1.23450000000000e+03": the exponent is 3 and the digits are "12345", so the last branch writes
// "1234.5".
QString FloatToStr(double Valor)
{
    if (std::isnan(Valor))
        return QStringLiteral("NAN");
    if (std::isinf(Valor))
        return Valor < 0 ? QStringLiteral("-INF") : QStringLiteral("INF");
    if (Valor == 0)
        return QStringLiteral("0");

    // 15 significant digits: d.dddddddddddddde±x
    char cientifica[32];
    const char* fimCientifica = std::to_chars(
        cientifica, cientifica + sizeof cientifica, std::abs(Valor), std::chars_format::scientific, 14)
                                    .ptr;
    const char* e
        = static_cast<const char*>(std::memchr(cientifica, 'e', std::size_t(fimCientifica - cientifica)));
    int expoente = 0;
    // from_chars does not accept a leading '+', so the sign is skipped by hand; a '-' is read as
    // part of the number.
    std::from_chars(e[1] == '+' ? e + 2 : e + 1, fimCientifica, expoente);
    char digitos[16];
    int n = 0;
    digitos[n++] = cientifica[0];
    for (const char* p = cientifica + 2; p < e; ++p)
        digitos[n++] = *p;
    // Trailing zeros are dropped, but at least one digit is kept.
    while (n > 1 && digitos[n - 1] == '0')
        --n;

    // Built with '.', which is swapped for the locale's separator at the end.
    char texto[48];
    char* p = texto;
    if (Valor < 0)
        *p++ = '-';
    if (expoente < -5 || expoente >= 15) {
        *p++ = digitos[0];
        if (n > 1) {
            *p++ = '.';
            p = std::copy(digitos + 1, digitos + n, p);
        }
        *p++ = 'E';
        p = std::to_chars(p, texto + sizeof texto, expoente).ptr;
    } else if (expoente < 0) {
        *p++ = '0';
        *p++ = '.';
        p = Zeros(p, -expoente - 1);
        p = std::copy(digitos, digitos + n, p);
    } else if (n <= expoente + 1) {
        p = std::copy(digitos, digitos + n, p);
        p = Zeros(p, expoente + 1 - n);
    } else {
        p = std::copy(digitos, digitos + expoente + 1, p);
        *p++ = '.';
        p = std::copy(digitos + expoente + 1, digitos + n, p);
    }

    QString r = QString::fromLatin1(texto, p - texto);
    // The only '.' in the text is the decimal point, so replacing every '.' affects only that
    // point.
    const QString separador = QLocale().decimalPoint();
    if (separador != QLatin1String("."))
        r.replace(QLatin1Char('.'), separador);
    return r;
}

std::optional<double> LeDecimal(QString Texto)
{
    // A comma becomes a point, so "1,5" and "1.5" both read as 1.5. Text with both a point and a
    // comma, such as "1.000,5", then has two points and is refused.
    Texto = Texto.trimmed().replace(QLatin1Char(','), QLatin1Char('.'));
    bool ok = false;
    const double valor = Texto.toDouble(&ok);
    if (!ok || !std::isfinite(valor))
        return std::nullopt;
    return valor;
}
