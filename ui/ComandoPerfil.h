// SPDX-License-Identifier: MIT
// One undoable change of the drawn profile. The profile is at most
// MaxPontosPerfil points, so each command keeps the whole profile before and
// after the change: undo and redo put one or the other back, whatever the
// change was (a point added, moved or removed, "Limpar", a profile opened).
#pragma once

#include "RovelCurva.h"
#include "RovelUnit.h"

#include <QPoint>
#include <QUndoCommand>

#include <functional>
#include <optional>
#include <vector>

// The profile as the window holds it: the points (in millimetres, each a
// corner or smooth) and where each was drawn on the drawing area (a click's
// row is not always the row its height maps back to, so the places are kept
// rather than recomputed).
struct TEstadoPerfil {
    std::vector<RovelUnit::TPontoCurva> Pontos;
    std::vector<QPoint> Lugares;
    // Set when the change also decides whether a solid is shown ("Limpar"
    // and opening a profile drop it); empty when the change leaves that be.
    std::optional<bool> Gerado;

    bool MesmosPontos(const TEstadoPerfil& Outro) const
    {
        return Pontos == Outro.Pontos && Lugares == Outro.Lugares;
    }
};

using TFuncaoRestaura = std::function<void(const TEstadoPerfil&)>;

class TComandoPerfil : public QUndoCommand {
public:
    // The change has already been made when the command is pushed: the
    // stack's first redo does nothing.
    TComandoPerfil(const QString& Texto, TEstadoPerfil Antes, TEstadoPerfil Depois, TFuncaoRestaura Restaura);

    void undo() override;
    void redo() override;

private:
    TEstadoPerfil antes;
    TEstadoPerfil depois;
    TFuncaoRestaura restaura;
    bool feito = true;
};
