// SPDX-License-Identifier: MIT
// What the window remembers between runs (the modelling panel, its grid step
// and tolerance, the dialogs' folders, the export's format, weld and scale,
// the recent profiles, the window's size and place), kept by QSettings in the desktop's usual place
// ($XDG_CONFIG_HOME/Rovel/Rovel.conf). A fresh start with none of it looks
// as the window always has.
#pragma once

#include <QString>
#include <QVariant>

QVariant LePreferencia(const QString& Chave, const QVariant& Padrao = QVariant());
void GravaPreferencia(const QString& Chave, const QVariant& Valor);
