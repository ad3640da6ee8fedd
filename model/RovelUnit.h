// SPDX-License-Identifier: MIT
// RovelUnit: the geometry model. It holds the one solid the program works on
// (vertex list, triangle list, their counts) and the viewing parameters the
// window pushes down, and it generates the solid from a drawn profile and
// writes it to the export file. Drawing it lives apart, in RovelDesenho.cpp,
// so this part needs neither a window nor an OpenGL context.
//
// The store is process-long state, as the program has exactly one solid. The
// window writes the viewing parameters only through the Define* setters and
// reads the solid back only through the Le* getters.
#pragma once

#include "RovelFormatos.h"
#include "RovelTexto.h"

#include <QString>

#include <cstdint>
#include <functional>
#include <span>
#include <stdexcept>
#include <vector>

namespace RovelUnit {

// A vertex, or a vector. Coordinates are doubles, in pixels of the drawing area.
struct TVertice {
    double x = 0, y = 0, z = 0;
    bool operator==(const TVertice&) const = default;
};

// Three indices into Vertices, in winding order: the face normal follows
// (V2 - V1) x (V3 - V1).
struct TTriangulo {
    int32_t V1 = 0, V2 = 0, V3 = 0;
    bool operator==(const TTriangulo&) const = default;
};

// A profile point: X is the distance from the axis of revolution, Y the height
// above the profile's horizontal axis line, both in pixels.
struct TPontoPerfil {
    int32_t X = 0, Y = 0;
    bool operator==(const TPontoPerfil&) const = default;
};

// The window's profile holds at most this many points.
inline constexpr int MaxPontosPerfil = 101;

// Generation warns (but goes on) when the vertex count or the triangle
// estimate exceeds this.
inline constexpr int LimiteAviso = 900;
inline constexpr const char* MensagemExcessoFaces = "Número Excessivo de Faces !";

// The store. The lists only ever grow: a smaller solid leaves the tail of a
// larger one in place, and readers use only the entries below the counts.
extern std::vector<TVertice> Vertices;
extern int32_t NumVertices;
extern std::vector<TTriangulo> Triangulos;
extern int32_t NumTriangulos;

// Profile points in each copy of the last generation: vertex j * PontosPorCopia
// + i is point i of copy j. What depends on the profile's shape (smooth
// normals) reads it from here, not from the window, whose drawn profile may
// have changed since.
extern int32_t PontosPorCopia;
// Grows by one with every change of the lists (GeraVertices, GeraTriangulos),
// so that what is built from the solid (the view's arrays) knows when it is stale.
extern uint64_t VersaoSolido;

// Viewing parameters: degrees, pixels and 0..255 colour components.
extern int32_t RotacaoX, RotacaoY, RotacaoZ;
extern int32_t TranslacaoX, TranslacaoY, TranslacaoZ;
extern int32_t CorObjetoR, CorObjetoG, CorObjetoB;
extern int32_t AnguloVisao;

void DefineAnguloVisao(int32_t A);
void DefineRotacao(int32_t X, int32_t Y, int32_t Z);
void DefineTranslacao(int32_t X, int32_t Y, int32_t Z);
void DefineCor(int32_t R, int32_t G, int32_t B);

// Getters. I must lie in 0 .. count - 1; checked by Q_ASSERT in debug builds
// only.
void LeNumVertices(int32_t& N);
void LeVertice(int32_t I, double& X, double& Y, double& Z);
void LeNumTriangulos(int32_t& N);
void LeTriangulo(int32_t I, int32_t& A, int32_t& B, int32_t& C);

// The size warning is a message box, which belongs to the window: the window
// installs the function that shows it. Without one, the warning is dropped.
using TFuncaoAviso = std::function<void(const QString& Mensagem)>;
void DefineFuncaoAviso(TFuncaoAviso Funcao);

// Number of copies of the profile for an angle step in degrees: 360 / Passo
// rounded to the nearest integer. Zero or less (or NaN) means none.
int64_t NumCopias(double Passo);

// Turns NumPontos points of Perfil about the Y axis in steps of Passo degrees
// and joins neighbouring copies with triangles, dropping degenerate ones.
// Returns false, and leaves the store as it was, when the step gives fewer
// than one copy or the solid would not fit in 32-bit counts.
bool GeraSolido(std::span<const TPontoPerfil> Perfil, int32_t NumPontos, double Passo);

// The step between Copias copies in degrees, as the window turns its copies
// field into GeraSolido's Passo (a division in long double, then rounded).
inline double PassoDeCopias(int32_t Copias)
{
    return static_cast<double>(360.0L / Copias);
}

// The two halves of GeraSolido; callers outside the unit use GeraSolido,
// which checks the arguments these two rely on.
void GeraVertices(std::span<const TPontoPerfil> Perfil, int32_t NumPontos, double Passo);
void GeraTriangulos(int32_t NumPontos, double Passo);

// True when the triangle A, B, C has twice its area at least 0.1 (not degenerate).
bool TrianguloValido(int32_t A, int32_t B, int32_t C);

// Writes the solid as text, CRLF line ends, '.' as decimal separator. The file
// is replaced atomically: on failure the previous file is left as it was and
// EErroArquivo (RovelTexto.h) is thrown. Written with the other formats, in
// RovelMalha.cpp.
void GravaArquivo(const QString& NomeArquivo = QString::fromLatin1(NomeArquivoExportacao));

} // namespace RovelUnit
