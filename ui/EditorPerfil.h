// SPDX-License-Identifier: MIT
// The drawn profile and its editing, apart from any widget: the points and
// where each was drawn, hit-testing, the edits a user makes on the drawing
// area (a point added, moved, removed, "Limpar", a profile opened) and, with
// the modelling panel, in millimetres (a point typed, made smooth or a
// corner), and the undo stack that takes them back. The window shows what this holds and asks
// it for every change, so the editing runs, and is tested, without a display.
#pragma once

#include "ComandoPerfil.h"
#include "RovelUnit.h"

#include <QObject>
#include <QPoint>
#include <QSize>

#include <array>
#include <cstdint>
#include <optional>
#include <span>

class QUndoStack;

class TEditorPerfil : public QObject {
    Q_OBJECT
public:
    // Area: the drawing area's size in pixels; its rows map to the profile's
    // heights, half way down being height 0.
    explicit TEditorPerfil(QSize Area, QObject* Pai = nullptr);

    // The points, the first NumPontos() of them in use, in millimetres and
    // each a corner or smooth: the profile itself.
    const std::array<RovelUnit::TPontoCurva, RovelUnit::MaxPontosPerfil>& Curva() const { return curva; }
    // The same points in whole millimetres (rounded), as clicks on the
    // unzoomed drawing area give them; equal to Curva() for such clicks and
    // for profile files of integers.
    const std::array<RovelUnit::TPontoPerfil, RovelUnit::MaxPontosPerfil>& Perfil() const { return perfil; }
    // Where each point was drawn on the drawing area.
    const std::array<QPoint, RovelUnit::MaxPontosPerfil>& LugarPontos() const { return lugarPontos; }
    int32_t NumPontos() const { return numPontos; }
    // Undo and redo of every edit below, a step each.
    QUndoStack* PilhaDesfazer() const { return pilhaDesfazer; }

    // A solid has been generated from the profile and follows its edits.
    // "Limpar" and opening a profile drop it; undoing them brings it back.
    bool Gerado() const { return gerado; }
    void DefineGerado(bool Gerado) { gerado = Gerado; }

    // The profile point a click at (X, Y) of the drawing area gives.
    RovelUnit::TPontoPerfil PontoDoLugar(int X, int Y) const;
    // The point drawn within RaioPonto pixels of (X, Y), the nearest; -1 if none.
    int PontoEm(int X, int Y) const;
    static constexpr int RaioPonto = 4;

    // A click at (X, Y): a new last point. False, and nothing changes, when
    // the profile already has MaxPontosPerfil points.
    bool AcrescentaPonto(int X, int Y);
    void ApagaPonto(int Indice);
    // "Limpar": no points, no solid.
    void Limpa();
    // Replaces the profile with Pontos, drawn where clicks would give them,
    // and drops the solid, as "Limpar" and a click per point would. Returns
    // how many of them lie outside the drawing area (drawn there all the same).
    int AbrePerfil(std::span<const RovelUnit::TPontoPerfil> Pontos);
    int AbreCurva(std::span<const RovelUnit::TPontoCurva> Pontos);

    // Edits in millimetres (the modelling panel), a step each. Coordinates
    // must be finite; callers keep them within LimiteMm.
    static constexpr double LimiteMm = 1.0e6;
    // A new last point; false when the profile is full.
    bool AcrescentaPontoMm(RovelUnit::TPontoCurva P);
    // Point Indice moved to (X, Y), its corner or smooth kept; false when it
    // is already there.
    bool DefinePonto(int Indice, double X, double Y);
    // Point Indice turned from corner to smooth or back.
    void AlternaSuave(int Indice);
    // Every point between the ends smooth, or every one a corner; false when
    // they already are.
    bool DefineCurvaSuave(bool Suave);
    // Every point between the ends is smooth (and there is one at least).
    bool CurvaSuave() const;

    // A drag moves one point and is one undo step, taken when it ends.
    // Removing a point, "Limpar", opening a profile, undo and redo end it
    // without a step of its own.
    void ComecaArrasto(int Indice);
    // Moves the dragged point to (X, Y), kept on the drawing area. False when
    // no point is dragged or it is already there.
    bool Arrasta(int X, int Y);
    // The dragged point moved to (X, Y) millimetres, anywhere.
    bool ArrastaMm(double X, double Y);
    void TerminaArrasto();
    int PontoArrastado() const { return pontoArrastado; }

signals:
    // After every edit, undo and redo. Ponto: the one point added or moved,
    // the others as they were; -1 when any may have changed. "Limpar" and
    // opening a profile report a change even when the profile stays the same.
    void Alterado(int Ponto);
    // The solid is dropped ("Limpar", a profile opened, or undo and redo
    // back to such a step); sent before the Alterado of the same change.
    void GeracaoDescartada();

private:
    TEstadoPerfil Estado(std::optional<bool> ComGerado = std::nullopt) const;
    // Puts a profile back (undo, redo, a point removed) and tells the views.
    void Restaura(const TEstadoPerfil& Novo);
    void Empilha(const QString& Texto, TEstadoPerfil Antes, TEstadoPerfil Depois);
    // Makes the change from Antes to the current profile one undo step, if
    // there was a change.
    void RegistraEdicao(const QString& Texto, TEstadoPerfil Antes);
    // Adds a point without an undo step or a signal.
    bool Acrescenta(RovelUnit::TPontoCurva P, QPoint Lugar);
    // Stores point I and its whole-millimetre copy.
    void Guarda(std::size_t I, RovelUnit::TPontoCurva P);
    // Where a point given in millimetres is drawn on the unzoomed area.
    QPoint LugarDoPonto(const RovelUnit::TPontoCurva& P) const;

    QSize area;
    std::array<RovelUnit::TPontoCurva, RovelUnit::MaxPontosPerfil> curva {};
    std::array<RovelUnit::TPontoPerfil, RovelUnit::MaxPontosPerfil> perfil {};
    std::array<QPoint, RovelUnit::MaxPontosPerfil> lugarPontos {};
    int32_t numPontos = 0;
    bool gerado = false;
    QUndoStack* pilhaDesfazer;
    // The point being dragged, and the profile before the drag.
    int pontoArrastado = -1;
    TEstadoPerfil antesArrasto;
};
