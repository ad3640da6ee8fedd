// SPDX-License-Identifier: MIT
// RovelDesenho: drawing the solid of the store with OpenGL 1.1.
//
// The geometry of the drawing (which triangles, in which order, with which
// unit normal) is the GL-free walk PercorreSolido of RovelNormal.h, so that
// tests and tools can read what the drawing sends without a context. The GL
// calls themselves live in RovelDesenho.cpp, the one file outside the view
// that includes GL headers; DesenhaSolido there draws the walk from arrays built
// once per change of the solid (RovelArranjo.h), DesenhaSolidoImediato feeds
// it to glNormal3f and glVertex3f every frame.
#pragma once

#include "RovelNormal.h"
#include "RovelUnit.h"

#include <cstddef>
#include <cstdint>

namespace RovelUnit {

// Lighting for the solid: global ambient 0.3 grey; light 0 a point light at
// (100, 0, 400) in the coordinates of the modelview current at the call,
// ambient 0.3, diffuse 0.4; colour material on, so the current colour gives
// the material's ambient and diffuse. Needs a current context.
void ConfiguraLuzes();

// How DesenhaSolido drew the solid.
enum class TCaminhoDesenho {
    Arranjos, // from the arrays built once per change of the solid
    Imediato, // the arrays could not be held in memory: the immediate walk, flat
};

// Draws the solid: replaces the projection with a perspective of AnguloVisao
// degrees (aspect 1, near 0.1, far 1000), multiplies the user's translation
// and rotations (X, then Y, then Z) onto the current modelview (the view's
// camera), sets the colour CorObjeto / 255 and draws every triangle of
// PercorreSolido(Modo) from vertex arrays, with the face normals, or with
// those of TNormaisSuaves when Suave is set. The arrays are rebuilt on the
// first frame after the solid, Modo or Suave change, and reused by every
// other. Leaves the matrix mode on GL_MODELVIEW. Needs a current context, so
// it is called from the view's paint handler only, after ConfiguraLuzes.
TCaminhoDesenho DesenhaSolido(int32_t Modo, bool Suave = false);

// The same picture as DesenhaSolido(Modo), flat, sent one normal and three
// vertices a triangle in immediate mode, every frame: the reference the
// arrays are checked against.
void DesenhaSolidoImediato(int32_t Modo);

// Memory held by the view's arrays, in bytes.
std::size_t BytesArranjoSolido();
// Arrays larger than this are not built (TArranjoSolido::LimitePadrao unless
// set); for tests of the fallback.
void DefineLimiteArranjoSolido(std::size_t Bytes);

} // namespace RovelUnit
