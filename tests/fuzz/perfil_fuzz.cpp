// SPDX-License-Identifier: MIT
// Fuzz target of the profile file reader, the one parser of text that comes
// from outside the program: any bytes at all (binary, huge numbers, stray
// carriage returns, a byte order mark anywhere). The reader must either give
// points or throw EErroPerfil, never anything else; and what it gives must
// hold up:
// - a file read in full has at least one point and no more than its lines;
// - an error names a line of the file (or none), and that line is one the
//   reader parses, not blank and not a comment;
// - the same file with CRLF line ends reads the same, error line included;
// - the points written back as "X Y" lines read back the same.
// The same bytes go to LeTextoPerfilDesenhado, the reader of drawn profiles
// (decimals, "# suave", the tolerance), with the same checks where they
// apply, and:
// - what it reads, written by TextoPerfilDesenhado, reads back the same;
// - where LeTextoPerfil reads points, it reads the same coordinates, or it
//   refuses a tolerance line (a comment to the older reader).
//
// The same file builds with libFuzzer (ROVEL_FUZZ) and, for the normal and
// sanitized suites, with a main that replays the checked-in corpus.
#include "RovelPerfil.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

using namespace RovelUnit;

namespace {

[[noreturn]] void Falha(const std::string& Oque)
{
    std::fprintf(stderr, "perfil_fuzz: %s\n", Oque.c_str());
    std::abort();
}

// The points, or the line of the error (0 for the file as a whole).
struct TLeitura {
    std::vector<TPontoPerfil> pontos;
    std::optional<int64_t> linhaErro;
    bool operator==(const TLeitura&) const = default;
};

TLeitura Le(std::string_view Texto)
{
    try {
        return { LeTextoPerfil(Texto, QStringLiteral("fuzz.txt")), std::nullopt };
    } catch (const EErroPerfil& e) {
        if (e.Arquivo() != QStringLiteral("fuzz.txt") || e.Motivo().isEmpty())
            Falha("an error without the file's name or a reason");
        return { {}, e.Linha() };
    }
}

// The drawn profile, or the line of the error.
struct TLeituraDesenhada {
    TPerfilDesenhado perfil;
    std::optional<int64_t> linhaErro;
    bool operator==(const TLeituraDesenhada&) const = default;
};

TLeituraDesenhada LeDesenhado(std::string_view Texto)
{
    try {
        return { LeTextoPerfilDesenhado(Texto, QStringLiteral("fuzz.txt")), std::nullopt };
    } catch (const EErroPerfil& e) {
        if (e.Arquivo() != QStringLiteral("fuzz.txt") || e.Motivo().isEmpty())
            Falha("an error of a drawn profile without the file's name or a reason");
        return { {}, e.Linha() };
    }
}

std::vector<std::string_view> Linhas(std::string_view Texto)
{
    std::vector<std::string_view> linhas;
    while (!Texto.empty()) {
        const std::size_t quebra = Texto.find('\n');
        linhas.push_back(Texto.substr(0, quebra));
        Texto.remove_prefix(quebra == std::string_view::npos ? Texto.size() : quebra + 1);
    }
    return linhas;
}

// Blank or a comment, as the reader skips it (a byte order mark opens line 1).
bool Ignorada(std::string_view Linha, bool Primeira)
{
    if (Primeira && Linha.starts_with("\xEF\xBB\xBF"))
        Linha.remove_prefix(3);
    const std::size_t inicio = Linha.find_first_not_of(" \t\r\v\f");
    return inicio == std::string_view::npos || Linha[inicio] == '#';
}

std::string ComCRLF(std::string_view Texto)
{
    std::string crlf;
    crlf.reserve(Texto.size() * 2);
    for (char c : Texto) {
        if (c == '\n')
            crlf += '\r';
        crlf += c;
    }
    return crlf;
}

std::string Escreve(const std::vector<TPontoPerfil>& Pontos)
{
    std::string texto;
    for (const TPontoPerfil& p : Pontos)
        texto += std::to_string(p.X) + ' ' + std::to_string(p.Y) + '\n';
    return texto;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Dados, std::size_t Tamanho)
{
    const std::string_view texto(reinterpret_cast<const char*>(Dados), Tamanho);
    const TLeitura leitura = Le(texto);
    const std::vector<std::string_view> linhas = Linhas(texto);

    if (leitura.linhaErro) {
        const int64_t linha = *leitura.linhaErro;
        if (linha < 0 || linha > static_cast<int64_t>(linhas.size()))
            Falha("the error names line " + std::to_string(linha) + " of " + std::to_string(linhas.size()));
        // Any line past the length cap is refused, a comment too.
        const std::string_view culpada = linha > 0 ? linhas[static_cast<std::size_t>(linha - 1)] : "";
        if (linha > 0 && Ignorada(culpada, linha == 1) && culpada.size() <= MaxBytesLinhaPerfil)
            Falha("the error names a blank or comment line " + std::to_string(linha));
    } else if (leitura.pontos.empty() || leitura.pontos.size() > linhas.size()) {
        Falha(std::to_string(leitura.pontos.size()) + " points from " + std::to_string(linhas.size())
            + " lines");
    }

    // A CR more per line may take a line at the cap past it.
    const bool rentes = std::any_of(
        linhas.begin(), linhas.end(), [](std::string_view L) { return L.size() + 1 >= MaxBytesLinhaPerfil; });
    if (!rentes && !(Le(ComCRLF(texto)) == leitura))
        Falha("CRLF line ends read differently");
    if (!leitura.linhaErro && !(Le(Escreve(leitura.pontos)) == leitura))
        Falha("the points written back read differently");

    const TLeituraDesenhada desenhada = LeDesenhado(texto);
    if (desenhada.linhaErro) {
        const int64_t linha = *desenhada.linhaErro;
        if (linha < 0 || linha > static_cast<int64_t>(linhas.size()))
            Falha("a drawn profile's error names line " + std::to_string(linha));
        // The older reader skips a tolerance line, which this one may refuse.
        const std::string_view culpada = linha > 0 ? linhas[static_cast<std::size_t>(linha - 1)] : "";
        if (!leitura.linhaErro && !(linha > 0 && Ignorada(culpada, linha == 1)))
            Falha("a drawn profile refused on line " + std::to_string(linha)
                + ", which the older reader takes");
    } else {
        const std::vector<TPontoCurva>& pontos = desenhada.perfil.Pontos;
        if (pontos.empty() || pontos.size() > linhas.size())
            Falha(std::to_string(pontos.size()) + " drawn points from " + std::to_string(linhas.size())
                + " lines");
        if (!MotivoPerfilNaoGravavel(desenhada.perfil).isEmpty())
            Falha("a drawn profile read that cannot be written");
        if (!(LeDesenhado(TextoPerfilDesenhado(desenhada.perfil)) == desenhada))
            Falha("the drawn profile written back reads differently");
        if (!leitura.linhaErro) {
            if (leitura.pontos.size() != pontos.size())
                Falha("the two readers read different numbers of points");
            for (std::size_t i = 0; i < pontos.size(); ++i)
                if (pontos[i].X != leitura.pontos[i].X || pontos[i].Y != leitura.pontos[i].Y)
                    Falha("the two readers read point " + std::to_string(i + 1) + " differently");
        }
    }
    if (!rentes && !(LeDesenhado(ComCRLF(texto)) == desenhada))
        Falha("CRLF line ends read differently as a drawn profile");
    return 0;
}
