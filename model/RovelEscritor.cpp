// SPDX-License-Identifier: MIT
// The buffered file writer shared by every export: where its bytes go (a
// temporary file renamed over the target, or the target itself) and how a
// failure leaves things as they were. POSIX calls rather than QSaveFile, which
// renames over whatever the name points at (a device, a FIFO) and follows
// links itself, out of the kernel's sight.
#include "RovelEscritor.h"

#include "RovelTexto.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <random>
#include <sys/stat.h>
#include <unistd.h>

namespace RovelUnit {

namespace {

// The Linux limit on links followed in one path.
constexpr int MaxLigacoes = 40;

[[noreturn]] void Recusa(const QString& Nome, const QString& Motivo)
{
    throw EErroArquivo(QFileInfo(Nome).absoluteFilePath(), Motivo);
}

std::string PastaDe(const std::string& Caminho)
{
    const std::size_t barra = Caminho.rfind('/');
    if (barra == std::string::npos)
        return ".";
    return barra == 0 ? "/" : Caminho.substr(0, barra);
}

std::string NomeDe(const std::string& Caminho)
{
    const std::size_t barra = Caminho.rfind('/');
    return barra == std::string::npos ? Caminho : Caminho.substr(barra + 1);
}

// The links under /proc (/proc/self/fd/1, where /dev/stdout leads) name open
// files, not paths: only the kernel can follow them.
bool SobProc(const std::string& Caminho)
{
    return Caminho.starts_with("/proc/");
}

// The kernel's protected_symlinks rule for the link at Caminho, whose own
// status is Ligacao: in a sticky world-writable folder, only links of the
// follower or of the folder's owner are followed.
void ConfereLigacao(const QString& Nome, const std::string& Caminho, const struct stat& Ligacao)
{
    struct stat pasta { };
    if (stat(PastaDe(Caminho).c_str(), &pasta) != 0)
        return;
    const bool compartilhada = (pasta.st_mode & S_ISVTX) && (pasta.st_mode & S_IWOTH);
    if (compartilhada && Ligacao.st_uid != geteuid() && Ligacao.st_uid != pasta.st_uid)
        Recusa(Nome,
            QStringLiteral("recusado: \"%1\" é uma ligação simbólica de outro usuário numa pasta "
                           "compartilhada, que pode ter sido posta ali para desviar a gravação")
                .arg(QFile::decodeName(QByteArray::fromStdString(Caminho))));
}

// Where a write to Nome really goes, with the status of what is there.
struct TAlvo {
    std::string Caminho;
    bool Existe = false;
    struct stat Estado { };
    // Written through the kernel's own open: not a regular file, or a link
    // only the kernel can follow.
    bool Direto = false;
};

TAlvo ResolveAlvo(const QString& Nome)
{
    if (Nome.isEmpty())
        Recusa(Nome, QStringLiteral("nome de arquivo vazio"));
    // From the root, as the name is shown in messages: the folder the process
    // stands in may since have been mounted over.
    const QByteArray codificado = QFile::encodeName(QFileInfo(Nome).absoluteFilePath());
    if (codificado.contains('\0'))
        Recusa(Nome, QStringLiteral("o nome contém um byte nulo"));
    TAlvo alvo;
    alvo.Caminho = codificado.toStdString();
    for (int saltos = 0;; ++saltos) {
        struct stat estado { };
        if (lstat(alvo.Caminho.c_str(), &estado) != 0) {
            if (errno == ENOENT)
                return alvo;
            Recusa(Nome, TextoErroSistema(errno));
        }
        if (!S_ISLNK(estado.st_mode)) {
            if (S_ISDIR(estado.st_mode))
                Recusa(Nome, TextoErroSistema(EISDIR));
            alvo.Existe = true;
            alvo.Estado = estado;
            alvo.Direto = !S_ISREG(estado.st_mode);
            return alvo;
        }
        if (saltos == MaxLigacoes)
            Recusa(Nome, TextoErroSistema(ELOOP));
        ConfereLigacao(Nome, alvo.Caminho, estado);
        if (SobProc(alvo.Caminho)) {
            alvo.Caminho = codificado.toStdString();
            alvo.Existe = stat(alvo.Caminho.c_str(), &alvo.Estado) == 0;
            alvo.Direto = true;
            return alvo;
        }
        std::string destino(static_cast<std::size_t>(estado.st_size > 0 ? estado.st_size : 0) + 256, '\0');
        const ssize_t n = readlink(alvo.Caminho.c_str(), destino.data(), destino.size());
        if (n < 0)
            Recusa(Nome, TextoErroSistema(errno));
        destino.resize(static_cast<std::size_t>(n));
        if (destino.empty())
            Recusa(Nome, TextoErroSistema(ENOENT));
        alvo.Caminho = destino.front() == '/' ? destino : PastaDe(alvo.Caminho) + '/' + destino;
    }
}

// A temporary file beside Final, created for us alone (O_EXCL) with the mode
// new files get here (0666 less the umask). Returns its descriptor and sets
// Caminho, or returns -1 with errno set.
int CriaTemporario(const std::string& Final, std::string& Caminho)
{
    // Short enough that the temporary's name fits wherever the final one does.
    const std::string nome = NomeDe(Final).substr(0, 200);
    std::random_device origem;
    std::mt19937_64 sorteio((uint64_t(origem()) << 32) ^ origem() ^ uint64_t(getpid()));
    for (int tentativa = 0; tentativa < 100; ++tentativa) {
        Caminho = PastaDe(Final) + "/." + nome + ".rovel-" + std::to_string(sorteio() % 1000000000);
        const int fd = open(Caminho.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY, 0666);
        if (fd >= 0 || errno != EEXIST)
            return fd;
    }
    errno = EEXIST;
    return -1;
}

} // namespace

TEscritor::TEscritor(const QString& NomeArquivo, TAcesso Acesso)
    : nome(NomeArquivo)
    , bloco(new char[TamanhoBloco])
    , cursor(bloco.get())
    , fim(bloco.get() + TamanhoBloco)
{
    const TAlvo alvo = ResolveAlvo(NomeArquivo);
    if (alvo.Direto)
        AbreDireto(alvo.Caminho, Acesso);
    else
        AbreSubstituicao(alvo.Caminho, alvo.Existe ? &alvo.Estado : nullptr);
}

TEscritor::TEscritor(TSaidaPadrao, TAcesso Acesso)
    : nome(QStringLiteral("(saída padrão)"))
    , fd(STDOUT_FILENO)
    , saidaPadrao(true)
    , bloco(new char[TamanhoBloco])
    , cursor(bloco.get())
    , fim(bloco.get() + TamanhoBloco)
{
    PreparaBusca(Acesso);
}

TEscritor::~TEscritor()
{
    Fecha();
}

void TEscritor::AbreSubstituicao(const std::string& Final, const struct stat* Anterior)
{
    // A file the user may not write is not replaced behind its back, though
    // the folder would allow the rename.
    if (Anterior && faccessat(AT_FDCWD, Final.c_str(), W_OK, AT_EACCESS) != 0)
        Falha(errno);
    fd = CriaTemporario(Final, temporario);
    if (fd < 0) {
        temporario.clear();
        Falha(errno);
    }
    final = Final;
    if (Anterior) {
        // The owner first: changing it clears the set-user-ID bits that the
        // mode then puts back. Someone else's file keeps its owner only when
        // we may give it away (as root); its group where we belong to it.
        if (fchown(fd, Anterior->st_uid, Anterior->st_gid) != 0
            && fchown(fd, uid_t(-1), Anterior->st_gid) != 0) {
            // Left as the process's own: nothing more it may do.
        }
        if (fchmod(fd, Anterior->st_mode & 07777) != 0)
            Falha(errno);
    }
}

void TEscritor::AbreDireto(const std::string& Caminho, TAcesso Acesso)
{
    // Through the kernel, which follows links and opens devices as it would
    // for any program; a FIFO waits here for its reader.
    fd = open(Caminho.c_str(), O_WRONLY | O_CLOEXEC | O_NOCTTY);
    if (fd < 0)
        Falha(errno);
    struct stat estado { };
    if (fstat(fd, &estado) == 0 && S_ISREG(estado.st_mode) && ftruncate(fd, 0) != 0)
        Falha(errno);
    PreparaBusca(Acesso);
}

// A format that seeks, going somewhere that cannot (a pipe, a terminal), or
// that does not start at its beginning (standard output appended to a file,
// or after what a shell wrote there): a draft in the temporary folder,
// unnamed, copied over at the end.
void TEscritor::PreparaBusca(TAcesso Acesso)
{
    const int modo = fcntl(fd, F_GETFL);
    if (Acesso != TAcesso::ComBusca || (lseek(fd, 0, SEEK_CUR) == 0 && modo >= 0 && !(modo & O_APPEND)))
        return;
    const char* pasta = std::getenv("TMPDIR");
    std::string modelo = std::string(pasta && *pasta ? pasta : "/tmp") + "/rovel-XXXXXX";
    const int rascunho = mkostemp(modelo.data(), O_CLOEXEC);
    if (rascunho < 0)
        Falha(errno);
    unlink(modelo.c_str());
    fdDestino = fd;
    fd = rascunho;
}

void TEscritor::EscreveTudo(int Fd, const char* Dados, std::size_t N)
{
    while (N > 0) {
        const ssize_t n = write(Fd, Dados, N);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            Falha(errno);
        }
        Dados += n;
        N -= static_cast<std::size_t>(n);
    }
}

void TEscritor::Descarrega()
{
    EscreveTudo(fd, bloco.get(), static_cast<std::size_t>(cursor - bloco.get()));
    cursor = bloco.get();
}

void TEscritor::Dados(const char* P, std::size_t N)
{
    // An empty piece may come from an empty buffer, whose data is null:
    // memcpy must not see it.
    if (N == 0)
        return;
    if (N <= static_cast<std::size_t>(fim - cursor)) {
        std::memcpy(cursor, P, N);
        cursor += N;
        return;
    }
    Descarrega();
    EscreveTudo(fd, P, N);
}

void TEscritor::Busca(qint64 Posicao)
{
    Descarrega();
    if (lseek(fd, static_cast<off_t>(Posicao), SEEK_SET) < 0)
        Falha(errno);
}

void TEscritor::CopiaRascunho()
{
    if (lseek(fd, 0, SEEK_SET) < 0)
        Falha(errno);
    for (;;) {
        const ssize_t n = read(fd, bloco.get(), TamanhoBloco);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            Falha(errno);
        if (n == 0)
            break;
        EscreveTudo(fdDestino, bloco.get(), static_cast<std::size_t>(n));
    }
}

void TEscritor::Conclui()
{
    Descarrega();
    if (fdDestino >= 0)
        CopiaRascunho();
    if (!temporario.empty()) {
        // On the disk before the rename, so that a crash cannot leave the
        // name pointing at a file that is not all there.
        if (fdatasync(fd) != 0)
            Falha(errno);
        const int descritor = std::exchange(fd, -1);
        if (close(descritor) != 0)
            Falha(errno);
        if (rename(temporario.c_str(), final.c_str()) != 0)
            Falha(errno);
        temporario.clear();
        return;
    }
    if (const int erro = Fecha())
        Recusa(nome, TextoErroSistema(erro));
}

// Closes what is open and takes away a temporary file left unfinished;
// returns the first close's error, 0 when there was none.
int TEscritor::Fecha() noexcept
{
    int erro = 0;
    for (int* f : { &fd, &fdDestino }) {
        const int descritor = std::exchange(*f, -1);
        if (descritor >= 0 && !(saidaPadrao && descritor == STDOUT_FILENO) && close(descritor) != 0
            && erro == 0)
            erro = errno;
    }
    if (!temporario.empty()) {
        unlink(temporario.c_str());
        temporario.clear();
    }
    return erro;
}

void TEscritor::Falha(int Erro)
{
    Fecha();
    Recusa(nome, TextoErroSistema(Erro));
}

} // namespace RovelUnit
