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
#include <cmath>
#include <limits>
#include <string>
#include <vector>

using namespace RovelUnit;

namespace {

// Fixture for every file test here: each test gets its own temporary directory, and Grava and Le
// work on files in it, so files from one test never reach another.
class Perfil : public testing::Test {
protected:
    // An ASSERT in SetUp stops the test before its body runs, so no test writes to an invalid
    // directory path.
    void SetUp() override { ASSERT_TRUE(dir.isValid()); }
    // Joins a name to the temporary directory; the default name is the file Grava writes, so after
    // Grava a test reads the same file back through Caminho().
    QString Caminho(const char* Nome = "perfil.txt") const { return dir.filePath(QString::fromLatin1(Nome)); }
    // Writes the bytes to the default file and returns its path, so a second Grava in one test
    // replaces the first content. EXPECT rather than ASSERT is used because the helper returns a
    // value; a failed open or short write is still recorded as a failure.
    QString Grava(const QByteArray& Conteudo) const
    {
        QFile f(Caminho());
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        EXPECT_EQ(f.write(Conteudo), Conteudo.size());
        return Caminho();
    }

    // Reads a whole file as raw bytes, so the written output can be compared byte for byte. If the
    // open fails the expectation fails and readAll gives an empty array.
    static QByteArray Le(const QString& Arquivo)
    {
        QFile f(Arquivo);
        EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << Arquivo.toStdString();
        return f.readAll();
    }

    // Removed with the fixture, so each test starts with an empty directory; the tests that list
    // the directory's files rely on this.
    QTemporaryDir dir;
};

// A case's name as a test name: letters and digits, the rest '_'.
template <typename TCaso> std::string NomeDoCaso(const testing::TestParamInfo<TCaso>& Info)
{
    // Test names may hold only letters, digits and '_': "32-bit extremes" becomes
    // "32_bit_extremes". The cast to unsigned char keeps std::isalnum defined for bytes above 127.
    std::string nome = Info.param.nome;
    for (char& c : nome)
        if (!std::isalnum(static_cast<unsigned char>(c)))
            c = '_';
    return nome;
}

// The int32_t extremes let the tests check the first values in range, while 2147483648 and
// -2147483649 are the first values out of it.
constexpr int32_t Min32 = std::numeric_limits<int32_t>::min();
constexpr int32_t Max32 = std::numeric_limits<int32_t>::max();

// A file's text and the points the reader must return from it, in order.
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

// Inputs the reader must accept: '#' lines, even indented ones, and lines of only blanks are
// skipped; CRLF, a missing final line end and tabs are accepted; equal points are kept, not
// merged.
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

// Joins the file fixture to a parameter, so each case also gets a fresh directory.
class PerfilValido : public Perfil, public testing::WithParamInterface<TCasoValido> { };

TEST_P(PerfilValido, ReadsEveryPointInOrder)
{
    EXPECT_EQ(LePerfil(Grava(GetParam().texto)), GetParam().pontos);
}

// Turns whole-number points into curve points marked as not smooth, which is what a drawn-profile
// read of a whole-number file must give.
std::vector<TPontoCurva> Cantos(const std::vector<TPontoPerfil>& Pontos)
{
    std::vector<TPontoCurva> cantos;
    for (const TPontoPerfil& p : Pontos)
        cantos.push_back({ double(p.X), double(p.Y), false });
    return cantos;
}

// Whatever today's reader takes reads as a drawn profile of the same points,
// all corners, at the default tolerance; written again, it is the file
// today's writer makes of those points.
TEST_P(PerfilValido, ReadsAsCornersAtTheDefaultToleranceAndRewritesAsBefore)
{
    // The input stays in perfil.txt, and the two writers use other names, so neither overwrites
    // the input or the other's output.
    const TPerfilDesenhado desenhado = LePerfilDesenhado(Grava(GetParam().texto));
    EXPECT_EQ(desenhado.Pontos, Cantos(GetParam().pontos));
    EXPECT_EQ(desenhado.Tolerancia, ToleranciaPadrao);
    GravaPerfil(Caminho("antigo.txt"), GetParam().pontos);
    GravaPerfilDesenhado(Caminho("novo.txt"), desenhado);
    EXPECT_EQ(Le(Caminho("novo.txt")), Le(Caminho("antigo.txt")));
}

INSTANTIATE_TEST_SUITE_P(Casos, PerfilValido, testing::ValuesIn(CasosValidos), [](const auto& Info) {
    std::string nome = Info.param.nome;
    for (char& c : nome)
        if (!std::isalnum(static_cast<unsigned char>(c)))
            c = '_';
    return nome;
});

// One file the reader must refuse. linha is the 1-based line at fault, or 0 when the fault belongs
// to the whole file; motivo must appear inside the reason.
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
    // A name never written in the fresh directory, so the file surely does not exist.
    const QString arquivo = caso.texto ? Grava(caso.texto) : Caminho("nao_existe.txt");
    // FAIL() is reached only when LePerfil returns; any exception of another type leaves the test
    // and gtest reports it as an error.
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

// The file holds a header comment, then one "X Y" line for each point, then a final line end.
TEST_F(Perfil, WrittenProfileReadsBackAndIsPlainText)
{
    const std::vector<TPontoPerfil> pontos = { { 0, 142 }, { 230, -141 }, { Max32, Min32 }, { 0, 0 } };
    GravaPerfil(Caminho(), pontos);
    EXPECT_EQ(LePerfil(Caminho()), pontos);

    QFile f(Caminho());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QList<QByteArray> linhas = f.readAll().split('\n');
    // Four points give six pieces when split on '\n': the header, four point lines and the empty
    // piece after the last line end.
    ASSERT_EQ(linhas.size(), 6);
    EXPECT_TRUE(linhas[0].startsWith("# "));
    EXPECT_EQ(linhas[1], "0 142");
    EXPECT_EQ(linhas[3], "2147483647 -2147483648");
    EXPECT_EQ(linhas[5], "");
}

// Grava first makes perfil.txt an ordinary file, so a path under it cannot be created. Listing
// hidden files as well checks that no temporary file is left beside it.
TEST_F(Perfil, FailedSaveRaisesAndLeavesNoFile)
{
    // A path through a regular file fails for every user, root included.
    Grava("x");
    const QString caminho = Caminho() + QStringLiteral("/perfil.txt");
    const std::vector<TPontoPerfil> pontos = { { 1, 2 } };
    EXPECT_THROW(GravaPerfil(caminho, pontos), EErroArquivo);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList { "perfil.txt" });
}

// ---- Drawn profiles: decimals, smooth points and the tolerance ----------

constexpr const char* Cabecalho
    = "# Perfil do Rovel: um ponto \"X Y\" por linha, em pixels da área de desenho\n";

// The file today's writer made, byte for byte, is still what corners of
// whole millimetres at the default tolerance give.
TEST_F(Perfil, CornersOfWholeMillimetresAreWrittenAsBefore)
{
    // With no tolerance given the profile keeps the default, and the drawn writer then adds no
    // lines, so its output matches the whole-number writer's output.
    const std::vector<TPontoPerfil> pontos = { { 0, 142 }, { 230, -141 }, { Max32, Min32 }, { 0, 0 } };
    const QByteArray esperado = QByteArray(Cabecalho) + "0 142\n230 -141\n2147483647 -2147483648\n0 0\n";
    GravaPerfil(Caminho(), pontos);
    EXPECT_EQ(Le(Caminho()), esperado);
    GravaPerfilDesenhado(Caminho("desenhado.txt"), TPerfilDesenhado { Cantos(pontos) });
    EXPECT_EQ(Le(Caminho("desenhado.txt")), esperado);
}

// A drawn profile and the exact text expected after the header line.
struct TCasoDesenhado {
    const char* nome;
    TPerfilDesenhado perfil;
    const char* texto; // what follows the first line; nullptr: not checked
};

// Takes the profile by value, fills in the solid's options and the material, and returns the copy,
// so a case with them can still be written inside the array's initializer.
TPerfilDesenhado ComSolido(TPerfilDesenhado Perfil, const TOpcoesSolido& Solido, const char* Material)
{
    Perfil.Solido = Solido;
    Perfil.Material = QString::fromUtf8(Material);
    return Perfil;
}

void PrintTo(const TCasoDesenhado& Caso, std::ostream* Saida)
{
    *Saida << Caso.nome;
}

// From the expected texts: each smooth point is preceded by a "# suave" line; a tolerance line
// appears only when it differs from the default; 1/3 is written with all the digits it needs to
// read back; whole numbers beyond 32 bits keep ".0"; the solid's lines come in this order:
// tolerance, copies, angle, thickness, side, material. In "one line of the solid" only the angle
// is written, so 10 copies and an empty material add no line.
const TCasoDesenhado CasosDesenhados[] = {
    { "decimals and smooth points",
        { { { 0, 0, false }, { 12.5, -3.25, true }, { 0.1, 1.0 / 3, true }, { 3, 7, false } } },
        "0 0\n# suave\n12.5 -3.25\n# suave\n0.1 0.3333333333333333\n3 7\n" },
    { "smooth ends and a tolerance", { { { 0, 10, true }, { 5, 5, true }, { 0, 0, true } }, 0.02 },
        "# tolerância: 0.02\n# suave\n0 10\n# suave\n5 5\n# suave\n0 0\n" },
    { "whole numbers beyond 32 bits", { { { 2147483648.0, -2147483649.0 }, { 1e12, -1e12 } } },
        "2147483648.0 -2147483649.0\n1000000000000.0 -1000000000000.0\n" },
    { "tiny numbers and tolerance", { { { 1e-7, 5e-324 }, { 123456.789, -0.001 } }, 1e-9 }, nullptr },
    { "whole tolerance", { { { 1, 2 } }, 3 }, "# tolerância: 3\n1 2\n" },
    { "a long profile", { std::vector<TPontoCurva>(5000, { 1.0 / 7, -2.0 / 3, true }), 0.5 }, nullptr },
    { "the solid's lines",
        ComSolido({ { { 0, 0 }, { 30, 0 }, { 30, 60 } }, 0.1 }, { 24, 180, 2.5, true }, "PLA"),
        "# tolerância: 0.1\n# cópias: 24\n# ângulo: 180\n# espessura: 2.5\n# lado: invertido\n# material: "
        "PLA\n0 0\n30 0\n30 60\n" },
    { "one line of the solid", ComSolido({ { { 0, 0 }, { 30, 60 } } }, { 10, 90.5 }, ""),
        "# ângulo: 90.5\n0 0\n30 60\n" },
    { "a material of words", ComSolido({ { { 0, 0 }, { 30, 60 } } }, {}, "Aço inox 304"),
        "# material: Aço inox 304\n0 0\n30 60\n" },
};

// Parameterised over CasosDesenhados, with a fresh directory for each case.
class PerfilDesenhado : public Perfil, public testing::WithParamInterface<TCasoDesenhado> { };

// What is written reads back the same, double for double, from text and
// from a file, in decimals with no exponent.
TEST_P(PerfilDesenhado, ReadsBackWhatWasWritten)
{
    // The case is checked three ways: the text itself, the text read back, and the same text
    // written to a file and read back.
    const TCasoDesenhado& caso = GetParam();
    const std::string texto = TextoPerfilDesenhado(caso.perfil);
    ASSERT_TRUE(texto.starts_with(Cabecalho));
    // nullptr cases, such as the 5,000 points, have their text built but not compared.
    if (caso.texto) {
        EXPECT_EQ(texto.substr(std::string_view(Cabecalho).size()), caso.texto);
    }
    // No number line may hold an 'e': 1e12 is written as 1000000000000.0, and 5e-324 is written in
    // full decimals.
    for (const QString& linha : QString::fromStdString(texto).split('\n')) {
        if (!linha.startsWith('#')) {
            EXPECT_FALSE(linha.contains('e')) << linha.toStdString();
        }
    }
    // "texto" is the source name the reader would put in an error about this text.
    EXPECT_EQ(LeTextoPerfilDesenhado(texto, QStringLiteral("texto")), caso.perfil);

    GravaPerfilDesenhado(Caminho(), caso.perfil);
    EXPECT_EQ(Le(Caminho()), QByteArray::fromStdString(texto));
    EXPECT_EQ(LePerfilDesenhado(Caminho()), caso.perfil);
}

INSTANTIATE_TEST_SUITE_P(
    Casos, PerfilDesenhado, testing::ValuesIn(CasosDesenhados), NomeDoCaso<TCasoDesenhado>);

// A negative zero is written as 0, and reads back as 0.
TEST_F(Perfil, NegativeZeroIsWrittenAsZero)
{
    // -0.0 is written as "0", not "-0".
    const TPerfilDesenhado perfil { { { -0.0, -0.0 } } };
    EXPECT_EQ(TextoPerfilDesenhado(perfil), std::string(Cabecalho) + "0 0\n");
}

// Today's reader takes the points of a file of whole millimetres whatever
// else the drawn profile carries.
TEST_F(Perfil, TodaysReaderTakesTheWholeMillimetresOfADrawnProfile)
{
    // The smooth markers and the tolerance line are '#' comments to LePerfil, and the points are
    // whole numbers, so it reads the points and drops the rest.
    const TPerfilDesenhado perfil { { { 0, 100 }, { 40, 60, true }, { 30, 0, true }, { 0, -10 } }, 0.5 };
    GravaPerfilDesenhado(Caminho(), perfil);
    EXPECT_EQ(
        LePerfil(Caminho()), (std::vector<TPontoPerfil> { { 0, 100 }, { 40, 60 }, { 30, 0 }, { 0, -10 } }));
}

// A text as a person might write it and the drawn profile it must read as.
struct TCasoVariante {
    const char* nome;
    const char* texto;
    TPerfilDesenhado perfil;
};

void PrintTo(const TCasoVariante& Caso, std::ostream* Saida)
{
    *Saida << Caso.nome;
}

// What a person may type, read as meant.
const TCasoVariante Variantes[] = {
    { "marker without a blank", "#suave\n1 2\n", { { { 1, 2, true } } } },
    { "marker in capitals among blanks", "  # SUAVE \t\n1 2\n", { { { 1, 2, true } } } },
    { "marker twice", "# suave\n# suave\n1 2\n3 4\n", { { { 1, 2, true }, { 3, 4 } } } },
    { "marker before a comment and a blank line", "# suave\n# o gargalo\n\n1 2\n", { { { 1, 2, true } } } },
    { "marker with no point after it", "1 2\n# suave\n", { { { 1, 2 } } } },
    { "other comments about smoothness", "# suave demais\n# suaves: 1\n1 2\n", { { { 1, 2 } } } },
    { "tolerance without an accent", "# tolerancia: 0.5\n1 2\n", { { { 1, 2 } }, 0.5 } },
    { "tolerance in capitals, a blank before the colon", "# Tolerância : 0.25\n1 2\n",
        { { { 1, 2 } }, 0.25 } },
    { "tolerance with an exponent", "# tolerância: 1e-2\n1 2\n", { { { 1, 2 } }, 0.01 } },
    { "tolerance after the points", "1 2\n# tolerância: 2\n", { { { 1, 2 } }, 2 } },
    { "a comment that is no tolerance", "# tolerância da curva\n1 2\n", { { { 1, 2 } } } },
    { "decimal forms", ".5 5.\n-0.25 1e3\n3.0 -2\n", { { { 0.5, 5 }, { -0.25, 1000 }, { 3, -2 } } } },
    { "a denormal", "1e-310 0\n", { { { 1e-310, 0 } } } },
    { "crlf", "# suave\r\n1.5 2\r\n", { { { 1.5, 2, true } } } },
};

// Parameterised over Variantes, with a fresh directory for each case.
class PerfilVariante : public Perfil, public testing::WithParamInterface<TCasoVariante> { };

TEST_P(PerfilVariante, ReadsAsMeant)
{
    EXPECT_EQ(LePerfilDesenhado(Grava(GetParam().texto)), GetParam().perfil);
}

INSTANTIATE_TEST_SUITE_P(Casos, PerfilVariante, testing::ValuesIn(Variantes), NomeDoCaso<TCasoVariante>);

// Here the drawn reader refuses 2147483648 but accepts 2147483648.0 from the valid cases. 1e13
// passes the 10^12 coordinate limit, while 1e400 does not fit a double at all. A repeated setting
// reports the later line and names the earlier one. A marker after the last point is accepted, but
// a file holding only a marker has no point, so its line is 0.
const TCasoInvalido DesenhadosInvalidos[] = {
    { "not a number", "1 2\n3 x\n", 2, "esperados dois números \"X Y\", encontrado \"3 x\"" },
    { "one number", "1.5\n", 1, "esperados dois números" },
    { "three numbers", "1.5 2 3\n", 1, "esperados dois números" },
    { "a plus sign", "+1.5 2\n", 1, "esperados dois números" },
    { "two points in a number", "1.5.2 3\n", 1, "esperados dois números" },
    { "a marker after the point", "1 2 # suave\n", 1, "esperados dois números" },
    { "nan", "nan 1\n", 1, "número não finito: \"nan\"" },
    { "infinity", "1 -inf\n", 1, "número não finito: \"-inf\"" },
    { "hexadecimal", "0x10 5\n", 1, "número hexadecimal não é aceito: \"0x10\"" },
    { "a decimal comma", "# x\n12,5 3\n", 2, "o separador decimal é o ponto: 12.5, não \"12,5\"" },
    { "exponent too large", "1e400 0\n", 1, "número grande ou pequeno demais" },
    { "exponent too small", "0 1e-400\n", 1, "número grande ou pequeno demais" },
    { "beyond the coordinate limit", "1.5 2\n1e13 0\n", 2, "número grande demais (o limite é 10^12 mm)" },
    { "an integer above 32 bits", "2147483648 0\n", 1, "fora do intervalo de 32 bits" },
    { "zero tolerance", "# tolerância: 0\n1 2\n", 1, "maior que zero, não \"0\"" },
    { "negative tolerance", "# tolerância: -0.1\n1 2\n", 1, "maior que zero" },
    { "empty tolerance", "# tolerância:\n1 2\n", 1, "maior que zero" },
    { "two tolerances in a line", "# tolerância: 0.1 0.2\n1 2\n", 1, "maior que zero" },
    { "a word for a tolerance", "# tolerância: fina\n1 2\n", 1, "maior que zero, não \"fina\"" },
    { "tolerance not finite", "# tolerância: inf\n1 2\n", 1, "não finito" },
    { "tolerance with a comma", "# tolerância: 0,05\n1 2\n", 1, "o separador decimal é o ponto" },
    { "tolerance given twice", "# tolerância: 0.1\n1 2\n# tolerancia: 0.2\n", 3,
        "tolerância repetida (já dada na linha 1)" },
    { "a marker and no point", "# suave\n", 0, "nenhum ponto" },
    { "copies not whole", "# cópias: 2.5\n1 2\n", 1, "as cópias são um número inteiro de 1 em diante" },
    { "no copies", "# copias: 0\n1 2\n", 1, "as cópias são um número inteiro" },
    { "angle beyond a turn", "1 2\n# ângulo: 400\n", 2, "o ângulo é um número de graus acima de 0 até 360" },
    { "angle zero", "# angulo: 0\n1 2\n", 1, "o ângulo é um número de graus" },
    { "negative thickness", "# espessura: -1\n1 2\n", 1, "a espessura é um número de milímetros" },
    { "thickness not finite", "# espessura: inf\n1 2\n", 1, "não finito" },
    { "unknown side", "# lado: esquerdo\n1 2\n", 1, "normal ou invertido, não \"esquerdo\"" },
    { "no material", "# material:\n1 2\n", 1, "falta o nome do material" },
    { "angle given twice", "# angulo: 90\n1 2\n# ângulo: 180\n", 3, "ângulo repetido (já dado na linha 1)" },
    { "side given twice", "# lado: normal\n# Lado: invertido\n1 2\n", 2,
        "lado repetido (já dado na linha 1)" },
};

// Unlike PerfilInvalido, these cases check the file, the line and the reason, but not the message
// prefix.
class DesenhadoInvalido : public Perfil, public testing::WithParamInterface<TCasoInvalido> { };

TEST_P(DesenhadoInvalido, NamesTheLineAndTheReason)
{
    const TCasoInvalido& caso = GetParam();
    const QString arquivo = Grava(caso.texto);
    try {
        LePerfilDesenhado(arquivo);
        FAIL() << "no error raised";
    } catch (const EErroPerfil& e) {
        EXPECT_EQ(e.Arquivo(), arquivo);
        EXPECT_EQ(e.Linha(), caso.linha);
        EXPECT_TRUE(e.Motivo().contains(QString::fromUtf8(caso.motivo))) << e.Motivo().toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(
    Casos, DesenhadoInvalido, testing::ValuesIn(DesenhadosInvalidos), NomeDoCaso<TCasoInvalido>);

// The bound counts the user's points, not the markers and comments.
TEST_F(Perfil, DrawnProfileLongerThanAllowedStopsAtThePointPastIt)
{
    // Three points: read with a limit of 3, all of them load; with a limit of 2 the read stops at
    // the third point, which is on the seventh line because marker and comment lines count towards
    // line numbers but not towards points.
    const QString arquivo = Grava("# suave\n1 2\n# suave\n3.5 4\n# tolerância: 1\n# suave\n5 6\n");
    EXPECT_EQ(LePerfilDesenhado(arquivo, 3).Pontos.size(), 3u);
    try {
        LePerfilDesenhado(arquivo, 2);
        FAIL() << "no error raised";
    } catch (const EPerfilLongo& e) {
        EXPECT_EQ(e.Linha(), 7);
        EXPECT_EQ(e.MaxPontos(), 2u);
    }
}

// What would not read back is not written, and an earlier file stays.
TEST_F(Perfil, UnwritableValuesAreRefusedAndLeaveTheFileAsItWas)
{
    // The earlier content that each refused write must leave untouched.
    Grava("0 0\n");
    constexpr double Inf = std::numeric_limits<double>::infinity(), NaN = std::nan("");
    // The bad values are: NaN and infinite coordinates, a coordinate of 1e13 past the limit, and a
    // tolerance that is zero, negative, NaN or infinite.
    const TPerfilDesenhado ruins[] = {
        { { { NaN, 1 } } },
        { { { 1, 2 }, { 1, -Inf } } },
        { { { 1e13, 0 } } },
        { { { 1, 2 } }, 0 },
        { { { 1, 2 } }, -0.5 },
        { { { 1, 2 } }, NaN },
        { { { 1, 2 } }, Inf },
    };
    // Each profile must both report a reason when asked and throw when written.
    for (const TPerfilDesenhado& ruim : ruins) {
        EXPECT_FALSE(MotivoPerfilNaoGravavel(ruim).isEmpty());
        EXPECT_THROW(GravaPerfilDesenhado(Caminho(), ruim), EErroArquivo);
        EXPECT_EQ(Le(Caminho()), "0 0\n");
    }
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList { "perfil.txt" });
    // 1e12 for coordinates and tolerance is still accepted, so the limit itself is allowed.
    EXPECT_TRUE(MotivoPerfilNaoGravavel({ { { 1e12, -1e12 } }, 1e12 }).isEmpty());
}

// The window and batch mode flatten through AchataPerfil: at the profile's
// own tolerance.
TEST_F(Perfil, AchataPerfilFlattensAtTheProfilesTolerance)
{
    // Two curved points between corners; the first flattening uses the default tolerance.
    TPerfilDesenhado perfil { { { 0, 0 }, { 30, 40, true }, { 10, 60, true }, { 0, 80 } } };
    const auto padrao = AchataPerfil(perfil);
    perfil.Tolerancia = 0.5;
    const auto grossa = AchataPerfil(perfil);
    // Both results are optionals, so both must hold a value before they are dereferenced.
    ASSERT_TRUE(padrao && grossa);
    EXPECT_EQ(grossa->Tolerancia, 0.5);
    EXPECT_EQ(grossa->Pontos, AchataCurva(perfil.Pontos, 0.5)->Pontos);
    // The default-tolerance profile flattens like AchataCurva with no tolerance given, so the two
    // defaults agree; the coarser tolerance of 0.5 keeps fewer points.
    EXPECT_EQ(padrao->Pontos, AchataCurva(perfil.Pontos)->Pontos);
    EXPECT_LT(grossa->Pontos.size(), padrao->Pontos.size());
}

} // namespace
