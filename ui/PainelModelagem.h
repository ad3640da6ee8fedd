// SPDX-License-Identifier: MIT
// The modelling panel ("Modelagem"): the window's tools beyond its classic
// form, on a strip of their own at the window's right edge. Opening it widens
// the window by the strip's width and turns the drawing area into a zoomable
// view in millimetres with a grid, snapping, smooth curves and editable
// coordinates; closing it puts the classic form back as it was.
#pragma once

#include <QFrame>

class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QLabel;
class QPushButton;
class QToolButton;

class TPainelModelagem : public QFrame {
    Q_OBJECT
public:
    explicit TPainelModelagem(QWidget* Pai = nullptr);

    // Pixels the panel adds to the window's width.
    static constexpr int Largura = 190;

    // Snapping step of new and moved points, in millimetres.
    QComboBox* PassoGrade;
    // Every point between the ends smooth (checked) or a corner.
    QCheckBox* CurvaSuave;
    // How far the revolved polyline may stray from the curve, in millimetres.
    QDoubleSpinBox* Tolerancia;
    QPushButton* Enquadrar;
    QLabel* RotuloZoom;
    // The profile's points and those of the polyline revolved.
    QLabel* RotuloPontos;
    QToolButton* Fechar;

    // The solid: degrees of the turn, wall thickness (0: none) and its side.
    QDoubleSpinBox* Angulo;
    QDoubleSpinBox* Espessura;
    QCheckBox* InverteLado;
    // What it is made of: a material's density, or one typed.
    QComboBox* Material;
    QDoubleSpinBox* Densidade;
    // The solid's size, volume, area, mass, triangles and the check's word.
    QLabel* RotuloFatos;

    // The materials offered, with their densities in g/cm³.
    struct TMaterial {
        const char* Nome;
        double Densidade;
    };
    static constexpr TMaterial Materiais[] = { { "PLA", 1.24 }, { "PETG", 1.27 }, { "ABS", 1.04 },
        { "ASA", 1.07 }, { "TPU", 1.21 }, { "Nylon", 1.14 }, { "Resina", 1.12 }, { "Outro", 0 } };
    // Selects the material by name (an unknown one is "Outro").
    void DefineMaterial(const QString& Nome);

    double Passo() const;
    // Index of the step in the list, for the settings; out-of-range ones are ignored.
    void DefineIndicePasso(int Indice);
};
