// SPDX-License-Identifier: MIT
// Profile files: what the reader accepts, what it refuses (with the file and
// the line at fault), and that a written profile reads back the same.
#include "RovelEscritor.h"
#include "RovelPerfil.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cctype>
#include <limits>
#include <string>
#include <vector>

using namespace RovelUnit;

namespace {

class Perfil : public testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(dir.isValid()); }
    QString Caminho(const char* Nome = "perfil.txt") const { return dir.filePath(QString::fromLatin1(Nome)); }
    QString Grava(const QByteArray& Conteudo) const
    {
        QFile f(Caminho());
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        EXPECT_EQ(f.write(Conteudo), Conteudo.size());
        return Caminho();
    }

    QTemporaryDir dir;
};

// A case's name as a test name: letters and digits, the rest '_'.
template <typename TCaso> std::string NomeDoCaso(const testing::TestParamInfo<TCaso>& Info)
{
    std::string nome = Info.param.nome;
    for (char& c : nome)
        if (!std::isalnum(static_cast<unsigned char>(c)))
            c = '_';
    return nome;
}

constexpr int32_t Min32 = std::numeric_limits<int32_t>::min();
constexpr int32_t Max32 = std::numeric_limits<int32_t>::max();

struct TCasoValido {
    const char* nome;
    const char* texto;
    std::vector<TPontoPerfil> pontos;
};

// Named by its case in test listings.
void PrintTo(const TCasoValido& Caso, std::ostream* Saida)
{
    *Saida << Caso.nome;
}

const TCasoValido CasosValidos[] = {
    { "plain", "40 50\n40 -50\n", { { 40, 50 }, { 40, -50 } } },
    { "comments and blank lines", "# vaso\n\n  # indented comment\n0 100\n\n \t \n30 0\n",
        { { 0, 100 }, { 30, 0 } } },
    { "crlf and no final line end", "1 2\r\n3 4\r\n5 6", { { 1, 2 }, { 3, 4 }, { 5, 6 } } },
    { "tabs and surrounding blanks", "\t7\t\t-8  \n", { { 7, -8 } } },
    { "byte order mark",
        "\xEF\xBB\xBF"
        "9 10\n",
        { { 9, 10 } } },
    { "32-bit extremes", "-2147483648 2147483647\n", { { Min32, Max32 } } },
    { "a point repeated", "5 5\n5 5\n", { { 5, 5 }, { 5, 5 } } },
};

class PerfilValido : public Perfil, public testing::WithParamInterface<TCasoValido> { };

TEST_P(PerfilValido, ReadsEveryPointInOrder)
{
    EXPECT_EQ(LePerfil(Grava(GetParam().texto)), GetParam().pontos);
}

INSTANTIATE_TEST_SUITE_P(Casos, PerfilValido, testing::ValuesIn(CasosValidos), [](const auto& Info) {
    std::string nome = Info.param.nome;
    for (char& c : nome)
        if (!std::isalnum(static_cast<unsigned char>(c)))
            c = '_';
    return nome;
});

struct TCasoInvalido {
    const char* nome;
    const char* texto; // nullptr: no file at all
    int64_t linha;
    const char* motivo;
};

// Named by its case in test listings.
void PrintTo(const TCasoInvalido& Caso, std::ostream* Saida)
{
    *Saida << Caso.nome;
}

const TCasoInvalido CasosInvalidos[] = {
    { "missing file", nullptr, 0, "não foi possível ler" },
    { "empty file", "", 0, "nenhum ponto" },
    { "only comments", "# nada\n\n", 0, "nenhum ponto" },
    { "one number", "1 2\n3\n", 2, "esperados dois inteiros" },
    { "three numbers", "1 2 3\n", 1, "esperados dois inteiros" },
    { "a word", "# ok\n1 2\nx y\n", 3, "esperados dois inteiros" },
    { "a decimal", "1.5 2\n", 1, "esperados dois inteiros" },
    { "a comma", "1,2\n", 1, "esperados dois inteiros" },
    { "a plus sign", "+1 2\n", 1, "esperados dois inteiros" },
    { "above 32 bits", "1 2\n2147483648 0\n", 2, "fora do intervalo de 32 bits" },
    { "below 32 bits", "0 -2147483649\n", 1, "fora do intervalo de 32 bits" },
    { "far above 32 bits", "99999999999999999999999 1\n", 1, "fora do intervalo de 32 bits" },
};

class PerfilInvalido : public Perfil, public testing::WithParamInterface<TCasoInvalido> { };

TEST_P(PerfilInvalido, NamesTheFileAndTheLine)
{
    const TCasoInvalido& caso = GetParam();
    const QString arquivo = caso.texto ? Grava(caso.texto) : Caminho("nao_existe.txt");
    try {
        LePerfil(arquivo);
        FAIL() << "no error raised";
    } catch (const EErroPerfil& e) {
        EXPECT_EQ(e.Arquivo(), arquivo);
        EXPECT_EQ(e.Linha(), caso.linha);
        EXPECT_TRUE(e.Motivo().contains(QString::fromUtf8(caso.motivo))) << e.Motivo().toStdString();
        const QString prefixo = caso.linha ? QStringLiteral("%1:%2: ").arg(arquivo).arg(caso.linha)
                                           : arquivo + QStringLiteral(": ");
        EXPECT_TRUE(e.Mensagem().startsWith(prefixo)) << e.Mensagem().toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(Casos, PerfilInvalido, testing::ValuesIn(CasosInvalidos), [](const auto& Info) {
    std::string nome = Info.param.nome;
    for (char& c : nome)
        if (!std::isalnum(static_cast<unsigned char>(c)))
            c = '_';
    return nome;
});

TEST_F(Perfil, WrittenProfileReadsBackAndIsPlainText)
{
    const std::vector<TPontoPerfil> pontos = { { 0, 142 }, { 230, -141 }, { Max32, Min32 }, { 0, 0 } };
    GravaPerfil(Caminho(), pontos);
    EXPECT_EQ(LePerfil(Caminho()), pontos);

    QFile f(Caminho());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QList<QByteArray> linhas = f.readAll().split('\n');
    ASSERT_EQ(linhas.size(), 6);
    EXPECT_TRUE(linhas[0].startsWith("# "));
    EXPECT_EQ(linhas[1], "0 142");
    EXPECT_EQ(linhas[3], "2147483647 -2147483648");
    EXPECT_EQ(linhas[5], "");
}

TEST_F(Perfil, FailedSaveRaisesAndLeavesNoFile)
{
    // A path through a regular file fails for every user, root included.
    Grava("x");
    const QString caminho = Caminho() + QStringLiteral("/perfil.txt");
    const std::vector<TPontoPerfil> pontos = { { 1, 2 } };
    EXPECT_THROW(GravaPerfil(caminho, pontos), EErroArquivo);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList { "perfil.txt" });
}

} // namespace
