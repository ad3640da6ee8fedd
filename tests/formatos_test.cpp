// The mesh files, read back byte by byte: what each format fixes (headers,
// counts, record sizes) and that every record holds the store's values, the
// STL normals being exactly the ones the view draws with.
#include "RovelDesenho.h"
#include "RovelMalha.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include <cstring>
#include <vector>

using namespace RovelUnit;

namespace {

// A cone closed at the base: its tip and the base's centre lie on the axis.
void GeraCone()
{
    const std::vector<TPontoPerfil> perfil = { { 0, 100 }, { 80, -60 }, { 50, -100 }, { 0, -100 } };
    ASSERT_TRUE(GeraSolido(perfil, 4, 360.0 / 12));
}

template <typename T> T Le(const QByteArray& Dados, qsizetype Posicao)
{
    T v;
    std::memcpy(&v, Dados.constData() + Posicao, sizeof v);
    return v;
}

// What the mesh files hold for a coordinate: a float, zero without a sign.
float Posicao(double V)
{
    return static_cast<float>(V) + 0.0f;
}

class Formatos : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        GeraCone();
    }
    QByteArray Grava(TFormatoMalha Formato, const TMalha& Malha, bool Inverte = false)
    {
        const QString caminho = dir.filePath(QStringLiteral("malha"));
        GravaMalha(caminho, Formato, Malha, Inverte);
        QFile f(caminho);
        EXPECT_TRUE(f.open(QIODevice::ReadOnly));
        return f.readAll();
    }

    QTemporaryDir dir;
};

TEST_F(Formatos, StlFacetsCarryTheViewsNormalsAndCorners)
{
    for (const bool inverte : { false, true }) {
        const QByteArray stl = Grava(TFormatoMalha::Stl, TMalha(), inverte);
        ASSERT_EQ(stl.size(), 84 + 50 * NumTriangulos);
        EXPECT_FALSE(stl.startsWith("solid")) << "a binary header must not look like a text STL";
        EXPECT_EQ(Le<uint32_t>(stl, 80), static_cast<uint32_t>(NumTriangulos));

        qsizetype p = 84;
        PercorreSolido(
            inverte ? 0 : 1, [&](const TVertice& N, const TVertice& A, const TVertice& B, const TVertice& C) {
                EXPECT_EQ(Le<float>(stl, p), static_cast<float>(N.x));
                EXPECT_EQ(Le<float>(stl, p + 4), static_cast<float>(N.y));
                EXPECT_EQ(Le<float>(stl, p + 8), static_cast<float>(N.z));
                // Reversed faces are written corner by corner in reverse, so that
                // the winding agrees with the normal.
                const TVertice* cantos[] = { &A, &B, &C };
                for (int k = 0; k < 3; ++k) {
                    const TVertice& v = *cantos[inverte ? 2 - k : k];
                    const qsizetype q = p + 12 + 12 * k;
                    EXPECT_EQ(Le<float>(stl, q), Posicao(v.x));
                    EXPECT_EQ(Le<float>(stl, q + 4), Posicao(v.y));
                    EXPECT_EQ(Le<float>(stl, q + 8), Posicao(v.z));
                }
                EXPECT_EQ(Le<uint16_t>(stl, p + 48), 0);
                p += 50;
            });
    }
}

TEST_F(Formatos, PlyHeaderCountsAndRecords)
{
    const TMalha malha = TMalha::Solda();
    const QByteArray ply = Grava(TFormatoMalha::Ply, malha);
    const QByteArray cabecalho = QByteArrayLiteral("ply\nformat binary_little_endian 1.0\n"
                                                   "comment Rovel: solido de revolucao\nelement vertex 26\n"
                                                   "property float x\nproperty float y\nproperty float z\n"
                                                   "element face 48\nproperty list uchar int vertex_indices\n"
                                                   "end_header\n");
    ASSERT_TRUE(ply.startsWith(cabecalho));
    ASSERT_EQ(malha.NumVertices(), 26);
    ASSERT_EQ(malha.NumTriangulos(), 48);
    ASSERT_EQ(ply.size(), cabecalho.size() + 12 * 26 + 13 * 48);

    qsizetype p = cabecalho.size();
    malha.PercorreVertices([&](const TVertice& V) {
        EXPECT_EQ(Le<float>(ply, p), Posicao(V.x));
        EXPECT_EQ(Le<float>(ply, p + 4), Posicao(V.y));
        EXPECT_EQ(Le<float>(ply, p + 8), Posicao(V.z));
        p += 12;
    });
    malha.PercorreTriangulos([&](int32_t A, int32_t B, int32_t C) {
        EXPECT_EQ(ply[p], 3);
        EXPECT_EQ(Le<int32_t>(ply, p + 1), A);
        EXPECT_EQ(Le<int32_t>(ply, p + 5), B);
        EXPECT_EQ(Le<int32_t>(ply, p + 9), C);
        p += 13;
    });
}

TEST_F(Formatos, ObjListsVerticesAndOneBasedFaces)
{
    for (const bool inverte : { false, true }) {
        const TMalha malha = TMalha::Solda();
        const QList<QByteArray> linhas = Grava(TFormatoMalha::Obj, malha, inverte).split('\n');
        ASSERT_EQ(linhas.size(), 1 + 26 + 48 + 1);
        EXPECT_TRUE(linhas.front().startsWith("# "));
        EXPECT_EQ(linhas.back(), "");

        int i = 1;
        malha.PercorreVertices([&](const TVertice& V) {
            const QList<QByteArray> c = linhas[i++].split(' ');
            ASSERT_EQ(c.size(), 4);
            EXPECT_EQ(c[0], "v");
            EXPECT_EQ(c[1].toFloat(), Posicao(V.x));
            EXPECT_EQ(c[2].toFloat(), Posicao(V.y));
            EXPECT_EQ(c[3].toFloat(), Posicao(V.z));
        });
        malha.PercorreTriangulos([&](int32_t A, int32_t B, int32_t C) {
            if (inverte)
                std::swap(A, C);
            EXPECT_EQ(linhas[i++],
                "f " + QByteArray::number(A + 1) + ' ' + QByteArray::number(B + 1) + ' '
                    + QByteArray::number(C + 1));
        });
    }
}

TEST_F(Formatos, TextFormatOfAWeldedMeshListsItsOwnVertices)
{
    const QList<QByteArray> linhas = Grava(TFormatoMalha::Texto, TMalha::Solda()).split('\n');
    EXPECT_EQ(linhas[1], "VERTICES 26\r");
    EXPECT_EQ(linhas[2], "0.00 100.00 0.00\r");
    EXPECT_EQ(linhas[2 + 26], "FACES 48\r");
    EXPECT_EQ(linhas[2 + 26 + 1], "3 0 4 1 0000FF\r");
    EXPECT_EQ(linhas[2 + 26 + 1 + 48], "FIM\r");
}

TEST_F(Formatos, FailedWriteRaisesWithTheFileName)
{
    const QString caminho = dir.filePath(QStringLiteral("nao/existe.stl"));
    try {
        GravaMalha(caminho, TFormatoMalha::Stl, TMalha(), false);
        FAIL() << "no error raised";
    } catch (const EErroArquivo& e) {
        EXPECT_EQ(e.Arquivo(), caminho);
    }
}

} // namespace
