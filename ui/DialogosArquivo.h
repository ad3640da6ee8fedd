// SPDX-License-Identifier: MIT
// The file dialogs of the 3D view's menu and the listings' menu: choosing
// where a mesh goes (with its format, whether to weld it and its scale),
// choosing a profile file to open or save, where a listing's CSV goes, where
// a picture of the view goes (with its size and background), and the solid's
// colour.
// They are the window's default choosers; tests put functions of their own in
// their place, so no modal dialog ever blocks a test.
#pragma once

#include "RovelFormatos.h"

#include <QColor>
#include <QSize>
#include <QString>

#include <optional>

class QWidget;

// A mesh file to write, as the user chose it.
struct TEscolhaMalha {
    QString Arquivo;
    RovelUnit::TFormatoMalha Formato = RovelUnit::TFormatoMalha::Stl;
    bool Solda = true;
    bool Inverte = false;
    // File units per millimetre of the drawing, as typed and not yet checked
    // against the solid (NaN when the text is not a number); nothing for the
    // format's own (RovelFormatos.h).
    std::optional<double> Escala;
};

// Asks for a mesh file: STL, OBJ, PLY, 3MF or glTF, a check box for welding
// (ticked: a closed solid every reader takes whole), one for reversing the
// faces (unticked: the file faces out, whatever the view shows) and a scale
// (empty: the format's). Nothing when the user cancels.
std::optional<TEscolhaMalha> EscolheArquivoMalha(QWidget* Pai);

// Asks for a profile file to open (Abrir) or to save. Saving offers ".rovel"
// first and ".txt" after it; opening shows both at once. Empty when the user
// cancels.
QString EscolheArquivoPerfil(QWidget* Pai, bool Abrir);

// Asks where to save a listing as CSV. Empty when the user cancels.
QString EscolheArquivoCsv(QWidget* Pai);

// A picture of the 3D view to write, as the user chose it: the PNG file, its
// size in pixels and whether the background is transparent.
struct TEscolhaImagem {
    QString Arquivo;
    QSize Tamanho;
    bool FundoTransparente = false;
};

// Asks where to save a PNG of the view, with its width and height (starting
// at TamanhoVista, each up to LadoMaximo) and a check box for a transparent
// background. Nothing when the user cancels.
std::optional<TEscolhaImagem> EscolheArquivoImagem(QWidget* Pai, QSize TamanhoVista, int LadoMaximo);

// Qt's colour dialog (in the window's language), starting from Inicial.
// Nothing when the user cancels.
std::optional<QColor> EscolheCorSolido(QWidget* Pai, QColor Inicial);
