// SPDX-License-Identifier: MIT
// Reading and writing profile files. The reader takes the file a block at a
// time and keeps only the points and the line being read, which is capped:
// whatever it is given (a device that never ends, a file larger than memory,
// a binary with no line ends), it reads a bounded amount before it stops.
// Numbers are parsed with std::from_chars, which ignores the locale and
// reports numbers that do not fit in 32 bits.
#include "RovelPerfil.h"

#include "RovelEscritor.h"
#include "RovelTexto.h"

#include <QFile>

#include <cerrno>
#include <charconv>
#include <fcntl.h>
#include <memory>
#include <new>
#include <string>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>

namespace RovelUnit {

EErroPerfil::EErroPerfil(const QString& Arquivo, int64_t Linha, const QString& Motivo)
    : std::runtime_error(QStringLiteral("%1: %2").arg(Arquivo, Motivo).toStdString())
    , arquivo(Arquivo)
    , linha(Linha)
    , motivo(Motivo)
{
}

QString EErroPerfil::Mensagem() const
{
    if (linha > 0)
        return QStringLiteral("%1:%2: %3").arg(arquivo).arg(linha).arg(motivo);
    return QStringLiteral("%1: %2").arg(arquivo, motivo);
}

EPerfilLongo::EPerfilLongo(const QString& Arquivo, int64_t Linha, std::size_t MaxPontos)
    : EErroPerfil(Arquivo, Linha, QStringLiteral("mais de %1 pontos, o máximo aceito aqui").arg(MaxPontos))
    , maxPontos(MaxPontos)
{
}

namespace {

bool EhBranco(char C)
{
    return C == ' ' || C == '\t' || C == '\r' || C == '\v' || C == '\f';
}

std::string_view Apara(std::string_view T)
{
    while (!T.empty() && EhBranco(T.front()))
        T.remove_prefix(1);
    while (!T.empty() && EhBranco(T.back()))
        T.remove_suffix(1);
    return T;
}

// The offending text, quoted, made visible and cut short enough for one line
// of message.
QString Citacao(std::string_view T)
{
    constexpr std::size_t Max = 40;
    const QString texto = TextoVisivel(T.substr(0, Max));
    return QStringLiteral("\"%1%2\"").arg(texto, T.size() > Max ? QStringLiteral("...") : QString());
}

// Parses a line already known not to be blank or a comment.
TPontoPerfil LePonto(std::string_view Linha, const QString& Arquivo, int64_t NumLinha)
{
    const char* p = Linha.data();
    const char* const fim = p + Linha.size();
    int32_t valores[2];
    for (int i = 0; i < 2; ++i) {
        if (i == 1) {
            // At least one blank between the two numbers.
            if (p == fim || !EhBranco(*p))
                break;
            while (p != fim && EhBranco(*p))
                ++p;
        }
        const auto [depois, erro] = std::from_chars(p, fim, valores[i]);
        if (erro == std::errc::result_out_of_range)
            throw EErroPerfil(Arquivo, NumLinha,
                QStringLiteral("número fora do intervalo de 32 bits: %1")
                    .arg(Citacao({ p, static_cast<std::size_t>(depois - p) })));
        if (erro != std::errc())
            break;
        p = depois;
        if (i == 1 && p == fim)
            return { valores[0], valores[1] };
    }
    throw EErroPerfil(Arquivo, NumLinha,
        QStringLiteral("esperados dois inteiros \"X Y\", encontrado %1").arg(Citacao(Linha)));
}

// The parser's state between blocks: the line being read, which may span
// several of them, and the points so far.
class TAnalisador {
public:
    TAnalisador(const QString& Arquivo, std::size_t MaxPontos)
        : arquivo(Arquivo)
        , maxPontos(MaxPontos)
    {
    }

    void Consome(std::string_view Bloco)
    {
        for (;;) {
            const std::size_t quebra = Bloco.find('\n');
            const std::string_view pedaco = Bloco.substr(0, quebra);
            if (quebra == std::string_view::npos) {
                Guarda(pedaco);
                return;
            }
            if (parcial.empty()) {
                Linha(pedaco);
            } else {
                Guarda(pedaco);
                Linha(parcial);
                parcial.clear();
            }
            Bloco.remove_prefix(quebra + 1);
        }
    }

    std::vector<TPontoPerfil> Termina()
    {
        if (!parcial.empty())
            Linha(parcial);
        if (pontos.empty())
            throw EErroPerfil(arquivo, 0, QStringLiteral("nenhum ponto no arquivo"));
        return std::move(pontos);
    }

    int64_t NumLinha() const { return numLinha; }
    std::size_t NumPontos() const { return pontos.size(); }

private:
    // Keeps the start of a line that goes on in the next block. One byte
    // past the cap is kept, for a CR before the line end.
    void Guarda(std::string_view Pedaco)
    {
        if (parcial.size() + Pedaco.size() > MaxBytesLinhaPerfil + 1)
            LongaDemais(numLinha + 1, parcial.empty() ? Pedaco : std::string_view(parcial));
        parcial.append(Pedaco);
    }

    void Linha(std::string_view Texto)
    {
        ++numLinha;
        if (Texto.ends_with('\r'))
            Texto.remove_suffix(1);
        if (Texto.size() > MaxBytesLinhaPerfil)
            LongaDemais(numLinha, Texto);
        // Editors on some systems open a UTF-8 file with a byte order mark.
        if (numLinha == 1 && Texto.starts_with("\xEF\xBB\xBF"))
            Texto.remove_prefix(3);
        Texto = Apara(Texto);
        if (Texto.empty() || Texto.front() == '#')
            return;
        if (pontos.size() == maxPontos)
            throw EPerfilLongo(arquivo, numLinha, maxPontos);
        pontos.push_back(LePonto(Texto, arquivo, numLinha));
    }

    [[noreturn]] void LongaDemais(int64_t NumLinha, std::string_view Inicio) const
    {
        throw EErroPerfil(arquivo, NumLinha,
            QStringLiteral("linha longa demais (mais de %1 bytes), começando por %2")
                .arg(MaxBytesLinhaPerfil)
                .arg(Citacao(Inicio)));
    }

    const QString& arquivo;
    const std::size_t maxPontos;
    std::string parcial;
    std::vector<TPontoPerfil> pontos;
    int64_t numLinha = 0;
};

struct TFechaAoSair {
    int Fd;
    ~TFechaAoSair() { close(Fd); }
};

} // namespace

std::vector<TPontoPerfil> LePerfil(const QString& NomeArquivo, std::size_t MaxPontos)
{
    const auto naoLe = [&NomeArquivo](int Erro) {
        return EErroPerfil(
            NomeArquivo, 0, QStringLiteral("não foi possível ler: %1").arg(TextoErroSistema(Erro)));
    };
    const QByteArray nome = QFile::encodeName(NomeArquivo);
    const int fd = nome.isEmpty() ? -1 : open(nome.constData(), O_RDONLY | O_CLOEXEC | O_NOCTTY);
    if (fd < 0)
        throw naoLe(nome.isEmpty() ? ENOENT : errno);
    const TFechaAoSair fecha { fd };
    struct stat estado { };
    if (fstat(fd, &estado) == 0 && S_ISDIR(estado.st_mode))
        throw naoLe(EISDIR);

    TAnalisador analisador(NomeArquivo, MaxPontos);
    try {
        constexpr std::size_t TamanhoBloco = 64 * 1024;
        const std::unique_ptr<char[]> bloco(new char[TamanhoBloco]);
        for (;;) {
            const ssize_t n = read(fd, bloco.get(), TamanhoBloco);
            if (n < 0 && errno == EINTR)
                continue;
            if (n < 0)
                throw naoLe(errno);
            if (n == 0)
                return analisador.Termina();
            analisador.Consome(std::string_view(bloco.get(), static_cast<std::size_t>(n)));
        }
    } catch (const std::bad_alloc&) {
        throw EErroPerfil(NomeArquivo, analisador.NumLinha(),
            QStringLiteral("memória insuficiente para ler o perfil (%1 pontos lidos)")
                .arg(analisador.NumPontos()));
    }
}

std::vector<TPontoPerfil> LeTextoPerfil(
    std::string_view Texto, const QString& NomeArquivo, std::size_t MaxPontos)
{
    TAnalisador analisador(NomeArquivo, MaxPontos);
    analisador.Consome(Texto);
    return analisador.Termina();
}

void GravaPerfil(const QString& NomeArquivo, std::span<const TPontoPerfil> Perfil)
{
    TEscritor escritor(NomeArquivo);
    escritor.Texto("# Perfil do Rovel: um ponto \"X Y\" por linha, em pixels da área de desenho\n");
    for (const TPontoPerfil& p : Perfil) {
        escritor.Numero(p.X);
        escritor.Texto(" ");
        escritor.Numero(p.Y);
        escritor.Texto("\n");
    }
    escritor.Conclui();
}

} // namespace RovelUnit
