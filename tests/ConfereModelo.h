// SPDX-License-Identifier: MIT
// Checks shared by the tests, the user's random session and the fuzz target:
// a solid's invariants after a generation, and a strict reader of the export
// file that compares what it reads with the solid. Each check returns an empty
// string when all holds, or says what broke, so a GoogleTest assertion, a Qt
// Test QVERIFY2 and the fuzz target (which aborts) can all use it.
#pragma once

#include "RovelUnit.h"

#include <QByteArray>

#include <charconv>
#include <cmath>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace RovelUnit {

// Solid S after a successful generation of Pontos points in Copias copies:
// the counts, every triangle's indices below NumVertices, every stored
// triangle not degenerate, and (the profile being 32-bit integers) every
// vertex finite.
inline std::string ConfereInvariantes(const TSolido& S, int64_t Pontos, int64_t Copias)
{
    const auto texto = [](auto... Partes) { return (std::string() + ... + Partes); };
    if (S.NumVertices != Pontos * Copias)
        return texto("NumVertices ", std::to_string(S.NumVertices), " is not ", std::to_string(Pontos), " x ",
            std::to_string(Copias));
    const int64_t maximo = Pontos < 2 ? 0 : 2 * (Pontos - 1) * Copias;
    if (S.NumTriangulos < 0 || S.NumTriangulos > maximo)
        return texto(
            "NumTriangulos ", std::to_string(S.NumTriangulos), " outside 0..", std::to_string(maximo));
    if (S.Vertices.size() < std::size_t(S.NumVertices) || S.Triangulos.size() < std::size_t(S.NumTriangulos))
        return "a count exceeds its list";
    for (int32_t i = 0; i < S.NumVertices; ++i) {
        const TVertice& v = S.Vertices[std::size_t(i)];
        if (!std::isfinite(v.x) || !std::isfinite(v.y) || !std::isfinite(v.z))
            return texto("vertex ", std::to_string(i), " is not finite");
    }
    for (int32_t i = 0; i < S.NumTriangulos; ++i) {
        const TTriangulo& t = S.Triangulos[std::size_t(i)];
        for (const int32_t v : { t.V1, t.V2, t.V3 }) {
            if (v < 0 || v >= S.NumVertices)
                return texto("triangle ", std::to_string(i), " has index ", std::to_string(v));
        }
        if (!S.TrianguloValido(t.V1, t.V2, t.V3))
            return texto("triangle ", std::to_string(i), " is degenerate");
    }
    return {};
}

namespace ConfereDetalhe {

// Reads the export line by line: each line must end in CRLF.
class TLeitor {
public:
    explicit TLeitor(std::string_view Texto)
        : resto(Texto)
    {
    }

    bool Linha(std::string_view& L)
    {
        const auto fim = resto.find("\r\n");
        if (fim == std::string_view::npos)
            return false;
        L = resto.substr(0, fim);
        resto.remove_prefix(fim + 2);
        ++numero;
        return true;
    }
    bool NoFim() const { return resto.empty(); }
    int Numero() const { return numero; }

private:
    std::string_view resto;
    int numero = 0;
};

// A number and then exactly the separator (or the end of the line).
template <typename N> bool Numero(std::string_view& L, N& Valor, std::string_view Depois)
{
    const auto r = std::from_chars(L.data(), L.data() + L.size(), Valor);
    if (r.ec != std::errc() || r.ptr == L.data())
        return false;
    L.remove_prefix(std::size_t(r.ptr - L.data()));
    if (L.substr(0, Depois.size()) != Depois)
        return false;
    L.remove_prefix(Depois.size());
    return true;
}

// Two decimals exactly, as the export writes coordinates.
inline bool Coordenada(std::string_view& L, double& Valor, std::string_view Depois)
{
    const auto ponto = L.find('.');
    if (ponto == std::string_view::npos || L.size() < ponto + 3 || L[ponto + 1] < '0' || L[ponto + 1] > '9'
        || L[ponto + 2] < '0' || L[ponto + 2] > '9')
        return false;
    const std::string_view numero = L.substr(0, ponto + 3);
    if (!Numero(L, Valor, Depois))
        return false;
    return L.data() == numero.data() + numero.size() + Depois.size();
}

inline bool Contagem(TLeitor& Leitor, std::string_view Rotulo, int64_t& N)
{
    std::string_view l;
    if (!Leitor.Linha(l) || l.substr(0, Rotulo.size()) != Rotulo)
        return false;
    l.remove_prefix(Rotulo.size());
    return Numero(l, N, "") && l.empty() && N >= 0;
}

} // namespace ConfereDetalhe

// The export file read back: its vertices (to two decimals) and triangles.
struct TExportacaoLida {
    std::vector<TVertice> Vertices;
    std::vector<TTriangulo> Triangulos;
};

// Reads Texto strictly in the export format. Returns "" or what is wrong,
// with the line number.
inline std::string LeExportacao(const QByteArray& Texto, TExportacaoLida& Lida)
{
    using namespace ConfereDetalhe;
    TLeitor leitor(std::string_view(Texto.constData(), std::size_t(Texto.size())));
    const auto erro
        = [&leitor](const char* O) { return "line " + std::to_string(leitor.Numero()) + ": " + O; };
    std::string_view l;
    if (!leitor.Linha(l) || l != "OBJETO GERADO PELO ROVEL")
        return erro("bad header");
    int64_t n = 0;
    if (!Contagem(leitor, "VERTICES ", n))
        return erro("bad vertex count");
    Lida.Vertices.clear();
    Lida.Vertices.reserve(std::size_t(n));
    for (int64_t i = 0; i < n; ++i) {
        TVertice v;
        if (!leitor.Linha(l) || !Coordenada(l, v.x, " ") || !Coordenada(l, v.y, " ")
            || !Coordenada(l, v.z, "") || !l.empty())
            return erro("bad vertex line");
        Lida.Vertices.push_back(v);
    }
    if (!Contagem(leitor, "FACES ", n))
        return erro("bad face count");
    Lida.Triangulos.clear();
    Lida.Triangulos.reserve(std::size_t(n));
    for (int64_t i = 0; i < n; ++i) {
        TTriangulo t;
        int cantos = 0;
        if (!leitor.Linha(l) || !Numero(l, cantos, " ") || cantos != 3 || !Numero(l, t.V1, " ")
            || !Numero(l, t.V2, " ") || !Numero(l, t.V3, " ") || l != "0000FF")
            return erro("bad face line");
        Lida.Triangulos.push_back(t);
    }
    if (!leitor.Linha(l) || l != "FIM" || !leitor.NoFim())
        return erro("bad end");
    return {};
}

// Reads Texto and compares it with the store: the same counts, the same
// triangles, and each coordinate the stored one rounded to two decimals.
inline std::string ConfereExportacao(const TSolido& S, const QByteArray& Texto)
{
    TExportacaoLida lida;
    std::string erro = LeExportacao(Texto, lida);
    if (!erro.empty())
        return erro;
    if (lida.Vertices.size() != std::size_t(S.NumVertices)
        || lida.Triangulos.size() != std::size_t(S.NumTriangulos))
        return "the file's counts differ from the store's";
    // Half a unit in the second decimal, plus the decimal-to-binary rounding
    // of large coordinates.
    const auto perto = [](double Lido, double Guardado) {
        return std::abs(Lido - Guardado) <= 0.005 + 1e-12 * std::abs(Guardado);
    };
    for (int32_t i = 0; i < S.NumVertices; ++i) {
        const TVertice& a = lida.Vertices[std::size_t(i)];
        const TVertice& b = S.Vertices[std::size_t(i)];
        if (!perto(a.x, b.x) || !perto(a.y, b.y) || !perto(a.z, b.z))
            return "vertex " + std::to_string(i) + " differs from the store";
    }
    for (int32_t i = 0; i < S.NumTriangulos; ++i) {
        if (!(lida.Triangulos[std::size_t(i)] == S.Triangulos[std::size_t(i)]))
            return "triangle " + std::to_string(i) + " differs from the store";
    }
    return {};
}

} // namespace RovelUnit
