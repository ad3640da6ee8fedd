// SPDX-License-Identifier: MIT
// RovelDesenho: sending a solid's triangles to OpenGL 1.1.
//
// The geometry of the drawing (which triangles, in which order, with which
// unit normal) is the GL-free walk PercorreSolido of RovelNormal.h, so that
// tests and tools can read what the drawing sends without a context. Everything
// else about the frame (projection, camera, the user's transform, light,
// material and colour) is the 3D view's, set before its OnPaint: the drawing
// sends positions and normals only. DesenhaSolido draws the walk from arrays
// built once per change of the solid (RovelArranjo.h), DesenhaSolidoImediato
// feeds it to glNormal3f and glVertex3f every frame.
#pragma once

#include "RovelArranjo.h"
#include "RovelNormal.h"
#include "RovelUnit.h"

#include <cstdint>

namespace RovelUnit {

// How DesenhaSolido drew the solid.
enum class TCaminhoDesenho {
    Arranjos, // from the arrays built once per change of the solid
    Imediato, // the arrays could not be held in memory: the immediate walk, flat
};

// Draws every triangle of PercorreSolido(Solido, Modo) from Arranjo, with the
// face normals, or with those of TNormaisSuaves when Suave is set. Arranjo
// is first brought in line with the solid (TArranjoSolido::Atualiza), which
// rebuilds it only when the solid, Modo or Suave changed. Needs a current
// context, so it is called from the view's paint handler only. Leaves the
// GL state as it found it.
TCaminhoDesenho DesenhaSolido(
    TArranjoSolido& Arranjo, const TSolido& Solido, int32_t Modo, bool Suave = false);

// The same picture as DesenhaSolido(Modo), flat, sent one normal and three
// vertices a triangle in immediate mode, every frame: the reference the
// arrays are checked against.
void DesenhaSolidoImediato(const TSolido& Solido, int32_t Modo);

} // namespace RovelUnit
