// SPDX-License-Identifier: MIT
// Reading and writing profile files. The reader takes the file a block at a
// time and keeps only the points and the line being read, which is capped:
// whatever it is given (a device that never ends, a file larger than memory,
// a binary with no line ends), it reads a bounded amount before it stops.
// The cutting into lines is one class for both readers; what a line means
// (whole millimetres only, or a drawn profile) is a class for each.
// Numbers are parsed with std::from_chars and written with std::to_chars,
// which ignore the locale: the decimal separator is always '.'.
#include "RovelPerfil.h"

#include "RovelEscritor.h"
#include "RovelTexto.h"

#include <QFile>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>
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

// Parses a line of whole millimetres, known not to be blank or a comment.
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

// A line already trimmed and not blank is a comment or a point.
bool EhComentario(std::string_view Linha)
{
    return Linha.front() == '#';
}

// Reads the points of LePerfil: whole millimetres, comments ignored.
class TPontosInteiros {
public:
    TPontosInteiros(const QString& Arquivo, std::size_t MaxPontos)
        : arquivo(Arquivo)
        , maxPontos(MaxPontos)
    {
    }

    void Linha(std::string_view Texto, int64_t NumLinha)
    {
        if (EhComentario(Texto))
            return;
        if (pontos.size() == maxPontos)
            throw EPerfilLongo(arquivo, NumLinha, maxPontos);
        pontos.push_back(LePonto(Texto, arquivo, NumLinha));
    }

    std::vector<TPontoPerfil> Termina()
    {
        if (pontos.empty())
            throw EErroPerfil(arquivo, 0, QStringLiteral("nenhum ponto no arquivo"));
        return std::move(pontos);
    }

    std::size_t NumPontos() const { return pontos.size(); }

private:
    const QString& arquivo;
    const std::size_t maxPontos;
    std::vector<TPontoPerfil> pontos;
};

// ---- Numbers with decimals --------------------------------------------------

bool SoDigitos(std::string_view T)
{
    return !T.empty() && std::all_of(T.begin(), T.end(), [](char C) { return C >= '0' && C <= '9'; });
}

// T in ASCII lower case.
std::string Minusculas(std::string_view T)
{
    std::string m(T);
    for (char& c : m)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return m;
}

// The same double as Texto when the whole of it is one (std::from_chars,
// decimal or with an exponent, no sign '+').
std::optional<double> DecimalExato(std::string_view Texto, std::errc* Erro = nullptr)
{
    double valor = 0;
    const auto [fim, erro] = std::from_chars(Texto.data(), Texto.data() + Texto.size(), valor);
    if (Erro)
        *Erro = erro;
    if (erro != std::errc() || fim != Texto.data() + Texto.size())
        return std::nullopt;
    return valor;
}

// A number of a drawn profile: an integer within 32 bits, or a finite decimal
// within LimiteCoordenada. Throws with the reason for what looks like a
// number but is not one of those; nothing for anything else, which the caller
// reports with the whole line.
std::optional<double> LeNumero(std::string_view Texto, const QString& Arquivo, int64_t NumLinha)
{
    const auto recusa = [&](const QString& Motivo) { return EErroPerfil(Arquivo, NumLinha, Motivo); };
    const std::string_view semSinal = Texto.starts_with('-') ? Texto.substr(1) : Texto;
    if (SoDigitos(semSinal)) {
        int32_t inteiro = 0;
        const auto [fim, erro] = std::from_chars(Texto.data(), Texto.data() + Texto.size(), inteiro);
        if (erro == std::errc::result_out_of_range)
            throw recusa(QStringLiteral("número fora do intervalo de 32 bits: %1").arg(Citacao(Texto)));
        return inteiro;
    }
    std::errc erro {};
    const std::optional<double> valor = DecimalExato(Texto, &erro);
    if (erro == std::errc::result_out_of_range)
        throw recusa(QStringLiteral("número grande ou pequeno demais: %1").arg(Citacao(Texto)));
    if (valor && !std::isfinite(*valor))
        throw recusa(QStringLiteral("número não finito: %1").arg(Citacao(Texto)));
    if (!valor) {
        if (Minusculas(semSinal).starts_with("0x"))
            throw recusa(QStringLiteral("número hexadecimal não é aceito: %1").arg(Citacao(Texto)));
        std::string comPonto(Texto);
        std::replace(comPonto.begin(), comPonto.end(), ',', '.');
        if (comPonto != Texto && DecimalExato(comPonto))
            throw recusa(QStringLiteral("o separador decimal é o ponto: %1, não %2")
                             .arg(QString::fromStdString(comPonto), Citacao(Texto)));
        return std::nullopt;
    }
    if (!(std::abs(*valor) <= LimiteCoordenada))
        throw recusa(QStringLiteral("número grande demais (o limite é 10^12 mm): %1").arg(Citacao(Texto)));
    return *valor;
}

// The blank-separated words of Linha.
std::vector<std::string_view> Palavras(std::string_view Linha)
{
    std::vector<std::string_view> palavras;
    std::size_t i = 0;
    while (i < Linha.size()) {
        if (EhBranco(Linha[i])) {
            ++i;
            continue;
        }
        std::size_t j = i;
        while (j < Linha.size() && !EhBranco(Linha[j]))
            ++j;
        palavras.push_back(Linha.substr(i, j - i));
        i = j;
    }
    return palavras;
}

// When Comentario (what follows the '#') is "Chave: valor", the value,
// blanks trimmed. The key is matched in any ASCII case, and may have blanks
// before its colon.
std::optional<std::string_view> ValorDaChave(std::string_view Comentario, std::string_view Chave)
{
    Comentario = Apara(Comentario);
    if (Comentario.size() < Chave.size() || Minusculas(Comentario.substr(0, Chave.size())) != Chave)
        return std::nullopt;
    Comentario = Apara(Comentario.substr(Chave.size()));
    if (!Comentario.starts_with(':'))
        return std::nullopt;
    return Apara(Comentario.substr(1));
}

// Reads the points of LePerfilDesenhado: decimals, "# suave" and the
// tolerance.
class TPontosDesenhados {
public:
    TPontosDesenhados(const QString& Arquivo, std::size_t MaxPontos)
        : arquivo(Arquivo)
        , maxPontos(MaxPontos)
    {
    }

    void Linha(std::string_view Texto, int64_t NumLinha)
    {
        if (EhComentario(Texto)) {
            Comentario(Texto.substr(1), NumLinha);
            return;
        }
        if (perfil.Pontos.size() == maxPontos)
            throw EPerfilLongo(arquivo, NumLinha, maxPontos);
        const std::vector<std::string_view> palavras = Palavras(Texto);
        const std::optional<double> x
            = palavras.size() == 2 ? LeNumero(palavras[0], arquivo, NumLinha) : std::nullopt;
        const std::optional<double> y = x ? LeNumero(palavras[1], arquivo, NumLinha) : std::nullopt;
        if (!y)
            throw EErroPerfil(arquivo, NumLinha,
                QStringLiteral("esperados dois números \"X Y\", encontrado %1").arg(Citacao(Texto)));
        perfil.Pontos.push_back({ *x, *y, proximoSuave });
        proximoSuave = false;
    }

    TPerfilDesenhado Termina()
    {
        if (perfil.Pontos.empty())
            throw EErroPerfil(arquivo, 0, QStringLiteral("nenhum ponto no arquivo"));
        return std::move(perfil);
    }

    std::size_t NumPontos() const { return perfil.Pontos.size(); }

private:
    // A comment "chave: valor" the reader knows: its key, also without
    // accents; what the repetition is called; and what reads the value.
    struct TChave {
        std::string_view Nome, SemAcento;
        const char* Repetida;
        void (TPontosDesenhados::*Le)(std::string_view Valor, int64_t NumLinha);
    };
    static std::span<const TChave> Chaves()
    {
        static constexpr TChave chaves[] = {
            { "tolerância", "tolerancia", "tolerância repetida (já dada na linha %1)",
                &TPontosDesenhados::LeTolerancia },
            { "cópias", "copias", "cópias repetidas (já dadas na linha %1)", &TPontosDesenhados::LeCopias },
            { "ângulo", "angulo", "ângulo repetido (já dado na linha %1)", &TPontosDesenhados::LeAngulo },
            { "espessura", "espessura", "espessura repetida (já dada na linha %1)",
                &TPontosDesenhados::LeEspessura },
            { "lado", "lado", "lado repetido (já dado na linha %1)", &TPontosDesenhados::LeLado },
            { "material", "material", "material repetido (já dado na linha %1)",
                &TPontosDesenhados::LeMaterial },
        };
        return chaves;
    }
    static constexpr std::size_t NumChaves = 6;

    void Comentario(std::string_view Texto, int64_t NumLinha)
    {
        if (Minusculas(Apara(Texto)) == "suave") {
            proximoSuave = true;
            return;
        }
        for (std::size_t k = 0; k < NumChaves; ++k) {
            const TChave& chave = Chaves()[k];
            std::optional<std::string_view> valor = ValorDaChave(Texto, chave.Nome);
            if (!valor)
                valor = ValorDaChave(Texto, chave.SemAcento);
            if (!valor)
                continue;
            if (linhas[k] > 0)
                throw EErroPerfil(arquivo, NumLinha, QString::fromUtf8(chave.Repetida).arg(linhas[k]));
            (this->*chave.Le)(*valor, NumLinha);
            linhas[k] = NumLinha;
            return;
        }
    }

    // The value, when it is a single number (LeNumero's refusals apply).
    std::optional<double> Numero(std::string_view Valor, int64_t NumLinha)
    {
        return Palavras(Valor).size() == 1 ? LeNumero(Valor, arquivo, NumLinha) : std::nullopt;
    }

    void LeTolerancia(std::string_view Valor, int64_t NumLinha)
    {
        const std::optional<double> t = Numero(Valor, NumLinha);
        if (!t || !(*t > 0))
            throw EErroPerfil(arquivo, NumLinha,
                QStringLiteral("a tolerância é um número de milímetros maior que zero, não %1")
                    .arg(Citacao(Valor)));
        perfil.Tolerancia = *t;
    }

    void LeCopias(std::string_view Valor, int64_t NumLinha)
    {
        const std::optional<double> c = Numero(Valor, NumLinha);
        if (!c || !(*c >= 1) || *c != std::trunc(*c))
            throw EErroPerfil(arquivo, NumLinha,
                QStringLiteral("as cópias são um número inteiro de 1 em diante, não %1").arg(Citacao(Valor)));
        perfil.Solido.Copias = static_cast<int32_t>(*c);
    }

    void LeAngulo(std::string_view Valor, int64_t NumLinha)
    {
        const std::optional<double> a = Numero(Valor, NumLinha);
        if (!a || !(*a > 0 && *a <= 360))
            throw EErroPerfil(arquivo, NumLinha,
                QStringLiteral("o ângulo é um número de graus acima de 0 até 360, não %1")
                    .arg(Citacao(Valor)));
        perfil.Solido.Angulo = *a;
    }

    void LeEspessura(std::string_view Valor, int64_t NumLinha)
    {
        const std::optional<double> e = Numero(Valor, NumLinha);
        if (!e || !(*e >= 0))
            throw EErroPerfil(arquivo, NumLinha,
                QStringLiteral("a espessura é um número de milímetros, 0 sem parede, não %1")
                    .arg(Citacao(Valor)));
        perfil.Solido.Espessura = *e;
    }

    void LeLado(std::string_view Valor, int64_t NumLinha)
    {
        const std::string lado = Minusculas(Valor);
        if (lado != "normal" && lado != "invertido")
            throw EErroPerfil(arquivo, NumLinha,
                QStringLiteral("o lado da parede é normal ou invertido, não %1").arg(Citacao(Valor)));
        perfil.Solido.InverteLado = lado == "invertido";
    }

    void LeMaterial(std::string_view Valor, int64_t NumLinha)
    {
        if (Valor.empty())
            throw EErroPerfil(arquivo, NumLinha, QStringLiteral("falta o nome do material"));
        perfil.Material = QString::fromUtf8(Valor.data(), static_cast<qsizetype>(Valor.size()));
    }

    const QString& arquivo;
    const std::size_t maxPontos;
    TPerfilDesenhado perfil;
    bool proximoSuave = false;
    // The line of each key of Chaves once given.
    int64_t linhas[NumChaves] = {};
};

// ---- Lines --------------------------------------------------------------

// The reader's state between blocks: the line being read, which may span
// several of them. Each line that is not blank goes to Conteudo, trimmed,
// with its number.
template <typename TConteudo> class TAnalisador {
public:
    TAnalisador(const QString& Arquivo, TConteudo& Conteudo)
        : arquivo(Arquivo)
        , conteudo(Conteudo)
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

    auto Termina()
    {
        if (!parcial.empty())
            Linha(parcial);
        return conteudo.Termina();
    }

    int64_t NumLinha() const { return numLinha; }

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
        if (!Texto.empty())
            conteudo.Linha(Texto, numLinha);
    }

    [[noreturn]] void LongaDemais(int64_t NumLinha, std::string_view Inicio) const
    {
        throw EErroPerfil(arquivo, NumLinha,
            QStringLiteral("linha longa demais (mais de %1 bytes), começando por %2")
                .arg(MaxBytesLinhaPerfil)
                .arg(Citacao(Inicio)));
    }

    const QString& arquivo;
    TConteudo& conteudo;
    std::string parcial;
    int64_t numLinha = 0;
};

struct TFechaAoSair {
    int Fd;
    ~TFechaAoSair() { close(Fd); }
};

// Reads NomeArquivo a block at a time into Conteudo, and returns what it
// makes of the whole file.
template <typename TConteudo> auto LeArquivo(const QString& NomeArquivo, TConteudo& Conteudo)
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

    TAnalisador analisador(NomeArquivo, Conteudo);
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
                .arg(Conteudo.NumPontos()));
    }
}

template <typename TConteudo>
auto LeTexto(std::string_view Texto, const QString& NomeArquivo, TConteudo& Conteudo)
{
    TAnalisador analisador(NomeArquivo, Conteudo);
    analisador.Consome(Texto);
    return analisador.Termina();
}

// ---- Writing ------------------------------------------------------------

constexpr std::string_view CabecalhoPerfil
    = "# Perfil do Rovel: um ponto \"X Y\" por linha, em pixels da área de desenho\n";

// Appends C as the reader takes it back to the same double: a whole number
// within 32 bits as an integer, any other in the shortest decimal that reads
// back, never with an exponent, and with a point (a whole number beyond 32
// bits would otherwise read as an integer out of range).
void PoeNumero(std::string& Texto, double C)
{
    if (C == std::trunc(C) && C >= std::numeric_limits<int32_t>::min()
        && C <= std::numeric_limits<int32_t>::max()) {
        Texto += std::to_string(static_cast<int32_t>(C));
        return;
    }
    // The longest fixed form of a double within LimiteCoordenada is that of
    // the smallest denormal, 326 characters.
    char numero[400];
    const auto [fim, erro] = std::to_chars(std::begin(numero), std::end(numero), C, std::chars_format::fixed);
    Q_ASSERT(erro == std::errc());
    const std::string_view escrito(numero, static_cast<std::size_t>(fim - numero));
    Texto += escrito;
    if (escrito.find('.') == std::string_view::npos)
        Texto += ".0";
}

bool Gravavel(double C)
{
    return std::abs(C) <= LimiteCoordenada;
}

} // namespace

std::vector<TPontoPerfil> LePerfil(const QString& NomeArquivo, std::size_t MaxPontos)
{
    TPontosInteiros pontos(NomeArquivo, MaxPontos);
    return LeArquivo(NomeArquivo, pontos);
}

std::vector<TPontoPerfil> LeTextoPerfil(
    std::string_view Texto, const QString& NomeArquivo, std::size_t MaxPontos)
{
    TPontosInteiros pontos(NomeArquivo, MaxPontos);
    return LeTexto(Texto, NomeArquivo, pontos);
}

TPerfilDesenhado LePerfilDesenhado(const QString& NomeArquivo, std::size_t MaxPontos)
{
    TPontosDesenhados pontos(NomeArquivo, MaxPontos);
    return LeArquivo(NomeArquivo, pontos);
}

TPerfilDesenhado LeTextoPerfilDesenhado(
    std::string_view Texto, const QString& NomeArquivo, std::size_t MaxPontos)
{
    TPontosDesenhados pontos(NomeArquivo, MaxPontos);
    return LeTexto(Texto, NomeArquivo, pontos);
}

std::string TextoPerfilDesenhado(const TPerfilDesenhado& Perfil)
{
    std::string texto(CabecalhoPerfil);
    const auto linha = [&texto](const char* Chave, double Valor) {
        texto += Chave;
        PoeNumero(texto, Valor);
        texto += '\n';
    };
    const TOpcoesSolido padrao;
    if (Perfil.Tolerancia != ToleranciaPadrao)
        linha("# tolerância: ", Perfil.Tolerancia);
    if (Perfil.Solido.Copias != padrao.Copias)
        linha("# cópias: ", Perfil.Solido.Copias);
    if (Perfil.Solido.Angulo != padrao.Angulo)
        linha("# ângulo: ", Perfil.Solido.Angulo);
    if (Perfil.Solido.Espessura != padrao.Espessura)
        linha("# espessura: ", Perfil.Solido.Espessura);
    if (Perfil.Solido.InverteLado)
        texto += "# lado: invertido\n";
    if (!Perfil.Material.isEmpty())
        texto += "# material: " + Perfil.Material.simplified().toStdString() + '\n';
    for (const TPontoCurva& p : Perfil.Pontos) {
        if (p.Suave)
            texto += "# suave\n";
        PoeNumero(texto, p.X);
        texto += ' ';
        PoeNumero(texto, p.Y);
        texto += '\n';
    }
    return texto;
}

QString MotivoPerfilNaoGravavel(const TPerfilDesenhado& Perfil)
{
    for (std::size_t i = 0; i < Perfil.Pontos.size(); ++i) {
        const TPontoCurva& p = Perfil.Pontos[i];
        if (!Gravavel(p.X) || !Gravavel(p.Y))
            return QStringLiteral("o ponto %1 (%2, %3) não é finito ou passa do limite de 10^12 mm")
                .arg(i + 1)
                .arg(p.X)
                .arg(p.Y);
    }
    if (!(Perfil.Tolerancia > 0) || !Gravavel(Perfil.Tolerancia))
        return QStringLiteral("a tolerância %1 não é um número de milímetros maior que zero até 10^12")
            .arg(Perfil.Tolerancia);
    if (const QString motivo = MotivoOpcoesSolido(Perfil.Solido); !motivo.isEmpty())
        return motivo;
    if (!Gravavel(Perfil.Solido.Espessura))
        return QStringLiteral("a espessura %1 passa do limite de 10^12 mm").arg(Perfil.Solido.Espessura);
    return {};
}

void GravaPerfilDesenhado(const QString& NomeArquivo, const TPerfilDesenhado& Perfil)
{
    if (const QString motivo = MotivoPerfilNaoGravavel(Perfil); !motivo.isEmpty())
        throw EErroArquivo(NomeArquivo, motivo);
    const std::string texto = TextoPerfilDesenhado(Perfil);
    TEscritor escritor(NomeArquivo);
    // In pieces the writer's buffer takes.
    for (std::size_t i = 0; i < texto.size(); i += TEscritor::TamanhoBloco)
        escritor.Texto(std::string_view(texto).substr(i, TEscritor::TamanhoBloco));
    escritor.Conclui();
}

void GravaPerfil(const QString& NomeArquivo, std::span<const TPontoPerfil> Perfil)
{
    TPerfilDesenhado desenhado;
    desenhado.Pontos.reserve(Perfil.size());
    for (const TPontoPerfil& p : Perfil)
        desenhado.Pontos.push_back({ double(p.X), double(p.Y), false });
    GravaPerfilDesenhado(NomeArquivo, desenhado);
}

std::optional<TPerfilAchatado> AchataPerfil(const TPerfilDesenhado& Perfil)
{
    return AchataCurva(Perfil.Pontos, Perfil.Tolerancia);
}

} // namespace RovelUnit
