// SPDX-License-Identifier: MIT
// Export of the solid to "points.TXT": the exact bytes, number formatting,
// replacement of an earlier file, and failures that must leave the earlier
// file as it was. The listings' CSV, which shares the numbers.
#include "MontagemPrivada.h"
#include "RovelCsv.h"
#include "RovelMalha.h"
#include "RovelTexto.h"
#include "RovelUnit.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <sys/resource.h>
#include <unistd.h>
#include <utility>
#include <vector>

using namespace RovelUnit;

namespace {

QByteArray Le(const QString& Caminho)
{
    QFile f(Caminho);
    if (!f.open(QIODevice::ReadOnly))
        return "<missing>";
    return f.readAll();
}

// ASSERT failures here end only this helper, not the calling test, so a failed set-up write shows
// up as a mismatch in the later checks.
void Grava(const QString& Caminho, const QByteArray& Conteudo)
{
    QFile f(Caminho);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // A short write counts as a failure, since the returned count must equal the whole size.
    ASSERT_EQ(f.write(Conteudo), Conteudo.size());
}

// Each test exports a solid of its own: the fixture is that solid.
class Exportacao : public testing::Test, protected TSolido {
protected:
    void GeraExemplo()
    {
        const std::vector<TPontoPerfil> perfil = { { 40, 50 }, { 40, -50 } };
        ASSERT_TRUE(GeraSolido(perfil, 2, 90.0));
    }

    // A larger solid, so that a failing write fails part way through.
    void GeraGrande()
    {
        std::vector<TPontoPerfil> perfil;
        // 101 profile points, with x running from 10 to 110 and y from 140 down to -60 in steps of
        // 2.
        for (int i = 0; i < 101; ++i)
            perfil.push_back({ 10 + i, 140 - 2 * i });
        ASSERT_TRUE(GeraSolido(perfil, 101, 10.0));
    }

    // Each test needs its own empty directory: without it, Caminho() and Arquivos() would point
    // nowhere usable.
    void SetUp() override { ASSERT_TRUE(dir.isValid()); }
    QString Caminho(const QString& Nome = QStringLiteral("points.TXT")) const { return dir.filePath(Nome); }
    // Hidden files are listed too, so a leftover temporary file shows up even if its name starts
    // with a dot.
    QStringList Arquivos() const { return QDir(dir.path()).entryList(QDir::Files | QDir::Hidden); }

    QTemporaryDir dir;
};

} // namespace

TEST_F(Exportacao, TwoPointExampleMatchesTheFixtureByteForByte)
{
    GeraExemplo();
    GravaArquivo(*this, Caminho());
    EXPECT_EQ(Le(Caminho()), Le(QStringLiteral(ROVEL_TEST_DATA "/exemplo_2x4.TXT")));
}

TEST_F(Exportacao, BeforeAnyGenerationWritesEmptyLists)
{
    GravaArquivo(*this, Caminho());
    // With nothing generated, both counts are 0 and only the header, the counts and FIM are
    // written, each line ending in CRLF.
    EXPECT_EQ(Le(Caminho()), QByteArray("OBJETO GERADO PELO ROVEL\r\nVERTICES 0\r\nFACES 0\r\nFIM\r\n"));
}

TEST_F(Exportacao, DefaultNameLandsInTheCurrentDirectory)
{
    const QString antes = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(dir.path()));
    GravaArquivo(*this);
    // Restores the working directory so later tests in the same process start where they did.
    QDir::setCurrent(antes);
    EXPECT_TRUE(Le(Caminho()).startsWith("OBJETO GERADO PELO ROVEL\r\n"));
}

TEST_F(Exportacao, CoordinatesHaveTwoDecimalsAndKeepTheirSign)
{
    struct Caso {
        double valor;
        const char* texto;
    };
    // The sign is kept for tiny negatives (-2.5e-18 gives -0.00). The exact tie 0.125 gives 0.12,
    // and -0.996 rounds to -1.00. Both int32 extremes print in full with two decimals.
    const Caso casos[] = { { 100, "100.00" }, { -50, "-50.00" }, { -2.5e-18, "-0.00" }, { 0, "0.00" },
        { 2.5e-18, "0.00" }, { 0.125, "0.12" }, { -0.996, "-1.00" }, { 2147483647, "2147483647.00" },
        { -2147483648.0, "-2147483648.00" } };
    const int32_t n = static_cast<int32_t>(std::size(casos));
    // Fills the vertex list and NumVertices directly, without generating, so each case becomes one
    // vertex with three equal coordinates.
    Vertices.assign(static_cast<std::size_t>(n), {});
    for (int32_t i = 0; i < n; ++i)
        Vertices[static_cast<std::size_t>(i)] = { casos[i].valor, casos[i].valor, casos[i].valor };
    NumVertices = n;

    GravaArquivo(*this, Caminho());
    const QList<QByteArray> linhas = Le(Caminho()).split('\n');
    for (int32_t i = 0; i < n; ++i) {
        const QByteArray t(casos[i].texto);
        EXPECT_EQ(linhas[2 + i], t + " " + t + " " + t + "\r") << casos[i].valor;
    }
}

// The file and the clipboard's text are the same bytes, in the text
// export's number format.
TEST_F(Exportacao, ListingsAsCsvMatchTheFixturesByteForByte)
{
    GeraExemplo();
    const std::pair<TListagem, const char*> casos[] = {
        { TListagem::Vertices, "exemplo_2x4_vertices.csv" },
        { TListagem::Triangulos, "exemplo_2x4_triangulos.csv" },
    };
    for (const auto& [listagem, fixture] : casos) {
        const QByteArray esperado = Le(QStringLiteral(ROVEL_TEST_DATA "/") + QLatin1String(fixture));
        // Both listings go to the same lista.csv, so each pass also checks that the earlier CSV is
        // overwritten.
        GravaCsv(Caminho(QStringLiteral("lista.csv")), *this, listagem);
        EXPECT_EQ(Le(Caminho(QStringLiteral("lista.csv"))), esperado) << fixture;
        EXPECT_EQ(TextoCsv(*this, listagem).toUtf8(), esperado) << fixture;
    }
}

TEST_F(Exportacao, SecondExportReplacesTheFirst)
{
    // The larger solid's file is written first; any of its bytes left beyond the smaller file's
    // end would break the byte comparison.
    GeraGrande();
    GravaArquivo(*this, Caminho());
    GeraExemplo();
    GravaArquivo(*this, Caminho());
    EXPECT_EQ(Le(Caminho()), Le(QStringLiteral(ROVEL_TEST_DATA "/exemplo_2x4.TXT")));
    EXPECT_EQ(Arquivos(), QStringList { "points.TXT" });
}

TEST_F(Exportacao, UnwritablePlaceRaisesWithNameAndReason)
{
    // A regular file named "arquivo" makes "arquivo/points.TXT" impossible to open.
    Grava(Caminho("arquivo"), "x");
    // A path through a regular file fails for every user, root included.
    const QString caminho = Caminho("arquivo/points.TXT");
    try {
        GravaArquivo(*this, caminho);
        FAIL() << "no error raised";
    } catch (const EErroArquivo& e) {
        EXPECT_EQ(e.Arquivo(), caminho);
        EXPECT_FALSE(e.Motivo().isEmpty());
        EXPECT_TRUE(e.Mensagem().contains(caminho));
    }
}

TEST_F(Exportacao, FailedWriteLeavesTheEarlierFileIntact)
{
    const QByteArray anterior = "OBJETO GERADO PELO ROVEL\r\nVERTICES 0\r\nFACES 0\r\nFIM\r\n";
    Grava(Caminho(), anterior);
    GeraGrande();

    // A file size limit makes the write fail part way, even for root.
    std::signal(SIGXFSZ, SIG_IGN);
    rlimit antes {};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &antes), 0);
    rlimit limite = antes;
    // Only the soft limit is lowered, so it can be raised back without privilege. The large
    // solid's text passes 4096 bytes, so the write stops part way.
    limite.rlim_cur = 4096;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limite), 0);
    QString motivo;
    try {
        GravaArquivo(*this, Caminho());
    } catch (const EErroArquivo& e) {
        motivo = e.Motivo();
    }
    // The limit is restored before the later export, which must write the whole file.
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &antes), 0);
    // The system's reason, not "Unknown error" from a write cut short.
    EXPECT_EQ(motivo, TextoErroSistema(EFBIG));

    EXPECT_EQ(Le(Caminho()), anterior);
    EXPECT_EQ(Arquivos(), QStringList { "points.TXT" }) << "no temporary file left behind";
    // After the failure, a new export into the same place must succeed completely.
    GravaArquivo(*this, Caminho());
    EXPECT_TRUE(Le(Caminho()).endsWith("FIM\r\n"));
}

TEST_F(Exportacao, ReadOnlyDirectoryLeavesTheEarlierFileIntact)
{
    const QByteArray anterior = "anterior\r\n";
    Grava(Caminho(), anterior);
    GeraExemplo();
    // Permission bits do not stop root: a read-only mount does.
    const bool root = geteuid() == 0;
    if (root) {
        // An empty reason means the mount is now read-only; otherwise the test is skipped with
        // that reason.
        const QString motivo = MontagemPrivada::TornaSomenteLeitura(dir.path());
        if (!motivo.isEmpty())
            GTEST_SKIP() << "no read-only mount for root: " << motivo.toStdString();
    } else {
        // Owner read and execute only: the directory can still be listed and entered but not
        // written to.
        ASSERT_TRUE(QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::ExeOwner));
    }
    EXPECT_THROW(GravaArquivo(*this, Caminho()), EErroArquivo);
    // Write access comes back before the checks, so the listing works and QTemporaryDir can later
    // delete the directory's contents.
    if (root)
        MontagemPrivada::Desmonta(dir.path());
    else
        QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    EXPECT_EQ(Le(Caminho()), anterior);
    EXPECT_EQ(Arquivos(), QStringList { "points.TXT" }) << "no temporary file left behind";
}
