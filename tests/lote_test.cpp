// SPDX-License-Identifier: MIT
// Batch mode, run as the real program with no display: what it writes, the
// line it prints, and for bad input the message (file and line), the exit
// status 2 and that nothing at all is written.
#include "ExecutaRovel.h"
#include "RovelMalha.h"
#include "RovelPerfil.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

namespace {

TEST_F(Lote, WritesTheSameTextFileAsTheWindow)
{
    Grava("perfil.txt", "# two points, four copies\n40 50\n40 -50\n");
    const TResultado r = Executa({ "--perfil", "perfil.txt", "--perfis", "4" });
    EXPECT_EQ(r.codigo, 0) << r.erro.toStdString();
    EXPECT_EQ(r.erro, "");
    EXPECT_EQ(r.saida,
        "points.TXT: 8 vértices, 8 triângulos, 8 arestas de borda, 0 arestas não-manifold, 0 vértices "
        "não-manifold, 1 componentes, caixa [-40, 40] x [-50, 50] x [-40, 40], aberta\n");
    QFile exemplo(QStringLiteral(ROVEL_TEST_DATA "/exemplo_2x4.TXT"));
    ASSERT_TRUE(exemplo.open(QIODevice::ReadOnly));
    EXPECT_EQ(Le("points.TXT"), exemplo.readAll());
}

TEST_F(Lote, WeldedSphereChecksClosed)
{
    Grava("esfera.txt", "0 100\n71 71\n100 0\n71 -71\n0 -100\n");
    const TResultado r
        = Executa({ "--perfil", "esfera.txt", "--perfis", "36", "--soldar", "--saida", "esfera.stl" });
    EXPECT_EQ(r.codigo, 0) << r.erro.toStdString();
    EXPECT_EQ(r.saida,
        "esfera.stl: 110 vértices, 216 triângulos, 0 arestas de borda, 0 arestas não-manifold, 0 vértices "
        "não-manifold, 1 componentes, volume 3580348, caixa [-100, 100] x [-100, 100] x [-100, 100], "
        "fechada\n");
    EXPECT_EQ(Le("esfera.stl").size(), 84 + 50 * 216);
}

// A capped partial turn and a shelled cup, each against the file it wrote
// when it was checked closed in the slicers: any change to the caps, the
// wall or the turn's copies shows here byte for byte.
TEST_F(Lote, CappedAndShelledSolidsMatchTheirGoldenFiles)
{
    Grava("meio_vaso.txt", "0 100\n60 80\n70 0\n40 -80\n0 -100\n");
    Grava("copo.txt", "0 -50\n40 -50\n45 50\n");
    const struct {
        QStringList Argumentos;
        const char* Arquivo;
    } casos[] = {
        { { "--perfil", "meio_vaso.txt", "--perfis", "8", "--angulo", "180", "--saida", "meio_vaso_180.obj" },
            "meio_vaso_180.obj" },
        { { "--perfil", "copo.txt", "--perfis", "12", "--espessura", "2", "--saida", "copo_parede_2.obj" },
            "copo_parede_2.obj" },
    };
    for (const auto& caso : casos) {
        const TResultado r = Executa(caso.Argumentos);
        EXPECT_EQ(r.codigo, 0) << r.erro.toStdString();
        EXPECT_TRUE(r.saida.endsWith(", fechada\n")) << r.saida.toStdString();
        QFile dourado(QStringLiteral(ROVEL_TEST_DATA "/") + caso.Arquivo);
        ASSERT_TRUE(dourado.open(QIODevice::ReadOnly));
        EXPECT_EQ(Le(caso.Arquivo), dourado.readAll()) << caso.Arquivo;
    }
}

// The format comes from --formato, else from the extension of --saida; the
// default name follows the format.
TEST_F(Lote, FormatAndNameFollowEachOther)
{
    Grava("perfil.txt", "0 100\n50 -100\n");
    struct Caso {
        QStringList argumentos;
        const char* arquivo;
        QByteArray inicio;
    };
    const Caso casos[] = {
        { { "--saida", "a.ply" }, "a.ply", "ply\n" },
        { { "--saida", "b.STL" }, "b.STL", "Rovel: solido" },
        { { "--formato", "obj" }, "points.obj", "# Rovel" },
        { { "--formato", "stl" }, "points.stl", "Rovel: solido" },
        { { "--formato", "txt", "--saida", "c.stl" }, "c.stl", "OBJETO GERADO PELO ROVEL\r\n" },
        { { "--saida", "d" }, "d", "OBJETO GERADO PELO ROVEL\r\n" },
        { { "--saida", "e.3mf" }, "e.3mf", "PK\x03\x04" },
        { { "--formato", "GLB" }, "points.glb", "glTF" },
    };
    for (const Caso& caso : casos) {
        const TResultado r = Executa(QStringList { "--perfil", "perfil.txt" } + caso.argumentos);
        EXPECT_EQ(r.codigo, 0) << r.erro.toStdString();
        EXPECT_TRUE(Le(caso.arquivo).startsWith(caso.inicio)) << caso.arquivo;
        EXPECT_TRUE(r.saida.startsWith(QString::fromLatin1(caso.arquivo) + ": ")) << r.saida.toStdString();
    }
}

TEST_F(Lote, AcceptsProfilesLongerThanTheWindows)
{
    QByteArray perfil;
    for (int i = 0; i < 100000; ++i)
        perfil += QByteArray::number(100 + i % 7) + ' ' + QByteArray::number(50000 - i) + '\n';
    Grava("longo.txt", perfil);
    const TResultado r = Executa({ "--perfil", "longo.txt", "--perfis", "3", "--formato", "ply" });
    EXPECT_EQ(r.codigo, 0) << r.erro.toStdString();
    EXPECT_TRUE(r.saida.startsWith("points.ply: 300000 vértices, 599994 triângulos, 6 arestas de borda"))
        << r.saida.toStdString();
}

// A profile with smooth points, as the window saves it, is turned in batch
// mode into the solid of its flattened polyline, at the file's own
// tolerance: the text file the window's generation makes of that polyline,
// and the STL batch mode makes of the polyline written out as corners.
TEST_F(Lote, SmoothProfileGivesTheSolidOfItsFlattenedPolyline)
{
    using namespace RovelUnit;
    const TPerfilDesenhado curvo { { { 0, 100 }, { 30, 100 }, { 45, 60, true }, { 35.5, 20, true },
                                       { 60, -60, true }, { 50, -100 }, { 0, -100 } },
        0.2 };
    GravaPerfilDesenhado(Caminho("curvo.txt"), curvo);
    const std::optional<TPerfilAchatado> achatado = AchataCurva(curvo.Pontos, 0.2);
    ASSERT_TRUE(achatado);
    const std::vector<TPontoMm>& linha = achatado->Pontos;
    ASSERT_GT(linha.size(), curvo.Pontos.size() + 10) << "the curve is flattened into many more points";

    const TResultado texto = Executa({ "--perfil", "curvo.txt", "--perfis", "12" });
    EXPECT_EQ(texto.codigo, 0) << texto.erro.toStdString();
    TSolido solido;
    ASSERT_TRUE(solido.GeraSolido(linha, static_cast<int32_t>(linha.size()), PassoDeCopias(12)));
    GravaArquivo(solido, Caminho("esperado.TXT"));
    EXPECT_EQ(Le("points.TXT"), Le("esperado.TXT"));
    EXPECT_TRUE(texto.saida.startsWith(QStringLiteral("points.TXT: %1 vértices").arg(linha.size() * 12)))
        << texto.saida.toStdString();

    TPerfilDesenhado cantos;
    for (const TPontoMm& p : linha)
        cantos.Pontos.push_back({ p.X, p.Y, false });
    GravaPerfilDesenhado(Caminho("cantos.txt"), cantos);
    for (const char* perfil : { "curvo", "cantos" }) {
        const QString nome = QString::fromLatin1(perfil);
        const TResultado r
            = Executa({ "--perfil", nome + ".txt", "--perfis", "36", "--saida", nome + ".stl" });
        EXPECT_EQ(r.codigo, 0) << perfil << ": " << r.erro.toStdString();
        EXPECT_TRUE(r.saida.endsWith(", fechada\n")) << r.saida.toStdString();
    }
    EXPECT_EQ(Le("curvo.stl"), Le("cantos.stl"));
}

// The solid's lines of the profile file are what the options would say, and
// the options given win over them: a half sphere capped at 180 degrees from
// the file, a quarter with --angulo 90, a cup's wall from --espessura.
TEST_F(Lote, SolidLinesOfTheFileAndOptionsOverThem)
{
    Grava("meia.txt", "# ângulo: 180\n# cópias: 12\n0 50\n30 0\n0 -50\n");
    Grava("copo.txt", "0 0\n30 0\n30 60\n");
    struct TPedidoLote {
        QStringList argumentos;
        QString inicio;
    } pedidos[] = {
        { { "--perfil", "meia.txt", "--saida", "meia.stl" }, "meia.stl: 15 vértices, 26 triângulos" },
        { { "--perfil", "meia.txt", "--angulo", "90", "--perfis", "6", "--saida", "quarto.3mf" },
            "quarto.3mf: 9 vértices, 14 triângulos" },
        { { "--perfil", "copo.txt", "--espessura", "2", "--perfis", "36", "--saida", "copo.obj" },
            "copo.obj: 146 vértices, 288 triângulos" },
        { { "--perfil", "copo.txt", "--espessura", "2", "--lado", "invertido", "--angulo", "270", "--saida",
              "copo.ply" },
            "copo.ply: 112 vértices, 220 triângulos" },
    };
    for (const TPedidoLote& p : pedidos) {
        const TResultado r = Executa(p.argumentos);
        EXPECT_EQ(r.codigo, 0) << r.erro.toStdString();
        EXPECT_TRUE(r.saida.startsWith(p.inicio)) << r.saida.toStdString();
        EXPECT_TRUE(r.saida.endsWith(", fechada\n")) << r.saida.toStdString();
    }
}

// A curve followed less closely than the file asks is said; corners have no
// curve, whatever the tolerance.
TEST_F(Lote, ToleranceBelowTheFloorIsNoted)
{
    Grava("curvo.txt", "# tolerância: 0.0001\n0 0\n# suave\n30 40\n0 80\n");
    Grava("cantos.txt", "# tolerância: 0.0001\n0 0\n30 40\n0 80\n");
    const TResultado curvo = Executa({ "--perfil", "curvo.txt", "--saida", "curvo.stl" });
    EXPECT_EQ(curvo.codigo, 0) << curvo.erro.toStdString();
    EXPECT_TRUE(
        curvo.erro.startsWith("rovel: nota: os segmentos seguem a curva do perfil a até 0.001 mm, não aos "
                              "0.0001 mm pedidos"))
        << curvo.erro.toStdString();
    const TResultado cantos = Executa({ "--perfil", "cantos.txt", "--saida", "cantos.stl" });
    EXPECT_EQ(cantos.codigo, 0) << cantos.erro.toStdString();
    EXPECT_EQ(cantos.erro, "");
}

TEST_F(Lote, HelpNamesEveryOption)
{
    const TResultado r = Executa({ "--help" });
    EXPECT_EQ(r.codigo, 0);
    for (const char* opcao : { "--perfil", "--perfis", "--saida", "--formato", "--inverter", "--soldar",
             "--eixo", "--escala", "--suave" })
        EXPECT_TRUE(r.saida.contains(QString::fromLatin1(opcao))) << opcao;
    EXPECT_EQ(Arquivos(), QStringList());
}

TEST_F(Lote, VersionIsTheProjects)
{
    const TResultado r = Executa({ "--version" });
    EXPECT_EQ(r.codigo, 0);
    EXPECT_EQ(r.saida, "rovel " ROVEL_VERSAO "\n");
    EXPECT_EQ(Arquivos(), QStringList());
}

// Batch mode is chosen by its own options, not by there being arguments: Qt's
// standard options and a profile file go to the window, which with no display
// says so (status 1) where batch mode would have refused them (status 2).
TEST_F(Lote, QtOptionsGoToTheWindow)
{
#ifndef ROVEL_JANELA
    GTEST_SKIP() << "built without the window";
#else
    for (const QStringList& argumentos : { QStringList { "-style", "fusion" },
             QStringList { "-session", "x" }, QStringList { "--style=fusion" }, QStringList { "-reverse" },
             QStringList { "--platform", "xcb" }, QStringList { "--qwindowtitle", "x" },
             QStringList { "perfil.txt" }, QStringList { "-style", "fusion", "perfil.txt" } }) {
        const TResultado r = Executa(argumentos);
        EXPECT_EQ(r.codigo, 1) << argumentos.join(' ').toStdString();
        EXPECT_TRUE(r.erro.contains("nenhuma tela")) << r.erro.toStdString();
    }
    // One option of batch mode anywhere on the line, in either spelling, is enough.
    for (const QStringList& argumentos : { QStringList { "-style", "fusion", "--perfis", "4" },
             QStringList { "--perfis=4" }, QStringList { "-h" } }) {
        const TResultado r = Executa(argumentos);
        EXPECT_NE(r.codigo, 1) << argumentos.join(' ').toStdString();
        EXPECT_FALSE(r.erro.contains("nenhuma tela")) << r.erro.toStdString();
    }
#endif
}

// Batch mode starts with Qt Core alone: the window's libraries (Qt GUI, Qt
// Widgets, OpenGL, and the window's own) are never loaded, as the dynamic
// loader reports every library it opens, and lib3mf only for a 3MF. With a
// display set too, as on a desktop.
TEST_F(Lote, BatchModeLoadsNoWindowLibrary)
{
    Grava("vaso.txt", "0 100\n60 40\n40 -100\n0 -100\n");
    const QStringList arquivos { "v.TXT", "v.stl", "v.obj", "v.ply", "v.3mf", "v.glb" };
    QList<QStringList> execucoes { { "--version" }, { "--help" }, { "--perfis=4" } };
    for (const QString& arquivo : arquivos)
        execucoes.append({ "--perfil", "vaso.txt", "--perfis", "8", "--saida", arquivo });
    for (const QStringList& argumentos : execucoes)
        for (const QStringList& tela : { QStringList {}, QStringList { "DISPLAY=:99" } }) {
            const TResultado r
                = Executa({ .Argumentos = argumentos, .Ambiente = tela + QStringList { "LD_DEBUG=libs" } });
            const std::string caso = (tela + argumentos).join(' ').toStdString();
            EXPECT_TRUE(r.erro.contains("libQt6Core.so")) << caso << ": the loader's report is missing";
            for (const char* biblioteca :
                { "libQt6Gui", "libQt6Widgets", "libQt6OpenGL", "libGL.so", "libGLX", "librovel_janela" })
                EXPECT_FALSE(r.erro.contains(QLatin1String(biblioteca))) << caso << " loads " << biblioteca;
            // lib3mf (with libzip and libcrypto) only when a 3MF is written.
            EXPECT_EQ(r.erro.contains("lib3MF.so"), argumentos.contains("v.3mf")) << caso;
        }
}

// An option with two hyphens that is neither ours nor Qt's is a mistake the
// user is told about, display or not, and nothing opens or is written. It is
// named even after one of Qt's, and a value of ours does not hide it.
TEST_F(Lote, UnknownOptionIsRefusedWithOrWithoutADisplay)
{
    const struct {
        QStringList argumentos;
        const char* nome;
    } casos[] = {
        { { "--perfl", "x" }, "--perfl" },
        { { "--perfl=x" }, "--perfl" },
        { { "--stile", "fusion" }, "--stile" },
        { { "-style", "fusion", "--perfl", "x" }, "--perfl" },
        { { "--perfil", "x.txt", "--perfis", "4", "--sadia", "a.stl" }, "--sadia" },
    };
    for (const QStringList& ambiente : { QStringList {}, QStringList { "QT_QPA_PLATFORM=offscreen" } })
        for (const auto& c : casos) {
            const TResultado r = Executa({ .Argumentos = c.argumentos, .Ambiente = ambiente });
            const std::string caso = (ambiente + c.argumentos).join(' ').toStdString();
            EXPECT_EQ(r.codigo, 2) << caso;
            EXPECT_TRUE(r.erro.startsWith(QStringLiteral("rovel: opção desconhecida: ") + c.nome))
                << caso << ": " << r.erro.toStdString();
            EXPECT_EQ(r.saida, "") << caso;
            EXPECT_EQ(Arquivos(), QStringList()) << caso;
        }
}

// A platform without OpenGL (Qt's offscreen one) cannot show the 3D view:
// the program says so and stops, instead of painting with no GL context.
TEST_F(Lote, WindowWithoutOpenGLSaysSo)
{
#ifndef ROVEL_JANELA
    GTEST_SKIP() << "built without the window";
#else
    const TResultado r = Executa(TExecucao { .Ambiente = { "QT_QPA_PLATFORM=offscreen" } });
    EXPECT_EQ(r.codigo, 1);
    EXPECT_TRUE(r.erro.contains("rovel: a tela (offscreen) não oferece OpenGL")) << r.erro.toStdString();
    EXPECT_EQ(r.saida, "");
#endif
}

// The window opens one profile file; named with more, the program says so
// and stops, display or not, whatever Qt's options stand between them (the
// value of one of Qt's is not a file).
TEST_F(Lote, WindowRefusesMoreThanOneProfile)
{
#ifndef ROVEL_JANELA
    GTEST_SKIP() << "built without the window";
#else
    Grava("a.txt", "0 100\n60 0\n0 -100\n");
    Grava("b.txt", "0 100\n60 0\n0 -100\n");
    const QStringList antes = Arquivos();
    for (const QStringList& ambiente : { QStringList {}, QStringList { "QT_QPA_PLATFORM=offscreen" } })
        for (const QStringList& argumentos :
            { QStringList { "a.txt", "b.txt" }, QStringList { "-style", "fusion", "a.txt", "b.txt" },
                QStringList { "a.txt", "-reverse", "b.txt" }, QStringList { "a.txt", "b.txt", "c.txt" } }) {
            const TResultado r = Executa({ .Argumentos = argumentos, .Ambiente = ambiente });
            const std::string caso = (ambiente + argumentos).join(' ').toStdString();
            EXPECT_EQ(r.codigo, 2) << caso;
            EXPECT_TRUE(r.erro.startsWith("rovel: a janela abre um perfil de cada vez"))
                << caso << ": " << r.erro.toStdString();
            EXPECT_TRUE(r.erro.contains("\"a.txt\", \"b.txt\"")) << caso << ": " << r.erro.toStdString();
            EXPECT_EQ(r.saida, "") << caso;
            EXPECT_EQ(Arquivos(), antes) << caso;
        }
#endif
}

// The up axis and the scale of each format, and both options over them.
TEST_F(Lote, AxisAndScaleFollowTheFormat)
{
    Grava("cone.txt", "0 150\n40 100\n0 -50\n");
    const struct {
        QStringList argumentos;
        const char* caixa;
    } casos[] = {
        { { "--saida", "a.stl" }, "caixa [-40, 40] x [-40, 40] x [-50, 150]" },
        { { "--saida", "a.3mf" }, "caixa [-40, 40] x [-40, 40] x [-50, 150]" },
        { { "--saida", "a.obj" }, "caixa [-40, 40] x [-40, 40] x [-50, 150]" },
        { { "--saida", "a.ply" }, "caixa [-40, 40] x [-40, 40] x [-50, 150]" },
        { { "--saida", "a.glb" }, "caixa [-0.04, 0.04] x [-0.05, 0.15] x [-0.04, 0.04]" },
        { { "--saida", "a.stl", "--eixo", "y", "--escala", "2" },
            "caixa [-80, 80] x [-100, 300] x [-80, 80]" },
        { { "--saida", "a.glb", "--escala", "1" }, "caixa [-40, 40] x [-50, 150] x [-40, 40]" },
    };
    for (const auto& c : casos) {
        const TResultado r
            = Executa(QStringList { "--perfil", "cone.txt", "--perfis", "4", "--soldar" } + c.argumentos);
        EXPECT_EQ(r.codigo, 0) << r.erro.toStdString();
        EXPECT_TRUE(r.saida.contains(QString::fromLatin1(c.caixa))) << r.saida.toStdString();
    }
}

// A profile that crosses itself is written, as the user may want it, with a
// warning; the word says what the surface is.
TEST_F(Lote, SelfIntersectingProfileIsWrittenWithAWarning)
{
    Grava("cruza.txt", "0 100\n60 100\n20 0\n60 -100\n20 100\n0 -100\n");
    const TResultado r
        = Executa({ "--perfil", "cruza.txt", "--perfis", "36", "--soldar", "--saida", "x.stl" });
    EXPECT_EQ(r.codigo, 0);
    EXPECT_TRUE(r.saida.endsWith(", autointersectante\n")) << r.saida.toStdString();
    EXPECT_TRUE(r.erro.contains("cruza a si mesmo")) << r.erro.toStdString();
    EXPECT_EQ(Le("x.stl").size(), 84 + 50 * 288);
}

TEST_F(Lote, UnwritableOutputExitsWithOne)
{
    Grava("perfil.txt", "1 2\n3 4\n");
    const TResultado r = Executa({ "--perfil", "perfil.txt", "--saida", "nao/existe.stl" });
    EXPECT_EQ(r.codigo, 1);
    EXPECT_TRUE(r.erro.contains("existe.stl")) << r.erro.toStdString();
    EXPECT_EQ(r.saida, "");
}

struct TCasoRuim {
    const char* nome;
    const char* perfil; // written as perfil.txt; nullptr for none
    QStringList argumentos;
    const char* mensagem; // must appear on standard error
};

// Named by its case in test listings.
void PrintTo(const TCasoRuim& Caso, std::ostream* Saida)
{
    *Saida << Caso.nome;
}

const TCasoRuim CasosRuins[] = {
    { "missing profile file", nullptr, { "--perfil", "perfil.txt" }, "perfil.txt: não foi possível ler" },
    { "not two numbers", "1 2\n3 x\n", { "--perfil", "perfil.txt" }, "perfil.txt:2: esperados dois números" },
    { "out of 32 bits", "# a\n\n1 4294967296\n", { "--perfil", "perfil.txt" }, "perfil.txt:3: número fora" },
    { "no points", "# nothing\n", { "--perfil", "perfil.txt" }, "perfil.txt: nenhum ponto" },
    { "no profile option", "1 2\n", { "--perfis", "4" }, "falta --perfil" },
    { "copies zero", "1 2\n", { "--perfil", "perfil.txt", "--perfis", "0" }, "--perfis" },
    { "copies not a number", "1 2\n", { "--perfil", "perfil.txt", "--perfis", "dez" }, "--perfis" },
    { "unknown format", "1 2\n", { "--perfil", "perfil.txt", "--formato", "dxf" }, "--formato" },
    { "unknown option", "1 2\n", { "--perfil", "perfil.txt", "--cores" }, "cores" },
    { "stray argument", "1 2\n", { "--perfil", "perfil.txt", "extra" }, "extra" },
    { "solid too large", "1 2\n3 4\n", { "--perfil", "perfil.txt", "--perfis", "2000000000" },
        "grande demais" },
    { "empty mesh of one point", "30 0\n", { "--perfil", "perfil.txt" }, "malha vazia" },
    { "empty mesh on the axis", "0 50\n0 -50\n", { "--perfil", "perfil.txt" }, "malha vazia" },
    { "mesh of one copy", "0 50\n30 0\n0 -50\n", { "--perfil", "perfil.txt", "--perfis", "1" },
        "pelo menos 3 cópias" },
    { "mesh of two copies", "0 50\n30 0\n0 -50\n", { "--perfil", "perfil.txt", "--perfis", "2" },
        "pelo menos 3 cópias" },
    { "unknown extension", "1 2\n3 4\n", { "--perfil", "perfil.txt", "--saida", "d.dat" }, "\".dat\" não é" },
    { "weld and split", "1 2\n3 4\n", { "--perfil", "perfil.txt", "--soldar", "--separar" },
        "não vão juntas" },
    { "unknown axis", "1 2\n", { "--perfil", "perfil.txt", "--eixo", "x" }, "--eixo" },
    { "scale zero", "1 2\n", { "--perfil", "perfil.txt", "--escala", "0" }, "--escala" },
    { "scale negative", "1 2\n", { "--perfil", "perfil.txt", "--escala", "-2" }, "--escala" },
    { "scale not a number", "1 2\n", { "--perfil", "perfil.txt", "--escala", "nan" }, "--escala" },
    { "smooth normals in STL", "1 2\n", { "--perfil", "perfil.txt", "--suave" }, "--suave" },
    { "scale for the text file", "1 2\n", { "--perfil", "perfil.txt", "--formato", "txt", "--escala", "2" },
        "txt" },
    { "wall past the axis", "0 0\n30 0\n30 60\n", { "--perfil", "perfil.txt", "--espessura", "35" },
        "perfil.txt: a parede de 35 mm passaria do eixo" },
    { "wall past the axis in the text file", "0 0\n30 0\n30 60\n",
        { "--perfil", "perfil.txt", "--espessura", "35", "--saida", "s.txt" }, "passaria do eixo" },
    { "wall on a closed profile", "0 50\n30 0\n0 -50\n", { "--perfil", "perfil.txt", "--espessura", "2" },
        "perfil aberto" },
    { "wall from the file past the axis", "# espessura: 35\n0 0\n30 0\n30 60\n", { "--perfil", "perfil.txt" },
        "passaria do eixo" },
    { "angle zero", "0 50\n30 0\n0 -50\n", { "--perfil", "perfil.txt", "--angulo", "0" }, "o ângulo vai" },
    { "angle beyond a turn", "0 50\n30 0\n0 -50\n", { "--perfil", "perfil.txt", "--angulo", "361" },
        "o ângulo vai" },
    { "angle not a number", "0 50\n30 0\n0 -50\n", { "--perfil", "perfil.txt", "--angulo", "meia" },
        "--angulo espera um número" },
    { "negative thickness", "0 0\n30 0\n", { "--perfil", "perfil.txt", "--espessura", "-2" },
        "a espessura é" },
    { "unknown side", "0 0\n30 0\n", { "--perfil", "perfil.txt", "--lado", "esquerdo" }, "--lado" },
    { "two copies from the file at a full turn", "# cópias: 2\n0 50\n30 0\n0 -50\n",
        { "--perfil", "perfil.txt" }, "pelo menos 3 cópias" },
};

class LoteRuim : public Lote, public testing::WithParamInterface<TCasoRuim> { };

TEST_P(LoteRuim, ExitsWithTwoAndWritesNothing)
{
    const TCasoRuim& caso = GetParam();
    if (caso.perfil)
        Grava("perfil.txt", caso.perfil);
    const QStringList antes = Arquivos();
    const QStringList saida
        = caso.argumentos.contains("--saida") ? QStringList() : QStringList { "--saida", "saida.stl" };
    const TResultado r = Executa(caso.argumentos + saida);
    EXPECT_EQ(r.codigo, 2);
    EXPECT_TRUE(r.erro.startsWith("rovel: ")) << r.erro.toStdString();
    EXPECT_TRUE(r.erro.contains(QString::fromUtf8(caso.mensagem))) << r.erro.toStdString();
    EXPECT_EQ(r.saida, "");
    EXPECT_EQ(Arquivos(), antes);
}

INSTANTIATE_TEST_SUITE_P(Casos, LoteRuim, testing::ValuesIn(CasosRuins), [](const auto& Info) {
    std::string nome = Info.param.nome;
    for (char& c : nome)
        if (c == ' ')
            c = '_';
    return nome;
});

} // namespace
