// SPDX-License-Identifier: MIT
// The caps' triangulation: the polygon's sides go into a constrained
// Delaunay triangulation as constraints, then the faces are sorted into
// inside and outside by flooding from the infinite face, one level deeper
// each time a constraint is crossed: odd levels are inside.
#include "RovelTampa.h"

#include <CGAL/Constrained_Delaunay_triangulation_2.h>
#include <CGAL/Exact_predicates_inexact_constructions_kernel.h>
#include <CGAL/Triangulation_face_base_with_info_2.h>
#include <CGAL/Triangulation_vertex_base_with_info_2.h>

#include <cstddef>
#include <deque>

namespace RovelUnit {

namespace {

struct TInfoVertice {
    int32_t Indice = -1;
};
struct TInfoFace {
    int Nivel = -1;
};

using TKernel = CGAL::Exact_predicates_inexact_constructions_kernel;
using TVerticeBase = CGAL::Triangulation_vertex_base_with_info_2<TInfoVertice, TKernel>;
using TFaceInfo = CGAL::Triangulation_face_base_with_info_2<TInfoFace, TKernel>;
using TFaceBase = CGAL::Constrained_triangulation_face_base_2<TKernel, TFaceInfo>;
using TDados = CGAL::Triangulation_data_structure_2<TVerticeBase, TFaceBase>;
// Sides that cross would need a new point where they meet, which the solid
// has no vertex for: CGAL then throws, and the cap is left out.
using TTriangulacao = CGAL::Constrained_Delaunay_triangulation_2<TKernel, TDados,
    CGAL::No_constraint_intersection_requiring_constructions_tag>;
using TFace = TTriangulacao::Face_handle;

// Gives Nivel to every face reachable from Inicio without crossing a
// constraint; the constrained edges met on the way go to Borda.
void Inunda(TTriangulacao& T, TFace Inicio, int Nivel, std::deque<TTriangulacao::Edge>& Borda)
{
    std::deque<TFace> fila { Inicio };
    while (!fila.empty()) {
        const TFace f = fila.front();
        fila.pop_front();
        if (f->info().Nivel != -1)
            continue;
        f->info().Nivel = Nivel;
        for (int i = 0; i < 3; ++i) {
            const TFace vizinha = f->neighbor(i);
            if (vizinha->info().Nivel != -1)
                continue;
            if (T.is_constrained({ f, i }))
                Borda.push_back({ f, i });
            else
                fila.push_back(vizinha);
        }
    }
}

void MarcaNiveis(TTriangulacao& T)
{
    std::deque<TTriangulacao::Edge> borda;
    Inunda(T, T.infinite_face(), 0, borda);
    while (!borda.empty()) {
        const auto [f, i] = borda.front();
        borda.pop_front();
        const TFace vizinha = f->neighbor(i);
        if (vizinha->info().Nivel == -1)
            Inunda(T, vizinha, f->info().Nivel + 1, borda);
    }
}

} // namespace

std::optional<std::vector<TTriangulo>> TriangulaTampa(std::span<const TPontoMm> Perfil)
{
    std::size_t n = Perfil.size();
    if (n > 1 && Perfil.front() == Perfil.back())
        --n;
    if (n < 3)
        return std::vector<TTriangulo> {};
    TTriangulacao t;
    std::vector<TTriangulacao::Vertex_handle> vertices;
    vertices.reserve(n);
    for (std::size_t i = 0; i < n; ++i) {
        const auto v = t.insert(TKernel::Point_2(Perfil[i].X, Perfil[i].Y));
        if (v->info().Indice < 0)
            v->info().Indice = static_cast<int32_t>(i);
        vertices.push_back(v);
    }
    try {
        for (std::size_t i = 0; i < n; ++i) {
            const auto a = vertices[i], b = vertices[(i + 1) % n];
            if (a != b)
                t.insert_constraint(a, b);
        }
    } catch (const TTriangulacao::Intersection_of_constraints_exception&) {
        return std::nullopt;
    }
    if (t.dimension() < 2)
        return std::vector<TTriangulo> {};
    MarcaNiveis(t);
    std::vector<TTriangulo> triangulos;
    for (const TFace f : t.finite_face_handles())
        if (f->info().Nivel % 2 == 1)
            triangulos.push_back(
                { f->vertex(0)->info().Indice, f->vertex(1)->info().Indice, f->vertex(2)->info().Indice });
    return triangulos;
}

} // namespace RovelUnit
