// SPDX-License-Identifier: MIT
// Reading and writing profile files. The reader takes the whole file at once
// (a profile of a hundred thousand points is about a megabyte) and parses it
// with std::from_chars, which ignores the locale and reports numbers that do
// not fit in 32 bits.
#include "RovelPerfil.h"

#include "RovelEscritor.h"

#include <QFile>

#include <charconv>
#include <string_view>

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

// The offending text, quoted and cut short enough for one line of message.
QString Citacao(std::string_view T)
{
    constexpr std::size_t Max = 40;
    const QString texto = QString::fromUtf8(T.data(), static_cast<qsizetype>(std::min(T.size(), Max)));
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

} // namespace

std::vector<TPontoPerfil> LePerfil(const QString& NomeArquivo)
{
    QFile arquivo(NomeArquivo);
    if (!arquivo.open(QIODevice::ReadOnly))
        throw EErroPerfil(
            NomeArquivo, 0, QStringLiteral("não foi possível ler: %1").arg(arquivo.errorString()));
    const QByteArray dados = arquivo.readAll();
    if (arquivo.error() != QFileDevice::NoError)
        throw EErroPerfil(
            NomeArquivo, 0, QStringLiteral("não foi possível ler: %1").arg(arquivo.errorString()));

    return LeTextoPerfil(
        std::string_view(dados.constData(), static_cast<std::size_t>(dados.size())), NomeArquivo);
}

std::vector<TPontoPerfil> LeTextoPerfil(std::string_view Texto, const QString& NomeArquivo)
{
    std::string_view resto = Texto;
    // Editors on some systems open a UTF-8 file with a byte order mark.
    if (resto.starts_with("\xEF\xBB\xBF"))
        resto.remove_prefix(3);
    std::vector<TPontoPerfil> pontos;
    for (int64_t numLinha = 1; !resto.empty(); ++numLinha) {
        const std::size_t quebra = resto.find('\n');
        const std::string_view linha = Apara(resto.substr(0, quebra));
        resto.remove_prefix(quebra == std::string_view::npos ? resto.size() : quebra + 1);
        if (!linha.empty() && linha.front() != '#')
            pontos.push_back(LePonto(linha, NomeArquivo, numLinha));
    }
    if (pontos.empty())
        throw EErroPerfil(NomeArquivo, 0, QStringLiteral("nenhum ponto no arquivo"));
    return pontos;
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
