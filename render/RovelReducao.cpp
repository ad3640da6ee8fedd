// SPDX-License-Identifier: MIT
// The lighter solid drawn during motion, and the budget that picks it.
#include "RovelReducao.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

namespace RovelUnit {

namespace {

// The copies of a solid laid out as a grid of copies, or 0 when it is not one.
int64_t CopiasDaGrade(const TSolido& Solido)
{
    const int32_t n = Solido.PontosPorCopia;
    if (n < 2 || Solido.NumVertices < n || Solido.NumVertices % n != 0)
        return 0;
    return Solido.NumVertices / n;
}

// The bands between copies: a full turn joins the last copy to the first.
int64_t Faixas(int64_t Copias, bool VoltaCompleta)
{
    return VoltaCompleta ? Copias : Copias - 1;
}

int64_t DivideParaCima(int64_t A, int64_t B)
{
    return (A + B - 1) / B;
}

// Every Passo-th of Total copies from 0, and the last one when ComUltimo:
// a partial turn keeps both its ends.
std::vector<int32_t> Mantidos(int64_t Total, int32_t Passo, bool ComUltimo)
{
    std::vector<int32_t> mantidos;
    mantidos.reserve(static_cast<std::size_t>(DivideParaCima(Total, Passo) + 1));
    for (int64_t i = 0; i < Total; i += Passo)
        mantidos.push_back(static_cast<int32_t>(i));
    if (ComUltimo && mantidos.back() != Total - 1)
        mantidos.push_back(static_cast<int32_t>(Total - 1));
    return mantidos;
}

// The profile's points a lighter solid keeps: every Passo-th, both ends, and
// every corner (where the profile turns by more than AnguloCanto degrees), so
// that a rim, a wall's thickness or a foot keep their shape.
std::vector<int32_t> PontosMantidos(const TSolido& Solido, int32_t Passo)
{
    constexpr double AnguloCanto = 20;
    const double cosCanto = std::cos(AnguloCanto * std::numbers::pi / 180);
    const int32_t n = Solido.PontosPorCopia;
    const auto canto = [&Solido, cosCanto](int32_t I) {
        // Copy 0 is the profile itself, in the plane z = 0.
        const TVertice& a = Solido.Vertices[std::size_t(I - 1)];
        const TVertice& b = Solido.Vertices[std::size_t(I)];
        const TVertice& c = Solido.Vertices[std::size_t(I + 1)];
        const double ux = b.x - a.x, uy = b.y - a.y, wx = c.x - b.x, wy = c.y - b.y;
        const double lu = std::hypot(ux, uy), lw = std::hypot(wx, wy);
        return lu == 0 || lw == 0 || (ux * wx + uy * wy) < cosCanto * lu * lw;
    };
    std::vector<int32_t> mantidos;
    for (int32_t i = 0; i < n; ++i)
        if (i % Passo == 0 || i == n - 1 || (Passo > 1 && canto(i)))
            mantidos.push_back(i);
    return mantidos;
}

// For each of Total indices, the position in Mantidos of the nearest kept one.
std::vector<int32_t> MaisProximos(int64_t Total, const std::vector<int32_t>& Mantidos)
{
    std::vector<int32_t> mapa(static_cast<std::size_t>(Total));
    std::size_t k = 0;
    for (int64_t i = 0; i < Total; ++i) {
        while (k + 1 < Mantidos.size() && Mantidos[k + 1] <= i)
            ++k;
        const bool proximo = k + 1 < Mantidos.size() && Mantidos[k + 1] - i < i - Mantidos[k];
        mapa[static_cast<std::size_t>(i)] = static_cast<int32_t>(proximo ? k + 1 : k);
    }
    return mapa;
}

// Generation winds each face with its third corner one point further along
// the profile than its first; a solid turned to face out (RovelModelagem.h)
// has every face the other way. The first face across two copies tells.
bool FacesInvertidas(const TSolido& Solido)
{
    const int32_t n = Solido.PontosPorCopia;
    for (const TTriangulo& t : Solido.TriangulosUsados())
        if (t.V1 / n != t.V2 / n || t.V1 / n != t.V3 / n)
            return t.V3 % n < t.V1 % n;
    return false;
}

} // namespace

TNivelReducao EscolheNivelReducao(const TSolido& Solido, int64_t AlvoTriangulos)
{
    const int64_t copias = CopiasDaGrade(Solido);
    const int64_t triangulos = Solido.NumTriangulos;
    if (copias == 0 || AlvoTriangulos < 1 || triangulos <= AlvoTriangulos)
        return {};
    const int64_t faixas = Faixas(copias, Solido.VoltaCompleta);
    const int64_t segmentos = Solido.PontosPorCopia - 1;
    if (faixas < 1)
        return {};

    // Each step the smallest that brings the estimate (the triangles scale
    // with the bands and the segments kept) within the target, up to the
    // minimums.
    const auto passo = [AlvoTriangulos](int64_t Triangulos, int64_t Partes, int64_t Minimo) {
        const int64_t maximo = std::max<int64_t>(1, Partes / Minimo);
        int64_t p = std::min(maximo, DivideParaCima(Triangulos, AlvoTriangulos));
        while (p < maximo && Triangulos * DivideParaCima(Partes, p) / Partes > AlvoTriangulos)
            ++p;
        return p;
    };
    TNivelReducao nivel;
    nivel.PassoCopias = static_cast<int32_t>(passo(triangulos, faixas, MinimoCopiasReduzidas));
    const int64_t restantes = triangulos * DivideParaCima(faixas, nivel.PassoCopias) / faixas;
    if (restantes > AlvoTriangulos)
        nivel.PassoPontos = static_cast<int32_t>(passo(restantes, segmentos, MinimoPontosReduzidos - 1));
    return nivel;
}

void ReduzSolido(const TSolido& Exato, TNivelReducao Nivel, TSolido& Reduzido)
{
    Q_ASSERT(Nivel.PassoCopias >= 1 && Nivel.PassoPontos >= 1);
    Reduzido.NumTriangulos = 0;
    Reduzido.NumVertices = 0;
    Reduzido.PontosPorCopia = 0;
    Reduzido.VoltaCompleta = Exato.VoltaCompleta;
    Reduzido.AreaDuplaMinima = Exato.AreaDuplaMinima;
    ++Reduzido.Versao;
    const int64_t copias = CopiasDaGrade(Exato);
    if (copias == 0)
        return;

    const int32_t n = Exato.PontosPorCopia;
    const std::vector<int32_t> copiasMantidas = Mantidos(copias, Nivel.PassoCopias, !Exato.VoltaCompleta);
    const std::vector<int32_t> pontosMantidos = PontosMantidos(Exato, Nivel.PassoPontos);
    const auto nr = static_cast<int32_t>(pontosMantidos.size());
    const auto cr = static_cast<int32_t>(copiasMantidas.size());

    const auto numVertices = static_cast<std::size_t>(nr) * static_cast<std::size_t>(cr);
    if (Reduzido.Vertices.size() < numVertices)
        Reduzido.Vertices.resize(numVertices);
    for (int32_t j = 0; j < cr; ++j)
        for (int32_t i = 0; i < nr; ++i)
            Reduzido.Vertices[static_cast<std::size_t>(j) * nr + i]
                = Exato.Vertices[static_cast<std::size_t>(copiasMantidas[j]) * n + pontosMantidos[i]];
    Reduzido.NumVertices = static_cast<int32_t>(numVertices);
    Reduzido.PontosPorCopia = nr;

    // The ends of a partial turn: the faces that lie within its first or its
    // last copy, their corners moved to the nearest kept points.
    std::vector<TTriangulo> tampas;
    if (!Exato.VoltaCompleta) {
        const std::vector<int32_t> ponto = MaisProximos(n, pontosMantidos);
        const int64_t ultima = copias - 1;
        for (const TTriangulo& t : Exato.TriangulosUsados()) {
            const int64_t copia = t.V1 / n;
            if ((copia != 0 && copia != ultima) || t.V2 / n != copia || t.V3 / n != copia)
                continue;
            const int32_t base = copia == 0 ? 0 : (cr - 1) * nr;
            const TTriangulo r { base + ponto[static_cast<std::size_t>(t.V1 % n)],
                base + ponto[static_cast<std::size_t>(t.V2 % n)],
                base + ponto[static_cast<std::size_t>(t.V3 % n)] };
            if (r.V1 != r.V2 && r.V2 != r.V3 && r.V3 != r.V1)
                tampas.push_back(r);
        }
    }

    const int64_t faixas = cr >= 2 ? Faixas(cr, Exato.VoltaCompleta) : 0;
    const auto maxTriangulos = static_cast<std::size_t>(2 * (nr - 1) * faixas) + tampas.size();
    if (Reduzido.Triangulos.size() < maxTriangulos)
        Reduzido.Triangulos.resize(maxTriangulos);
    std::size_t conta = 0;
    const bool invertidas = FacesInvertidas(Exato);
    const auto acrescenta = [&Reduzido, &conta, invertidas](int32_t A, int32_t B, int32_t C) {
        if (Reduzido.TrianguloValido(A, B, C))
            Reduzido.Triangulos[conta++] = invertidas ? TTriangulo { C, B, A } : TTriangulo { A, B, C };
    };
    // The copies joined as generation joins them, in the exact solid's winding.
    for (int64_t j = 0; j < faixas; ++j) {
        const auto a = static_cast<int32_t>(j * nr);
        const auto b = static_cast<int32_t>((j + 1) % cr * nr);
        for (int32_t i = 0; i + 1 < nr; ++i) {
            acrescenta(a + i, b + i, a + i + 1);
            acrescenta(b + i, b + i + 1, a + i + 1);
        }
    }
    for (const TTriangulo& t : tampas)
        Reduzido.Triangulos[conta++] = t;
    Reduzido.NumTriangulos = static_cast<int32_t>(conta);
}

// ---- The budget -------------------------------------------------------------

namespace {

// A frame costs more than its triangles: clearing, composing the window. The
// lighter solid aims this far below the budget to leave room for them.
constexpr double FracaoDoOrcamento = 0.75;

} // namespace

void TOrcamentoMovimento::DefineOrcamentoMs(double Ms)
{
    Q_ASSERT(Ms > 0);
    orcamentoMs = Ms;
}

void TOrcamentoMovimento::RegistraQuadroExato(int64_t Triangulos, double Ms)
{
    if (Triangulos <= 0)
        return;
    custoExatoMs = Ms;
    msPorTriangulo = Ms / static_cast<double>(Triangulos);
}

void TOrcamentoMovimento::RegistraQuadroReduzido(int64_t Triangulos, double Ms)
{
    // A lighter frame over the budget: triangles cost more now than the
    // exact frame said (a busier machine, a larger view), so the next ones
    // hold fewer. One under it changes nothing, so the level does not swing
    // back and forth during one motion.
    if (Triangulos > 0 && Ms > orcamentoMs)
        msPorTriangulo = std::max(msPorTriangulo, Ms / static_cast<double>(Triangulos));
}

void TOrcamentoMovimento::NovoSolido(int64_t Triangulos)
{
    custoExatoMs = msPorTriangulo > 0 ? msPorTriangulo * static_cast<double>(Triangulos) : -1;
}

int64_t TOrcamentoMovimento::AlvoTriangulos() const
{
    if (custoExatoMs <= orcamentoMs || msPorTriangulo <= 0)
        return -1;
    return std::max<int64_t>(1, std::llround(FracaoDoOrcamento * orcamentoMs / msPorTriangulo));
}

} // namespace RovelUnit
