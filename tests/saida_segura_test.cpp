// SPDX-License-Identifier: MIT
// Batch mode against what a careless user or an attacker gives it, run as the
// real program in a subprocess with SIGXFSZ at its default: devices, FIFOs and
// standard output as outputs, links planted by another user, the profile as
// its own output, size and memory limits, profiles that never end, scales
// beyond the format, and the words and bytes of every message.
#include "ExecutaRovel.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <cmath>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <thread>
#include <unistd.h>

namespace {

constexpr const char* Vaso = "0 100\n30 100\n45 60\n35 20\n60 -60\n50 -100\n0 -100\n";

#ifdef __SANITIZE_ADDRESS__
constexpr bool ComSanitizer = true;
#else
constexpr bool ComSanitizer = false;
#endif

class SaidaSegura : public Lote {
protected:
    void SetUp() override
    {
        Lote::SetUp();
        // What the program does under a size limit must not depend on a
        // disposition this process would hand down to it.
        std::signal(SIGXFSZ, SIG_DFL);
        Grava("vaso.txt", Vaso);
    }

    // The bytes the program writes for Argumentos into a regular file.
    QByteArray Referencia(QStringList Argumentos)
    {
        const TResultado r = Executa(Argumentos << "--saida"
                                                << "referencia.bin");
        EXPECT_EQ(r.codigo, 0) << r.erro.toStdString();
        const QByteArray bytes = Le("referencia.bin");
        QFile::remove(Caminho("referencia.bin"));
        return bytes;
    }

    static bool EhRoot() { return geteuid() == 0; }
};

const QStringList Formatos[] = {
    { "--formato", "stl" },
    { "--formato", "3mf" },
    { "--formato", "txt" },
};

// Devices and FIFOs are written into, as by any program; the rename that
// replaces a regular file would have put a regular file in their place.
TEST_F(SaidaSegura, DevicesAndFifosAreWrittenThroughNotReplaced)
{
    if (!EhRoot() || mknod(Caminho("nulo").toUtf8().constData(), S_IFCHR | 0666, makedev(1, 3)) != 0)
        GTEST_SKIP() << "no device of our own can be made here";
    ASSERT_EQ(mkfifo(Caminho("fifo").toUtf8().constData(), 0666), 0);
    for (const QStringList& formato : Formatos) {
        const QStringList argumentos = QStringList { "--perfil", "vaso.txt", "--perfis", "12" } + formato;
        const QByteArray esperado = Referencia(argumentos);

        TResultado r = Executa(argumentos + QStringList { "--saida", "nulo" });
        EXPECT_EQ(r.codigo, 0) << r.erro.toStdString();
        struct stat estado { };
        ASSERT_EQ(lstat(Caminho("nulo").toUtf8().constData(), &estado), 0);
        EXPECT_TRUE(S_ISCHR(estado.st_mode)) << formato.join(' ').toStdString();

        QByteArray lido;
        std::thread leitor([&] {
            const int fd = open(Caminho("fifo").toUtf8().constData(), O_RDONLY);
            char bloco[65536];
            for (ssize_t n; (n = read(fd, bloco, sizeof bloco)) > 0;)
                lido.append(bloco, n);
            close(fd);
        });
        r = Executa(argumentos + QStringList { "--saida", "fifo" });
        // Had the program never opened the FIFO, the reader would wait in its
        // open for ever: a writer of ours lets it go.
        const int liberta = open(Caminho("fifo").toUtf8().constData(), O_WRONLY | O_NONBLOCK);
        if (liberta >= 0)
            close(liberta);
        leitor.join();
        EXPECT_EQ(r.codigo, 0) << r.erro.toStdString();
        EXPECT_EQ(lido, esperado) << formato.join(' ').toStdString();
        ASSERT_EQ(lstat(Caminho("fifo").toUtf8().constData(), &estado), 0);
        EXPECT_TRUE(S_ISFIFO(estado.st_mode));
    }
}

// "--saida -" or /dev/stdout: the solid on standard output (a pipe here, so
// 3MF's zip is gathered first), the result line on standard error.
TEST_F(SaidaSegura, StandardOutputTakesTheSolidAndStandardErrorTheLine)
{
    for (const QStringList& formato : Formatos)
        for (const char* saida : { "-", "/dev/stdout" }) {
            const QStringList argumentos = QStringList { "--perfil", "vaso.txt" } + formato;
            const TResultado r = Executa(argumentos + QStringList { "--saida", saida });
            EXPECT_EQ(r.codigo, 0) << r.erro.toStdString();
            EXPECT_EQ(r.saidaBruta, Referencia(argumentos))
                << formato.join(' ').toStdString() << " " << saida;
            const QString nome = std::strcmp(saida, "-") == 0 ? QStringLiteral("(saída padrão)") : saida;
            EXPECT_TRUE(r.erro.startsWith(nome + ": ")) << r.erro.toStdString();
        }
    EXPECT_EQ(Arquivos(), QStringList { "vaso.txt" });

    // Appended to a file after what was there, 3MF's zip keeps its offsets.
    Grava("acrescido.3mf", "cabecalho\n");
    const QStringList argumentos { "--perfil", "vaso.txt", "--formato", "3mf" };
    const TResultado r = Executa(TExecucao { .Argumentos = argumentos + QStringList { "--saida", "-" },
        .SaidaPara = Caminho("acrescido.3mf"),
        .ModoSaida = QIODevice::Append });
    EXPECT_EQ(r.codigo, 0) << r.erro.toStdString();
    EXPECT_EQ(Le("acrescido.3mf"), "cabecalho\n" + Referencia(argumentos));
}

// A link another user put in a shared sticky folder (as in /tmp) could make
// a run as root overwrite any file: it is not followed. One of our own is.
TEST_F(SaidaSegura, PlantedLinkInAStickyFolderIsRefused)
{
    if (!EhRoot())
        GTEST_SKIP() << "needs root to act as another user";
    ASSERT_EQ(chmod(dir.path().toUtf8().constData(), 0755), 0);
    ASSERT_TRUE(QDir(dir.path()).mkdir("publica"));
    ASSERT_EQ(chmod(Caminho("publica").toUtf8().constData(), 01777), 0);
    Grava("segredo", "só do root\n");
    ASSERT_EQ(chmod(Caminho("segredo").toUtf8().constData(), 0600), 0);

    QProcess ln;
    ln.start("setpriv",
        { "--reuid=65534", "--regid=65534", "--clear-groups", "ln", "-s", Caminho("segredo"),
            Caminho("publica/points.stl") });
    ASSERT_TRUE(ln.waitForFinished());
    ASSERT_EQ(ln.exitCode(), 0) << ln.readAllStandardError().toStdString();

    TResultado r = Executa({ "--perfil", "vaso.txt", "--saida", "publica/points.stl" });
    EXPECT_EQ(r.codigo, 1);
    EXPECT_TRUE(r.erro.contains("ligação simbólica de outro usuário")) << r.erro.toStdString();
    EXPECT_EQ(Le("segredo"), "só do root\n");
    EXPECT_TRUE(QFileInfo(Caminho("publica/points.stl")).isSymLink());
    EXPECT_EQ(QDir(Caminho("publica")).entryList(QDir::Files | QDir::Hidden | QDir::System),
        QStringList { "points.stl" });

    ASSERT_TRUE(QFile::link(Caminho("meu.stl"), Caminho("publica/meu.stl")));
    r = Executa({ "--perfil", "vaso.txt", "--saida", "publica/meu.stl" });
    EXPECT_EQ(r.codigo, 0) << r.erro.toStdString();
    EXPECT_TRUE(QFileInfo(Caminho("publica/meu.stl")).isSymLink());
    EXPECT_TRUE(Le("meu.stl").startsWith("Rovel: solido"));
}

// The replaced file keeps its mode and owner; a hard link to it keeps the
// old contents, as --help says.
TEST_F(SaidaSegura, ReplacedFileKeepsModeAndOwner)
{
    Grava("malha.stl", "anterior");
    ASSERT_EQ(chmod(Caminho("malha.stl").toUtf8().constData(), 0640), 0);
    if (EhRoot()) {
        ASSERT_EQ(chown(Caminho("malha.stl").toUtf8().constData(), 65534, 65534), 0);
    }
    ASSERT_EQ(
        link(Caminho("malha.stl").toUtf8().constData(), Caminho("outro_nome.stl").toUtf8().constData()), 0);
    const TResultado r = Executa({ "--perfil", "vaso.txt", "--saida", "malha.stl" });
    EXPECT_EQ(r.codigo, 0) << r.erro.toStdString();
    struct stat estado { };
    ASSERT_EQ(stat(Caminho("malha.stl").toUtf8().constData(), &estado), 0);
    EXPECT_EQ(estado.st_mode & 07777, 0640u);
    if (EhRoot()) {
        EXPECT_EQ(estado.st_uid, 65534u);
    }
    EXPECT_TRUE(Le("malha.stl").startsWith("Rovel: solido"));
    EXPECT_EQ(Le("outro_nome.stl"), "anterior");
}

TEST_F(SaidaSegura, OutputThatIsTheProfileIsRefused)
{
    ASSERT_TRUE(QFile::link("vaso.txt", Caminho("ligacao.txt")));
    ASSERT_EQ(link(Caminho("vaso.txt").toUtf8().constData(), Caminho("fisica.txt").toUtf8().constData()), 0);
    for (const char* saida : { "vaso.txt", "./vaso.txt", "ligacao.txt", "fisica.txt" }) {
        const QStringList antes = Arquivos();
        const TResultado r = Executa({ "--perfil", "vaso.txt", "--saida", saida, "--formato", "stl" });
        EXPECT_EQ(r.codigo, 2) << saida;
        EXPECT_TRUE(r.erro.contains("é o próprio perfil")) << r.erro.toStdString();
        EXPECT_EQ(Le("vaso.txt"), Vaso);
        EXPECT_EQ(Arquivos(), antes);
    }
}

// A size limit (ulimit -f) makes a write fail like a full disk: exit 1 with
// the reason, the earlier file whole, nothing left behind.
TEST_F(SaidaSegura, FileSizeLimitIsAnOrdinaryWriteError)
{
    for (const char* saida : { "a.stl", "a.3mf", "a.TXT" }) {
        Grava(saida, "anterior");
        const QStringList antes = Arquivos();
        const TResultado r = Executa(
            TExecucao { .Argumentos = { "--perfil", "vaso.txt", "--perfis", "360", "--saida", saida },
                .Shell = "ulimit -f 8;" });
        EXPECT_EQ(r.codigo, 1) << saida << " (-1: killed by a signal)";
        EXPECT_TRUE(r.erro.contains("arquivo grande demais")) << r.erro.toStdString();
        EXPECT_EQ(Le(saida), "anterior");
        EXPECT_EQ(Arquivos(), antes);
    }
}

// Reading stops at a bounded amount, whatever the profile: a line past the
// cap, or points past what the solid could use. Under an address-space limit
// too small for any of these files whole.
TEST_F(SaidaSegura, EndlessProfilesAreRefusedEarly)
{
    if (ComSanitizer)
        GTEST_SKIP() << "AddressSanitizer cannot start under ulimit -v";
    QFile esparso(Caminho("esparso.txt"));
    ASSERT_TRUE(esparso.open(QIODevice::WriteOnly));
    ASSERT_TRUE(esparso.resize(qint64(5) << 30));
    esparso.close();
    const struct {
        const char* perfil;
        const char* shell;
        const char* mensagem;
    } casos[] = {
        { "/dev/zero", "", "/dev/zero:1: linha longa demais" },
        { "esparso.txt", "", "esparso.txt:1: linha longa demais" },
        { "/dev/urandom", "", "/dev/urandom:" },
        { "/dev/stdin", "yes '1 2' |", "/dev/stdin:" },
    };
    for (const auto& c : casos) {
        const TResultado r = Executa(
            TExecucao { .Argumentos = { "--perfil", c.perfil, "--perfis", "1000", "--saida", "a.stl" },
                .Shell = QStringLiteral("ulimit -v 1000000; %1").arg(QLatin1String(c.shell)) });
        EXPECT_EQ(r.codigo, 2) << c.perfil << ": " << r.erro.toStdString();
        EXPECT_TRUE(r.erro.contains(QString::fromUtf8(c.mensagem))) << r.erro.toStdString();
        EXPECT_FALSE(QFile::exists(Caminho("a.stl")));
    }
}

// The memory a solid needs is estimated from the counts and refused up front
// (exit 1, both figures), not asked of the system in one block.
TEST_F(SaidaSegura, SolidsLargerThanMemoryAreRefusedUpFront)
{
    if (ComSanitizer)
        GTEST_SKIP() << "AddressSanitizer cannot start under ulimit -v";
    Grava("dois.txt", "1 2\n3 4\n");
    for (const char* formato : { "stl", "txt", "glb" }) {
        const TResultado r = Executa(TExecucao {
            .Argumentos = { "--perfil", "dois.txt", "--perfis", "1000000000", "--formato", formato },
            .Shell = "ulimit -v 2000000;" });
        EXPECT_EQ(r.codigo, 1) << formato << ": " << r.erro.toStdString();
        EXPECT_TRUE(r.erro.contains(QRegularExpression("memória insuficiente: .* [0-9]+ MB .* [0-9]+ MB")))
            << r.erro.toStdString();
        EXPECT_EQ(Arquivos(), (QStringList { "dois.txt", "vaso.txt" }));
    }
}

// Every float in a binary STL after its header, one facet of 50 bytes at a
// time: 12 floats and a 2-byte attribute.
bool StlFinita(const QByteArray& Stl)
{
    for (qsizetype facet = 84; facet + 50 <= Stl.size(); facet += 50)
        for (int i = 0; i < 12; ++i) {
            float f;
            std::memcpy(&f, Stl.constData() + facet + 4 * i, 4);
            if (!std::isfinite(f))
                return false;
        }
    return true;
}

// A scale the format cannot hold is refused with the one that fits; that
// one is taken and gives finite coordinates.
TEST_F(SaidaSegura, ScalesBeyondTheFormatAreRefused)
{
    const struct {
        const char* formato;
        const char* escala;
        const char* sugestao;
    } casos[] = {
        { "stl", "1e39", "a maior escala que cabe é " },
        { "glb", "1e38", "a maior escala que cabe é " },
        { "3mf", "1e8", "a maior escala que cabe é " },
        { "obj", "1e-300", "a menor escala que cabe é " },
        { "ply", "1e-45", "a menor escala que cabe é " },
    };
    for (const auto& c : casos) {
        const TResultado r
            = Executa({ "--perfil", "vaso.txt", "--formato", c.formato, "--escala", c.escala });
        EXPECT_EQ(r.codigo, 2) << c.formato << " " << c.escala;
        const qsizetype onde = r.erro.indexOf(QString::fromUtf8(c.sugestao));
        ASSERT_GE(onde, 0) << r.erro.toStdString();
        const QString sugerida = r.erro.mid(onde + QString::fromUtf8(c.sugestao).size()).trimmed();
        EXPECT_EQ(Arquivos(), QStringList { "vaso.txt" });

        const TResultado aceita = Executa({ "--perfil", "vaso.txt", "--formato", c.formato, "--escala",
            sugerida, "--saida", QStringLiteral("ok.%1").arg(QLatin1String(c.formato)) });
        EXPECT_EQ(aceita.codigo, 0) << sugerida.toStdString() << ": " << aceita.erro.toStdString();
        EXPECT_FALSE(aceita.saida.contains("nan") || aceita.saida.contains("inf"))
            << aceita.saida.toStdString();
        const QString ok = QStringLiteral("ok.%1").arg(QLatin1String(c.formato));
        if (std::strcmp(c.formato, "stl") == 0) {
            EXPECT_TRUE(StlFinita(Le(ok.toUtf8().constData())));
        }
        QFile::remove(Caminho(ok.toUtf8().constData()));
        QFile::remove(Caminho("ok.mtl"));
    }
    const TResultado r = Executa({ "--perfil", "vaso.txt", "--formato", "stl", "--escala", "1e36" });
    EXPECT_EQ(r.codigo, 0) << r.erro.toStdString();
    EXPECT_TRUE(StlFinita(Le("points.stl")));
}

// Messages: every one in Portuguese whatever the locale, saying what is
// really wrong, with nothing from a hostile profile or name reaching the
// terminal raw.
TEST_F(SaidaSegura, MessagesArePortugueseAndShowNoControlBytes)
{
    Grava("controle.txt", "1 2\n\x1b]0;titulo\x07 3\n");
    Grava("nbsp.txt",
        "1 2\n1\xc2\xa0"
        "2\n");
    Grava("bom.txt",
        "1 2\n\xef\xbb\xbf"
        "3 4\n");
    constexpr char nulo[] = "1 2\n3\0 4\x1a\n";
    Grava("nulo.txt", QByteArray(nulo, sizeof nulo - 1));
    ASSERT_TRUE(QDir(dir.path()).mkdir("pasta"));
    const struct {
        QStringList argumentos;
        int codigo;
        const char* mensagem;
    } casos[] = {
        { { "--perfil", "nada.txt" }, 2, "nada.txt: não foi possível ler: arquivo ou pasta inexistente" },
        { { "--perfil", "pasta" }, 2, "não foi possível ler: é uma pasta" },
        { { "--perfil", "vaso.txt", "--saida", "nada/a.stl" }, 1, "arquivo ou pasta inexistente" },
        { { "--perfil", "vaso.txt", "--saida", "pasta" }, 1, "é uma pasta" },
        { { "--perfil", "vaso.txt", "--saida", "" }, 2, "--saida precisa de um nome de arquivo" },
        { { "--perfil", "vaso.txt", "--formato" }, 2, "falta o valor de --formato" },
        { { "--perfil", "vaso.txt", "-perfis", "8" }, 2, "dois hífens: --perfis" },
        { { "--perfil", "vaso.txt", "--eixo", "--saida", "a.stl" }, 2, "falta o valor de --eixo" },
        { { "--perfil", "vaso.txt", "--perfis", "2147483648" }, 2, "grande demais (o máximo é 2147483647)" },
        { { "--perfil", "vaso.txt", "--soldar=sim" }, 2, "--soldar não leva valor" },
        { { "--perfil", "vaso.txt", "--saida", "a.stl", "--escala", "1,5" }, 2,
            "o separador decimal é o ponto" },
        { { "--perfil", "controle.txt" }, 2, "encontrado \"\\x1b]0;titulo\\x07 3\"" },
        { { "--perfil", "nbsp.txt" }, 2, "\"1<U+00A0 espaço sem quebra>2\"" },
        { { "--perfil", "bom.txt" }, 2, "\"<U+FEFF marca de ordem de bytes>3 4\"" },
        { { "--perfil", "nulo.txt" }, 2, "\"3\\x00 4\\x1a\"" },
        { { "--perfil", "vaso.txt", "--saida", "saida\x1b[2Jx.stl" }, 0, "saida\\x1b[2Jx.stl: " },
    };
    static const QRegularExpression ingles(
        QStringLiteral("No such|denied|Missing|Unknown|Unexpected|QFSFileEngine|[Ee]rror|[Ff]ile|option"));
    for (const char* locale : { "C", "pt_BR.UTF-8", "en_US.UTF-8" })
        for (const auto& c : casos) {
            const TResultado r = Executa(TExecucao { .Argumentos = c.argumentos,
                .Ambiente
                = { QStringLiteral("LANG=%1").arg(QLatin1String(locale)), QStringLiteral("LC_ALL=") } });
            const std::string caso = c.argumentos.join(' ').toStdString() + " under " + locale;
            EXPECT_EQ(r.codigo, c.codigo) << caso << ": " << r.erro.toStdString();
            const QString relatorio = r.erro + r.saida;
            EXPECT_TRUE(relatorio.contains(QString::fromUtf8(c.mensagem)))
                << caso << ": " << relatorio.toStdString();
            EXPECT_FALSE(relatorio.contains(ingles)) << caso << ": " << relatorio.toStdString();
            for (const char b : r.erroBruto + r.saida.toUtf8())
                EXPECT_TRUE(b == '\n' || (static_cast<unsigned char>(b) >= 0x20 && b != 0x7F))
                    << caso << ": raw byte " << int(b);
        }
    if (EhRoot()) {
        ASSERT_EQ(chmod(dir.path().toUtf8().constData(), 0755), 0);
        ASSERT_EQ(chmod(Caminho("vaso.txt").toUtf8().constData(), 0644), 0);
        const TResultado r = Executa(
            TExecucao { .Argumentos = { "--perfil", "vaso.txt", "--saida", "a.stl" }, .ComoNinguem = true });
        EXPECT_EQ(r.codigo, 1);
        EXPECT_TRUE(r.erro.contains("permissão negada")) << r.erro.toStdString();

        // A read-only file is not replaced, though its folder would let
        // the user rename over it.
        ASSERT_TRUE(QDir(dir.path()).mkdir("livre"));
        ASSERT_EQ(chmod(Caminho("livre").toUtf8().constData(), 0777), 0);
        Grava("livre/protegido.stl", "anterior");
        ASSERT_EQ(chown(Caminho("livre/protegido.stl").toUtf8().constData(), 65534, 65534), 0);
        ASSERT_EQ(chmod(Caminho("livre/protegido.stl").toUtf8().constData(), 0444), 0);
        const TResultado p
            = Executa(TExecucao { .Argumentos = { "--perfil", "vaso.txt", "--saida", "livre/protegido.stl" },
                .ComoNinguem = true });
        EXPECT_EQ(p.codigo, 1);
        EXPECT_TRUE(p.erro.contains("permissão negada")) << p.erro.toStdString();
        EXPECT_EQ(Le("livre/protegido.stl"), "anterior");
        EXPECT_EQ(
            QDir(Caminho("livre")).entryList(QDir::Files | QDir::Hidden), QStringList { "protegido.stl" });
    }
}

// A result that cannot reach standard output is a failure, not exit 0.
TEST_F(SaidaSegura, FullStandardOutputIsAFailure)
{
    for (const QStringList& argumentos : { QStringList { "--perfil", "vaso.txt", "--saida", "a.stl" },
             QStringList { "--perfil", "vaso.txt", "--saida", "-" }, QStringList { "--help" },
             QStringList { "--version" } }) {
        const TResultado r = Executa(TExecucao { .Argumentos = argumentos, .SaidaPara = "/dev/full" });
        EXPECT_EQ(r.codigo, 1) << argumentos.join(' ').toStdString();
        EXPECT_TRUE(r.erro.contains("disco cheio")) << r.erro.toStdString();
    }
}

} // namespace
