// SPDX-License-Identifier: MIT
// The GL half of drawing the solid: lighting set-up, the arrays handed to
// glDrawArrays, and the immediate-mode triangles they are checked against.
// This is the only model file that calls OpenGL; what it sends is decided by
// the GL-free walk of RovelNormal.h and the arrays built from it.
//
// Both routines rely on the frame the 3D view prepares before its OnPaint: a
// current context, the modelview holding only the camera translation, depth
// test and lighting on, default lights and material.
#include "RovelDesenho.h"

#include "RovelArranjo.h"

#include <GL/gl.h>
#include <GL/glu.h>

#include <algorithm>
#include <vector>

namespace RovelUnit {

namespace {

const GLfloat LuzAmbiente[] = { 0.3f, 0.3f, 0.3f, 1.0f };
const GLfloat LuzDifusa[] = { 0.4f, 0.4f, 0.4f, 1.0f };
// w = 1: a point light. Under the camera translation (0, 0, -400) it lands at
// (100, 0, 0) in eye space, level with the viewer and to the right.
const GLfloat PosicaoLuz[] = { 100.0f, 0.0f, 400.0f, 1.0f };

} // namespace

void ConfiguraLuzes()
{
    glEnable(GL_LIGHTING);
    glLightModelfv(GL_LIGHT_MODEL_AMBIENT, LuzAmbiente);
    glLightfv(GL_LIGHT0, GL_AMBIENT, LuzAmbiente);
    glLightfv(GL_LIGHT0, GL_DIFFUSE, LuzDifusa);
    glLightfv(GL_LIGHT0, GL_POSITION, PosicaoLuz);
    glEnable(GL_LIGHT0);
    // The default colour-material mode: ambient and diffuse of both faces
    // follow the current colour.
    glEnable(GL_COLOR_MATERIAL);
}

namespace {

// One solid, one set of arrays. They live in client memory, not in a buffer
// object of a context, so a context that is lost or replaced (the view
// re-parented) leaves nothing stale behind.
TArranjoSolido arranjo;

// Projection, the user's transform and the colour: the part of the drawing
// both paths share.
void PreparaVista()
{
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    // Aspect 1 whatever the view's shape: a view taller than wide shows the
    // solid stretched vertically.
    gluPerspective(static_cast<GLdouble>(AnguloVisao), 1.0, 0.1, 1000.0);

    // No identity here: the user's transform goes onto the camera's.
    glMatrixMode(GL_MODELVIEW);
    glTranslated(TranslacaoX, TranslacaoY, TranslacaoZ);
    glRotated(RotacaoX, 1.0, 0.0, 0.0);
    glRotated(RotacaoY, 0.0, 1.0, 0.0);
    glRotated(RotacaoZ, 0.0, 0.0, 1.0);

    glColor3f(static_cast<GLfloat>(CorObjetoR / 255.0), static_cast<GLfloat>(CorObjetoG / 255.0),
        static_cast<GLfloat>(CorObjetoB / 255.0));
}

// One normal per triangle: the solid looks faceted even under smooth
// shading.
void EnviaTriangulos(int32_t Modo)
{
    glBegin(GL_TRIANGLES);
    PercorreSolido(Modo, [](const TVertice& N, const TVertice& A, const TVertice& B, const TVertice& C) {
        glNormal3f(static_cast<GLfloat>(N.x), static_cast<GLfloat>(N.y), static_cast<GLfloat>(N.z));
        for (const TVertice* v : { &A, &B, &C })
            glVertex3f(static_cast<GLfloat>(v->x), static_cast<GLfloat>(v->y), static_cast<GLfloat>(v->z));
    });
    glEnd();
}

// A light whose ambient, diffuse and specular are all black adds exactly
// zero to every vertex's colour, yet the software rasterisers light each
// vertex with it all the same: the view leaves seven such lights on. They are
// switched off for the arrays' draw and back on after it, which changes no
// pixel and saves most of the lighting work a vertex costs.
class TLuzesPretasApagadas {
public:
    TLuzesPretasApagadas()
    {
        GLint maximo = 8;
        glGetIntegerv(GL_MAX_LIGHTS, &maximo);
        for (GLint i = 0; i < maximo; ++i) {
            const auto luz = static_cast<GLenum>(GL_LIGHT0 + i);
            if (glIsEnabled(luz) && Preta(luz)) {
                glDisable(luz);
                apagadas.push_back(luz);
            }
        }
    }
    ~TLuzesPretasApagadas()
    {
        for (GLenum luz : apagadas)
            glEnable(luz);
    }
    TLuzesPretasApagadas(const TLuzesPretasApagadas&) = delete;
    TLuzesPretasApagadas& operator=(const TLuzesPretasApagadas&) = delete;

private:
    // The alpha of a lit colour is the material's diffuse alpha alone, so
    // only the lights' red, green and blue count.
    static bool Preta(GLenum Luz)
    {
        for (GLenum parte : { GL_AMBIENT, GL_DIFFUSE, GL_SPECULAR }) {
            GLfloat cor[4] = { 1, 1, 1, 1 };
            glGetLightfv(Luz, parte, cor);
            if (cor[0] != 0 || cor[1] != 0 || cor[2] != 0)
                return false;
        }
        return true;
    }

    std::vector<GLenum> apagadas;
};

void DesenhaArranjo(const TArranjoSolido& Arranjo)
{
    const int64_t total = Arranjo.NumVerticesArranjo();
    if (total == 0)
        return;
    const TLuzesPretasApagadas semLuzesPretas;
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

TCaminhoDesenho DesenhaSolido(int32_t Modo, bool Suave)
{
    PreparaVista();
    if (!arranjo.Atualiza(Modo, Suave)) {
        EnviaTriangulos(Modo);
        return TCaminhoDesenho::Imediato;
    }
    DesenhaArranjo(arranjo);
    return TCaminhoDesenho::Arranjos;
}

void DesenhaSolidoImediato(int32_t Modo)
{
    PreparaVista();
    EnviaTriangulos(Modo);
}

std::size_t BytesArranjoSolido()
{
    return arranjo.Bytes();
}

void DefineLimiteArranjoSolido(std::size_t Bytes)
{
    arranjo.DefineLimiteBytes(Bytes);
}

} // namespace RovelUnit
