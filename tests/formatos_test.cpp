// SPDX-License-Identifier: MIT
// The mesh files byte by byte: a small solid in every format against files
// checked in (read by outside readers when they were made), names, program,
// date and colour included, and what each format fixes whatever the solid:
// STL's header, counts and outward unit normals, reversed faces, the OBJ's
// material file, glTF's indices, the 3MF thumbnail, the text format of a
// welded store, and the error of a write that cannot happen.
#include "RovelMalha.h"
#include "RovelMiniatura.h"
#include "RovelRevolucao.h"
#include "RovelTexto.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QtEndian>

#include <sys/resource.h>

#include <array>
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

// What the reference files say of the octahedron besides its mesh.
TDescricaoMalha Descricao(TFormatoMalha Formato)
{
    TDescricaoMalha d;
    d.Nome = QStringLiteral("octaedro");
    d.Aplicacao = QStringLiteral("Rovel 1.0");
    d.Data = QStringLiteral("2026-12-15");
    d.Cor = { 204, 102, 51 };
    d.Eixo = EixoPadrao(Formato);
    return d;
}

class Formatos : public testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(dir.isValid()); }
    QByteArray Grava(TFormatoMalha Formato, const TMalhaArquivo& Malha, const QString& Nome = "octaedro")
    {
        const QString caminho = dir.filePath(Nome);
        GravaMalha(caminho, Formato, Malha, Descricao(Formato));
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
    const QString referencias = QString::fromUtf8(ROVEL_TEST_DATA "/");
    for (const auto& c : casos)
        EXPECT_EQ(Grava(c.formato, Octaedro(c.formato), QLatin1String(c.arquivo)),
            LeArquivo(referencias + QLatin1String(c.arquivo)))
            << c.arquivo;
    // The OBJ's material, beside it.
    EXPECT_EQ(LeArquivo(dir.filePath("octaedro.mtl")), LeArquivo(referencias + "octaedro.mtl"));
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
    // The comment, mtllib, o, the vertices, usemtl, the faces.
    ASSERT_EQ(direto.size(), 3 + 6 + 1 + 8 + 1);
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

TEST_F(Formatos, TextFormatOfAWeldedSolidListsItsOwnVertices)
{
    const std::vector<TPontoPerfil> cone = { { 0, 100 }, { 80, -60 }, { 50, -100 }, { 0, -100 } };
    TSolido solido;
    ASSERT_TRUE(solido.GeraSolido(cone, 4, 360.0 / 12));
    const QString caminho = dir.filePath(QStringLiteral("points.TXT"));
    GravaTexto(caminho, TMalha::Solda(solido), false);
    const QList<QByteArray> linhas = LeArquivo(caminho).split('\n');
    EXPECT_EQ(linhas[1], "VERTICES 26\r");
    EXPECT_EQ(linhas[2], "0.00 100.00 0.00\r");
    EXPECT_EQ(linhas[2 + 26], "FACES 48\r");
    EXPECT_EQ(linhas[2 + 26 + 1], "3 0 4 1 0000FF\r");
    EXPECT_EQ(linhas[2 + 26 + 1 + 48], "FIM\r");
}

// The OBJ's material goes beside it under a name mtllib can carry; a
// material that cannot be written fails the export and leaves the earlier
// OBJ as it was; an OBJ going somewhere that is not a file gets none.
TEST_F(Formatos, ObjMaterialFileGoesBesideItOrTheExportFails)
{
    const QByteArray obj = Grava(TFormatoMalha::Obj, Octaedro(TFormatoMalha::Obj), "meu vaso.obj");
    EXPECT_TRUE(obj.contains("\nmtllib meu_vaso.mtl\n")) << obj.constData();
    EXPECT_TRUE(LeArquivo(dir.filePath("meu_vaso.mtl")).contains("\nKd 0.8 0.4 0.2\n"));

    ASSERT_TRUE(QDir(dir.path()).mkdir("bloqueado.mtl"));
    {
        QFile anterior(dir.filePath("bloqueado.obj"));
        ASSERT_TRUE(anterior.open(QIODevice::WriteOnly));
        anterior.write("anterior");
    }
    EXPECT_THROW(Grava(TFormatoMalha::Obj, Octaedro(TFormatoMalha::Obj), "bloqueado.obj"), EErroArquivo);
    EXPECT_EQ(LeArquivo(dir.filePath("bloqueado.obj")), "anterior");

    GravaMalha("/dev/null", TFormatoMalha::Obj, Octaedro(TFormatoMalha::Obj), Descricao(TFormatoMalha::Obj));
    EXPECT_FALSE(QFile::exists("/dev/null.mtl"));
}

// A name from outside (a file name) stays one line, and PLY's header, which
// its readers take as ASCII, gets it without accents.
TEST_F(Formatos, SolidNameStaysOneLineAndPlyGetsItInAscii)
{
    TDescricaoMalha d = Descricao(TFormatoMalha::Ply);
    d.Nome = QStringLiteral("peão\nend_header\r");
    const QString ply = dir.filePath("peao.ply"), obj = dir.filePath("peao.obj");
    GravaMalha(ply, TFormatoMalha::Ply, Octaedro(TFormatoMalha::Ply), d);
    GravaMalha(obj, TFormatoMalha::Obj, Octaedro(TFormatoMalha::Obj), d);
    EXPECT_TRUE(LeArquivo(ply).contains("\ncomment peao end_header\nelement vertex 6\n"));
    EXPECT_TRUE(LeArquivo(obj).contains(QStringLiteral("\no peão end_header\nv ").toUtf8()));
}

// The JSON chunk of a binary glTF.
QJsonObject JsonGlb(const QByteArray& Glb)
{
    const auto tamanho = Le<uint32_t>(Glb, 12);
    return QJsonDocument::fromJson(Glb.mid(20, tamanho)).object();
}

// Flat faces keep their corners apart (each with its face's normal); smooth
// normals share a vertex among the corners that share a normal, through
// indices. Either way the generator, node and mesh carry the names.
TEST_F(Formatos, GlbSharesCornersThroughIndicesWithSmoothNormals)
{
    const std::vector<TPontoPerfil> vaso = { { 0, 100 }, { 30, 100 }, { 45, 60 }, { 60, -60 }, { 0, -100 } };
    for (const bool suave : { false, true }) {
        TOpcoesMalha opcoes;
        opcoes.Solda = true;
        opcoes.Suave = suave;
        opcoes.Eixo = TEixo::Y;
        const TMalhaArquivo malha = *TMalhaArquivo::Gera(vaso, 12, opcoes);
        const QJsonObject json = JsonGlb(Grava(TFormatoMalha::Glb, malha, "vaso.glb"));
        EXPECT_EQ(json["asset"]["generator"].toString(), "Rovel 1.0");
        EXPECT_EQ(json["nodes"][0]["name"].toString(), "octaedro");
        EXPECT_EQ(json["meshes"][0]["name"].toString(), "octaedro");
        const QJsonObject primitiva = json["meshes"][0]["primitives"][0].toObject();
        const int vertices = json["accessors"][primitiva["attributes"]["POSITION"].toInt()]["count"].toInt();
        EXPECT_EQ(primitiva.contains("indices"), suave);
        if (suave) {
            EXPECT_EQ(vertices, static_cast<int>(malha.Normais().size()));
            EXPECT_LT(vertices, static_cast<int>(3 * malha.Triangulos().size()));
            EXPECT_EQ(json["accessors"][primitiva["indices"].toInt()]["count"].toInt(),
                static_cast<int>(3 * malha.Triangulos().size()));
        } else {
            EXPECT_EQ(vertices, static_cast<int>(3 * malha.Triangulos().size()));
        }
    }
}

// The pixels of one of our PNGs (RGBA, unfiltered rows): decoded here, as
// the model has no image library.
std::vector<std::array<uint8_t, 4>> Pixels(const QByteArray& Png, int& Lado)
{
    EXPECT_TRUE(Png.startsWith("\x89PNG\r\n\x1a\n"));
    Lado = static_cast<int>(qFromBigEndian<uint32_t>(Png.constData() + 16));
    const uint32_t tamanho = qFromBigEndian<uint32_t>(Png.constData() + 33);
    EXPECT_EQ(Png.mid(37, 4), "IDAT");
    // qUncompress wants the size before the zlib stream, as qCompress puts it.
    QByteArray comTamanho(4, '\0');
    qToBigEndian(static_cast<uint32_t>(Lado * (1 + 4 * Lado)), comTamanho.data());
    const QByteArray linhas = qUncompress(comTamanho + Png.mid(41, tamanho));
    EXPECT_EQ(linhas.size(), Lado * (1 + 4 * Lado));
    std::vector<std::array<uint8_t, 4>> pixels;
    for (int y = 0; y < Lado; ++y)
        for (int x = 0; x < Lado; ++x) {
            std::array<uint8_t, 4> p;
            std::memcpy(p.data(), linhas.constData() + y * (1 + 4 * Lado) + 1 + 4 * x, 4);
            pixels.push_back(p);
        }
    return pixels;
}

// The thumbnail shows the solid upright whatever the file's up axis: the
// same picture for Y up and Z up; opaque in the middle, in the solid's
// colour lit, transparent at the corners, narrower at a cone's tip.
TEST_F(Formatos, ThumbnailShowsTheSolidUpright)
{
    const std::vector<TPontoPerfil> cone = { { 0, 100 }, { 80, -100 }, { 0, -100 } };
    TOpcoesMalha opcoes;
    opcoes.Solda = true;
    opcoes.Eixo = TEixo::Y;
    const QByteArray y = MiniaturaPng(*TMalhaArquivo::Gera(cone, 36, opcoes), { 0, 200, 0 }, TEixo::Y, 64);
    opcoes.Eixo = TEixo::Z;
    const QByteArray z = MiniaturaPng(*TMalhaArquivo::Gera(cone, 36, opcoes), { 0, 200, 0 }, TEixo::Z, 64);
    EXPECT_EQ(y, z);
    int lado = 0;
    const auto pixels = Pixels(z, lado);
    ASSERT_EQ(lado, 64);
    auto pixel = [&](int X, int Y) { return pixels[static_cast<std::size_t>(Y * lado + X)]; };
    EXPECT_EQ(pixel(0, 0)[3], 0);
    EXPECT_EQ(pixel(32, 40)[3], 255);
    EXPECT_EQ(pixel(32, 40)[0], 0);
    EXPECT_GT(pixel(32, 40)[1], 50);
    auto largura = [&](int Y) {
        int n = 0;
        for (int x = 0; x < lado; ++x)
            n += pixel(x, Y)[3] == 255;
        return n;
    };
    EXPECT_LT(largura(12), largura(44)) << "the tip is at the top";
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
