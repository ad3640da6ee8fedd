// SPDX-License-Identifier: MIT
// The drawing area as the modelling panel shows it: a window onto the
// profile's plane in millimetres that zooms and pans, the grid it draws, and
// where a click lands once snapped to the grid and to the axis. Widget-free,
// so the snapping is tested without a display.
//
// Screen coordinates are the drawing area's pixels, y down; the profile's
// are millimetres, X away from the axis and Y up.
#pragma once

#include "RovelCurva.h"

#include <QPointF>
#include <QSizeF>

#include <array>
#include <span>

struct TVistaPerfil {
    // Pixels per millimetre: from 1 up to 20, and below 1 only as far as a
    // 2 m profile needs to fit the area.
    static constexpr double EscalaMaxima = 20;
    static constexpr double AlturaMinimaVisivel = 2000; // mm
    // Screen pixels: a point this near the axis lands on it; a point this
    // near a click is the one clicked.
    static constexpr double RaioEixo = 6;
    static constexpr double RaioPonto = 6;
    // The grid steps the panel offers, in millimetres.
    static constexpr std::array<double, 5> PassosGrade = { 0.1, 0.5, 1, 5, 10 };

    double Escala = 1;
    // Where the profile's origin (on the axis, height 0) is on screen.
    QPointF Origem;

    QPointF ParaTela(double X, double Y) const
    {
        return { Origem.x() + X * Escala, Origem.y() - Y * Escala };
    }
    QPointF ParaTela(const RovelUnit::TPontoCurva& P) const { return ParaTela(P.X, P.Y); }
    RovelUnit::TPontoMm DaTela(QPointF Tela) const;

    // The smallest scale for an area of this size.
    static double EscalaMinima(QSizeF Area);
    // Zooms by Fator about a screen point, which keeps showing the same
    // millimetre; the scale stays within its limits.
    void Amplia(double Fator, QPointF Centro, QSizeF Area);
    // Scale and origin that show every point with a margin, the axis
    // included; an empty profile gets the unzoomed view.
    void Enquadra(std::span<const RovelUnit::TPontoCurva> Pontos, QSizeF Area);
    // The unzoomed view: one pixel per millimetre, the axis on the left edge
    // and height 0 half way down, as the drawing area has always been.
    static TVistaPerfil Inicial(QSizeF Area);

    // Millimetres between the grid's minor lines (a tenth of the major
    // ones'): a power of ten at least MinimoPixels apart on screen.
    double PassoMenor(double MinimoPixels = 8) const;

    // Where a click at Tela puts a point: on the nearest multiple of
    // PassoGrade (PassoGrade <= 0 or SemGrade: to the hundredth of a
    // millimetre), and on the axis (X = 0) when within RaioEixo pixels of it.
    RovelUnit::TPontoCurva Encaixa(QPointF Tela, double PassoGrade, bool SemGrade) const;

    // The point drawn within RaioPonto pixels of Tela, the nearest (the later
    // of two as near); -1 if none.
    int PontoEm(std::span<const RovelUnit::TPontoCurva> Pontos, QPointF Tela) const;
};

// V rounded to the nearest multiple of Passo (halves toward zero), given with
// no more decimals than Passo has (3 * 0.1 gives 0.3, not 0.30000000000000004).
double ArredondaPasso(double V, double Passo);
