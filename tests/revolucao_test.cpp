// SPDX-License-Identifier: MIT
// The mesh the files hold: generated from the profile, checked by the surface
// check, for a table of profiles whose shape says what the check must find
// (closed, open, pinched, crossing itself, empty), and the rules of the
// generation itself: which triangles and vertices it drops, the orientation
// of closed solids, the axes and the scale, and the extremes of copies and
// coordinates.
#include "RovelArquivar.h"
#include "RovelMalha.h"
#include "RovelRevolucao.h"
#include "RovelVeredito.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstring>
#include <limits>
#include <numbers>
#include <random>
#include <sstream>
#include <string>
#include <vector>

using namespace RovelUnit;

namespace {

using TPerfil = std::vector<TPontoPerfil>;

// A half circle of N points from (0, R) down to (0, -R).
TPerfil Esfera(int N, int R)
{
    TPerfil p;
    for (int i = 0; i < N; ++i) {
        const double a = std::numbers::pi * i / (N - 1);
        p.push_back({ static_cast<int32_t>(std::lround(R * std::sin(a))),
            static_cast<int32_t>(std::lround(R * std::cos(a))) });
    }
    return p;
}

TPerfil Reverso(TPerfil P)
{
    return { P.rbegin(), P.rend() };
}

const TPerfil Vaso
    = { { 0, 100 }, { 30, 100 }, { 45, 60 }, { 35, 20 }, { 60, -60 }, { 50, -100 }, { 0, -100 } };
// A square ring off the axis that ends where it began: a torus of genus 1.
const TPerfil Anel = { { 50, 10 }, { 70, 10 }, { 70, -10 }, { 50, -10 }, { 50, 10 } };

TVerificacao Verifica(const TPerfil& Perfil, int32_t Copias, bool Solda = true)
{
    TOpcoesMalha opcoes;
    opcoes.Solda = Solda;
    const auto malha = TMalhaArquivo::Gera(Perfil, Copias, opcoes);
    EXPECT_TRUE(malha.has_value());
    return malha ? VerificaMalha(*malha) : TVerificacao {};
}

struct TCaso {
    const char* nome;
    TPerfil perfil;
    int32_t copias;
    const char* palavra;
    int64_t verticesNaoManifold, componentes, euler;
};

void PrintTo(const TCaso& Caso, std::ostream* Saida)
{
    *Saida << Caso.nome;
}

// Welded meshes. A closed solid of genus 0 has Euler characteristic 2, a
// ring 0, a disc-like open surface 1, a tube 0.
const TCaso Casos[] = {
    { "sphere drawn downwards", Esfera(5, 100), 36, "fechada", 0, 1, 2 },
    { "sphere drawn upwards", Reverso(Esfera(5, 100)), 36, "fechada", 0, 1, 2 },
    { "vase", Vaso, 36, "fechada", 0, 1, 2 },
    { "thin triangles by the axis, 90 copies", { { 0, 100 }, { 40, 100 }, { 40, 40 }, { 1, 1 }, { 0, 0 } },
        90, "fechada", 0, 1, 2 },
    { "thin triangles by the axis, 360 copies", { { 0, 100 }, { 40, 100 }, { 40, 40 }, { 1, 1 }, { 0, 0 } },
        360, "fechada", 0, 1, 2 },
    { "ring off the axis", Anel, 24, "fechada", 0, 1, 0 },
    { "closed cone", { { 0, 100 }, { 80, -100 }, { 0, -100 } }, 12, "fechada", 0, 1, 2 },
    { "three copies", Esfera(7, 50), 3, "fechada", 0, 1, 2 },
    // Two solids touching at the axis point between them.
    { "pinch on the axis",
        { { 0, 100 }, { 40, 100 }, { 40, 20 }, { 0, 0 }, { 40, -20 }, { 40, -100 }, { 0, -100 } }, 36,
        "não-manifold", 1, 2, 3 },
    { "profile crossing itself",
        { { 0, 100 }, { 60, 100 }, { 20, 0 }, { 60, -100 }, { 20, 100 }, { 0, -100 } }, 36,
        "autointersectante", 0, 1, 2 },
    { "open cone", { { 0, 100 }, { 80, -100 } }, 12, "aberta", 0, 1, 1 },
    { "tube", { { 60, 50 }, { 60, 0 }, { 60, -50 } }, 10, "aberta", 0, 1, 0 },
    { "one point", { { 30, 0 } }, 6, "vazia", 0, 0, 6 },
    { "points on the axis only", { { 0, 50 }, { 0, -50 } }, 6, "vazia", 0, 0, 2 },
    { "one copy", Esfera(5, 100), 1, "vazia", 0, 0, 0 },
};

class FormaDoArquivo : public testing::TestWithParam<TCaso> { };

TEST_P(FormaDoArquivo, CheckFindsWhatTheShapeIs)
{
    const TCaso& caso = GetParam();
    const TVerificacao v = Verifica(caso.perfil, caso.copias);
    EXPECT_EQ(v.Palavra().toStdString(), caso.palavra) << v.Texto().toStdString();
    EXPECT_EQ(v.VerticesNaoManifold, caso.verticesNaoManifold);
    EXPECT_EQ(v.Componentes, caso.componentes);
    if (v.NumTriangulos > 0) {
        EXPECT_EQ(v.Euler(), caso.euler);
    }
    if (std::string(caso.palavra) == "fechada") {
        EXPECT_GT(v.Volume, 0);
    }
}

INSTANTIATE_TEST_SUITE_P(Casos, FormaDoArquivo, testing::ValuesIn(Casos), [](const auto& Info) {
    std::string nome;
    for (const char c : std::string(Info.param.nome))
        nome += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
    return nome;
});

// The sphere of many points whose near-axis triangles the window drops.
TEST(MalhaArquivo, LargeSphereIsClosedAtManyCopies)
{
    const TPerfil esfera = Esfera(10000, 4000);
    const TVerificacao v = Verifica(esfera, 360);
    EXPECT_EQ(v.Palavra(), "fechada") << v.Texto().toStdString();
    const double exato = 4.0 / 3 * std::numbers::pi * std::pow(4000.0, 3);
    EXPECT_NEAR(v.Volume, exato, 1e-3 * exato);
}

// Closed at the extremes the promise covers: from 3 to 100,000 copies, and
// coordinates anywhere in 32 bits.
TEST(MalhaArquivo, ClosedAtExtremeCopiesAndCoordinates)
{
    constexpr int32_t Max = std::numeric_limits<int32_t>::max(), Min = std::numeric_limits<int32_t>::min();
    const TPerfil extremo = { { 0, Max }, { Max, Max }, { 1, 0 }, { Max, Min }, { 0, Min } };
    for (const int32_t copias : { 3, 7, 100000 }) {
        const TVerificacao v = Verifica(extremo, copias);
        EXPECT_EQ(v.Palavra(), "fechada") << copias << " copies: " << v.Texto().toStdString();
        EXPECT_EQ(v.NumVertices, 3 * int64_t { copias } + 2);
    }
}

// Without a weld every profile point has a vertex in every copy, but a vertex
// no triangle uses is not written: here the repeated first point, whose quads
// have no area.
TEST(MalhaArquivo, UnweldedKeepsOnlyUsedVertices)
{
    const TPerfil perfil = { { 40, 50 }, { 40, 50 }, { 40, -50 } };
    TOpcoesMalha opcoes;
    const auto malha = TMalhaArquivo::Gera(perfil, 8, opcoes);
    ASSERT_TRUE(malha);
    EXPECT_EQ(malha->Posicoes().size(), 16u);
    EXPECT_EQ(malha->Triangulos().size(), 16u);

    // A sphere unwelded: each pole repeats in every copy in the mesh, but
    // at one position, where the readers join them: the check, which sees
    // the file as they do, finds the welded sphere.
    const TVerificacao v = Verifica(Esfera(5, 100), 36, false);
    EXPECT_EQ(v.NumVertices, 3 * 36 + 2);
    EXPECT_EQ(v.Palavra(), "fechada");
    EXPECT_EQ(v.Texto(), Verifica(Esfera(5, 100), 36, true).Texto());
}

// A closed solid faces outward however it was drawn; an open one away from
// the axis; Inverte reverses either.
TEST(MalhaArquivo, OrientationOfClosedAndOpenSurfaces)
{
    auto volume = [](const TPerfil& Perfil, bool Inverte) {
        TOpcoesMalha opcoes;
        opcoes.Solda = true;
        opcoes.Inverte = Inverte;
        return TMalhaArquivo::Gera(Perfil, 24, opcoes)->Volume();
    };
    const TPerfil esfera = Esfera(9, 100), tubo = { { 60, 50 }, { 60, -50 } };
    EXPECT_GT(volume(esfera, false), 0);
    EXPECT_GT(volume(Reverso(esfera), false), 0);
    EXPECT_GT(volume(Reverso(Anel), false), 0);
    EXPECT_LT(volume(esfera, true), 0);
    // An open wall about the origin has a positive signed volume when it
    // faces away from the axis, whichever way it was drawn.
    EXPECT_GT(volume(tubo, false), 0);
    EXPECT_GT(volume(Reverso(tubo), false), 0);
    EXPECT_LT(volume(tubo, true), 0);

    TOpcoesMalha opcoes;
    opcoes.Solda = true;
    opcoes.Inverte = true;
    const TVerificacao v = VerificaMalha(*TMalhaArquivo::Gera(esfera, 24, opcoes));
    EXPECT_EQ(v.Palavra(), "invertida") << "reversed on request, as the word says";
}

// Open surfaces face away from the axis whichever way they were drawn and
// whichever axis is up: the wall of a lampshade outward, and a bowl's bottom,
// joined to its wall, downward.
TEST(MalhaArquivo, OpenSurfacesFaceAwayFromTheAxis)
{
    const TPerfil abajur = { { 60, 0 }, { 40, 60 }, { 30, 90 } },
                  tigela = { { 0, 0 }, { 40, 0 }, { 50, 40 } };
    for (const TEixo eixo : { TEixo::Y, TEixo::Z })
        for (const bool reverso : { false, true }) {
            TOpcoesMalha opcoes;
            opcoes.Solda = true;
            opcoes.Eixo = eixo;
            const auto medida = [&](const TMalhaArquivo& M, const TTriangulo& T, bool Radial) {
                const TVertice n = M.NormalDaFace(T);
                const TPosicao& a = M.Posicoes()[static_cast<std::size_t>(T.V1)];
                const double axial = eixo == TEixo::Z ? n.z : n.y;
                return Radial ? n.x * a.x + (eixo == TEixo::Z ? n.y * a.y : n.z * a.z) : axial;
            };
            const auto parede = TMalhaArquivo::Gera(reverso ? Reverso(abajur) : abajur, 24, opcoes);
            for (const TTriangulo& t : parede->Triangulos())
                EXPECT_GT(medida(*parede, t, true), 0) << "lampshade, reversed " << reverso;
            const auto fundo = TMalhaArquivo::Gera(reverso ? Reverso(tigela) : tigela, 24, opcoes);
            int fundos = 0;
            for (const TTriangulo& t : fundo->Triangulos())
                if (std::abs(medida(*fundo, t, false)) > 0.999) {
                    EXPECT_LT(medida(*fundo, t, false), 0) << "bowl, reversed " << reverso;
                    ++fundos;
                }
            EXPECT_EQ(fundos, 24);
        }
}

// Z up puts the profile's height on Z with the solid's base below; Y up
// keeps it on Y. The scale multiplies every coordinate.
TEST(MalhaArquivo, AxesAndScale)
{
    const TPerfil perfil = { { 0, 150 }, { 40, 100 }, { 0, -50 } };
    TOpcoesMalha opcoes;
    opcoes.Solda = true;
    opcoes.Eixo = TEixo::Z;
    TCaixa c = TMalhaArquivo::Gera(perfil, 4, opcoes)->Caixa();
    EXPECT_EQ(c.Min, (TPosicao { -40, -40, -50 }));
    EXPECT_EQ(c.Max, (TPosicao { 40, 40, 150 }));

    opcoes.Eixo = TEixo::Y;
    opcoes.Escala = 0.5;
    c = TMalhaArquivo::Gera(perfil, 4, opcoes)->Caixa();
    EXPECT_EQ(c.Min, (TPosicao { -20, -25, -20 }));
    EXPECT_EQ(c.Max, (TPosicao { 20, 75, 20 }));
}

// Smooth normals: unit, on the side of their own face, one per vertex where
// the profile runs smooth and one per side where it turns sharply.
TEST(MalhaArquivo, SmoothNormalsBlendExceptAtCreases)
{
    TOpcoesMalha opcoes;
    opcoes.Solda = true;
    opcoes.Suave = true;
    opcoes.Eixo = TEixo::Y;
    auto confere = [](const TMalhaArquivo& M) {
        ASSERT_EQ(M.CantosNormais().size(), M.Triangulos().size());
        ASSERT_EQ(M.VerticeDaNormal().size(), M.Normais().size());
        for (std::size_t t = 0; t < M.Triangulos().size(); ++t) {
            const TTriangulo& f = M.Triangulos()[t];
            const TTriangulo& c = M.CantosNormais()[t];
            const TPosicao &a = M.Posicoes()[std::size_t(f.V1)], &b = M.Posicoes()[std::size_t(f.V2)],
                           &d = M.Posicoes()[std::size_t(f.V3)];
            const double ux = b.x - a.x, uy = b.y - a.y, uz = b.z - a.z, wx = d.x - a.x, wy = d.y - a.y,
                         wz = d.z - a.z;
            const double fx = uy * wz - uz * wy, fy = uz * wx - ux * wz, fz = ux * wy - uy * wx;
            const int32_t vertices[] = { f.V1, f.V2, f.V3 }, normais[] = { c.V1, c.V2, c.V3 };
            for (int k = 0; k < 3; ++k) {
                const TPosicao& n = M.Normais()[std::size_t(normais[k])];
                EXPECT_NEAR(std::hypot(n.x, n.y, n.z), 1.0, 1e-6);
                EXPECT_GT(n.x * fx + n.y * fy + n.z * fz, 0) << "a normal facing away from its face";
                EXPECT_EQ(M.VerticeDaNormal()[std::size_t(normais[k])], vertices[k]);
            }
        }
    };

    // A can: its rims turn by 90 degrees, so each rim vertex has a normal
    // along the axis (the lid) and one out from it (the wall).
    const auto lata
        = TMalhaArquivo::Gera(TPerfil { { 0, 50 }, { 40, 50 }, { 40, -50 }, { 0, -50 } }, 8, opcoes);
    confere(*lata);
    EXPECT_EQ(lata->Posicoes().size(), 18u);
    EXPECT_EQ(lata->Normais().size(), 2u + 16u * 2u);
    EXPECT_EQ(lata->Normais().front(), (TPosicao { 0, 1, 0 }));

    // A sphere drawn upwards: no crease, so one normal a vertex, close to the
    // direction from the centre.
    const auto esfera = TMalhaArquivo::Gera(Reverso(Esfera(37, 100)), 36, opcoes);
    confere(*esfera);
    ASSERT_EQ(esfera->Normais().size(), esfera->Posicoes().size());
    for (std::size_t l = 0; l < esfera->Normais().size(); ++l) {
        const TPosicao& n = esfera->Normais()[l];
        const TPosicao& p = esfera->Posicoes()[std::size_t(esfera->VerticeDaNormal()[l])];
        EXPECT_GT((n.x * p.x + n.y * p.y + n.z * p.z) / std::hypot(p.x, p.y, p.z), 0.99);
    }

    opcoes.Suave = false;
    EXPECT_TRUE(TMalhaArquivo::Gera(Esfera(5, 100), 8, opcoes)->Normais().empty());
}

TEST(MalhaArquivo, RefusesWhatCannotBeMade)
{
    const TPerfil perfil = Esfera(5, 100);
    EXPECT_FALSE(TMalhaArquivo::Gera(perfil, 0, {}));
    EXPECT_FALSE(TMalhaArquivo::Gera(perfil, std::numeric_limits<int32_t>::max(), {}));
    EXPECT_TRUE(TMalhaArquivo::Gera(TPerfil {}, 10, {})->Triangulos().empty());
}

struct TCasoPlano {
    const char* nome;
    TPerfil perfil;
    bool cruza;
};

const TCasoPlano CasosPlano[] = {
    { "sphere", Esfera(9, 100), false },
    { "vase", Vaso, false },
    { "ring", Anel, false },
    { "open polyline folding over its closing line", { { 60, 50 }, { 30, 60 }, { 30, 40 } }, false },
    { "repeated point in a row", { { 0, 10 }, { 5, 5 }, { 5, 5 }, { 0, 0 } }, false },
    { "crossing", { { 0, 100 }, { 60, 100 }, { 20, 0 }, { 60, -100 }, { 20, 100 }, { 0, -100 } }, true },
    // Points on the axis and runs along it are the solid's axis, not
    // crossings (two lobes meeting there are a non-manifold vertex,
    // which the surface check reports).
    { "two lobes touching on the axis", { { 0, 100 }, { 40, 50 }, { 0, 0 }, { 40, -50 }, { 0, -100 } },
        false },
    { "a run along the axis at its end", { { 0, 0 }, { 40, 0 }, { 40, 60 }, { 0, 60 }, { 0, 70 } }, false },
    { "runs along the axis at its start",
        { { 0, 0 }, { 0, 10 }, { 0, 20 }, { 40, 20 }, { 40, 60 }, { 0, 60 } }, false },
    { "back along the axis over its closing stretch",
        { { 0, 0 }, { 40, 0 }, { 40, 60 }, { 0, 60 }, { 0, -10 } }, false },
    { "through the axis and back", { { 0, 0 }, { 40, 0 }, { 40, 50 }, { -20, 50 }, { 0, 80 } }, true },
    { "folding back on itself", { { 50, 50 }, { 50, -50 }, { 50, 0 } }, true },
    { "touching itself at a point",
        { { 0, 100 }, { 50, 50 }, { 80, 80 }, { 80, 20 }, { 50, 50 }, { 0, -100 } }, true },
    { "crossing the axis", { { 20, 50 }, { -20, -50 } }, true },
    { "crossing its closing axis", { { 0, 100 }, { 50, 0 }, { -10, 50 }, { 0, -100 } }, true },
    { "extreme coordinates", { { 0, 2147483647 }, { 2147483647, 0 }, { 0, -2147483647 - 1 } }, false },
};

TEST(PerfilAutointersectante, SegmentAgainstSegment)
{
    for (const TCasoPlano& c : CasosPlano)
        EXPECT_EQ(PerfilAutointersectante(c.perfil), c.cruza) << c.nome;
}

// ---- Profiles in millimetres with decimals ------------------------------

// Perfil as TPontoMm, each coordinate scaled by Escala and Y moved by DeslocaY.
std::vector<TPontoMm> EmMm(const TPerfil& Perfil, double Escala = 1, double DeslocaY = 0)
{
    std::vector<TPontoMm> mm;
    for (const TPontoPerfil& p : Perfil)
        mm.push_back({ p.X * Escala, p.Y * Escala + DeslocaY });
    return mm;
}

template <typename T> bool MesmosBits(const std::vector<T>& A, const std::vector<T>& B)
{
    // An empty vector may have no storage: memcmp must not see its null.
    return A.size() == B.size() && (A.empty() || std::memcmp(A.data(), B.data(), A.size() * sizeof(T)) == 0);
}

// The mesh of a whole-millimetre profile is the same, byte for byte, given
// as TPontoPerfil or as TPontoMm, whatever the options; so is the scale range.
TEST(MalhaArquivo, WholeMillimetresAsDecimalsGiveTheSameMesh)
{
    for (const TCaso& caso : Casos)
        for (const int opcao : { 0, 1, 2, 3, 4, 5, 6, 7 }) {
            SCOPED_TRACE(testing::Message() << caso.nome << ", options " << opcao);
            TOpcoesMalha opcoes;
            opcoes.Solda = opcao & 1;
            opcoes.Suave = opcao & 2;
            opcoes.Inverte = opcao & 4;
            opcoes.Eixo = opcao & 2 ? TEixo::Y : TEixo::Z;
            opcoes.Escala = opcao & 4 ? 0.001 : 1.0;
            const auto inteiro = TMalhaArquivo::Gera(caso.perfil, caso.copias, opcoes);
            const auto decimal = TMalhaArquivo::Gera(EmMm(caso.perfil), caso.copias, opcoes);
            ASSERT_TRUE(inteiro && decimal);
            EXPECT_TRUE(MesmosBits(inteiro->Posicoes(), decimal->Posicoes()));
            EXPECT_EQ(inteiro->Triangulos(), decimal->Triangulos());
            EXPECT_TRUE(MesmosBits(inteiro->Normais(), decimal->Normais()));
            EXPECT_EQ(inteiro->VerticeDaNormal(), decimal->VerticeDaNormal());
            EXPECT_EQ(inteiro->CantosNormais(), decimal->CantosNormais());
            EXPECT_EQ(std::bit_cast<uint64_t>(inteiro->Volume()), std::bit_cast<uint64_t>(decimal->Volume()));
            EXPECT_EQ(inteiro->Fechavel(), decimal->Fechavel());
            EXPECT_EQ(inteiro->Autointersectante(), decimal->Autointersectante());
        }
    for (const TCaso& caso : Casos)
        for (const TDadosFormato& formato : FormatosMalha) {
            const TFaixaEscala inteira = FaixaEscala(caso.perfil, formato.Formato);
            const TFaixaEscala decimal = FaixaEscala(EmMm(caso.perfil), formato.Formato);
            EXPECT_EQ(inteira.Minima, decimal.Minima) << caso.nome;
            EXPECT_EQ(inteira.Maxima, decimal.Maxima) << caso.nome;
        }
}

// Decimals reach the file as they are: the box of a cylinder 12.5 mm in
// radius and 0.3 mm tall, and the smallest coordinate bounds the scale.
TEST(MalhaArquivo, DecimalsReachTheFile)
{
    const std::vector<TPontoMm> disco = { { 0, 0.15 }, { 12.5, 0.15 }, { 12.5, -0.15 }, { 0, -0.15 } };
    TOpcoesMalha opcoes;
    opcoes.Solda = true;
    const auto malha = TMalhaArquivo::Gera(disco, 8, opcoes);
    ASSERT_TRUE(malha);
    EXPECT_EQ(malha->Caixa().Min, (TPosicao { -12.5f, -12.5f, -0.15f }));
    EXPECT_EQ(malha->Caixa().Max, (TPosicao { 12.5f, 12.5f, 0.15f }));
    EXPECT_EQ(VerificaMalha(*malha).Palavra(), "fechada");
    EXPECT_TRUE(PerfilFechado(std::span<const TPontoMm>(disco)));
    EXPECT_DOUBLE_EQ(FaixaEscala(disco, TFormatoMalha::Stl).Minima,
        FaixaEscala(TPerfil { { 0, 1 } }, TFormatoMalha::Stl).Minima / 0.15);
}

// The plane check answers the same for a profile of decimals: whole numbers
// as TPontoMm (the exact path), and the same shapes scaled by an eighth and
// moved up by a sixteenth, exact in binary, so that the long double path sees
// the same geometry.
TEST(PerfilAutointersectante, DecimalsAnswerAsWholeMillimetres)
{
    for (const TCasoPlano& c : CasosPlano) {
        EXPECT_EQ(PerfilAutointersectante(EmMm(c.perfil)), c.cruza) << c.nome;
        EXPECT_EQ(PerfilAutointersectante(EmMm(c.perfil, 0.125, 0.0625)), c.cruza) << c.nome << ", scaled";
    }
}

TEST(PerfilAutointersectante, DecimalShapes)
{
    const struct {
        const char* nome;
        std::vector<TPontoMm> perfil;
        bool cruza;
    } casos[] = {
        { "touching itself at a decimal point",
            { { 0, 10 }, { 2.5, 5.5 }, { 5.25, 10 }, { 5.25, 0 }, { 2.5, 5.5 }, { 0, 0 } }, true },
        { "passing a tenth of a millimetre by",
            { { 0, 10 }, { 4.9, 5 }, { 0, 0.1 }, { 5, 0.1 }, { 5, 10.5 } }, false },
        { "crossing by a tenth of a millimetre",
            { { 0, 10 }, { 5.1, 5 }, { 0, 0.1 }, { 5, 0.1 }, { 5, 10.5 } }, true },
        { "folding back along a vertical", { { 1.5, 0 }, { 1.5, 2.5 }, { 1.5, 1.25 } }, true },
        { "folding back along a slope", { { 0.5, 0.5 }, { 1.5, 1.5 }, { 1, 1 } }, true },
        { "whole numbers beyond 32 bits", { { 0, 3e9 }, { 3e9, 0 }, { 0, -3e9 } }, false },
        { "crossing beyond 32 bits", { { 3e9, 3e9 }, { 4e9, -3e9 }, { 4e9, 3e9 }, { 3e9, -3e9 } }, true },
    };
    for (const auto& c : casos)
        EXPECT_EQ(PerfilAutointersectante(c.perfil), c.cruza) << c.nome;
}

// ---- The check read off the profile, against the check over the mesh -----

// What a writer wrote, as bytes: the binary STL EscreveMalha writes for
// Malha, or EscreveStlDoPerfil for the same profile; the text file of a
// solid's mesh, or EscreveTextoDoPerfil's of the same profile.
class TBytes {
public:
    QByteArray GlbDaMalha(const TMalhaArquivo& Malha)
    {
        return Grava([&](TEscritor& E) { EscreveMalha(E, TFormatoMalha::Glb, Malha); });
    }
    QByteArray GlbDoPerfil(const std::vector<TPontoMm>& Perfil, int32_t Copias, const TOpcoesMalha& Opcoes,
        const TVeredito& Veredito)
    {
        return Grava([&](TEscritor& E) { EscreveGlbDoPerfil(E, Perfil, Copias, Opcoes, Veredito, {}); });
    }
    QByteArray TmfDaMalha(const TMalhaArquivo& Malha)
    {
        return Grava([&](TEscritor& E) { EscreveMalha(E, TFormatoMalha::Tmf, Malha); });
    }
    QByteArray TmfDoPerfil(const std::vector<TPontoMm>& Perfil, int32_t Copias, const TOpcoesMalha& Opcoes,
        const TVeredito& Veredito)
    {
        return Grava([&](TEscritor& E) { EscreveTmfDoPerfil(E, Perfil, Copias, Opcoes, Veredito, {}); });
    }
    QByteArray Texto(const TMalha& Malha, bool Inverte)
    {
        return Grava([&](TEscritor& E) { EscreveTexto(E, Malha, Inverte); });
    }
    QByteArray TextoDoPerfil(const TSolidoDoPerfil& Solido, bool Inverte)
    {
        return Grava([&](TEscritor& E) { EscreveTextoDoPerfil(E, Solido, Inverte); });
    }
    QByteArray DaMalha(const TMalhaArquivo& Malha)
    {
        return Grava([&](TEscritor& E) { EscreveMalha(E, TFormatoMalha::Stl, Malha); });
    }
    QByteArray DoPerfil(const std::vector<TPontoMm>& Perfil, int32_t Copias, const TOpcoesMalha& Opcoes,
        const TVeredito& Veredito)
    {
        return Grava([&](TEscritor& E) { EscreveStlDoPerfil(E, Perfil, Copias, Opcoes, Veredito); });
    }

private:
    template <typename TFuncao> QByteArray Grava(TFuncao&& Escreve)
    {
        const QString nome = pasta.filePath(QStringLiteral("s.stl"));
        TEscritor e(nome);
        Escreve(e);
        e.Conclui();
        QFile f(nome);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    // In memory where the system has it: the writer syncs every file it
    // concludes, and these are thousands.
    QTemporaryDir pasta { QDir(QStringLiteral("/dev/shm")).exists()
            ? QStringLiteral("/dev/shm/rovel_XXXXXX")
            : QDir::tempPath() + QStringLiteral("/rovel_XXXXXX") };
};

std::string Descreve(const std::vector<TPontoMm>& Perfil, int32_t Copias, const TOpcoesMalha& Opcoes)
{
    std::ostringstream s;
    s.precision(17);
    for (const TPontoMm& p : Perfil)
        s << "(" << p.X << ", " << p.Y << ") ";
    s << Copias << " copies, inverte " << Opcoes.Inverte << ", eixo " << (Opcoes.Eixo == TEixo::Z ? "z" : "y")
      << ", escala " << Opcoes.Escala;
    return s.str();
}

// Every profile of the tables above and of Mais, whole, in decimals (scaled
// by an eighth and moved up by a sixteenth) and beyond the axis.
std::vector<std::vector<TPontoMm>> PerfisDasTabelas(std::vector<TPerfil> Mais = {})
{
    for (const TCaso& c : Casos)
        Mais.push_back(c.perfil);
    for (const TCasoPlano& c : CasosPlano)
        Mais.push_back(c.perfil);
    std::vector<std::vector<TPontoMm>> perfis;
    for (const TPerfil& p : Mais)
        for (std::vector<TPontoMm> mm : { EmMm(p), EmMm(p, 0.125, 0.0625), EmMm(p, -0.3) })
            perfis.push_back(std::move(mm));
    return perfis;
}

// Compares the rule with the mesh for one profile: the same check line, the
// same volume to the bit, the same STL and flat glTF bytes (ComStl), and
// 3MF's (ComTmf: lib3mf makes them slowly). False when the rule
// did not answer.
bool ConfereVeredito(TBytes& Stl, const std::vector<TPontoMm>& Perfil, int32_t Copias,
    const TOpcoesMalha& Opcoes, bool ComStl, bool ComTmf = false)
{
    const auto veredito = VereditoDoPerfil(Perfil, Copias, Opcoes);
    if (!veredito)
        return false;
    const auto malha = TMalhaArquivo::Gera(Perfil, Copias, Opcoes);
    EXPECT_TRUE(malha.has_value()) << Descreve(Perfil, Copias, Opcoes);
    if (!malha)
        return true;
    const TVerificacao esperada = VerificaMalha(*malha);
    const TVerificacao& v = veredito->Verificacao;
    EXPECT_EQ(v.Texto().toStdString(), esperada.Texto().toStdString()) << Descreve(Perfil, Copias, Opcoes);
    EXPECT_EQ(std::bit_cast<uint64_t>(v.Volume), std::bit_cast<uint64_t>(esperada.Volume))
        << Descreve(Perfil, Copias, Opcoes);
    EXPECT_EQ(v.Autointersectante, esperada.Autointersectante) << Descreve(Perfil, Copias, Opcoes);
    if (ComStl && !malha->Triangulos().empty()) {
        EXPECT_EQ(Stl.DoPerfil(Perfil, Copias, Opcoes, *veredito), Stl.DaMalha(*malha))
            << Descreve(Perfil, Copias, Opcoes);
        if (!Opcoes.Suave) {
            EXPECT_EQ(Stl.GlbDoPerfil(Perfil, Copias, Opcoes, *veredito), Stl.GlbDaMalha(*malha))
                << Descreve(Perfil, Copias, Opcoes);
        }
        // Past lib3mf's coordinates, neither is written.
        if (ComTmf && FaixaEscala(Perfil, TFormatoMalha::Tmf).Contem(Opcoes.Escala)) {
            EXPECT_EQ(Stl.TmfDoPerfil(Perfil, Copias, Opcoes, *veredito), Stl.TmfDaMalha(*malha))
                << Descreve(Perfil, Copias, Opcoes);
        }
    }
    return true;
}

// Every profile of the tables above (closed, open, pinched, crossing itself
// or the axis, repeated points, runs along the axis, one point, extreme
// coordinates), whole and in decimals, at 3, 4, 7 and 36 copies, with each
// option the rule follows.
TEST(VereditoDoPerfil, TablesGiveTheMeshCheckLineAndStl)
{
    TBytes stl;
    int respondidos = 0, casos = 0;
    for (const std::vector<TPontoMm>& mm : PerfisDasTabelas())
        for (const int32_t copias : { 3, 4, 7, 36 })
            for (const bool inverte : { false, true }) {
                TOpcoesMalha opcoes;
                opcoes.Solda = true;
                opcoes.Inverte = inverte;
                opcoes.Eixo = copias == 7 ? TEixo::Y : TEixo::Z;
                opcoes.Escala = copias == 4 ? 0.001 : 1;
                ++casos;
                respondidos += ConfereVeredito(stl, mm, copias, opcoes, true, copias == 7 && !inverte);
            }
    // The rule leaves out profiles on both sides of the axis and the extreme
    // coordinates' few, nothing else here.
    EXPECT_GE(respondidos, casos * 3 / 4);
}

// Random profiles made to meet themselves: few distinct coordinates, so
// that points repeat, lie on the axis, segments fold back, cross and run
// along the axis; whole millimetres and decimals, now and then a point a
// hair from another or beyond the axis.
TEST(VereditoDoPerfil, RandomProfilesGiveTheMeshCheckLine)
{
    std::mt19937 gerador(20261217);
    auto sorteio = [&gerador](int N) { return std::uniform_int_distribution<int>(0, N - 1)(gerador); };
    TBytes stl;
    int respondidos = 0;
    constexpr int Casos = 3000;
    for (int caso = 0; caso < Casos; ++caso) {
        const bool decimal = caso % 2 == 1;
        std::vector<TPontoMm> perfil;
        const int n = 1 + sorteio(9);
        for (int i = 0; i < n; ++i) {
            if (i > 0 && sorteio(6) == 0) {
                perfil.push_back(perfil[static_cast<std::size_t>(sorteio(i))]);
                continue;
            }
            constexpr double Raios[] = { 0, 0, 1, 2, 3, 5, 10 };
            double x = Raios[sorteio(7)], y = sorteio(7) - 3;
            if (decimal) {
                x = x == 0 ? 0 : x * 0.75 + sorteio(100) / 64.0;
                y = y * 1.5 + sorteio(4) * 0.1;
            }
            perfil.push_back({ x, y });
        }
        if (sorteio(10) == 0)
            for (TPontoMm& p : perfil)
                p.X = -p.X;
        if (sorteio(20) == 0)
            perfil[static_cast<std::size_t>(sorteio(n))].X = -1.5;
        if (decimal && n > 1 && sorteio(10) == 0)
            perfil[1] = { perfil[0].X * (1 + 1e-9), perfil[0].Y };
        constexpr int32_t Copias[] = { 3, 4, 5, 6, 7, 12, 36 };
        TOpcoesMalha opcoes;
        opcoes.Solda = true;
        opcoes.Inverte = sorteio(2) == 1;
        opcoes.Eixo = sorteio(2) == 1 ? TEixo::Y : TEixo::Z;
        constexpr double Escalas[] = { 1, 0.001, 25.4 };
        opcoes.Escala = Escalas[sorteio(3)];
        respondidos
            += ConfereVeredito(stl, perfil, Copias[sorteio(7)], opcoes, caso % 4 == 0, caso % 40 == 0);
    }
    EXPECT_GE(respondidos, Casos * 3 / 4);
}

// Where the rule cannot vouch for the mesh it does not answer: no weld,
// points on both sides of the axis, two copies, or two points that floats
// could join.
TEST(VereditoDoPerfil, LeavesToTheMeshWhatItCannotVouchFor)
{
    TOpcoesMalha soldada;
    soldada.Solda = true;
    const std::vector<TPontoMm> vaso = EmMm(Vaso);
    EXPECT_TRUE(VereditoDoPerfil(vaso, 36, soldada));
    EXPECT_FALSE(VereditoDoPerfil(vaso, 36, {}));
    EXPECT_FALSE(VereditoDoPerfil(vaso, 2, soldada));
    EXPECT_FALSE(VereditoDoPerfil(vaso, (1 << 20) + 1, soldada));
    EXPECT_FALSE(VereditoDoPerfil(std::vector<TPontoMm> { { 0, 10 }, { 5, 0 }, { -5, -5 } }, 36, soldada));
    EXPECT_FALSE(VereditoDoPerfil(
        std::vector<TPontoMm> { { 0, 10 }, { 5, 0 }, { 5 + 1e-9, 0 }, { 0, -5 } }, 36, soldada));
    EXPECT_FALSE(
        VereditoDoPerfil(std::vector<TPontoMm> { { 0, 10 }, { 1e-120, 0 }, { 0, -5 } }, 36, soldada));
    EXPECT_FALSE(VereditoDoPerfil(std::vector<TPontoMm> { { 0, 10 }, { std::nan(""), 0 } }, 36, soldada));
}

// Large profiles go out in many pieces of copies, on two threads: an odd and
// an even number of pieces, pieces of one copy and of several, give the
// bytes of the whole mesh, in STL and glTF; and 3MF (once: lib3mf is slow).
TEST(VereditoDoPerfil, FilesInPiecesAreTheWholeMeshsFiles)
{
    TBytes stl;
    for (const auto& [pontos, copias] :
        { std::pair { 3000, 7 }, std::pair { 20000, 5 }, std::pair { 20000, 4 } }) {
        std::vector<TPontoMm> perfil = { { 0, 0 } };
        for (int i = 0; i < pontos - 2; ++i)
            perfil.push_back({ 40 + 10 * std::sin(i / 17.0), i * 0.01 });
        perfil.push_back({ 0, perfil.back().Y });
        TOpcoesMalha opcoes;
        opcoes.Solda = true;
        EXPECT_TRUE(ConfereVeredito(stl, perfil, copias, opcoes, true, pontos == 3000))
            << pontos << " x " << copias;
    }
}

// ---- The window's solid read off its profile, against the solid ----------

// Compares the text file and the check line written from the profile with
// those of the solid GeraSolido makes, welded or not: the same bytes, the
// same line, the volume to the bit. False when Prepara did not answer.
bool ConfereTexto(
    TBytes& Bytes, const std::vector<TPontoMm>& Perfil, int32_t Copias, bool Solda, bool Inverte)
{
    const double passo = PassoDeCopias(Copias);
    const auto doPerfil = TSolidoDoPerfil::Prepara(Perfil, passo, Solda);
    TSolido solido;
    const bool gerado = solido.GeraSolido(Perfil, static_cast<int32_t>(Perfil.size()), passo);
    const std::string descricao = Descreve(Perfil, Copias, { .Solda = Solda, .Inverte = Inverte });
    // Without the weld, it answers for every profile with points that
    // generation takes.
    if (!Solda && !Perfil.empty()) {
        EXPECT_EQ(doPerfil.has_value(), gerado) << descricao;
    }
    if (!doPerfil || !gerado)
        return false;
    const TMalha malha = Solda ? TMalha::Solda(solido) : TMalha(solido);
    EXPECT_EQ(Bytes.TextoDoPerfil(*doPerfil, Inverte), Bytes.Texto(malha, Inverte)) << descricao;
    TVerificacao esperada = VerificaMalha(malha), v = VerificaMalha(*doPerfil);
    MedeArmazem(solido, esperada);
    MedeArmazem(*doPerfil, v);
    EXPECT_EQ(v.Texto().toStdString(), esperada.Texto().toStdString()) << descricao;
    EXPECT_EQ(std::bit_cast<uint64_t>(v.Volume), std::bit_cast<uint64_t>(esperada.Volume)) << descricao;
    return true;
}

// The tables' profiles (closed, open, pinched, crossing, on the axis, one
// point, one copy, extreme coordinates) and rows of the window's own
// degenerate drawings, whole, in decimals and beyond the axis, at 1 to 360
// copies, welded or not, faces reversed or not: the area rule drops the thin
// faces by the axis at many copies, which changes the face count.
TEST(SolidoDoPerfil, TablesGiveTheSolidsTextAndCheckLine)
{
    const std::vector<TPerfil> perfis = {
        {},
        { { 30, 40 } },
        { { 10, 10 }, { 10, 10 } },
        { { 0, 0 }, { 0, 0 }, { 20, 10 }, { 20, 10 }, { 0, 30 } },
        { { 0, 50 }, { 0, 0 }, { 0, -50 } },
        { { 0, 100 }, { 40, 100 }, { 40, 40 }, { 1, 1 }, { 0, 0 } },
    };
    TBytes bytes;
    int soldados = 0, casos = 0;
    for (const std::vector<TPontoMm>& mm : PerfisDasTabelas(perfis))
        for (const int32_t copias : { 1, 2, 3, 7, 36, 360 })
            for (const bool solda : { false, true }) {
                const bool inverte = (copias + solda) % 2 == 1;
                const bool respondeu = ConfereTexto(bytes, mm, copias, solda, inverte);
                casos += solda;
                soldados += solda && respondeu;
            }
    // The weld is left to the solid for points on both sides of the axis
    // and the extreme coordinates, nothing else here.
    EXPECT_GE(soldados, casos * 3 / 4);
}

// Random drawings made to meet themselves, as the check's random profiles:
// points repeat, lie on the axis, fold back, now and then a hair apart.
TEST(SolidoDoPerfil, RandomProfilesGiveTheSolidsTextAndCheckLine)
{
    std::mt19937 gerador(20261218);
    auto sorteio = [&gerador](int N) { return std::uniform_int_distribution<int>(0, N - 1)(gerador); };
    TBytes bytes;
    for (int caso = 0; caso < 600; ++caso) {
        std::vector<TPontoMm> perfil;
        const int n = 1 + sorteio(8);
        for (int i = 0; i < n; ++i) {
            if (i > 0 && sorteio(5) == 0) {
                perfil.push_back(perfil[static_cast<std::size_t>(sorteio(i))]);
                continue;
            }
            constexpr double Raios[] = { 0, 0, 0.2, 1, 3, 10 };
            perfil.push_back({ Raios[sorteio(6)] + (caso % 2 ? sorteio(64) / 32.0 : 0), sorteio(7) - 3.0 });
        }
        if (sorteio(10) == 0)
            perfil[static_cast<std::size_t>(sorteio(n))].X *= -1;
        if (n > 1 && sorteio(10) == 0)
            perfil[1] = { perfil[0].X * (1 + 1e-9), perfil[0].Y };
        constexpr int32_t Copias[] = { 1, 2, 3, 5, 12, 36, 90 };
        ConfereTexto(bytes, perfil, Copias[sorteio(7)], sorteio(2) == 1, sorteio(2) == 1);
    }
}

// Large solids go out in many pieces of copies, on two threads: an odd and
// an even number of pieces, pieces of one copy and of several.
TEST(SolidoDoPerfil, TextInPiecesIsTheWholeSolidsText)
{
    TBytes bytes;
    for (const auto& [pontos, copias] :
        { std::pair { 3000, 7 }, std::pair { 40000, 5 }, std::pair { 40000, 4 }, std::pair { 50, 3000 } }) {
        std::vector<TPontoMm> perfil = { { 0, 0 } };
        for (int i = 0; i < pontos - 2; ++i)
            perfil.push_back({ 40 + 10 * std::sin(i / 17.0), i * 0.01 });
        perfil.push_back({ 0, perfil.back().Y });
        for (const bool solda : { false, true })
            EXPECT_TRUE(ConfereTexto(bytes, perfil, copias, solda, false)) << pontos << " x " << copias;
    }
}

// Where the weld could join more than repeated points and the axis, or
// generation refuses the profile, nothing is read off it.
TEST(SolidoDoPerfil, LeavesToTheSolidWhatItCannotVouchFor)
{
    const std::vector<TPontoMm> vaso = EmMm(Vaso);
    EXPECT_TRUE(TSolidoDoPerfil::Prepara(vaso, PassoDeCopias(36), true));
    EXPECT_FALSE(TSolidoDoPerfil::Prepara(vaso, PassoDeCopias((1 << 20) + 1), true));
    EXPECT_TRUE(TSolidoDoPerfil::Prepara(vaso, PassoDeCopias((1 << 20) + 1), false));
    for (const std::vector<TPontoMm>& perto : {
             std::vector<TPontoMm> { { 0, 10 }, { 5, 0 }, { 5 + 1e-9, 0 }, { 0, -5 } },
             std::vector<TPontoMm> { { 0, 10 }, { 5, 0 }, { -5, 0 }, { 0, -5 } },
             std::vector<TPontoMm> { { 0, 10 }, { 1e-120, 0 }, { 0, -5 } },
         }) {
        EXPECT_FALSE(TSolidoDoPerfil::Prepara(perto, PassoDeCopias(36), true));
        EXPECT_TRUE(TSolidoDoPerfil::Prepara(perto, PassoDeCopias(36), false));
    }
    EXPECT_FALSE(TSolidoDoPerfil::Prepara(
        std::vector<TPontoMm> { { 0, 10 }, { std::nan(""), 0 } }, PassoDeCopias(36), false));
    EXPECT_FALSE(TSolidoDoPerfil::Prepara(vaso, 0, false));
    EXPECT_FALSE(TSolidoDoPerfil::Prepara(vaso, PassoDeCopias(std::numeric_limits<int32_t>::max()), false));
}

// A coordinate that is not finite makes no mesh, and no surface that could
// be trusted not to cross itself.
TEST(MalhaArquivo, NonFiniteProfileMakesNoMesh)
{
    const double nan = std::nan(""), inf = std::numeric_limits<double>::infinity();
    for (const TPontoMm ruim : { TPontoMm { nan, 0 }, TPontoMm { 10, -inf } }) {
        const std::vector<TPontoMm> perfil = { { 0, 10 }, { 10, 5 }, ruim, { 0, 0 } };
        EXPECT_FALSE(TMalhaArquivo::Gera(perfil, 8, {}));
        EXPECT_TRUE(PerfilAutointersectante(perfil));
    }
}

} // namespace
