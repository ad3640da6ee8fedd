#include "Formatacao.h"

#include <QLocale>

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <string>

QString FloatToStr(double Valor)
{
    if (std::isnan(Valor))
        return QStringLiteral("NAN");
    if (std::isinf(Valor))
        return Valor < 0 ? QStringLiteral("-INF") : QStringLiteral("INF");
    if (Valor == 0)
        return QStringLiteral("0");

    // 15 significant digits: d.dddddddddddddde±x
    char buf[64];
    const auto fim
        = std::to_chars(buf, buf + sizeof buf, std::abs(Valor), std::chars_format::scientific, 14).ptr;
    const std::string texto(buf, fim);
    const auto posE = texto.find('e');
    std::string digitos = texto.substr(0, 1) + texto.substr(2, posE - 2);
    const int expoente = std::atoi(texto.c_str() + posE + 1);
    while (digitos.size() > 1 && digitos.back() == '0')
        digitos.pop_back();

    const QString sep = QLocale().decimalPoint();
    QString r = Valor < 0 ? QStringLiteral("-") : QString();
    if (expoente < -5 || expoente >= 15) {
        r += QChar(digitos[0]);
        if (digitos.size() > 1)
            r += sep + QString::fromLatin1(digitos.substr(1));
        return r + QStringLiteral("E") + QString::number(expoente);
    }
    if (expoente < 0)
        return r + QStringLiteral("0") + sep + QString(-expoente - 1, QChar('0'))
            + QString::fromLatin1(digitos);
    const std::size_t inteiros = static_cast<std::size_t>(expoente) + 1;
    if (digitos.size() <= inteiros)
        return r + QString::fromLatin1(digitos) + QString(int(inteiros - digitos.size()), QChar('0'));
    return r + QString::fromLatin1(digitos.substr(0, inteiros)) + sep
        + QString::fromLatin1(digitos.substr(inteiros));
}
