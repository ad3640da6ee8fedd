// SPDX-License-Identifier: MIT
// System errors in Portuguese and outside text made visible.
#include "RovelTexto.h"

#include <cerrno>
#include <cstdint>
#include <optional>

namespace RovelUnit {

// Gives the same text to codes with the same meaning for the user (EACCES and EPERM, EMFILE and
// ENFILE, EBUSY and ETXTBSY); any other value, negative or zero included, falls to the default,
// e.g. 1234 gives "erro do sistema número 1234".
QString TextoErroSistema(int Erro)
{
    switch (Erro) {
    case ENOENT:
        return QStringLiteral("arquivo ou pasta inexistente");
    case EACCES:
    case EPERM:
        return QStringLiteral("permissão negada");
    case ENOSPC:
        return QStringLiteral("disco cheio");
    case EDQUOT:
        return QStringLiteral("cota de disco esgotada");
    case EFBIG:
        return QStringLiteral("arquivo grande demais (limite de tamanho de arquivo)");
    case EROFS:
        return QStringLiteral("sistema de arquivos somente para leitura");
    case EISDIR:
        return QStringLiteral("é uma pasta");
    case ENOTDIR:
        return QStringLiteral("uma parte do caminho não é uma pasta");
    case ENAMETOOLONG:
        return QStringLiteral("nome longo demais");
    case ELOOP:
        return QStringLiteral("ligações simbólicas demais (ou em círculo)");
    case EIO:
        return QStringLiteral("erro de entrada e saída no dispositivo");
    case ENXIO:
    case ENODEV:
        return QStringLiteral("dispositivo inexistente ou sem leitor");
    case EMFILE:
    case ENFILE:
        return QStringLiteral("arquivos abertos demais");
    case ENOMEM:
        return QStringLiteral("memória insuficiente");
    case EBUSY:
    case ETXTBSY:
        return QStringLiteral("arquivo ou dispositivo ocupado");
    case EEXIST:
        return QStringLiteral("o arquivo já existe");
    case EPIPE:
        return QStringLiteral("o leitor do outro lado fechou a conexão");
    case ESPIPE:
        return QStringLiteral("o destino não permite voltar atrás na escrita");
    case EINVAL:
        return QStringLiteral("operação inválida para este arquivo");
    case EXDEV:
        return QStringLiteral("o arquivo está em outro sistema de arquivos");
    case EAGAIN:
        return QStringLiteral("recurso temporariamente indisponível");
    case EINTR:
        return QStringLiteral("interrompido");
    case EOPNOTSUPP:
        return QStringLiteral("operação não suportada por este sistema de arquivos");
    default:
        return QStringLiteral("erro do sistema número %1").arg(Erro);
    }
}

namespace {

// Characters that show as nothing, or as a plain space or letter, and would
// make a quoted line look other than it is.
std::optional<QString> NomeInvisivel(char32_t C)
{
    // The names with a fixed code point are written out whole; the cases below share one name and
    // put the code point in as four hex digits.
    switch (C) {
    case 0x00A0:
        return QStringLiteral("<U+00A0 espaço sem quebra>");
    case 0x00AD:
        return QStringLiteral("<U+00AD hífen invisível>");
    case 0xFEFF:
        return QStringLiteral("<U+FEFF marca de ordem de bytes>");
    case 0x200B:
        return QStringLiteral("<U+200B espaço de largura zero>");
    case 0x200C:
    case 0x200D:
    case 0x2060:
        return QStringLiteral("<U+%1 junção invisível>").arg(uint32_t(C), 4, 16, QLatin1Char('0')).toUpper();
    case 0x2028:
    case 0x2029:
        return QStringLiteral("<U+%1 quebra de linha>").arg(uint32_t(C), 4, 16, QLatin1Char('0')).toUpper();
    case 0xFFFD:
        return QStringLiteral("<U+FFFD caractere de substituição>");
    }
    // Spaces of other widths: each would read as a plain space.
    if ((C >= 0x2000 && C <= 0x200A) || C == 0x202F || C == 0x205F || C == 0x3000)
        return QStringLiteral("<U+%1 espaço>").arg(uint32_t(C), 4, 16, QLatin1Char('0')).toUpper();
    // Direction marks and embeddings can reorder how the rest of the line is shown, so they are
    // named, not passed through.
    if ((C >= 0x200E && C <= 0x200F) || (C >= 0x202A && C <= 0x202E) || (C >= 0x2066 && C <= 0x2069))
        return QStringLiteral("<U+%1 marca de direção>").arg(uint32_t(C), 4, 16, QLatin1Char('0')).toUpper();
    // Every other character is shown as it stands.
    return std::nullopt;
}

QString Escapado(unsigned char Byte)
{
    // Always two lower-case hex digits, so byte 0x1B gives "\x1b" and byte 0x05 gives "\x05".
    return QStringLiteral("\\x%1").arg(unsigned(Byte), 2, 16, QLatin1Char('0'));
}

// The length of the valid UTF-8 sequence at the start of T and its code
// point, or 0 when T does not start with one (overlong forms, surrogates and
// values past U+10FFFF are not valid).
std::size_t SequenciaUtf8(std::string_view T, char32_t& C)
{
    // T must not be empty: byte 0 is read before any size check.
    const auto b = [&T](std::size_t I) { return static_cast<unsigned char>(T[I]); };
    const unsigned char b0 = b(0);
    std::size_t n;
    char32_t minimo;
    // Lead bytes 0xC0 and 0xC1 are left out because they could only encode values below 0x80; lead
    // bytes above 0xF4 could only encode values past U+10FFFF.
    if (b0 >= 0xC2 && b0 <= 0xDF) {
        n = 2, C = b0 & 0x1F, minimo = 0x80;
    } else if (b0 >= 0xE0 && b0 <= 0xEF) {
        n = 3, C = b0 & 0x0F, minimo = 0x800;
    } else if (b0 >= 0xF0 && b0 <= 0xF4) {
        n = 4, C = b0 & 0x07, minimo = 0x10000;
    } else {
        return 0;
    }
    // The length is checked before any continuation byte is read, so a sequence cut off at the end
    // of T yields 0.
    if (T.size() < n)
        return 0;
    for (std::size_t i = 1; i < n; ++i) {
        if ((b(i) & 0xC0) != 0x80)
            return 0;
        // Six bits a continuation byte: E2 80 8B goes 0x2, then 0x80, then 0x200B.
        C = (C << 6) | (b(i) & 0x3F);
    }
    // The minimum catches overlong forms: E0 80 80 decodes to 0, below 0x800, and is refused.
    if (C < minimo || C > 0x10FFFF || (C >= 0xD800 && C <= 0xDFFF))
        return 0;
    return n;
}

} // namespace

QString TextoVisivel(std::string_view Bytes)
{
    QString texto;
    texto.reserve(static_cast<qsizetype>(Bytes.size()));
    while (!Bytes.empty()) {
        const auto b0 = static_cast<unsigned char>(Bytes.front());
        // ASCII takes one byte at a time with no decoding: printable bytes pass, controls and DEL
        // are escaped.
        if (b0 < 0x80) {
            if (b0 < 0x20 || b0 == 0x7F)
                texto += Escapado(b0);
            else
                texto += QLatin1Char(static_cast<char>(b0));
            Bytes.remove_prefix(1);
            continue;
        }
        char32_t c = 0;
        const std::size_t n = SequenciaUtf8(Bytes, c);
        // An invalid sequence costs one byte only, so decoding starts again at the very next byte,
        // and a valid character that follows a stray byte is still shown.
        if (n == 0) {
            texto += Escapado(b0);
            Bytes.remove_prefix(1);
            continue;
        }
        // A valid sequence of at least two bytes is at least 0x80, so this test picks out exactly
        // 0x80 to 0x9F, e.g. C2 9B becomes "\xc2\x9b".
        if (c < 0xA0) {
            // The C1 controls: terminals act on some of them (0x9B starts a
            // control sequence), so they are escaped as their UTF-8 bytes.
            for (std::size_t i = 0; i < n; ++i)
                texto += Escapado(static_cast<unsigned char>(Bytes[i]));
        } else if (const auto nome = NomeInvisivel(c)) {
            texto += *nome;
        } else {
            // Only bytes SequenciaUtf8 accepted reach fromUtf8, so they are copied unchanged.
            texto += QString::fromUtf8(Bytes.data(), static_cast<qsizetype>(n));
        }
        Bytes.remove_prefix(n);
    }
    return texto;
}

QString TextoVisivel(const QString& Texto)
{
    // Going through UTF-8 lets a QString follow the very same rules as raw bytes.
    const QByteArray bytes = Texto.toUtf8();
    return TextoVisivel(std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
}

// The std::runtime_error base is built before the members, so what() is formed from the
// parameters: "name: reason".
EErroArquivo::EErroArquivo(const QString& Arquivo, const QString& Motivo)
    : std::runtime_error(QStringLiteral("%1: %2").arg(Arquivo, Motivo).toStdString())
    , arquivo(Arquivo)
    , motivo(Motivo)
{
}

// The text for the user, with the name in quotes and the reason on a line of its own, unlike the
// terser what().
QString EErroArquivo::Mensagem() const
{
    return QStringLiteral("Não foi possível gravar \"%1\":\n%2").arg(arquivo, motivo);
}

} // namespace RovelUnit
