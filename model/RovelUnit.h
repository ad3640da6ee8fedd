// SPDX-License-Identifier: MIT
// RovelUnit: the geometry model's solid (vertex list, triangle list, their
// counts) and its generation from a drawn profile. Writing it to files lives
// in RovelMalha.h, drawing it in render/, so this part needs neither a window
// nor an OpenGL context.
#pragma once

#include <QString>

#include <cstdint>
#include <functional>
#include <span>
#include <utility>
#include <vector>

namespace RovelUnit {

// A vertex, or a vector. Coordinates are doubles, in millimetres (pixels of
// the drawing area).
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
// above the profile's horizontal axis line, both in whole millimetres (a
// pixel of the drawing area is a millimetre).
struct TPontoPerfil {
    int32_t X = 0, Y = 0;
    bool operator==(const TPontoPerfil&) const = default;
};

// A profile point in millimetres with decimals: what a curved profile
// flattens to (RovelCurva.h), and what generation takes besides whole
// millimetres. Every TPontoPerfil is one exactly.
struct TPontoMm {
    double X = 0, Y = 0;
    bool operator==(const TPontoMm&) const = default;
};

// True when every coordinate of Perfil is a finite number.
bool PerfilFinito(std::span<const TPontoMm> Perfil);

// The window's profile holds at most this many points.
inline constexpr int MaxPontosPerfil = 101;

// Generation warns (but goes on) when the vertex count or the triangle
// estimate exceeds this.
inline constexpr int LimiteAviso = 900;
inline constexpr const char* MensagemExcessoFaces = "Número Excessivo de Faces !";

// The size warning is a message box, which belongs to the window: the window
// installs the function that shows it. Without one, the warning is dropped.
using TFuncaoAviso = std::function<void(const QString& Mensagem)>;

// Number of copies of the profile for an angle step in degrees: 360 / Passo
// rounded to the nearest integer. Zero or less (or NaN) means none.
int64_t NumCopias(double Passo);

// The step between Copias copies in degrees, as the window turns its copies
// field into GeraSolido's Passo (a division in long double, then rounded).
inline double PassoDeCopias(int32_t Copias)
{
    return static_cast<double>(360.0L / Copias);
}

// The turn of each copy GeraSolido makes for a step of Passo degrees, as
// it turns them: copy 0 is the profile itself, and the angle of copy k is
// the stored step added k times (in double, each sum rounded), with its
// cosine and sine in long double. One entry a copy, NumCopias(Passo) in all.
struct TGiroJanela {
    long double Cos = 1, Sen = 0;
};
std::vector<TGiroJanela> GirosDaJanela(double Passo);

// Profile point P as copy 0 holds it, and turned by G as the other copies
// hold it: the products in long double, each coordinate rounded once.
template <typename TPonto> TVertice VerticeDoPerfil(const TPonto& P)
{
    return { double(P.X), double(P.Y), 0.0 };
}
inline TVertice GiraVertice(const TVertice& P, const TGiroJanela& G)
{
    return { static_cast<double>(P.x * G.Cos - P.z * G.Sen), P.y,
        static_cast<double>(P.x * G.Sen + P.z * G.Cos) };
}

// True when the triangle A, B, C is kept by generation's rule: twice its
// area at least AreaDuplaMinima, or above zero when that is 0.
bool AreaDuplaValida(const TVertice& A, const TVertice& B, const TVertice& C, double AreaDuplaMinima);

// The solid the program works on: a value, which the window holds once and
// every algorithm that reads it takes by const reference. The routines keep
// the names the program has always given them.
//
// The lists only ever grow: a smaller solid leaves the tail of a larger one
// in place, and readers use only the entries below the counts.
struct TSolido {
    std::vector<TVertice> Vertices;
    int32_t NumVertices = 0;
    std::vector<TTriangulo> Triangulos;
    int32_t NumTriangulos = 0;
    // Profile points in each copy of the last generation: vertex j *
    // PontosPorCopia + i is point i of copy j. What depends on the profile's
    // shape (smooth normals) reads it from here, not from the window, whose
    // drawn profile may have changed since.
    int32_t PontosPorCopia = 0;
    // True when the copies go all the way round, the last joined to the
    // first (GeraSolido); false for a turn short of a full one, whose last
    // copy is joined to none (GeraSolidoParcial).
    bool VoltaCompleta = true;
    // Grows by one with every change of the lists (GeraVertices,
    // GeraTriangulos), so that what is built from the solid (the view's
    // arrays) knows when it is stale.
    uint64_t Versao = 0;

    // The vertices and triangles below the counts.
    std::span<const TVertice> VerticesUsados() const
    {
        return { Vertices.data(), static_cast<std::size_t>(NumVertices) };
    }
    std::span<const TTriangulo> TriangulosUsados() const
    {
        return { Triangulos.data(), static_cast<std::size_t>(NumTriangulos) };
    }

    // Getters. I must lie in 0 .. count - 1; checked by Q_ASSERT in debug
    // builds only.
    void LeNumVertices(int32_t& N) const { N = NumVertices; }
    void LeVertice(int32_t I, double& X, double& Y, double& Z) const;
    void LeNumTriangulos(int32_t& N) const { N = NumTriangulos; }
    void LeTriangulo(int32_t I, int32_t& A, int32_t& B, int32_t& C) const;

    void DefineFuncaoAviso(TFuncaoAviso Funcao) { funcaoAviso = std::move(Funcao); }

    // Turns NumPontos points of Perfil about the Y axis in steps of Passo
    // degrees and joins neighbouring copies with triangles, dropping
    // degenerate ones. Returns false, and leaves the solid as it was, when
    // the step gives fewer than one copy or the solid would not fit in
    // 32-bit counts. The two forms are one routine: a whole-millimetre
    // profile gives the same vertices, bit for bit, as its TPontoMm copy.
    // A TPontoMm profile with a coordinate that is not finite is refused too
    // (AchataCurva never gives one).
    bool GeraSolido(std::span<const TPontoPerfil> Perfil, int32_t NumPontos, double Passo);
    bool GeraSolido(std::span<const TPontoMm> Perfil, int32_t NumPontos, double Passo);

    // GeraSolido below a full turn: Faixas + 1 copies of Perfil, the first
    // the profile itself and the others turned by Angulo * j / Faixas degrees
    // (0 < Angulo < 360), neighbouring copies joined as GeraSolido joins them
    // (degenerate triangles dropped by the same rule), the last copy joined
    // to none. Then Tampa, triangles over profile indices, is laid on the
    // first copy as given and on the last copy reversed: the flat ends of a
    // closed profile (RovelModelagem.h makes them). Refused, leaving the solid
    // as it was, as GeraSolido refuses; the same size warning.
    bool GeraSolidoParcial(
        std::span<const TPontoMm> Perfil, int32_t Faixas, double Angulo, std::span<const TTriangulo> Tampa);

    // The two halves of GeraSolido; callers outside the unit use GeraSolido,
    // which checks the arguments these two rely on.
    void GeraVertices(std::span<const TPontoPerfil> Perfil, int32_t NumPontos, double Passo);
    void GeraVertices(std::span<const TPontoMm> Perfil, int32_t NumPontos, double Passo);
    void GeraTriangulos(int32_t NumPontos, double Passo);

    // True when the triangle A, B, C has twice its area at least AreaDuplaMinima (not
    // degenerate).
    bool TrianguloValido(int32_t A, int32_t B, int32_t C) const;
    // Twice the area below which generation drops a triangle as degenerate:
    // the program's rule is 0.1. At 0 only triangles with no area at all are
    // dropped, as the mesh files drop them: the modelling panel's solids
    // (GeraSolidoModelado) keep the thin faces many copies make near the
    // axis, which the rule would drop, opening the surface there.
    double AreaDuplaMinima = 0.1;

private:
    template <typename TPonto>
    bool GeraSolidoDe(std::span<const TPonto> Perfil, int32_t NumPontos, double Passo);
    template <typename TPonto>
    void GeraVerticesDe(std::span<const TPonto> Perfil, int32_t NumPontos, double Passo);

    TFuncaoAviso funcaoAviso;
};

} // namespace RovelUnit
