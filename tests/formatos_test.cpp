// SPDX-License-Identifier: MIT
// The mesh files byte by byte: a small solid in every format against files
// checked in (read by outside readers when they were made), and what each
// format fixes whatever the solid: STL's header, counts and outward unit
// normals, reversed faces, the text format of a welded store, and the error
// of a write that cannot happen.
#include "RovelMalha.h"
#include "RovelRevolucao.h"
#include "RovelTexto.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <sys/resource.h>

#include <cerrno>
#include <cmath>
#include <csignal>
#include <cstring>
#include <vector>

using namespace RovelUnit;

namespace {

template <typename T> T Le(const QByteArray& Dados, qsizetype Posicao)
{
    T v;
    std::memcpy(&v, Dados.constData() + Posicao, sizeof v);
    return v;
}

QByteArray LeArquivo(const QString& Caminho)
{
    QFile f(Caminho);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << Caminho.toStdString();
    return f.readAll();
}

// Four copies of a three-point profile from the axis to the axis: welded, an
// octahedron of 6 vertices and 8 faces.
TMalhaArquivo Octaedro(TFormatoMalha Formato, bool Inverte = false)
{
    const std::vector<TPontoPerfil> perfil = { { 0, 50 }, { 40, 0 }, { 0, -50 } };
    TOpcoesMalha opcoes;
    opcoes.Solda = true;
    opcoes.Inverte = Inverte;
    opcoes.Eixo = EixoPadrao(Formato);
    opcoes.Escala = EscalaPadrao(Formato);
    return *TMalhaArquivo::Gera(perfil, 4, opcoes);
}

class Formatos : public testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(dir.isValid()); }
    QByteArray Grava(TFormatoMalha Formato, const TMalhaArquivo& Malha)
    {
        const QString caminho = dir.filePath(QStringLiteral("malha"));
        GravaMalha(caminho, Formato, Malha);
        return LeArquivo(caminho);
    }

    QTemporaryDir dir;
};

TEST_F(Formatos, EveryFormatMatchesItsReferenceFile)
{
    const struct {
        TFormatoMalha formato;
        const char* arquivo;
    } casos[] = {
        { TFormatoMalha::Stl, "octaedro.stl" },
        { TFormatoMalha::Obj, "octaedro.obj" },
        { TFormatoMalha::Ply, "octaedro.ply" },
        { TFormatoMalha::Tmf, "octaedro.3mf" },
        { TFormatoMalha::Glb, "octaedro.glb" },
    };
    for (const auto& c : casos)
        EXPECT_EQ(Grava(c.formato, Octaedro(c.formato)),
            LeArquivo(QString::fromUtf8(ROVEL_TEST_DATA "/") + QLatin1String(c.arquivo)))
            << c.arquivo;
}

// Every facet: a unit normal that agrees with its corners' winding and points
// away from the solid's centre, standing on Z.
TEST_F(Formatos, StlFacetsHaveOutwardUnitNormals)
{
    for (const bool inverte : { false, true }) {
        const QByteArray stl = Grava(TFormatoMalha::Stl, Octaedro(TFormatoMalha::Stl, inverte));
        ASSERT_EQ(stl.size(), 84 + 50 * 8);
        EXPECT_FALSE(stl.startsWith("solid")) << "a binary header must not look like a text STL";
        EXPECT_EQ(Le<uint32_t>(stl, 80), 8u);
        for (qsizetype p = 84; p < stl.size(); p += 50) {
            float v[12];
            std::memcpy(v, stl.constData() + p, sizeof v);
            const float ux = v[6] - v[3], uy = v[7] - v[4], uz = v[8] - v[5];
            const float wx = v[9] - v[3], wy = v[10] - v[4], wz = v[11] - v[5];
            const float cx = uy * wz - uz * wy, cy = uz * wx - ux * wz, cz = ux * wy - uy * wx;
            EXPECT_NEAR(std::hypot(v[0], v[1], v[2]), 1.0, 1e-6);
            EXPECT_GT(v[0] * cx + v[1] * cy + v[2] * cz, 0) << "normal against the winding";
            const float fora
                = v[0] * (v[3] + v[6] + v[9]) + v[1] * (v[4] + v[7] + v[10]) + v[2] * (v[5] + v[8] + v[11]);
            EXPECT_EQ(fora > 0, !inverte);
            for (int k = 0; k < 3; ++k)
                EXPECT_LE(std::abs(v[5 + 3 * k]), 50.0f);
            EXPECT_EQ(Le<uint16_t>(stl, p + 48), 0);
        }
    }
}

TEST_F(Formatos, ReversedFacesListTheirCornersBackwards)
{
    const QList<QByteArray> direto = Grava(TFormatoMalha::Obj, Octaedro(TFormatoMalha::Obj)).split('\n');
    const QList<QByteArray> inverso
        = Grava(TFormatoMalha::Obj, Octaedro(TFormatoMalha::Obj, true)).split('\n');
    ASSERT_EQ(direto.size(), 1 + 6 + 8 + 1);
    ASSERT_EQ(inverso.size(), direto.size());
    for (qsizetype i = 0; i < direto.size(); ++i) {
        if (!direto[i].startsWith("f ")) {
            EXPECT_EQ(inverso[i], direto[i]);
            continue;
        }
        const QList<QByteArray> a = direto[i].split(' '), b = inverso[i].split(' ');
        EXPECT_EQ(b, (QList<QByteArray> { "f", a[3], a[2], a[1] }));
    }
}

TEST_F(Formatos, TextFormatOfAWeldedStoreListsItsOwnVertices)
{
    const std::vector<TPontoPerfil> cone = { { 0, 100 }, { 80, -60 }, { 50, -100 }, { 0, -100 } };
    ASSERT_TRUE(GeraSolido(cone, 4, 360.0 / 12));
    const QString caminho = dir.filePath(QStringLiteral("points.TXT"));
    GravaTexto(caminho, TMalha::Solda(), false);
    const QList<QByteArray> linhas = LeArquivo(caminho).split('\n');
    EXPECT_EQ(linhas[1], "VERTICES 26\r");
    EXPECT_EQ(linhas[2], "0.00 100.00 0.00\r");
    EXPECT_EQ(linhas[2 + 26], "FACES 48\r");
    EXPECT_EQ(linhas[2 + 26 + 1], "3 0 4 1 0000FF\r");
    EXPECT_EQ(linhas[2 + 26 + 1 + 48], "FIM\r");
}

// A write cut short part way (a file size limit, which stops root too) in the
// formats whose bytes pass through a library's callbacks as well: the
// system's reason reaches the caller, the earlier file stays as it was and
// no temporary file is left.
TEST_F(Formatos, WriteCutShortKeepsTheEarlierFile)
{
    std::vector<TPontoPerfil> perfil;
    for (int i = 0; i <= 100; ++i)
        perfil.push_back({ static_cast<int32_t>(std::lround(1000 * std::sin(i * M_PI / 100))),
            static_cast<int32_t>(std::lround(1000 * std::cos(i * M_PI / 100))) });
    TOpcoesMalha opcoes;
    opcoes.Solda = true;
    const TMalhaArquivo malha = *TMalhaArquivo::Gera(perfil, 360, opcoes);
    const QString caminho = dir.filePath(QStringLiteral("malha"));
    std::signal(SIGXFSZ, SIG_IGN);
    for (const TFormatoMalha formato : { TFormatoMalha::Stl, TFormatoMalha::Tmf, TFormatoMalha::Glb }) {
        const QByteArray anterior = "anterior";
        {
            QFile f(caminho);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(anterior);
        }
        rlimit antes {};
        ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &antes), 0);
        rlimit limite = antes;
        limite.rlim_cur = 64 * 1024;
        ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limite), 0);
        QString motivo;
        try {
            GravaMalha(caminho, formato, malha);
        } catch (const EErroArquivo& e) {
            motivo = e.Motivo();
        }
        ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &antes), 0);
        EXPECT_EQ(motivo, TextoErroSistema(EFBIG));
        EXPECT_EQ(LeArquivo(caminho), anterior);
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList { "malha" })
            << "no temporary file left";
    }
}

TEST_F(Formatos, FailedWriteRaisesWithTheFileName)
{
    for (const TFormatoMalha formato : { TFormatoMalha::Stl, TFormatoMalha::Tmf, TFormatoMalha::Glb }) {
        const QString caminho = dir.filePath(QStringLiteral("nao/existe"));
        try {
            GravaMalha(caminho, formato, Octaedro(formato));
            ADD_FAILURE() << "no error raised";
        } catch (const EErroArquivo& e) {
            EXPECT_EQ(e.Arquivo(), caminho);
        }
    }
}

} // namespace
