// SPDX-License-Identifier: MIT
// RovelDesenho: drawing the solid of the store with OpenGL 1.1.
//
// The geometry of the drawing (which triangles, in which order, with which
// unit normal) is the GL-free walk PercorreSolido below, inline here so that
// tests and tools can read what the drawing sends without a context. The GL
// calls themselves live in RovelDesenho.cpp, the only model file that
// includes GL headers; DesenhaSolido there draws the walk from arrays built
// once per change of the solid (RovelArranjo.h), DesenhaSolidoImediato feeds
// it to glNormal3f and glVertex3f every frame.
#pragma once

#include "RovelUnit.h"

#include <cmath>
#include <cstddef>
#include <cstdint>

namespace RovelUnit {

// Scales V to unit length. A zero vector stays zero.
inline void Normaliza(TVertice& V)
{
    // The sum of squares is formed in long double, as generation does, and
    // rounded once when stored.
    const long double x = V.x, y = V.y, z = V.z;
    double l = static_cast<double>(std::sqrt(x * x + y * y + z * z));
    if (l == 0)
        l = 1;
    V.x /= l;
    V.y /= l;
    V.z /= l;
}

// N := the unit normal of (Q - P) x (R - P): it points to the side from which
// P, Q, R are seen counter-clockwise. Collinear points give the zero vector.
inline void CalculaNormal(TVertice P, TVertice Q, TVertice R, TVertice& N)
{
    const long double ux = Q.x - P.x, uy = Q.y - P.y, uz = Q.z - P.z;
    const long double wx = R.x - P.x, wy = R.y - P.y, wz = R.z - P.z;
    N.x = static_cast<double>(uy * wz - uz * wy);
    N.y = static_cast<double>(uz * wx - ux * wz);
    N.z = static_cast<double>(ux * wy - uy * wx);
    Normaliza(N);
}

// Walks the first NumTriangulos triangles of the store in order and calls
// Receptor(N, A, B, C) once for each: A, B, C are its corners in the stored
// winding, N its unit normal. Modo = 1 keeps the normal of A, B, C; any other
// value reverses it, computed as the normal of C, B, A. The corners are sent
// in the same order whatever Modo is. Reads the store, changes nothing.
//
// Receptor: any callable taking (const TVertice& N, const TVertice& A,
// const TVertice& B, const TVertice& C); it is inlined into the loop.
template <typename TReceptor> void PercorreSolido(int32_t Modo, TReceptor&& Receptor)
{
    for (int32_t t = 0; t < NumTriangulos; ++t) {
        const TTriangulo& tri = Triangulos[static_cast<std::size_t>(t)];
        const TVertice& a = Vertices[static_cast<std::size_t>(tri.V1)];
        const TVertice& b = Vertices[static_cast<std::size_t>(tri.V2)];
        const TVertice& c = Vertices[static_cast<std::size_t>(tri.V3)];
        TVertice n;
        if (Modo == 1)
            CalculaNormal(a, b, c, n);
        else
            CalculaNormal(c, b, a, n);
        Receptor(n, a, b, c);
    }
}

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
