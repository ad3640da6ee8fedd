// SPDX-License-Identifier: MIT
// The GL half of drawing the solid: the arrays handed to glDrawArrays, and the
// immediate-mode triangles they are checked against. What is sent is decided
// by the GL-free walk of RovelNormal.h and the arrays built from it; the frame
// it is sent into is the 3D view's.
#include "RovelDesenho.h"

#include <GL/gl.h>

#include <algorithm>

namespace RovelUnit {

namespace {

// One normal per triangle: the solid looks faceted even under smooth
// shading.
void EnviaTriangulos(const TSolido& Solido, int32_t Modo)
{
    glBegin(GL_TRIANGLES);
    PercorreSolido(
        Solido, Modo, [](const TVertice& N, const TVertice& A, const TVertice& B, const TVertice& C) {
            glNormal3f(static_cast<GLfloat>(N.x), static_cast<GLfloat>(N.y), static_cast<GLfloat>(N.z));
            for (const TVertice* v : { &A, &B, &C })
                glVertex3f(
                    static_cast<GLfloat>(v->x), static_cast<GLfloat>(v->y), static_cast<GLfloat>(v->z));
        });
    glEnd();
}

void DesenhaArranjo(const TArranjoSolido& Arranjo)
{
    const int64_t total = Arranjo.NumVerticesArranjo();
    if (total == 0)
        return;
    constexpr GLsizei passo = TArranjoSolido::Componentes * sizeof(float);
    const float* dados = Arranjo.Dados().data();
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_NORMAL_ARRAY);
    // GL counts and offsets are 32-bit: larger arrays go in pieces of whole
    // triangles, each with its own pointers.
    constexpr int64_t MaxPorChamada = int64_t(3) << 28;
    for (int64_t primeiro = 0; primeiro < total; primeiro += MaxPorChamada) {
        const float* inicio = dados + primeiro * TArranjoSolido::Componentes;
        glVertexPointer(3, GL_FLOAT, passo, inicio);
        glNormalPointer(GL_FLOAT, passo, inicio + 3);
        glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(std::min(MaxPorChamada, total - primeiro)));
    }
    // Left on, they would feed the next immediate-mode drawing of any kind.
    glDisableClientState(GL_NORMAL_ARRAY);
    glDisableClientState(GL_VERTEX_ARRAY);
}

} // namespace

TCaminhoDesenho DesenhaSolido(TArranjoSolido& Arranjo, const TSolido& Solido, int32_t Modo, bool Suave)
{
    if (!Arranjo.Atualiza(Solido, Modo, Suave)) {
        EnviaTriangulos(Solido, Modo);
        return TCaminhoDesenho::Imediato;
    }
    DesenhaArranjo(Arranjo);
    return TCaminhoDesenho::Arranjos;
}

void DesenhaSolidoImediato(const TSolido& Solido, int32_t Modo)
{
    EnviaTriangulos(Solido, Modo);
}

} // namespace RovelUnit
