// SPDX-License-Identifier: MIT
#include "Preferencias.h"

#include <QSettings>

// The file is named here rather than through the application's names, which
// the window's tests (and any host of the window) set to their own.

QVariant LePreferencia(const QString& Chave, const QVariant& Padrao)
{
    return QSettings(QStringLiteral("Rovel"), QStringLiteral("Rovel")).value(Chave, Padrao);
}

void GravaPreferencia(const QString& Chave, const QVariant& Valor)
{
    QSettings(QStringLiteral("Rovel"), QStringLiteral("Rovel")).setValue(Chave, Valor);
}
