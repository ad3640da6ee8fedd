// RovelMalha: the solid of the store as a triangle mesh for other programs:
// welding the vertices a revolution repeats, checking whether the surface is
// closed, and writing it as the text file, binary STL, Wavefront OBJ or
// binary PLY.
//
// Nothing here copies the store. A mesh is a view of it: the store's own
// lists, or those lists seen through a weld (one index per vertex), so that
// a solid of millions of triangles is written with little memory beyond the
// store itself.
#pragma once

#include "RovelUnit.h"

#include <QString>

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <vector>

namespace RovelUnit {

enum class TFormatoMalha { Texto, Stl, Obj, Ply };

// The store seen as a mesh. Built by the constructor (the store as it is) or
// by Solda; valid until the next generation.
class TMalha {
public:
    // The store's vertices and triangles, as they are.
    TMalha();

    // Vertices with the same coordinates (compared by value, so -0 and 0 are
    // equal) become one, numbered in the order of their first appearance;
    // triangles with two equal corners after that are dropped. The others
    // keep their corners' order, so their winding, normal and position in
    // the list are unchanged.
    static TMalha Solda();

    int32_t NumVertices() const { return numVertices; }
    int32_t NumTriangulos() const { return numTriangulos; }

    // Calls F(V) for each vertex of the mesh, in order.
    template <typename TFuncao> void PercorreVertices(TFuncao&& F) const
    {
        if (indice.empty()) {
            for (int32_t i = 0; i < numVertices; ++i)
                F(Vertices[static_cast<std::size_t>(i)]);
            return;
        }
        // A vertex is kept where its class first appears, which is where the
        // weld hands out the next new index.
        int32_t proximo = 0;
        for (std::size_t i = 0; i < indice.size(); ++i)
            if (indice[i] == proximo) {
                F(Vertices[i]);
                ++proximo;
            }
    }

    // Calls F(A, B, C) for each triangle of the mesh, in order: its corners'
    // indices among the mesh's vertices, in the stored winding.
    template <typename TFuncao> void PercorreTriangulos(TFuncao&& F) const
    {
        PercorreTriangulos(0, RovelUnit::NumTriangulos, F);
    }

    // The same for the triangles of the store from De up to, not including,
    // Ate (those of them the mesh keeps).
    template <typename TFuncao> void PercorreTriangulos(int32_t De, int32_t Ate, TFuncao&& F) const
    {
        // Plain pointers, read once: F may store through pointers the
        // compiler cannot tell apart from the lists, and would otherwise
        // reload the lists' addresses after every store.
        const TTriangulo* const tri = Triangulos.data();
        if (indice.empty()) {
            for (int32_t t = De; t < Ate; ++t)
                F(tri[t].V1, tri[t].V2, tri[t].V3);
            return;
        }
        const int32_t* const ind = indice.data();
        for (int32_t t = De; t < Ate; ++t) {
            const int32_t a = ind[tri[t].V1], b = ind[tri[t].V2], c = ind[tri[t].V3];
            if (a != b && b != c && a != c)
                F(a, b, c);
        }
    }

    // True when triangle T of the store is not part of the mesh.
    bool Colapsado(int32_t T) const
    {
        if (indice.empty())
            return false;
        const TTriangulo& tri = Triangulos[static_cast<std::size_t>(T)];
        const int32_t a = Indice(tri.V1), b = Indice(tri.V2), c = Indice(tri.V3);
        return a == b || b == c || a == c;
    }

private:
    int32_t Indice(int32_t V) const { return indice[static_cast<std::size_t>(V)]; }

    // Empty without a weld; else the mesh index of each vertex of the store.
    std::vector<int32_t> indice;
    int32_t numVertices;
    int32_t numTriangulos;
};

// What the edges of a mesh say about its surface. An edge is a pair of
// vertices joined by a side of at least one triangle. Used by one triangle it
// is a boundary edge; by two triangles that run along it in opposite
// directions, an inner edge of a manifold, consistently oriented surface. Any
// other use (three or more triangles, or two in the same direction, which
// means their orientations disagree) makes it non-manifold.
struct TVerificacao {
    int64_t NumVertices = 0;
    int64_t NumTriangulos = 0;
    int64_t NumArestas = 0;
    int64_t ArestasBorda = 0;
    int64_t ArestasNaoManifold = 0;

    // A closed surface: no boundary and no non-manifold edge, so every edge
    // joins exactly two faces that agree on their orientation.
    bool Fechada() const { return ArestasBorda == 0 && ArestasNaoManifold == 0; }
    int64_t Euler() const { return NumVertices - NumArestas + NumTriangulos; }
    // "V vértices, T triângulos, B arestas de borda, N arestas não-manifold,
    // fechada" (or "aberta").
    QString Texto() const;
};

TVerificacao VerificaMalha(const TMalha& Malha);

// The edge check in parts that threads can share. The work is cut into
// batches of vertices: every thread that calls Trabalha takes batches until
// none is left. Once every Trabalha has returned, Resultado gives the whole
// check. Malha must stay as it is meanwhile; reading it from several threads
// is safe, as long as nothing writes the store.
class TVerificador {
public:
    explicit TVerificador(const TMalha& Malha);
    void Trabalha();
    TVerificacao Resultado() const;

private:
    void Prepara();

    const TMalha& malha;
    std::size_t numLotes;
    std::once_flag preparado;
    // For each block of triangles, the batches its sides are filed under,
    // one bit a batch (the last bit stands for every batch from 63 on).
    std::vector<uint64_t> lotesDoBloco;
    std::atomic<std::size_t> proximoLote { 0 };
    mutable std::mutex trava;
    TVerificacao soma;
};

// Writes Malha in Formato through Escritor, which the caller then concludes
// (or drops, leaving the earlier file as it was). Inverte reverses every
// face, as "Inverter Normais" does on screen: the STL normal is then the one
// the view draws with that box checked, and in every format the corners are
// written in the opposite order so that the winding agrees with it.
//
// Texto is the "points.TXT" format. Stl is binary STL: an 80-byte header, the
// facet count, then per facet the unit normal the view draws with and its
// three corners as little-endian floats, and a zero attribute word. Obj has
// "v x y z" lines and 1-based "f a b c" lines. Ply is binary little-endian,
// float coordinates and a uchar-counted int list per face. All three mesh
// formats hold the coordinates as 32-bit floats.
class TEscritor;
void EscreveMalha(TEscritor& Escritor, TFormatoMalha Formato, const TMalha& Malha, bool Inverte);

// EscreveMalha into NomeArquivo, replaced atomically: on failure the earlier
// file is left as it was and EErroArquivo is thrown.
void GravaMalha(const QString& NomeArquivo, TFormatoMalha Formato, const TMalha& Malha, bool Inverte);

// The text format's body, for EscreveMalha; it lives with GravaArquivo in
// RovelArquivo.cpp.
void EscreveTexto(TEscritor& Escritor, const TMalha& Malha, bool Inverte);

} // namespace RovelUnit
