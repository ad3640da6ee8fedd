// SPDX-License-Identifier: MIT
// Undo and redo of profile changes by whole-profile snapshots: a few hundred
// bytes per step, and no inverse to get wrong for each kind of edit.
#include "ComandoPerfil.h"

#include <utility>

TComandoPerfil::TComandoPerfil(
    const QString& Texto, TEstadoPerfil Antes, TEstadoPerfil Depois, TFuncaoRestaura Restaura)
    : QUndoCommand(Texto)
    , antes(std::move(Antes))
    , depois(std::move(Depois))
    , restaura(std::move(Restaura))
{
}

void TComandoPerfil::undo()
{
    restaura(antes);
    feito = false;
}

void TComandoPerfil::redo()
{
    if (feito)
        return;
    restaura(depois);
    feito = true;
}
