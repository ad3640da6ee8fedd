// SPDX-License-Identifier: MIT
// RovelMalha: triangle meshes for other programs: the solid seen as a mesh
// (for the text file), the check of what a mesh's surface is (closed, open,
// non-manifold), and writing the file mesh of RovelRevolucao.h as binary STL,
// Wavefront OBJ, binary PLY, 3MF or binary glTF.
//
// A TMalha copies nothing. It is a view of a triangle list: the solid's own
// lists, or those lists seen through a weld (one index per vertex), or the
// triangles of a file mesh, so that a solid of millions of triangles is
// checked and written with little memory beyond the list itself.
#pragma once

#include "RovelEscritor.h"
#include "RovelRevolucao.h"
#include "RovelUnit.h"

#include <QString>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <vector>

namespace RovelUnit {

// The up axis and scale Formato's readers expect (RovelFormatos.h).
inline TEixo EixoPadrao(TFormatoMalha Formato)
{
    return DadosDoFormato(Formato).Eixo;
}
inline double EscalaPadrao(TFormatoMalha Formato)
{
    return DadosDoFormato(Formato).Escala;
}

// The scales at which a mesh of Perfil fits Formato: every coordinate a
// finite single-precision number (within 3MF's limit of 10^9 mm for Tmf) and
// none that is not zero turned into zero or a denormal. Minima is 0 and
// Maxima infinite where nothing limits them.
struct TFaixaEscala {
    double Minima = 0, Maxima = 0;
    bool Contem(double Escala) const { return Escala >= Minima && Escala <= Maxima; }
};
TFaixaEscala FaixaEscala(std::span<const TPontoPerfil> Perfil, TFormatoMalha Formato);
TFaixaEscala FaixaEscala(std::span<const TPontoMm> Perfil, TFormatoMalha Formato);

// Why a mesh of Perfil cannot be written in Formato at Escala, naming the
// scales that fit (lower case, no full stop), or empty when it can. A scale
// that is not a finite number above zero never can.
QString MotivoEscalaRecusada(std::span<const TPontoMm> Perfil, TFormatoMalha Formato, double Escala);

// A solid seen as a mesh. Built by the constructor (the solid as it is) or
// by Solda; valid until the solid's next generation.
class TMalha {
public:
    // Solido's vertices and triangles, as they are. Solido must outlive the
    // mesh and not change while it is read.
    explicit TMalha(const TSolido& Solido);

    // NumVertices vertices joined by Triangulos, which must outlive the mesh.
    TMalha(std::span<const TTriangulo> Triangulos, int32_t NumVertices);

    // Vertices with the same coordinates (compared by value, so -0 and 0 are
    // equal) become one, numbered in the order of their first appearance;
    // triangles with two equal corners after that are dropped. The others
    // keep their corners' order, so their winding, normal and position in
    // the list are unchanged.
    static TMalha Solda(const TSolido& Solido);

    // The file mesh's triangles with corners at the same position joined,
    // as readers join them (slicers, for every format): vertices numbered
    // as Solda numbers them, triangles left with two equal corners dropped.
    // Both lists must outlive the mesh.
    static TMalha JuntaPorPosicao(std::span<const TTriangulo> Triangulos, std::span<const TPosicao> Posicoes);

    int32_t NumVertices() const { return numVertices; }
    int32_t NumTriangulos() const { return numTriangulos; }

    // Calls F(V) for each vertex of the mesh, in order.
    template <typename TFuncao> void PercorreVertices(TFuncao&& F) const
    {
        if (indice.empty()) {
            for (int32_t i = 0; i < numVertices; ++i)
                F(vertices[static_cast<std::size_t>(i)]);
            return;
        }
        // A vertex is kept where its class first appears, which is where the
        // weld hands out the next new index.
        int32_t proximo = 0;
        for (std::size_t i = 0; i < indice.size(); ++i)
            if (indice[i] == proximo) {
                F(vertices[i]);
                ++proximo;
            }
    }

    // Calls F(A, B, C) for each triangle of the mesh, in order: its corners'
    // indices among the mesh's vertices, in the stored winding.
    template <typename TFuncao> void PercorreTriangulos(TFuncao&& F) const
    {
        PercorreTriangulos(0, numFonte, [&F](int32_t, int32_t A, int32_t B, int32_t C) { F(A, B, C); });
    }

    // Calls F(T, A, B, C) for the triangles of the list seen from T = De up
    // to, not including, Ate (those of them the mesh keeps): T is the
    // triangle's place in that list.
    template <typename TFuncao> void PercorreTriangulos(int32_t De, int32_t Ate, TFuncao&& F) const
    {
        // Plain pointers, read once: F may store through pointers the
        // compiler cannot tell apart from the lists, and would otherwise
        // reload the lists' addresses after every store.
        const TTriangulo* const tri = fonte;
        if (indice.empty()) {
            for (int32_t t = De; t < Ate; ++t)
                F(t, tri[t].V1, tri[t].V2, tri[t].V3);
            return;
        }
        const int32_t* const ind = indice.data();
        for (int32_t t = De; t < Ate; ++t) {
            const int32_t a = ind[tri[t].V1], b = ind[tri[t].V2], c = ind[tri[t].V3];
            if (a != b && b != c && a != c)
                F(t, a, b, c);
        }
    }

    // How many triangles the list seen holds (kept or not).
    int32_t NumTriangulosFonte() const { return numFonte; }

    // True when triangle T of the list seen is not part of the mesh.
    bool Colapsado(int32_t T) const
    {
        if (indice.empty())
            return false;
        const TTriangulo& tri = fonte[T];
        const int32_t a = Indice(tri.V1), b = Indice(tri.V2), c = Indice(tri.V3);
        return a == b || b == c || a == c;
    }

private:
    int32_t Indice(int32_t V) const { return indice[static_cast<std::size_t>(V)]; }
    // Counts the triangles kept once indice is set.
    void ContaTriangulos();

    // The solid's vertices (none for a file mesh's, which PercorreVertices
    // is not used on), the triangle list seen, and how many of its triangles.
    const TVertice* vertices = nullptr;
    const TTriangulo* fonte;
    int32_t numFonte;
    // Empty without a weld; else the mesh index of each vertex seen.
    std::vector<int32_t> indice;
    int32_t numVertices;
    int32_t numTriangulos;
};

// What a mesh's surface is. An edge is a pair of vertices joined by a side
// of at least one triangle. Used by one triangle it is a boundary edge; by
// two triangles that run along it in opposite directions, an inner edge of a
// manifold, consistently oriented surface. Any other use (three or more
// triangles, or two in the same direction, which means their orientations
// disagree) makes it non-manifold. A vertex is non-manifold when the
// triangles around it fall into more than one fan (groups joined through
// their sides at the vertex), as where two solids touch at a point.
// Components are the groups of triangles joined through shared edges.
struct TVerificacao {
    int64_t NumVertices = 0;
    int64_t NumTriangulos = 0;
    int64_t NumArestas = 0;
    int64_t ArestasBorda = 0;
    int64_t ArestasNaoManifold = 0;
    int64_t VerticesNaoManifold = 0;
    int64_t Componentes = 0;

    // What the mesh's geometry adds, set by whoever knows it: the signed
    // volume and the bounding box in the file's units, and whether the
    // profile crosses itself.
    double Volume = 0;
    TCaixa Caixa;
    bool Autointersectante = false;

    // No boundary and no non-manifold edge: every edge joins exactly two
    // faces that agree on their orientation.
    bool SemBorda() const { return ArestasBorda == 0 && ArestasNaoManifold == 0; }
    int64_t Euler() const { return NumVertices - NumArestas + NumTriangulos; }
    // One word for the surface: "vazia" (no triangles), "não-manifold",
    // "aberta" (boundary edges), "autointersectante", "invertida" (closed,
    // its faces pointing in, whether drawn so or reversed on request) or
    // "fechada".
    QString Palavra() const;
    // "V vértices, T triângulos, B arestas de borda, N arestas não-manifold,
    // M vértices não-manifold, C componentes, volume X, caixa [..] x [..] x
    // [..], palavra", with no volume when there are boundary edges.
    QString Texto() const;
};

// Counts the edges, non-manifold vertices and components of Malha; the
// geometric fields are left as they are. Reads the triangle list only, so it
// may run on one thread while another writes the same mesh. The vertices are
// taken in runs whose triangle corners number at most CantosPorLote (a
// vertex with more is a run of its own), each run one pass over the list:
// 12 bytes a corner held at once, small next to the mesh.
inline constexpr std::size_t CantosPorLote = std::size_t { 1 } << 20;
TVerificacao VerificaMalha(const TMalha& Malha, std::size_t CantosPorVez = CantosPorLote);
// The same for the window's solid read off its profile (RovelArquivar.h),
// over the triangles its generation keeps, without its lists.
class TSolidoDoPerfil;
TVerificacao VerificaMalha(const TSolidoDoPerfil& Solido, std::size_t CantosPorVez = CantosPorLote);

// The check of a file mesh as its readers see it, with its geometry: corners
// at the same position are one vertex, as slicers take them in every format,
// so the same bytes always get the same word.
TVerificacao VerificaMalha(const TMalhaArquivo& Malha);

// When the file written in Formato keeps apart corners that lie at the same
// position (glTF's flat faces, each with corners of its own; any format
// written with --separar), a note in words saying so and which readers see
// what; empty when the file's own vertices are the surface's (and for STL,
// which keeps no shared corners at all). Verificacao is Malha's check.
QString NotaCantosSeparados(
    TFormatoMalha Formato, const TMalhaArquivo& Malha, const TVerificacao& Verificacao);
// The same for a file that keeps VerticesNoArquivo vertices, with smooth
// normals or not, for writers that do not hold the mesh.
QString NotaCantosSeparados(
    TFormatoMalha Formato, bool Suave, int64_t VerticesNoArquivo, const TVerificacao& Verificacao);

// Volume and bounding box of Solido (all its vertices), in drawing units.
void MedeArmazem(const TSolido& Solido, TVerificacao& Verificacao);

// An RGB colour, 0..255 a component: the solid's colour where a format keeps
// one (3MF base material, glTF base colour, OBJ's material file).
struct TCorMalha {
    int R = 255, G = 255, B = 255;
};

// What a mesh file says about its solid besides the mesh, where its format
// has room for it.
struct TDescricaoMalha {
    // The solid's name: 3MF's Title and object name, glTF's node and mesh
    // name, OBJ's object, a PLY comment (in ASCII, as PLY headers are read).
    QString Nome = QStringLiteral("Solido de revolucao");
    // The program that wrote the file, with its version ("Rovel 1.0"): 3MF's
    // Application, glTF's generator, OBJ's and PLY's first comment.
    QString Aplicacao = QStringLiteral("Rovel");
    // 3MF's CreationDate ("2026-12-15"); none when empty.
    QString Data;
    TCorMalha Cor;
    // The file's up axis, which a 3MF's thumbnail shows upright.
    TEixo Eixo = TEixo::Z;
    // 3MF: a picture of the solid (PNG) that file browsers and slicers show.
    bool Miniatura = true;
    // OBJ: the material file the OBJ names (mtllib, a name relative to the
    // OBJ's folder), holding one material with Cor; none when empty.
    QString Material;
};

// Today's date (UTC) as 3MF's CreationDate wants it, or SOURCE_DATE_EPOCH's
// when that is set, so that builds and tests can make the same file twice.
QString DataCriacao();

// A name for the solid from a file's name: its base name without the
// extension ("vaso" for "/tmp/vaso.obj"); empty for standard input/output.
QString NomeDoArquivo(const QString& Arquivo);

// A file mesh walked rather than held, for the writers that can take one so:
// how many positions and triangles it has, and walks over them in the file's
// order (Posicoes(F) calls F(P) for each position, Triangulos(F) F(T) for
// each triangle in the written winding). Valid while what it walks is.
struct TFonteMalha {
    std::size_t NumPosicoes = 0, NumTriangulos = 0;
    std::function<void(const std::function<void(const TPosicao&)>&)> Posicoes;
    std::function<void(const std::function<void(const TTriangulo&)>&)> Triangulos;
    // Malha's own lists.
    static TFonteMalha De(const TMalhaArquivo& Malha);
};

// Writes Malha in Formato (any but Texto) through Escritor, which the caller
// then concludes (or drops, leaving the earlier file as it was). The faces
// are written in the mesh's winding; the coordinates as 32-bit floats.
//
// Stl: binary STL, an 80-byte header, the facet count, then per facet the
// unit normal of its corners, the three corners and a zero attribute word.
// Obj: "v x y z" lines, then with smooth normals "vn x y z" lines, and
// 1-based "f a b c" lines ("f a//n b//n c//n" with normals), under an "o"
// line with the solid's name and, with a material file, "mtllib"/"usemtl".
// Ply: binary little-endian, float coordinates (and nx ny nz with smooth
// normals, a vertex on a crease once, with its sides' normals averaged) and a
// uchar-counted int list per face. Tmf: a 3MF package in millimetres, one
// object with Cor as its base material, the name, program and date as
// metadata and a thumbnail. Glb: binary glTF 2.0, one mesh whose vertices are
// split per face with that face's normal (the flat look of the view), or with
// smooth normals one vertex per vertex and normal, shared through indices;
// Cor as the base colour of its material. Stl and Tmf carry no smooth
// normals.
void EscreveMalha(TEscritor& Escritor, TFormatoMalha Formato, const TMalhaArquivo& Malha,
    const TDescricaoMalha& Descricao = {});

// Binary STL's 84 bytes before its facets: the header and the facet count.
void EscreveCabecalhoStl(TEscritor& Escritor, uint32_t NumTriangulos);
// Binary STL's facet of corners A, B, C, in that winding, at P (50 bytes):
// its unit normal, the corners, a zero attribute word. Returns the end.
char* PoeFaceStl(char* P, const TPosicao& A, const TPosicao& B, const TPosicao& C);
inline constexpr std::size_t BytesFaceStl = 50;

// How EscreveMalha writes Formato: with going back (3MF's zip) or straight on.
TEscritor::TAcesso AcessoDoFormato(TFormatoMalha Formato);

// The material file an OBJ written as Descricao names: one material, "Rovel",
// with Descricao.Cor as its colour.
void EscreveMaterial(TEscritor& Escritor, const TDescricaoMalha& Descricao);

// The name of the material file that goes beside ArquivoObj: its name with
// ".mtl" in place of the extension, white space turned into '_' (mtllib
// takes a list of names separated by spaces).
QString ArquivoMaterial(const QString& ArquivoObj);

// EscreveMalha through Escritor, which the caller then concludes; for an OBJ
// that replaces a file (not a device or standard output), its material file
// too, written and concluded beside it first. A failure of either throws
// before the OBJ is concluded, so the earlier OBJ stays as it was.
void EscreveMalhaComMaterial(
    TEscritor& Escritor, TFormatoMalha Formato, const TMalhaArquivo& Malha, TDescricaoMalha Descricao);

// EscreveMalha into NomeArquivo, replaced atomically: on failure the earlier
// file is left as it was and EErroArquivo is thrown. An OBJ gets its material
// file beside it.
void GravaMalha(const QString& NomeArquivo, TFormatoMalha Formato, const TMalhaArquivo& Malha,
    const TDescricaoMalha& Descricao = {});

// The text format ("points.TXT") of Malha, with every face reversed when
// Inverte.
void EscreveTexto(TEscritor& Escritor, const TMalha& Malha, bool Inverte);

// The parts of the text format, for writers that make its lines elsewhere:
// the header and vertex count, the face count, the end marker; and a vertex
// or face line at P, which has room for MaxLinhaVerticeTexto or
// MaxLinhaFaceTexto bytes, returning the end.
void EscreveInicioTexto(TEscritor& Escritor, int32_t NumVertices);
void EscreveFacesTexto(TEscritor& Escritor, int32_t NumTriangulos);
void EscreveFimTexto(TEscritor& Escritor);
char* PoeVerticeTexto(char* P, const TVertice& V);
char* PoeFaceTexto(char* P, int32_t A, int32_t B, int32_t C);
inline constexpr std::size_t MaxLinhaVerticeTexto = 3 * TEscritor::MaxFixo + 4;
inline constexpr std::size_t MaxLinhaFaceTexto = 3 * TEscritor::MaxNumero + 16;

// EscreveTexto into NomeArquivo, replaced atomically.
void GravaTexto(const QString& NomeArquivo, const TMalha& Malha, bool Inverte);

// "Arquivar": Solido as it is in the text format, CRLF line ends, '.' as
// decimal separator. The file is replaced atomically: on failure the previous
// file is left as it was and EErroArquivo (RovelTexto.h) is thrown.
void GravaArquivo(
    const TSolido& Solido, const QString& NomeArquivo = QString::fromLatin1(NomeArquivoExportacao));

} // namespace RovelUnit
