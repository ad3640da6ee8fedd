// The GL half of drawing the solid: lighting set-up and the immediate-mode
// triangles. This is the only model file that calls OpenGL; what it sends is
// decided by the GL-free walk in RovelDesenho.h.
//
// Both routines rely on the frame the 3D view prepares before its OnPaint: a
// current context, the modelview holding only the camera translation, depth
// test and lighting on, default lights and material.
#include "RovelDesenho.h"

#include <GL/gl.h>
#include <GL/glu.h>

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

void DesenhaSolido(int32_t Modo)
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

    // One normal per triangle: the solid looks faceted even under smooth
    // shading.
    glBegin(GL_TRIANGLES);
    PercorreSolido(Modo, [](const TVertice& N, const TVertice& A, const TVertice& B, const TVertice& C) {
        glNormal3f(static_cast<GLfloat>(N.x), static_cast<GLfloat>(N.y), static_cast<GLfloat>(N.z));
        for (const TVertice* v : { &A, &B, &C })
            glVertex3f(static_cast<GLfloat>(v->x), static_cast<GLfloat>(v->y), static_cast<GLfloat>(v->z));
    });
    glEnd();
}

} // namespace RovelUnit
